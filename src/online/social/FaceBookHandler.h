#pragma once

#include <atomic>
#include <string>

#include "online/HttpUtils.h"
#include "online/social/SocialRequest.h"

// The Facebook handler: login through the system browser (code flow with PKCE, the code exchanged
// by a direct POST), wall posts, open-graph actions, scores and the like check on the Graph
// interface. The login state lives in the configuration store.
class FaceBookHandler : public SocialHandler, public ofxHttpEventListener {
  public:
    static constexpr char kTokenKey[] = "social_net_FaceBookToken";
    static constexpr char kUserKey[] = "social_net_FaceBookUser";
    static constexpr char kLastLogoutKey[] = "facebook_last_logout";
    static constexpr char kAppIdKey[] = "social_net_facebook_account_id";

    FaceBookHandler();
    ~FaceBookHandler() override;

    void run() override;
    void share() override;
    void connect() override;
    void disconnect(SocialResultCallback callback) override;
    void onLoginSucceeded() override;
    void onLoginFailed() override;
    bool isConnected() override;
    std::string getUserId() override;

    void checkLike();
    void postOpenGraph();
    void postScore();

    void onResponse(const ofxHttpResponse& response) override;
    void onError(const ofxHttpResponse& response) override;

    // The login dialog's address for this redirect, state and PKCE challenge.
    static std::string buildLoginAddress(const std::string& loginBase, const std::string& appId,
                                         const std::string& redirectUri, const std::string& state,
                                         const std::string& challenge);
    // The access token of a token answer: a JSON member "access_token", or a form field of that name.
    static std::string parseTokenAnswer(const std::string& body);

  private:
    void openLogin();
    void onCodeReceived(const std::string& code);
    void sendGraph(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
                   int method, ofxHttpEventListener* listener);
    void postConnectionFailEvents();
    void postEvent(const std::string& name);
    std::string stored(const std::string& key) const;

    // The login's steps that answer through this handler.
    enum class Step { kRequest, kCodeExchange };
    std::atomic<Step> step_{Step::kRequest};
    std::atomic<bool> listening_{false};
    std::string verifier_;
    std::string redirectUri_;
};

// One-shot listeners of the two requests made after a login; each deletes itself once told.
class FBUserIdSaver : public ofxHttpEventListener {
  public:
    ~FBUserIdSaver() override = default;
    void onResponse(const ofxHttpResponse& response) override;
    void onError(const ofxHttpResponse& response) override;
    virtual void postEvent(const std::string& name);
};

class FBExtendListener : public FBUserIdSaver {
  public:
    void onResponse(const ofxHttpResponse& response) override;
    void onError(const ofxHttpResponse& response) override;
};
