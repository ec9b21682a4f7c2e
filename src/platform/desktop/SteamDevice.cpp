#include "platform/desktop/SteamDevice.h"

#include <filesystem>

#include "foundation/Digest.h"
#include "kit/ofUtils.h"
#include "platform/FileAccess.h"
#include "platform/linux/HardwareAddress.h"

namespace fs = std::filesystem;

namespace {

const char* kPlaceholderStoreLink = "https://www.hollin.example/store";
const char* kFacebookDialog = "https://www.facebook.com/dialog/oauth";

const char* const kDebugPrices[] = {"$0.99",  "$1.99", "$3.99", "$9.99", "$24.99", "$49.99",
                                    "$99.99", "$1.99", "$6.99", "$1.99", "$4.99"};

std::string setting(const DeviceServices& services, const char* key) {
    return services.settings ? services.settings->getString(key, "") : std::string();
}

}  // namespace

SteamDevice::SteamDevice(const DeviceServices& services) : Device(services) {
    if (this->services.window) this->services.window->setWindowTitle(getGameID());
    mainThreadId = std::this_thread::get_id();
}

SteamDevice::~SteamDevice() = default;

void SteamDevice::quit() {
    if (services.window) services.window->leaveMainLoop();
}

std::string SteamDevice::getUDID() {
    const std::string address = findHardwareAddress();
    return md5Hex(address.empty() ? std::string("win32") : address);
}

std::string SteamDevice::getDeviceResolution() {
    const int width = services.graphics ? services.graphics->screenWidth() : 0;
    const int height = services.graphics ? services.graphics->screenHeight() : 0;
    return stringFormat("%dx%d", width, height);
}

void SteamDevice::openURL(const std::string& link) {
    if (!LinkLauncher::isOpenable(link)) {
        ofLog(OF_LOG_WARNING, "link not opened: %s", link.c_str());
        return;
    }
    // The game steps aside only for a browser that comes; otherwise it stays and says so.
    if (launcher.open(link)) {
        minimizeWindow();
    } else if (services.notices) {
        services.notices->tell(kNoBrowserText);
    }
}

void SteamDevice::sendMail(const std::string& recipient, const std::string& subject,
                           const std::string& body) {
    openURL("mailto:" + recipient + "?subject=" + subject + "&body=" + body);
}

bool SteamDevice::readFile(const std::string& path, std::string& text) {
    std::string bytes;
    if (!fileaccess::readWhole(path, bytes)) return false;
    text = std::move(bytes);
    return true;
}

bool SteamDevice::loadFile(const std::string& path, std::string& text) {
    text.clear();
    return fileaccess::readSave(path, text);
}

bool SteamDevice::saveFile(const std::string& path, const std::string& text) {
    return fileaccess::replaceWhole(path, text);
}

bool SteamDevice::deleteFile(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status) || fs::is_directory(status)) return false;
    return fs::remove(path, ec) && !ec;
}

void SteamDevice::requestProducts(std::vector<InAppStoreRecord>& products, std::recursive_mutex& lock,
                                  std::function<void()> done) {
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        const size_t count = sizeof kDebugPrices / sizeof kDebugPrices[0];
        for (size_t i = 0; i < products.size(); ++i)
            products[i].price = i < count ? kDebugPrices[i] : "$99.99";
    }
    if (done) done();
}

void SteamDevice::retrievePurchases(std::vector<StorePurchase>&, std::recursive_mutex&,
                                    std::function<void(bool)> done) {
    ofLog(OF_LOG_ERROR, "%s shouldn't be called", "SteamDevice::retrievePurchases");
    if (done) done(true);
}

void SteamDevice::confirmPurchase(const std::string& receipt, const std::string& productId,
                                  StoreAnswerCallback callback) {
    if (callback) callback(receipt, productId, true, "");
}

std::string SteamDevice::getFullMarketLink() {
    return kPlaceholderStoreLink;
}

std::string SteamDevice::getGiftLink() {
    return kPlaceholderStoreLink;
}

int SteamDevice::requestRemoteImage(const std::string& name, bool flag, RemoteImageListener* listener) {
    if (!listener) return 1;
    return listener->onRemoteImage(name, !flag);
}

int SteamDevice::loadImage(const std::string& fileName, bool keepPixels, ofImage* image) {
    if (!image || !services.graphics) return 1;
    return services.graphics->loadImage(*image, fileName, !keepPixels);
}

std::string SteamDevice::getSocialLink(const std::string& word) {
    if (word == "facebook") return setting(services, "social_net_facebook_account");
    if (word == "twitter") return setting(services, "social_net_twitter_account");
    if (word == "gift_market_link") return getGiftLink();
    if (word == "review") return getReviewLink();
    return word;
}

OGLVertexBuffer* SteamDevice::createVertexBuffer(int capacity) {
    if (capacity <= 0 || !services.graphics) return nullptr;
    return services.graphics->newVertexBuffer(capacity);
}

bool SteamDevice::isFullscreen() {
    return !(services.settings && services.settings->getBool("Windowed", false));
}

void SteamDevice::switchFullscreen() {
    if (!services.window) return;
    services.window->toggleFullscreen();
    if (services.settings) services.settings->setBool("Windowed", !services.window->isFullscreenWindow());
}

bool SteamDevice::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::create_directory(path, ec) && !ec;
}

bool SteamDevice::removeDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // A link to a folder is not a folder: it is neither followed nor removed.
    if (!fs::is_directory(fs::symlink_status(path, ec)) || ec) return false;
    fs::remove_all(path, ec);
    return !ec;
}

void SteamDevice::minimizeWindow() {
    if (services.window) services.window->minimizeWindow();
    if (services.focus) services.focus->onFocusLost();
}

void SteamDevice::restoreWindow() {
    if (services.window) services.window->restoreWindow();
    if (services.focus) services.focus->onFocusGained();
}

void SteamDevice::postSocialLogin(SocialLoginHandler* handler) {
    if (!handler) return;
    const std::string network = handler->getNetworkName();
    int message = 0;
    if (network == "facebook") {
        message = kFacebookLoginMessage;
    } else if (network == "twitter") {
        message = kTwitterLoginMessage;
    } else {
        return;
    }
    if (std::this_thread::get_id() == mainThreadId) {
        handleSocialMessage(handler, message);
    } else {
        mailbox.post({message, handler});
    }
}

void SteamDevice::handleSocialMessage(SocialLoginHandler* handler, int message) {
    if (handler && services.social) {
        if (message == kFacebookLoginMessage) {
            const std::string address = std::string(kFacebookDialog) +
                                        "?client_id=" + setting(services, "social_net_facebook_account_id") +
                                        "&redirect_uri=" + kTitleWebAddress + "/";
            services.social->openLoginWindow("Facebook authentication", address, handler);
        } else if (message == kTwitterLoginMessage) {
            services.social->openLoginWindow("Twitter authentication", handler->getParameter("url"), handler);
        }
    }
    minimizeWindow();
}

bool SteamDevice::serveMainThreadMessage() {
    auto message = mailbox.take();
    if (!message) return false;
    handleSocialMessage(message->second, message->first);
    return true;
}
