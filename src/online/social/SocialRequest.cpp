/*
 * Builds social requests, holds the services the handlers share, and runs one handler at a time.
 * sendSocialRequest has the factory make the handler for the request's network, gives it the
 * request and callback, and passes it to the queue. The queue owns it from then on and calls run;
 * the handler reports through its callback and ends with finish, which deletes it and starts the
 * oldest waiting one. The factory finds handlers by network name, so registerSocialHandlers has to
 * run before the first request.
 */
#include "online/social/SocialRequest.h"

#include <utility>

SocialRequest SocialRequest::makeShareText(const std::string& network, const std::string& message) {
    SocialRequest request;
    request.network = network;
    request.message = message;
    request.action = "share";
    return request;
}

SocialRequest SocialRequest::makeSharePost(const std::string& network, const std::string& message,
                                           const std::string& picture, const std::string& link) {
    SocialRequest request = makeShareText(network, message);
    request.picture = picture;
    request.link = link;
    return request;
}

SocialRequest SocialRequest::makeDisconnect(const std::string& network) {
    SocialRequest request;
    request.network = network;
    request.action = "disconnect";
    return request;
}

void SocialRequest::assign(const std::string& network_, const std::string& action_, const std::string& message_,
                           const std::string& link_) {
    network = network_;
    action = action_;
    message = message_;
    link = link_;
}

namespace {
SocialServices& servicesStore() {
    static SocialServices services;
    return services;
}
}  // namespace

SocialServices& socialServices() { return servicesStore(); }
// Replaces the whole set: a service left out of the argument becomes null or empty again instead
// of keeping its earlier value.
void setSocialServices(SocialServices services) { servicesStore() = std::move(services); }

// --- SocialHandler ----------------------------------------------------------------------------------

void SocialHandler::setRequest(const SocialRequest& request, SocialResultCallback callback) {
    request_ = request;
    callback_ = std::move(callback);
}

// Any other action, "disconnect" included, just ends, so it cannot hold up the queue. A handler
// with more actions overrides this and falls back to it, as TwitterHandler does.
void SocialHandler::run() {
    if (request_.action == "share") {
        share();
    } else if (request_.action == "connect") {
        connect();
    } else {
        finish();
    }
}

void SocialHandler::share() { finish(); }
void SocialHandler::connect() { finish(); }
void SocialHandler::disconnect(SocialResultCallback /*callback*/) {}
void SocialHandler::onLoginSucceeded() {}
void SocialHandler::onLoginFailed() { finish(); }
bool SocialHandler::isConnected() { return false; }
std::string SocialHandler::getUserId() { return std::string(); }
void SocialHandler::reportError(const std::string& message) { report(true, message); }

// Leaves the request open: the caller still has to call finish. The callback gets request_ itself,
// so a value set just before, such as the answer of a check, reaches it.
void SocialHandler::report(bool failed, const std::string& message) {
    if (callback_) callback_(request_, failed, message);
}

// The queue deletes this handler during the call, so no member may be touched afterwards.
void SocialHandler::finish() { SocialRequestQueue::instance().finish(this); }

// --- SocialRequestQueue -----------------------------------------------------------------------------

SocialRequestQueue& SocialRequestQueue::instance() {
    static SocialRequestQueue* queue = new SocialRequestQueue();
    return *queue;
}

void SocialRequestQueue::enqueue(SocialHandler* handler) {
    if (handler == nullptr) return;
    SocialHandler* start = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (running_ == nullptr) {
            running_.reset(handler);
            start = handler;
        } else {
            waiting_.emplace_back(handler);
        }
    }
    // Runs after the lock is released, since the handler may end at once and re-enter finish. It
    // may be deleted by the time run returns, so start is not used again.
    if (start != nullptr) start->run();
}

// With A running and B, C waiting, finish(A) deletes A and starts B. A following finish(C) only
// takes C from the list; B stays the running one because running_ is still set.
void SocialRequestQueue::finish(SocialHandler* handler) {
    SocialHandler* start = nullptr;
    std::unique_ptr<SocialHandler> ended;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (running_.get() == handler) {
            ended = std::move(running_);
        } else {
            // Not the running one: a waiting handler leaves the list; any other is simply deleted.
            bool found = false;
            for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
                if (it->get() == handler) {
                    ended = std::move(*it);
                    waiting_.erase(it);
                    found = true;
                    break;
                }
            }
            if (!found) ended.reset(handler);
        }
        if (running_ == nullptr && !waiting_.empty()) {
            running_ = std::move(waiting_.front());
            waiting_.pop_front();
            start = running_.get();
        }
    }
    // Deletes the ended handler outside the lock and before the next one runs: its destructor may
    // still release something shared, as TwitterHandler's abandons the login.
    ended.reset();
    if (start != nullptr) start->run();
}

bool SocialRequestQueue::isIdle() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return running_ == nullptr && waiting_.empty();
}

size_t SocialRequestQueue::waitingCount() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return waiting_.size();
}

// --- operations -------------------------------------------------------------------------------------

SocialHandler* createSocialHandler(ObjectFactory& factory, const std::string& network) {
    if (network.empty()) return nullptr;
    return factory.create<SocialHandler>(network);
}

void sendSocialRequest(SocialRequestQueue& queue, const SocialRequest& request, SocialResultCallback callback) {
    SocialHandler* handler = createSocialHandler(*ObjectFactory::instance(), request.network);
    if (handler == nullptr) return;
    handler->setRequest(request, std::move(callback));
    queue.enqueue(handler);
}

void connectSocialNetwork(SocialRequestQueue& queue, const std::string& network, SocialResultCallback callback) {
    SocialRequest request;
    request.network = network;
    request.action = "connect";
    sendSocialRequest(queue, request, std::move(callback));
}

bool isSocialNetworkConnected(const std::string& network) {
    // A temporary handler that never enters the queue can answer, because the login state is kept
    // in the config and not in the object.
    std::unique_ptr<SocialHandler> handler(createSocialHandler(*ObjectFactory::instance(), network));
    return handler != nullptr && handler->isConnected();
}

std::string getSocialNetworkUserId(const std::string& network) {
    std::unique_ptr<SocialHandler> handler(createSocialHandler(*ObjectFactory::instance(), network));
    return handler != nullptr ? handler->getUserId() : std::string();
}

#include "online/social/FaceBookHandler.h"
#include "online/social/TwitterHandler.h"

void registerSocialHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        ObjectFactory::instance()->registerClass<FaceBookHandler>("facebook");
        ObjectFactory::instance()->registerClass<TwitterHandler>("twitter");
    });
}
