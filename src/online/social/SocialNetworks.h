#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/EventDispatcher.h"
#include "foundation/OnlineSettings.h"
#include "online/CloudManager.h"
#include "online/social/LoginBrowser.h"
#include "online/social/SocialMessageBoxes.h"
#include "online/social/SocialRequest.h"
#include "screens/SocialService.h"
#include "shop/BonusChecker.h"
#include "ui/dialogs/JMessageBox.h"

// Dispatches an event the social handlers post, on the calling thread: the achievement check gets
// its payload as a std::string, as every sender of it hands it; the other events get it as text.
void dispatchSocialEvent(const std::string& name, const std::string& payload);

// The social networks of one run: the login browser and the services of the handlers, and the
// two faces the rest of the game sees (the Application's social service, the bonus checker's).
class SocialNetworks : public SocialService, public BonusSocial, public DialogDelegate, public EventListener {
  public:
    // The settings' addresses and secrets, the transport and the store fill the handlers'
    // services; the rest of them (texts, events, boxes, clock) come in base.
    SocialNetworks(const OnlineSettings& settings, SocialServices base, LoginBrowser::Opener opener);
    ~SocialNetworks() override;
    SocialNetworks(const SocialNetworks&) = delete;
    SocialNetworks& operator=(const SocialNetworks&) = delete;

    void connect(const std::string& network) override;
    bool isConnected(const std::string& network) override;
    bool shareElement(const std::string& network, const std::string& message, const std::string& element) override;
    bool shareAchievement(const std::string& network, const Achievement& achievement) override;
    bool startCheck(const std::string& network, const std::string& action, const std::string& link,
                    std::function<void(bool failed, const std::string& value)> done) override;

    LoginBrowser& login() { return *login_; }
    SocialReactionSharing& sharing() { return sharing_; }

    // While a login waits for the browser a box with Cancel shows; its Cancel ends the login.
    // show posts the box (main thread) with this as its listener; toMain runs work on the main thread.
    void useWaitBox(std::function<JMessageBox*(DialogDelegate*)> show,
                    std::function<void(std::function<void()>)> toMain);
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    // The main menu's and the options' "event_facebook_click" and "event_twitter_click" connect
    // that network.
    bool onEvent(Event* event) override;

    // The Facebook login and the player's Facebook user id, for the cloud saves.
    static void loginFacebook(SocialResultCallback done);
    static std::string facebookUserId();

    // The settings of the social networks.
    static constexpr char kFacebookLoginUrl[] = "facebook_login_url";
    static constexpr char kFacebookGraphUrl[] = "facebook_graph_url";
    static constexpr char kFacebookClientSecret[] = "facebook_client_secret";
    static constexpr char kTwitterApiUrl[] = "twitter_api_url";
    static constexpr char kTwitterConsumerKey[] = "twitter_consumer_key";
    static constexpr char kTwitterConsumerSecret[] = "twitter_consumer_secret";
    static constexpr char kPicturesBaseUrl[] = "pictures_base_url";
    static constexpr char kOpenGraphPageUrl[] = "open_graph_page_url";

  private:
    void onWaiting(bool waiting);

    std::unique_ptr<LoginBrowser> login_;
    std::function<JMessageBox*(DialogDelegate*)> showWaitBox_;
    std::function<void(std::function<void()>)> toMain_;
    JMessageBox* waitBox_ = nullptr;
    // The reaction screens' share box and posts, installed while the networks run.
    SocialReactionSharing sharing_;
    std::shared_ptr<SocialNetworks*> alive_ = std::make_shared<SocialNetworks*>(this);
};

// The cloud saves' player: the Facebook login and its user id. A login's failure is told through
// toMain, on the main thread; its success needs no word, the user id's event follows.
class FacebookCloudIdentity : public CloudIdentity {
  public:
    explicit FacebookCloudIdentity(std::function<void(std::function<void()>)> toMain);
    bool isLoggedIn() override;
    std::string userId() override;
    void login(std::function<void(bool ok)> done) override;
    void logout() override;

  private:
    std::function<void(std::function<void()>)> toMain_;
};
