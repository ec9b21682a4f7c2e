/*
 * Keeps a purchase in memory from token to approval: the merchant side makes a token for a sku,
 * paying it puts a receipt derived from the token in listed_, and a poll that carries the receipt
 * moves it to approved_. One mutex guards the maps that these steps share. It is not recursive, so
 * a method that holds it must not call another that locks it. The handlers capture this, so the
 * object must outlive whatever keeps them.
 */
#include "online/standins/PaymentStandIn.h"

#include <Poco/JSON/Parser.h>

namespace standins {

namespace {

// Escapes just the quote and the backslash, so a"b becomes "a\"b". Control characters pass through
// as they are, so callers must not pass them if the answer is to be valid JSON.
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// An absent parameter reads as empty, so callers treat both alike.
std::string param(const RecordedRequest& request, const std::string& name) {
    const auto found = request.params.find(name);
    return found == request.params.end() ? std::string() : found->second;
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

PaymentStandIn::PaymentStandIn(std::string credentials, std::string merchantId, std::string projectId)
    : credentials_(std::move(credentials)), merchantId_(std::move(merchantId)), projectId_(std::move(projectId)) {}

StandInServer::Handler PaymentStandIn::merchant() {
    return [this](const RecordedRequest& request) { return answerMerchant(request); };
}

StandInServer::Handler PaymentStandIn::payStation() {
    return [this](const RecordedRequest& request) { return answerPayStation(request); };
}

std::vector<PaymentStandIn::Item> PaymentStandIn::sampleItems() {
    return {{"mana200", "1.99"},         {"mana450", "3.99"},    {"mana1000", "7.99"},
            {"mana3000", "19.99"},       {"mana10000", "49.99"}, {"mana30000", "99.99"},
            {"mana_unlimited", "149.99"}, {"mana_unlimited_sale", "99.99"}, {"inappstarterkit", "2.99"},
            {"inapp_bonuspack", "0.99"},  {"inapp_hint3", "0.99"}};
}

void PaymentStandIn::setItems(std::vector<Item> items) {
    std::lock_guard<std::mutex> guard(lock_);
    items_ = std::move(items);
}

Answer PaymentStandIn::answerMerchant(const RecordedRequest& request) {
    const auto auth = request.headers.find("Authorization");
    // The header is compared as text, so credentials_ must be exactly what a client sends after
    // "Basic ", already encoded.
    if (auth == request.headers.end() || auth->second != "Basic " + credentials_) return Answer{401, "{}", "application/json"};
    std::lock_guard<std::mutex> guard(lock_);
    if (request.method == "GET" && endsWith(request.path, "/projects/" + projectId_ + "/virtual_items/items")) {
        std::string body = "[";
        // Ids count from 1 in list order for each answer, so an item's id changes when setItems
        // reorders the list.
        int id = 1;
        for (const Item& item : items_) {
            // The body starts as "[", so a size above 1 means an item is already there and needs a
            // comma after it.
            if (body.size() > 1) body += ",";
            // The price goes in unquoted and so becomes a JSON number: "1.99" gives {"USD":1.99}.
            // It must therefore be numeric text.
            body += "{\"id\":" + std::to_string(id++) + ",\"sku\":" + quote(item.sku) +
                    ",\"enabled\":" + (item.enabled ? "true" : "false") +
                    ",\"disposable\":false,\"default_currency\":\"USD\",\"prices\":{\"USD\":" + item.price + "}}";
        }
        return Answer{200, body + "]", "application/json"};
    }
    if (request.method == "POST" && endsWith(request.path, "/merchants/" + merchantId_ + "/token")) {
        std::string sku;
        // A missing level gives a null pointer, and Poco throws when that is dereferenced, so one
        // catch covers bad JSON, absent keys and an empty item array.
        try {
            Poco::JSON::Parser parser;
            const auto root = parser.parse(request.body).extract<Poco::JSON::Object::Ptr>();
            const auto items = root->getObject("purchase")->getObject("virtual_items")->getArray("items");
            sku = items->getObject(0)->getValue<std::string>("sku");
        } catch (...) {
            return Answer{422, "{\"error\":\"bad request\"}", "application/json"};
        }
        // Made only after a successful parse, so a bad request uses up no number: the first good
        // one gets tok1, the next tok2.
        const std::string token = "tok" + std::to_string(nextToken_++);
        tokens_[token] = sku;
        return Answer{200, "{\"token\":" + quote(token) + "}", "application/json"};
    }
    return Answer{404, "{}", "application/json"};
}

Answer PaymentStandIn::answerPayStation(const RecordedRequest& request) {
    const std::string token = param(request, "access_token");
    if (endsWith(request.path, "/pay")) {
        // Called without the lock, because markPaid takes it itself.
        return markPaid(token) ? Answer{200, "<html><body><p>Paid. You may close this page.</p></body></html>", "text/html"}
                               : Answer{404, "unknown token", "text/plain"};
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (tokens_.count(token) == 0) return Answer{404, "unknown token", "text/plain"};
    }
    // The token is written into the page unescaped. After the lookup above it can only be "tok"
    // and a number made here.
    return Answer{200,
                  "<html><body><h1>Stand-in pay station</h1><form action=\"/paystation/pay\" method=\"get\">"
                  "<input type=\"hidden\" name=\"access_token\" value=\"" + token +
                      "\"/><button type=\"submit\">Pay</button></form></body></html>",
                  "text/html"};
}

// Paying twice does no harm to the state: before approval it writes the same entry again, and
// after approval done_ keeps the receipt from being listed anew. Both still return true.
bool PaymentStandIn::markPaid(const std::string& token) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = tokens_.find(token);
    if (found == tokens_.end()) return false;
    const std::string receipt = receiptOf(token);
    if (done_.count(receipt) == 0) listed_[receipt] = found->second;
    return true;
}

Answer PaymentStandIn::poll(const RecordedRequest& request) {
    std::map<std::string, std::string> carried;
    const std::string list = param(request, "list");
    // The list is parsed before the lock and before any change, so a bad one leaves no trace in
    // carried_ or approved_.
    if (!list.empty()) {
        try {
            Poco::JSON::Parser parser;
            const auto object = parser.parse(list).extract<Poco::JSON::Object::Ptr>();
            for (const auto& [name, value] : *object) carried[name] = value.toString();
        } catch (...) {
            return Answer{400, "bad list", "text/plain"};
        }
    }
    std::lock_guard<std::mutex> guard(lock_);
    std::string approved;
    for (const auto& [receipt, storeId] : carried) {
        // Recorded ahead of the hold and lookup tests, so carriedReceipts also shows held, unknown
        // and already approved receipts.
        carried_.insert(receipt);
        if (hold_) continue;
        const auto paid = listed_.find(receipt);
        // An unpaid or already approved receipt is passed over without an error.
        if (paid == listed_.end()) continue;
        if (!approved.empty()) approved += ",";
        // The sku answered is the one stored at payment, not the value the poll sent. It must be
        // read before the erase below invalidates the iterator.
        approved += quote(receipt) + ":" + quote(paid->second);
        approved_.push_back(receipt);
        done_.insert(receipt);
        listed_.erase(paid);
    }
    // Built after the approvals, so a receipt never stands in both parts. With receipt-tok1 and
    // receipt-tok2 listed and the first one carried, "approved" has the first and "list" only the
    // second.
    std::string listedText;
    for (const auto& [receipt, sku] : listed_) {
        if (!listedText.empty()) listedText += ",";
        listedText += quote(receipt) + ":" + quote(sku);
    }
    return Answer{200, "{\"list\":{" + listedText + "},\"approved\":{" + approved + "}}", "application/json"};
}

// The order is that of the map's text keys, not of issue: tok10 comes before tok2.
std::vector<std::string> PaymentStandIn::issuedTokens() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> tokens;
    for (const auto& [token, sku] : tokens_) tokens.push_back(token);
    return tokens;
}

std::string PaymentStandIn::skuOfToken(const std::string& token) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = tokens_.find(token);
    return found == tokens_.end() ? std::string() : found->second;
}

// Lifting the hold approves nothing by itself; a later poll has to carry the receipt again.
void PaymentStandIn::holdApprovals(bool hold) {
    std::lock_guard<std::mutex> guard(lock_);
    hold_ = hold;
}

std::set<std::string> PaymentStandIn::carriedReceipts() const {
    std::lock_guard<std::mutex> guard(lock_);
    return carried_;
}

std::vector<std::string> PaymentStandIn::approvedReceipts() const {
    std::lock_guard<std::mutex> guard(lock_);
    return approved_;
}

}  // namespace standins
