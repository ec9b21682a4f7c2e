/*
 * Ties the social handlers to the running game: it publishes the services they read, owns the
 * login browser, and turns calls and menu events into requests on the shared queue. While a login
 * waits, the browser's observer passes through toMain to show or close a wait box, and closing
 * that box cancels the login. The order of teardown matters, since the handlers hold a plain
 * pointer to the browser and work may still be pending on the main thread. The cloud identity at
 * the end uses the same Facebook connection through the static helpers.
 */
#include "online/social/SocialNetworks.h"

#include "foundation/EventNames.h"
#include "online/social/SocialPosts.h"

void dispatchSocialEvent(const std::string& name, const std::string& payload) {
    // Every social event carries its text as a std::string.
    std::string text = payload;
    Event event(name, nullptr);
    // The payload points at the local string, so it is valid only until this function returns; a
    // listener that needs the text longer must copy it.
    event.setPayload(&text);
    EventDispatcher::instance()->dispatch(&event);
}

SocialNetworks::SocialNetworks(const OnlineSettings& settings, SocialServices base, LoginBrowser::Opener opener)
    : login_(std::make_unique<LoginBrowser>(std::move(opener))) {
    registerSocialHandlers();
    // A plain pointer: login_ stays the owner, and the destructor clears this field before the
    // browser goes.
    base.login = login_.get();
    base.facebookLoginUrl = settings.get(kFacebookLoginUrl);
    base.facebookGraphUrl = settings.get(kFacebookGraphUrl);
    base.facebookClientSecret = settings.get(kFacebookClientSecret);
    base.twitterApiUrl = settings.get(kTwitterApiUrl);
    base.twitterConsumerKey = settings.get(kTwitterConsumerKey);
    base.twitterConsumerSecret = settings.get(kTwitterConsumerSecret);
    base.picturesBaseUrl = settings.get(kPicturesBaseUrl);
    base.openGraphPageUrl = settings.get(kOpenGraphPageUrl);
    // The services are published before the listeners are added, so a click that arrives at once
    // finds them complete.
    setSocialServices(std::move(base));
    EventDispatcher::instance()->addListener(event_names::kEventFacebookClick, this);
    EventDispatcher::instance()->addListener(event_names::kEventTwitterClick, this);
}

bool SocialNetworks::onEvent(Event* event) {
    const std::string_view name = event->name;
    if (name == event_names::kEventFacebookClick) connect("facebook");
    if (name == event_names::kEventTwitterClick) connect("twitter");
    return false;
}

SocialNetworks::~SocialNetworks() {
    // A login under way ends as failed, so the queue runs dry before the services go; handlers
    // that start meanwhile find no browser and end at once.
    socialServices().login = nullptr;
    login_->setWaitObserver(nullptr);
    // Main-thread work already posted holds only a weak pointer to this, so from here on it finds
    // nothing and does no harm to the destroyed object.
    alive_.reset();
    login_->cancel();
    login_.reset();
    SocialServices none;
    setSocialServices(none);
}

void SocialNetworks::connect(const std::string& network) {
    connectSocialNetwork(SocialRequestQueue::instance(), network, nullptr);
}

bool SocialNetworks::isConnected(const std::string& network) { return isSocialNetworkConnected(network); }

bool SocialNetworks::shareElement(const std::string& network, const std::string& message, const std::string& element) {
    // The probe only tells whether a handler exists for the network. True therefore means that the
    // request was handed to the queue, not that the post succeeded.
    std::unique_ptr<SocialHandler> probe(createSocialHandler(*ObjectFactory::instance(), network));
    if (probe == nullptr) return false;
    const SocialServices& services = socialServices();
    sendSocialRequest(SocialRequestQueue::instance(),
                      SocialRequest::makeSharePost(network, cutText(message, kSocialTextLimit),
                                                   buildElementPictureUrl(element),
                                                   services.shareLink ? services.shareLink() : std::string()),
                      nullptr);
    return true;
}

bool SocialNetworks::shareAchievement(const std::string& network, const Achievement& achievement) {
    std::unique_ptr<SocialHandler> probe(createSocialHandler(*ObjectFactory::instance(), network));
    if (probe == nullptr) return false;
    sendSocialRequest(SocialRequestQueue::instance(), buildAchievementShareRequest(achievement, network), nullptr);
    return true;
}

// When this returns false, done is never called. Otherwise done gets the value of the answered
// request, which may differ from the one sent, and the answer's message is dropped.
bool SocialNetworks::startCheck(const std::string& network, const std::string& action, const std::string& link,
                                std::function<void(bool failed, const std::string& value)> done) {
    std::unique_ptr<SocialHandler> probe(createSocialHandler(*ObjectFactory::instance(), network));
    if (probe == nullptr) return false;
    SocialRequest request;
    request.assign(network, action, "", link);
    sendSocialRequest(SocialRequestQueue::instance(), request,
                      [done = std::move(done)](const SocialRequest& answered, bool failed, const std::string&) {
                          if (done) done(failed, answered.value);
                      });
    return true;
}

void SocialNetworks::loginFacebook(SocialResultCallback done) {
    connectSocialNetwork(SocialRequestQueue::instance(), "facebook", std::move(done));
}

std::string SocialNetworks::facebookUserId() { return getSocialNetworkUserId("facebook"); }

void SocialNetworks::useWaitBox(std::function<JMessageBox*(DialogDelegate*)> show,
                                std::function<void(std::function<void()>)> toMain) {
    showWaitBox_ = std::move(show);
    toMain_ = std::move(toMain);
    // The weak pointer is checked twice, when the observer fires and again when the posted work
    // runs, because this object can be destroyed between the two. Capturing this directly would
    // leave a dangling pointer.
    std::weak_ptr<SocialNetworks*> alive = alive_;
    login_->setWaitObserver([alive](bool waiting) {
        const std::shared_ptr<SocialNetworks*> self = alive.lock();
        if (self == nullptr || !(*self)->toMain_) return;
        std::weak_ptr<SocialNetworks*> later = self;
        (*self)->toMain_([later, waiting] {
            if (const std::shared_ptr<SocialNetworks*> networks = later.lock()) (*networks)->onWaiting(waiting);
        });
    });
}

void SocialNetworks::onWaiting(bool waiting) {
    if (waiting) {
        // A repeated "waiting" does not stack a second box on the one already shown.
        if (waitBox_ == nullptr && showWaitBox_) waitBox_ = showWaitBox_(this);
        return;
    }
    if (JMessageBox* box = waitBox_) {
        // Cleared before the dismissal, so a result that the dismissal itself reports is not taken
        // for the player's cancel in onDialogResult.
        waitBox_ = nullptr;
        box->dismiss();
    }
}

void SocialNetworks::onDialogResult(Dialog* dialog, DialogTag /*tag*/) {
    // The null test matters because waitBox_ is null whenever no box shows, and a null dialog
    // would then match it.
    if (dialog == nullptr || dialog != waitBox_) return;
    // Closed by the player: the login ends as failed.
    waitBox_ = nullptr;
    // With waitBox_ already cleared, the end of waiting that follows finds no box to dismiss a
    // second time.
    login_->cancel();
}

// --- FacebookCloudIdentity ------------------------------------------------------------------------

FacebookCloudIdentity::FacebookCloudIdentity(std::function<void(std::function<void()>)> toMain)
    : toMain_(std::move(toMain)) {}

bool FacebookCloudIdentity::isLoggedIn() { return isSocialNetworkConnected("facebook"); }

std::string FacebookCloudIdentity::userId() { return SocialNetworks::facebookUserId(); }

void FacebookCloudIdentity::login(std::function<void(bool ok)> done) {
    // A connect while connected ends without a word: the player is in already.
    if (isLoggedIn()) {
        if (done) done(true);
        return;
    }
    // A copy, so the callback does not refer to this object, which may be gone when the login is
    // answered.
    auto toMain = toMain_;
    // A login that failed answers as the disconnect it ends with.
    SocialNetworks::loginFacebook([toMain, done](const SocialRequest& request, bool failed, const std::string&) {
        if (!done) return;
        // Both tests are needed: a "disconnect" answer that is not marked as failed still means
        // that the player is not logged in.
        const bool ok = !failed && request.action != "disconnect";
        // Without toMain, done runs on whichever thread delivers the answer.
        if (toMain) toMain([done, ok] { done(ok); });
        else done(ok);
    });
}

void FacebookCloudIdentity::logout() {
    // Disconnects on the handler directly, past the request queue, and with no callback to report
    // the result.
    std::unique_ptr<SocialHandler> handler(createSocialHandler(*ObjectFactory::instance(), "facebook"));
    if (handler != nullptr) handler->disconnect(nullptr);
}
