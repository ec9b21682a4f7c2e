#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/XmlHttpRequest.h"
#include "platform/Device.h"
#include "platform/DeviceServices.h"

class OnlineSettings;

// The addresses and credentials of the payment provider and the game server's address.
struct WebStoreSettings {
    std::string merchantApiBaseUrl;  // ends in "/merchant/"
    std::string merchantId;
    std::string projectId;
    std::string merchantCredentials;  // Basic credentials; never logged
    std::string payStationUrl;        // up to and with "?access_token="
    std::string serverBaseUrl;
    HttpSettings http;

    static WebStoreSettings from(const OnlineSettings& settings);
    bool complete() const;
};

// One item of the provider's list.
struct StoreItem {
    std::string id;
    std::string sku;
    std::string price;  // "%.2f" of the default currency's price
    bool disposable = false;
    std::string productId;
};

// Makes the access token of one purchase. Today the game asks the provider's merchant interface
// itself; moving token creation to the game server replaces only this class.
class TokenProvider {
  public:
    virtual ~TokenProvider() = default;
    // The token for one unit of the sku; false when none was made.
    virtual bool requestToken(const std::string& sku, std::string& token) = 0;
};

// The merchant interface's token request, with the merchant's Basic credentials.
class MerchantTokenProvider : public TokenProvider {
  public:
    MerchantTokenProvider(const WebStoreSettings& settings, XmlHttpClient& client, std::function<std::string()> userId)
        : settings_(settings), client_(client), userId_(std::move(userId)) {}
    bool requestToken(const std::string& sku, std::string& token) override;
    // The JSON body of a token request.
    static std::string tokenRequestBody(const std::string& userId, const std::string& projectId, const std::string& sku);

  private:
    const WebStoreSettings& settings_;
    XmlHttpClient& client_;
    std::function<std::string()> userId_;
};

// What the web store takes of the running program.
struct WebStoreServices {
    // "udid", "platform", "store", "version", "game_type" and "game_id" of the receipt poll.
    std::function<std::map<std::string, std::string>()> identity;
    // udid.game id.edition name, the provider's user id.
    std::function<std::string()> userId;
    // Opens an address in the system browser.
    std::function<void(const std::string&)> openUrl;
    // Calendar seconds.
    std::function<int64_t()> clock;
    // The save-file operations and the path of "xsollo.xml".
    std::function<bool(const std::string&, std::string&)> readFile;
    std::function<bool(const std::string&, const std::string&)> writeFile;
    std::function<std::string()> receiptFile;
};

// The desktop store: the provider's item list cached, purchases through an access token and the pay
// station in the browser, and the receipt poller that asks the game server which purchases were
// paid ("list") and which it has seen granted ("approved"). The worker sends at most one merchant
// request every 1.5 s; the poller asks every 2 s while a purchase is fresh, else every 60 s. Both
// threads start with start() and are joined by stop() and the destructor.
class WebStore : public DeviceWebStore {
  public:
    static constexpr std::chrono::milliseconds kRequestSpacing{1500};
    static constexpr int64_t kFastPollAfterPurchase = 1800;
    static constexpr int64_t kFastPollAfterReceipt = 10;

    WebStore(WebStoreSettings settings, WebStoreServices services, std::unique_ptr<TokenProvider> tokens = nullptr);
    ~WebStore() override;
    WebStore(const WebStore&) = delete;
    WebStore& operator=(const WebStore&) = delete;

    void start();
    void stop();

    // DeviceWebStore
    bool holdsProductData() const override;
    void requestProducts(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock,
                         std::function<void()> done) override;
    void buyProduct(const std::string& productId) override;
    void addReceipt(const std::string& productId, const std::string& receipt) override;
    void setAnswers(StoreAnswerCallback purchase, StoreAnswerCallback consume) override;

    // One step of each thread, for tests that drive them without the threads: sends the first
    // queued merchant request (false when none waits); asks the game server once.
    bool sendNextRequest();
    void pollOnce();
    // The pause before the next poll: 2 s while fast polling, else 60 s.
    std::chrono::milliseconds pollInterval() const;
    // Reads "xsollo.xml" of the path the services give now.
    void loadReceipts();

    std::vector<StoreItem> items() const;
    std::map<std::string, std::string> receipts() const;
    int64_t fastPollUntil() const;
    size_t queuedRequests() const;
    // The poll's address with the values percent-encoded and "list" as compact JSON.
    std::string buildPollUrl() const;
    XmlHttpClient& client() { return client_; }

    // Readers of the outside answers; false when the text is not of the expected form.
    static bool parseItems(const std::string& body, std::vector<StoreItem>& items);
    static bool parseToken(const std::string& body, std::string& token);
    static bool parsePollAnswer(const std::string& body, std::map<std::string, std::string>& listed,
                                std::map<std::string, std::string>& approved);
    static bool parseReceiptFile(const std::string& text, std::map<std::string, std::string>& receipts);
    static std::string writeReceiptFile(const std::map<std::string, std::string>& receipts);

  private:
    struct Request {
        enum Kind { Items, Buy } kind = Items;
        std::vector<InAppStoreRecord>* records = nullptr;
        std::recursive_mutex* lock = nullptr;
        std::function<void()> done;
        std::string productId;
        std::string sku;
    };
    void runItems(const Request& request);
    void runBuy(const Request& request);
    void fillRecords(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock);
    bool findItem(const std::string& productId, StoreItem& item) const;
    std::string productIdForSku(const std::string& sku) const;
    void failPurchase(const std::string& productId);
    void report(bool purchase, const std::string& receipt, const std::string& productId, bool ok,
                const std::string& message);
    void saveReceipts();
    // Reads the receipts again when the services name another file than the one they came from.
    void followPlayer();
    void raiseFastPoll(int64_t until);
    int64_t now() const;
    std::string receiptPath() const;
    void workerLoop();
    void pollerLoop();

    WebStoreSettings settings_;
    WebStoreServices services_;
    XmlHttpClient client_;
    std::unique_ptr<TokenProvider> tokens_;

    mutable std::mutex storeLock_;  // items and queue
    std::vector<StoreItem> items_;
    std::deque<Request> queue_;

    mutable std::mutex pollLock_;  // receipts and fast-poll time
    std::map<std::string, std::string> receipts_;
    std::string receiptsFrom_;  // the file the receipts were read from
    int64_t fastPollUntil_ = 0;

    std::mutex answerLock_;
    StoreAnswerCallback purchaseAnswer_;
    StoreAnswerCallback consumeAnswer_;

    std::mutex threadLock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread worker_;
    std::thread poller_;
};
