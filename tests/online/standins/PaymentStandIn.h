#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "online/standins/StandInServer.h"

namespace standins {

// The payment provider and the game server's receipt poll, for purchases on this machine.
// - merchant(): checks the Basic header; GET .../projects/<project>/virtual_items/items answers the
//   item list; POST .../merchants/<merchant>/token answers {"token": ...} for the first item's sku.
// - payStation(): GET /paystation/?access_token=T is a page with a "Pay" button for a person; the
//   button's request /paystation/pay?access_token=T marks the token paid (tests call markPaid).
// - poll(): "ask_xsolla_items" lists the receipt of each paid token under "list" on every poll;
//   once a poll carries the receipt in its "list", it is answered under "approved" once and listed
//   no more.
class PaymentStandIn {
  public:
    struct Item {
        std::string sku;
        std::string price;  // as the provider writes it
        bool enabled = true;
    };
    PaymentStandIn(std::string credentials, std::string merchantId, std::string projectId);

    StandInServer::Handler merchant();
    StandInServer::Handler payStation();
    Answer poll(const RecordedRequest& request);

    void setItems(std::vector<Item> items);
    // The skus and prices of the sample products.
    static std::vector<Item> sampleItems();
    // Marks a token paid; false for a token never issued.
    bool markPaid(const std::string& token);
    std::vector<std::string> issuedTokens() const;
    // The sku each token was made for.
    std::string skuOfToken(const std::string& token) const;
    // The receipt a paid token got.
    static std::string receiptOf(const std::string& token) { return "receipt-" + token; }
    // Receipts answered under "approved".
    std::vector<std::string> approvedReceipts() const;
    // While held, polls approve nothing; the receipts each poll carried are still recorded.
    void holdApprovals(bool hold);
    // The receipts that some poll carried in its "list".
    std::set<std::string> carriedReceipts() const;

  private:
    Answer answerMerchant(const RecordedRequest& request);
    Answer answerPayStation(const RecordedRequest& request);

    std::string credentials_;
    std::string merchantId_;
    std::string projectId_;
    mutable std::mutex lock_;
    std::vector<Item> items_;
    std::map<std::string, std::string> tokens_;   // token -> sku
    std::map<std::string, std::string> listed_;   // receipt -> sku, paid and not yet confirmed
    std::set<std::string> done_;                  // receipts approved once
    std::vector<std::string> approved_;
    std::set<std::string> carried_;
    bool hold_ = false;
    int nextToken_ = 1;
};

}  // namespace standins
