/*
 * Sells goods through a payment provider's web page and follows the purchases through the game
 * server. The worker thread takes queued requests: the item list, or a token that opens the
 * payment page. The poller thread sends the receipts held and reads two lists back: paid
 * purchases, reported as bought, and approved receipts, which are removed and reported as
 * consumed. storeLock_ guards the items and requests, pollLock_ the receipts and the fast rhythm's
 * end, answerLock_ the callbacks, and threadLock_ the stop flag. The loops take storeLock_ or
 * pollLock_ inside threadLock_, so threadLock_ must not be requested while holding either.
 */
#include "online/WebStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "foundation/JsonDocument.h"
#include "foundation/LogText.h"
#include "foundation/OnlineSettings.h"
#include "foundation/StringUtils.h"
#include "kit/ofUtils.h"

namespace {

std::string lowerCase(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Compared as unsigned, since a plain char may be signed and the bytes of UTF-8 letters
        // would then look like control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// {"a":"b",...} on one line.
std::string compactObject(const std::map<std::string, std::string>& members) {
    std::string out = "{";
    for (const auto& [name, value] : members) {
        if (out.size() > 1) out += ",";
        out += quote(name) + ":" + quote(value);
    }
    return out + "}";
}

// The members of an object that are texts (numbers written as text), by name.
bool readTextMembers(const JsonNode& object, std::map<std::string, std::string>& members) {
    // A null node counts as an object without members, so an optional part of an answer may be
    // left out. Another kind of value is an error.
    if (object.isNull()) return true;
    if (object.node()->kind != JsonKind::Object) return false;
    for (JsonNodeData* child = object.node()->firstChild; child != nullptr; child = child->next) {
        const JsonNode member(child, object.document());
        const std::string name = member.name();
        // Nested values have no plain text form and are passed over without failing the rest.
        if (name.empty() || child->kind == JsonKind::Object || child->kind == JsonKind::Array) continue;
        members[name] = member.asString();
    }
    return true;
}

// A bounded answer: nothing the provider sends is read past this.
constexpr size_t kAnswerLimit = 1u << 20;

// Lives on the caller's stack and is read as soon as send() returns, so it depends on the answer
// having been delivered by then.
class RecordTaker : public ofxHttpEventListener {
  public:
    void onResponse(const ofxHttpResponse& response) override { record = response; }
    void onError(const ofxHttpResponse& response) override {
        record = response;
        failed = true;
    }
    ofxHttpResponse record;
    bool failed = false;
};

}  // namespace

// --- settings ------------------------------------------------------------------------------------

WebStoreSettings WebStoreSettings::from(const OnlineSettings& settings) {
    WebStoreSettings out;
    out.merchantApiBaseUrl = settings.get(OnlineSettings::kMerchantApiBaseUrl);
    out.merchantId = settings.get(OnlineSettings::kMerchantId);
    out.projectId = settings.get(OnlineSettings::kMerchantProjectId);
    out.merchantCredentials = settings.get(OnlineSettings::kMerchantCredentials);
    out.payStationUrl = settings.get(OnlineSettings::kPayStationUrl);
    out.serverBaseUrl = settings.get(OnlineSettings::kServerBaseUrl);
    out.http.caFile = settings.get(OnlineSettings::kCaFile);
    return out;
}

// The certificate file is not asked for here; the other settings must all be filled.
bool WebStoreSettings::complete() const {
    return !merchantApiBaseUrl.empty() && !merchantId.empty() && !projectId.empty() && !merchantCredentials.empty() &&
           !payStationUrl.empty() && !serverBaseUrl.empty();
}

// --- token ---------------------------------------------------------------------------------------

std::string MerchantTokenProvider::tokenRequestBody(const std::string& userId, const std::string& projectId,
                                                    const std::string& sku) {
    // The project goes into the request as a number, not a text: "123" gives 123, and a text
    // without leading digits gives 0.
    const long project = std::strtol(projectId.c_str(), nullptr, 10);
    return "{\"user\":{\"id\":{\"value\":" + quote(userId) + ",\"hidden\":true}},\"settings\":{\"project_id\":" +
           std::to_string(project) + ",\"language\":\"en\",\"currency\":\"USD\"},\"purchase\":{\"virtual_items\":{" +
           "\"items\":[{\"sku\":" + quote(sku) + ",\"amount\":1.0}]}}}";
}

bool MerchantTokenProvider::requestToken(const std::string& sku, std::string& token) {
    RecordTaker taker;
    // The base address is joined directly to "merchants/", so the setting must end with a slash.
    // The credentials follow "Basic " as they stand and must already be in their encoded form.
    client_.send(&taker, 2, settings_.merchantApiBaseUrl + "merchants/" + settings_.merchantId + "/token",
                 {{"Authorization", "Basic " + settings_.merchantCredentials},
                  {"Content-Type", "application/json"},
                  {"Accept", "application/json"}},
                 tokenRequestBody(userId_ ? userId_() : std::string(), settings_.projectId, sku));
    if (taker.failed || taker.record.status != 200) {
        ofLog(OF_LOG_WARNING, "the payment provider made no token (status %d)", taker.record.status);
        return false;
    }
    return WebStore::parseToken(taker.record.body, token);
}

// --- the store -----------------------------------------------------------------------------------

WebStore::WebStore(WebStoreSettings settings, WebStoreServices services, std::unique_ptr<TokenProvider> tokens)
    : settings_(std::move(settings)), services_(std::move(services)), client_(settings_.http, kAnswerLimit),
      tokens_(std::move(tokens)) {
    // A provider that was passed in is used instead of the default. The default is made in the
    // body, when settings_ and client_ are ready for it.
    if (!tokens_) tokens_ = std::make_unique<MerchantTokenProvider>(settings_, client_, services_.userId);
}

WebStore::~WebStore() {
    stop();
}

std::string WebStore::receiptPath() const {
    return services_.receiptFile ? services_.receiptFile() : std::string("xsollo.xml");
}

int64_t WebStore::now() const {
    return services_.clock ? services_.clock() : 0;
}

void WebStore::start() {
    std::lock_guard<std::mutex> guard(threadLock_);
    // One check covers both threads because they are started together. After stop() neither starts
    // again.
    if (stopping_ || worker_.joinable()) return;
    worker_ = std::thread([this] { workerLoop(); });
    poller_ = std::thread([this] { pollerLoop(); });
}

void WebStore::stop() {
    {
        std::lock_guard<std::mutex> guard(threadLock_);
        stopping_ = true;
        wake_.notify_all();
    }
    // The abort comes before the joins because either thread may be inside a request. The lock is
    // already released, as both loops need it to see the flag and leave.
    client_.abort();
    // A thread cannot join itself, so stop() must not be called from an answer callback running on
    // one of these threads.
    if (worker_.joinable()) worker_.join();
    if (poller_.joinable()) poller_.join();
}

void WebStore::setAnswers(StoreAnswerCallback purchase, StoreAnswerCallback consume) {
    std::lock_guard<std::mutex> guard(answerLock_);
    purchaseAnswer_ = std::move(purchase);
    consumeAnswer_ = std::move(consume);
}

void WebStore::report(bool purchase, const std::string& receipt, const std::string& productId, bool ok,
                      const std::string& message) {
    StoreAnswerCallback answer;
    {
        std::lock_guard<std::mutex> guard(answerLock_);
        // The callback is copied and then run without the lock, so it may call back into the
        // store, even setAnswers(). It runs on whichever thread reports: the poller for paid
        // purchases, the worker or buyProduct()'s caller for failed ones.
        answer = purchase ? purchaseAnswer_ : consumeAnswer_;
    }
    if (answer) answer(receipt, productId, ok, message);
}

bool WebStore::holdsProductData() const {
    std::lock_guard<std::mutex> guard(storeLock_);
    // An item list that arrived empty counts as no data, so the next requestProducts() asks again.
    return !items_.empty();
}

std::vector<StoreItem> WebStore::items() const {
    std::lock_guard<std::mutex> guard(storeLock_);
    return items_;
}

size_t WebStore::queuedRequests() const {
    std::lock_guard<std::mutex> guard(storeLock_);
    return queue_.size();
}

bool WebStore::findItem(const std::string& productId, StoreItem& item) const {
    if (productId.empty()) return false;
    // Only the product id is lowered; the provider's sku is compared as it came. "Gold_Pack" finds
    // the item "gold_pack".
    const std::string sku = lowerCase(productId);
    std::lock_guard<std::mutex> guard(storeLock_);
    for (const StoreItem& candidate : items_) {
        if (candidate.sku == sku) {
            item = candidate;
            return true;
        }
    }
    return false;
}

std::string WebStore::productIdForSku(const std::string& sku) const {
    std::lock_guard<std::mutex> guard(storeLock_);
    for (const StoreItem& item : items_)
        if (item.sku == sku) return item.productId;
    return std::string();
}

void WebStore::fillRecords(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock) {
    // The caller's lock, then the store's.
    std::lock_guard<std::recursive_mutex> caller(lock);
    const std::string empty;
    for (InAppStoreRecord& record : records) {
        const std::string sku = lowerCase(record.id);
        std::lock_guard<std::mutex> guard(storeLock_);
        for (StoreItem& item : items_) {
            if (item.sku != sku) continue;
            record.price = item.price;
            // Keeps the record's spelling for reports: a record "Gold" matches the sku "gold", and
            // later purchases of "gold" are reported as "Gold".
            item.productId = record.id;
            break;
        }
    }
}

void WebStore::requestProducts(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock,
                               std::function<void()> done) {
    // With the items known, the records are filled and done runs at once on the caller's thread.
    // Otherwise done runs later on the worker.
    if (holdsProductData()) {
        fillRecords(records, lock);
        if (done) done();
        return;
    }
    Request request;
    request.kind = Request::Items;
    // Only the addresses are stored, so the records and their lock must outlive the request, until
    // done has been called.
    request.records = &records;
    request.lock = &lock;
    request.done = std::move(done);
    std::lock_guard<std::mutex> guard(storeLock_);
    queue_.push_back(std::move(request));
    wake_.notify_all();
}

void WebStore::failPurchase(const std::string& productId) {
    if (productId.empty()) return;
    // No payment exists yet, so the report gets a made-up receipt from the time and the product:
    // at 1700000000, "gold" gives "1700000000.gold".
    report(true, std::to_string(now()) + "." + productId, productId, false, "Unknown");
}

void WebStore::buyProduct(const std::string& productId) {
    StoreItem item;
    // An item not in the list fails at once on the caller's thread, with nothing queued.
    if (!findItem(productId, item)) {
        failPurchase(productId);
        return;
    }
    Request request;
    request.kind = Request::Buy;
    // Both spellings travel along: the sku goes to the provider, the product id into a failure
    // report.
    request.productId = productId;
    request.sku = item.sku;
    std::lock_guard<std::mutex> guard(storeLock_);
    queue_.push_back(std::move(request));
    wake_.notify_all();
}

bool WebStore::sendNextRequest() {
    Request request;
    {
        std::lock_guard<std::mutex> guard(storeLock_);
        if (queue_.empty()) return false;
        // The request is taken out under the lock and run without it, as it may wait on the
        // network and runItems() takes storeLock_ itself.
        request = std::move(queue_.front());
        queue_.pop_front();
    }
    if (request.kind == Request::Items) runItems(request);
    else runBuy(request);
    return true;
}

void WebStore::runItems(const Request& request) {
    RecordTaker taker;
    client_.send(&taker, 1, settings_.merchantApiBaseUrl + "projects/" + settings_.projectId + "/virtual_items/items",
                 {{"Authorization", "Basic " + settings_.merchantCredentials}}, "");
    std::vector<StoreItem> items;
    if (taker.failed || taker.record.status != 200 || taker.record.url.find("/items") == std::string::npos ||
        !parseItems(taker.record.body, items)) {
        ofLog(OF_LOG_WARNING, "the payment provider's item list did not arrive (status %d)", taker.record.status);
        // done is called on failure as well, so whoever waits for the list is released, only
        // without new prices. The items held before stay.
        if (request.done) request.done();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(storeLock_);
        // The new items have no product ids until fillRecords() names them, so the filling follows
        // directly.
        items_ = std::move(items);
    }
    if (request.records != nullptr && request.lock != nullptr) fillRecords(*request.records, *request.lock);
    if (request.done) request.done();
}

void WebStore::runBuy(const Request& request) {
    std::string token;
    // The product id, not the sku, is reported when no token comes. An empty token counts as a
    // failure too.
    if (!tokens_->requestToken(request.sku, token) || token.empty()) {
        failPurchase(request.productId);
        return;
    }
    // Opening the page is not a sale, so no success is reported here. The payment shows up in a
    // later poll, which the fast rhythm brings sooner.
    if (services_.openUrl) services_.openUrl(settings_.payStationUrl + urlEncode(token));
    raiseFastPoll(now() + kFastPollAfterPurchase);
}

void WebStore::raiseFastPoll(int64_t until) {
    {
        std::lock_guard<std::mutex> guard(pollLock_);
        // Taking the later time means a new purchase cannot shorten a fast period already running.
        fastPollUntil_ = std::max(fastPollUntil_, until);
    }
    // Taken only after pollLock_ is released: the poller asks for pollLock_ while holding
    // threadLock_, and the reverse order here could lock both threads up.
    std::lock_guard<std::mutex> guard(threadLock_);
    wake_.notify_all();
}

int64_t WebStore::fastPollUntil() const {
    std::lock_guard<std::mutex> guard(pollLock_);
    return fastPollUntil_;
}

std::map<std::string, std::string> WebStore::receipts() const {
    std::lock_guard<std::mutex> guard(pollLock_);
    return receipts_;
}

void WebStore::addReceipt(const std::string& productId, const std::string& receipt) {
    if (productId.empty() || receipt.empty()) return;
    // Comes first so that the receipt joins the current player's list and not the one still held
    // for the previous player.
    followPlayer();
    {
        std::lock_guard<std::mutex> guard(pollLock_);
        receipts_[receipt] = productId;
        fastPollUntil_ = std::max(fastPollUntil_, now() + kFastPollAfterReceipt);
    }
    saveReceipts();
    std::lock_guard<std::mutex> guard(threadLock_);
    wake_.notify_all();
}

std::chrono::milliseconds WebStore::pollInterval() const {
    std::lock_guard<std::mutex> guard(pollLock_);
    // The end second itself is still fast: with the end at 1030, a clock of 1030 gives 2 s and
    // 1031 gives 60 s.
    return fastPollUntil_ >= now() ? std::chrono::milliseconds(2000) : std::chrono::milliseconds(60000);
}

std::string WebStore::buildPollUrl() const {
    std::map<std::string, std::string> parameters;
    if (services_.identity) parameters = services_.identity();
    {
        std::lock_guard<std::mutex> guard(pollLock_);
        // The held receipts go out as one JSON text such as {"r1":"gold"}, encoded with the other
        // values below. With none held the parameter is left out.
        if (!receipts_.empty()) parameters["list"] = compactObject(receipts_);
    }
    std::string url = settings_.serverBaseUrl + "?cmd=ask_xsolla_items";
    for (const auto& [name, value] : parameters) url += "&" + name + "=" + urlEncode(value);
    return url;
}

void WebStore::pollOnce() {
    followPlayer();
    RecordTaker taker;
    client_.send(&taker, 1, buildPollUrl(), {}, "");
    std::map<std::string, std::string> listed;
    std::map<std::string, std::string> approved;
    // A failed or unreadable answer changes nothing: the receipts stay and are sent again by the
    // next poll.
    if (taker.failed || taker.record.status != 200 || !parsePollAnswer(taker.record.body, listed, approved)) return;
    // What was reported before is not remembered here, so a purchase that the server lists again
    // is reported again.
    for (const auto& [receipt, sku] : listed) {
        const std::string productId = productIdForSku(sku);
        // Until the items are known the receipt cannot be granted: it waits for a later poll.
        if (productId.empty()) {
            ofLog(OF_LOG_WARNING, "a paid purchase of %s waits until the store's items are known",
                  escapeForLog(sku).c_str());
            continue;
        }
        report(true, receipt, productId, true, "");
    }
    // Approvals are gathered under the lock and reported after it, because a callback that came
    // back to addReceipt() would need pollLock_ again.
    std::vector<std::pair<std::string, std::string>> consumed;
    bool remain = false;
    {
        std::lock_guard<std::mutex> guard(pollLock_);
        for (const auto& [receipt, sku] : approved) {
            const auto held = receipts_.find(receipt);
            // Only receipts still held count, so an approval repeated by the server is not
            // reported as consumed twice.
            if (held == receipts_.end()) continue;
            consumed.emplace_back(receipt, held->second);
            receipts_.erase(held);
        }
        remain = !receipts_.empty();
        // While receipts wait for approval, each answered poll moves the end of the fast rhythm
        // forward.
        if (remain) fastPollUntil_ = std::max(fastPollUntil_, now() + kFastPollAfterReceipt);
    }
    // Written when an approval changed the list, so a poll before the player is named leaves no file.
    if (!consumed.empty()) saveReceipts();
    for (const auto& [receipt, productId] : consumed) report(false, receipt, productId, true, "");
}

void WebStore::workerLoop() {
    // Set one spacing back so that the first request need not wait.
    auto last = std::chrono::steady_clock::now() - kRequestSpacing;
    std::unique_lock<std::mutex> guard(threadLock_);
    while (!stopping_) {
        // At most one request every 1.5 s.
        wake_.wait_until(guard, last + kRequestSpacing, [this] { return stopping_; });
        if (stopping_) break;
        if (queuedRequests() == 0) {
            // New requests are announced without threadLock_, so a wake-up can arrive just before
            // this wait begins. The time limit makes sure the queue is looked at again within one
            // spacing.
            wake_.wait_for(guard, kRequestSpacing, [this] { return stopping_ || queuedRequests() > 0; });
            continue;
        }
        // Released during the request so that stop() can set the flag and abort it.
        guard.unlock();
        sendNextRequest();
        // Counted from the end of the request, so a slow one is still followed by a full pause.
        last = std::chrono::steady_clock::now();
        guard.lock();
    }
}

void WebStore::pollerLoop() {
    std::unique_lock<std::mutex> guard(threadLock_);
    while (!stopping_) {
        guard.unlock();
        // The first poll runs as soon as the thread starts; the pause comes after it.
        pollOnce();
        const auto pause = pollInterval();
        guard.lock();
        const auto until = std::chrono::steady_clock::now() + pause;
        // A fresh purchase or receipt shortens a long pause to the fast rhythm.
        while (!stopping_ && std::chrono::steady_clock::now() < until) {
            if (wake_.wait_until(guard, std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(2000)),
                                 [this] { return stopping_; }))
                break;
            // The wait's condition looks only at stopping_, so a wake-up alone does not end the
            // pause. It is cut into slices of at most 2 s, and a receipt added 10 s into a 60 s
            // pause is noticed when the current slice ends.
            if (pause.count() > 2000 && pollInterval().count() <= 2000) break;
        }
    }
}

// --- files and answers ---------------------------------------------------------------------------

void WebStore::loadReceipts() {
    const std::string path = receiptPath();
    std::string text;
    std::map<std::string, std::string> loaded;
    // A file that is missing or unreadable gives an empty list, so one player's receipts are not
    // carried over to another.
    if (!services_.readFile || !services_.readFile(path, text) || !parseReceiptFile(text, loaded)) loaded.clear();
    std::lock_guard<std::mutex> guard(pollLock_);
    receipts_ = std::move(loaded);
    // Noted even when nothing could be read; otherwise followPlayer() would load again on every
    // poll.
    receiptsFrom_ = path;
}

void WebStore::followPlayer() {
    const std::string path = receiptPath();
    {
        std::lock_guard<std::mutex> guard(pollLock_);
        // Before the first load receiptsFrom_ is empty, so a named path differs and the receipts
        // are read then.
        if (path == receiptsFrom_) return;
    }
    // Another player's file: the receipts held belong to the one they were read from.
    loadReceipts();
}

void WebStore::saveReceipts() {
    std::string text;
    std::string path;
    {
        std::lock_guard<std::mutex> guard(pollLock_);
        text = writeReceiptFile(receipts_);
        // The path is taken with the list under one lock, so the receipts go to the file they came
        // from even if the player has changed since.
        path = receiptsFrom_.empty() ? receiptPath() : receiptsFrom_;
    }
    if (services_.writeFile && !services_.writeFile(path, text))
        ofLog(OF_LOG_ERROR, "the receipts waiting for the server cannot be saved");
}

std::string WebStore::writeReceiptFile(const std::map<std::string, std::string>& receipts) {
    return "{\"not_approved\":" + compactObject(receipts) + "}";
}

bool WebStore::parseReceiptFile(const std::string& text, std::map<std::string, std::string>& receipts) {
    JsonDocument json(text);
    if (json.root() == nullptr || json.root()->kind != JsonKind::Object) return false;
    // A file without "not_approved" is valid and means that no receipts are waiting.
    return readTextMembers(json.find("not_approved"), receipts);
}

bool WebStore::parseToken(const std::string& body, std::string& token) {
    JsonDocument json(body);
    if (json.root() == nullptr || json.root()->kind != JsonKind::Object) return false;
    const JsonNode member = json.find("token");
    // A number or other value under "token" is refused rather than turned into text.
    if (member.isNull() || member.node()->kind != JsonKind::String) return false;
    token = member.asString();
    return !token.empty();
}

bool WebStore::parsePollAnswer(const std::string& body, std::map<std::string, std::string>& listed,
                               std::map<std::string, std::string>& approved) {
    JsonDocument json(body);
    if (json.root() == nullptr || json.root()->kind != JsonKind::Object) return false;
    // Either list may be absent, but one of the wrong kind rejects the whole answer, so pollOnce()
    // does not act on half of it.
    return readTextMembers(json.find("list"), listed) && readTextMembers(json.find("approved"), approved);
}

bool WebStore::parseItems(const std::string& body, std::vector<StoreItem>& items) {
    JsonDocument json(body);
    if (json.root() == nullptr || json.root()->kind != JsonKind::Array) return false;
    for (JsonNodeData* child = json.root()->firstChild; child != nullptr; child = child->next) {
        if (child->kind != JsonKind::Object) continue;
        const JsonNode element(child, &json);
        const JsonNode enabled = element.find("enabled");
        // Only an explicit false leaves an item out; one without the member is kept.
        if (!enabled.isNull() && enabled.node()->kind == JsonKind::Bool && !enabled.asBool()) continue;
        StoreItem item;
        item.id = element.find("id").asString();
        item.sku = element.find("sku").asString();
        const JsonNode disposable = element.find("disposable");
        item.disposable = !disposable.isNull() && disposable.node()->kind == JsonKind::Bool && disposable.asBool();
        // The price is taken in the item's own default currency: with "USD" and prices {"USD":
        // 4.5} the text becomes "4.50".
        const JsonNode price = element.find("prices").find(element.find("default_currency").asString());
        double value = 0.0;
        if (!price.isNull()) {
            // Some prices may be texts, which strtod reads up to the first character that does not
            // fit; one without a number gives 0.
            if (price.node()->kind == JsonKind::String) value = std::strtod(price.asString().c_str(), nullptr);
            else value = price.getFloat(0.0f);
        }
        // Negative, unreadable or absurd prices (and a negative zero) read as 0.
        if (!(value > 0.0 && value < 1e9)) value = 0.0;
        // The range test is written as a negation so that a NaN also becomes 0. Below 1e9 the text
        // needs at most 13 characters and fits the buffer.
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        item.price = text;
        items.push_back(std::move(item));
    }
    return true;
}
