// The online settings that name a stand-in game server and a stand-in payment provider.
#pragma once

#include <string>

inline std::string paymentSettings(const std::string& serverBase, const std::string& merchantBase,
                                   const std::string& salt, const std::string& credentials) {
    return "server_base_url " + serverBase + "/zentrialto/stats.php\n" + "signature_salt " + salt + "\n" +
           "merchant_api_base_url " + merchantBase + "/merchant/\n" + "merchant_id 100001\nmerchant_project_id 200002\n" +
           "merchant_credentials " + credentials + "\n" + "pay_station_url " + merchantBase +
           "/paystation/?access_token=\n";
}
