#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/ObjectFactory.h"

class Config;
class ofxHttpUtils;
class LoginBrowser;

// One social-network operation: which network, what to do, and the texts it needs. Copied by value.
struct SocialRequest {
    std::string network;  // "facebook", "twitter", "googleplus", "ms_share"
    std::string message;  // post text; page id of a like check; JSON of an open-graph action
    std::string picture;
    std::string link;
    std::string action;  // "share", "connect", "disconnect", "opengraph", "score", "check_like", ...
    std::string value;   // a score; the "true"/"false" answer of a check
    std::string extra;   // carried along, read by no handler

    static SocialRequest makeShareText(const std::string& network, const std::string& message);
    static SocialRequest makeSharePost(const std::string& network, const std::string& message,
                                       const std::string& picture, const std::string& link);
    static SocialRequest makeDisconnect(const std::string& network);
    void assign(const std::string& network, const std::string& action, const std::string& message,
                const std::string& link);
};

// Told how a request ended: the handler's copy of the request, whether it failed, and a message.
using SocialResultCallback = std::function<void(const SocialRequest&, bool failed, const std::string& message)>;

// What the social handlers take of the running program. Set once, before the first request.
struct SocialServices {
    ofxHttpUtils* http = nullptr;
    Config* config = nullptr;  // the login state of both networks lives here
    LoginBrowser* login = nullptr;
    // Addresses: "scheme://host[:port]" without a final "/".
    std::string facebookLoginUrl;
    std::string facebookGraphUrl;
    std::string twitterApiUrl;
    std::string picturesBaseUrl;
    std::string openGraphPageUrl;
    // Secrets: never logged.
    std::string facebookClientSecret;
    std::string twitterConsumerKey;
    std::string twitterConsumerSecret;
    std::string shortGameId;
    std::function<std::string()> language;                  // the current language code
    std::function<std::string(const std::string&)> text;    // the localized text of a key
    std::function<std::string()> shareLink;
    std::function<void(const std::string&, const std::string&)> postEvent;  // name, text payload
    std::function<void(const std::string&)> showMessage;    // a box with the localized text of a key
    std::function<int64_t()> clock;                         // seconds since 1970
    std::function<uint32_t()> random;                       // the template choice
};

// The process-wide services of the social handlers (empty until set).
SocialServices& socialServices();
void setSocialServices(SocialServices services);

// Carries out one request of one network. Ends it with SocialRequestQueue::finish, or hands itself
// to the login, which ends it through onLoginSucceeded or onLoginFailed.
class SocialHandler : public im::FactoryObject {
  public:
    SocialHandler() = default;
    ~SocialHandler() override = default;
    SocialHandler(const SocialHandler&) = delete;
    SocialHandler& operator=(const SocialHandler&) = delete;

    virtual void setRequest(const SocialRequest& request, SocialResultCallback callback);
    virtual void run();
    virtual void share();
    virtual void connect();
    virtual void disconnect(SocialResultCallback callback);
    virtual void onLoginSucceeded();
    virtual void onLoginFailed();
    virtual bool isConnected();
    virtual std::string getUserId();
    virtual void reportError(const std::string& message);

    const SocialRequest& request() const { return request_; }
    // Handler parameters: the login's answers ("code", "oauth_verifier") live here.
    std::map<std::string, std::string> params;

  protected:
    void report(bool failed, const std::string& message);
    void finish();

    SocialRequest request_;
    SocialResultCallback callback_;
};

// Runs one handler at a time: a handler enqueued while another runs waits, oldest first.
class SocialRequestQueue {
  public:
    static SocialRequestQueue& instance();

    // Takes ownership; runs the handler on this thread when nothing else runs.
    void enqueue(SocialHandler* handler);
    // Ends the handler's request, deletes it and runs the oldest waiting one on this thread.
    void finish(SocialHandler* handler);

    bool isIdle() const;
    size_t waitingCount() const;

  private:
    mutable std::recursive_mutex lock_;
    std::deque<std::unique_ptr<SocialHandler>> waiting_;
    std::unique_ptr<SocialHandler> running_;
};

// The handler registered under the network name; null when none is, or the object is no handler.
SocialHandler* createSocialHandler(ObjectFactory& factory, const std::string& network);
void sendSocialRequest(SocialRequestQueue& queue, const SocialRequest& request, SocialResultCallback callback);
void connectSocialNetwork(SocialRequestQueue& queue, const std::string& network, SocialResultCallback callback);
bool isSocialNetworkConnected(const std::string& network);
std::string getSocialNetworkUserId(const std::string& network);

// Registers "facebook" and "twitter" once.
void registerSocialHandlers();
