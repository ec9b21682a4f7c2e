#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "online/HttpUtils.h"
#include "online/social/OAuth1.h"
#include "online/social/SocialRequest.h"

class Config;

// The microblog's handler: OAuth 1.0a login through the system browser, status updates, the follow
// check, follow and device notifications. Every request is signed with HMAC-SHA1.
class TwitterHandler : public SocialHandler, public ofxHttpEventListener {
  public:
    static constexpr char kTokenKey[] = "social_net_TwitterToken";
    static constexpr char kSecretKey[] = "social_net_TwitterSecret";
    static constexpr char kUserKey[] = "social_net_TwitterUser";
    static constexpr char kUserNameKey[] = "social_net_TwitterUserName";
    static constexpr char kVerifierKey[] = "social_net_TwitterVerifier";
    static constexpr char kAccountKey[] = "social_net_twitter_account";

    TwitterHandler();
    ~TwitterHandler() override;

    void run() override;
    void share() override;
    void connect() override;
    void disconnect(SocialResultCallback callback) override;
    void onLoginSucceeded() override;
    bool isConnected() override;
    std::string getUserId() override;

    virtual void onRequestToken(const std::string& body);
    virtual void onAccessToken(const std::string& body);
    virtual void onFollowLookup(const std::string& body);
    virtual void onFollowCreated(const std::string& body);
    virtual void onNotificationUpdated(const std::string& body);
    virtual void checkFollow();
    virtual void enableDeviceNotification();
    virtual void follow();

    void onResponse(const ofxHttpResponse& response) override;
    void onError(const ofxHttpResponse& response) override;

    // The text after the last "/" of the account address; empty without one.
    static std::string getAccountName(const std::string& accountAddress);
    // The header value of a request to the interface, with this nonce and time stamp.
    static std::string buildAuthorizationHeader(const std::string& method, const std::string& url,
                                                const oauth1::Params& params, const std::string& consumerKey,
                                                const std::string& consumerSecret, const std::string& token,
                                                const std::string& tokenSecret, const std::string& callback,
                                                const std::string& nonce, int64_t timestamp);

  private:
    void clearCredentials();
    void requestToken();
    void requestAccessToken();
    void finishStep(const std::string& stepAction);
    void sendRequest(const std::string& method, const std::string& path, const oauth1::Params& params);
    void openLogin();
    std::string stored(const std::string& key) const;
    void store(const std::string& key, const std::string& value);

    std::string loginCallback_;  // the loopback callback address of the login under way
    std::atomic<bool> listening_{false};
};
