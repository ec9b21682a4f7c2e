#pragma once

#include <map>
#include <string>

// OAuth 1.0a request signing with HMAC-SHA1 (RFC 5849).
namespace oauth1 {

using Params = std::map<std::string, std::string>;

// The signature base string: METHOD "&" enc(url) "&" enc(sorted, encoded "k=v" pairs joined by "&").
// The url carries scheme, host (with the port when it is not the scheme's default) and path.
std::string baseString(const std::string& method, const std::string& url, const Params& params);
// enc(consumer secret) "&" enc(token secret).
std::string signingKey(const std::string& consumerSecret, const std::string& tokenSecret);
std::string signature(const std::string& method, const std::string& url, const Params& params,
                      const std::string& consumerSecret, const std::string& tokenSecret);
// "OAuth " and the parameters in key order as enc(key)="enc(value)", joined by ", ".
std::string headerValue(const Params& oauthParams);
// 128 random bits from the system's source, as 32 lower-case hexadecimal digits.
std::string makeNonce();

}  // namespace oauth1
