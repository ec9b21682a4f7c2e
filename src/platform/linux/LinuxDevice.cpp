/*
 * Gives the game its files, page links, purchases and user folder on Linux. The constructor
 * expands one save key, and loads and saves use that schedule from then on, while plain reads
 * return the bytes as they lie on disk. A writer may still hold queued saves, so methods that
 * read, list, delete or save at once wait for it first. The user folder functions are static and
 * need no device, so a folder can be chosen before one is made.
 */
#include "platform/linux/LinuxDevice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "kit/ofUtils.h"
#include "platform/FileAccess.h"
#include "platform/linux/EncipheredSave.h"
#include "platform/linux/UserFolderLock.h"

namespace fs = std::filesystem;

namespace {

const char* kSaveKeySetting = "save_file_key";
const char* kDefaultSaveKey = "Maple-Orbit 7 Lantern 93";

// The path must start with "/": the slash that ends the home page is dropped so that the two join
// with just one.
std::string titlePage(const char* path) {
    std::string home = SteamDevice::kMakerHomePage;
    home.pop_back();  // the trailing "/"
    return home + path;
}

}  // namespace

std::string saveKeyText(const DeviceSettings* settings) {
    if (!settings) return kDefaultSaveKey;
    const std::string key = settings->getString(kSaveKeySetting, kDefaultSaveKey);
    // The key is expanded as 192 bits, which is 24 bytes, so a setting of 23 or 25 characters is
    // refused as a whole, not padded or cut.
    if (key.size() != enciphered_save::kKeySize) {
        ofLog(OF_LOG_ERROR, "setting %s must have %d characters; the default is used", kSaveKeySetting,
              static_cast<int>(enciphered_save::kKeySize));
        return kDefaultSaveKey;
    }
    return key;
}

LinuxDevice::LinuxDevice(const DeviceServices& services) : SteamDevice(services) {
    const std::string key = saveKeyText(this->services.settings);
    aesExpandKey(192, reinterpret_cast<const uint8_t*>(key.data()), saveKey);
    if (this->services.window) this->services.window->setWindowTitle("Zentri Alto: Ember Vault");
}

LinuxDevice::~LinuxDevice() = default;

// A failed read leaves the text empty, since readFileBytes clears its bytes before it tries.
bool LinuxDevice::readFile(const std::string& path, std::string& text) {
    std::vector<uint8_t> bytes;
    const bool ok = readFileBytes(path, bytes);
    text.assign(bytes.begin(), bytes.end());
    return ok;
}

bool LinuxDevice::readFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    saves.finish(path);
    bytes.clear();
    std::string data;
    if (!fileaccess::readWhole(path, data)) return false;
    bytes.assign(data.begin(), data.end());
    return true;
}

// True means that the file was read; the text is whatever decode makes of its bytes.
bool LinuxDevice::loadFile(const std::string& path, std::string& text) {
    saves.finish(path);
    text.clear();
    std::string bytes;
    if (!fileaccess::readSave(path, bytes)) return false;
    text = enciphered_save::decode(saveKey, bytes);
    return true;
}

bool LinuxDevice::saveFile(const std::string& path, const std::string& text) {
    // An older save of this path still in the queue must land first, or it would overwrite this
    // newer one.
    saves.finish(path);
    return fileaccess::replaceWhole(path, enciphered_save::encode(saveKey, text));
}

bool LinuxDevice::saveFileLater(const std::string& path, const std::string& text) {
    // Asked before the new write is queued: the result tells of earlier failures at this path, and
    // the text is queued either way.
    const bool failing = saves.isFailing(path);
    saves.write(path, enciphered_save::encode(saveKey, text));
    return !failing;
}

std::vector<std::string> LinuxDevice::failingSaves() {
    return saves.failing();
}

void LinuxDevice::retryFailingSaves() {
    saves.retryFailed();
}

bool LinuxDevice::deleteFile(const std::string& path) {
    // A write still queued would bring the file back after the delete.
    saves.finish(path);
    saves.forget(path);
    return SteamDevice::deleteFile(path);
}

bool LinuxDevice::removeDirectory(const std::string& path) {
    // Waits for the whole queue, since a queued path may lie anywhere inside the folder.
    saves.finish();
    saves.forget(path);
    return SteamDevice::removeDirectory(path);
}

// Names come without their folder, subfolders included, and are sorted because the iterator
// promises no order. If reading breaks off midway, the names found so far stay in the list and the
// result is false.
bool LinuxDevice::listFiles(const std::string& folder, std::vector<std::string>& names) {
    saves.finish();
    names.clear();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return !ec;
}

std::string LinuxDevice::getZALink() {
    return titlePage("/games/zentri-alto/#all");
}
std::string LinuxDevice::getZBLink() {
    return titlePage("/games/zentri-brio/#all");
}
std::string LinuxDevice::getZCLink() {
    return titlePage("/games/zentri-cello/#all");
}
std::string LinuxDevice::getZLLink() {
    return titlePage("/games/zentri-largo/#all");
}
std::string LinuxDevice::getZMLink() {
    return titlePage("/games/zentri-mezzo/#all");
}
std::string LinuxDevice::getZVLink() {
    return titlePage("/games/#all");
}

// Without a store, done runs inside this call and the products stay as they were.
void LinuxDevice::requestProducts(std::vector<InAppStoreRecord>& products, std::recursive_mutex& lock,
                                  std::function<void()> done) {
    if (services.webStore) {
        services.webStore->requestProducts(products, lock, std::move(done));
    } else if (done) {
        done();  // no store: no prices
    }
}

// 0 means that product data is held, 1 that it is not, which includes having no store.
int LinuxDevice::getProductsState() {
    return services.webStore && services.webStore->holdsProductData() ? 0 : 1;
}

// Without a store the purchase fails at once through purchaseAnswerCallback, with an empty first
// argument.
void LinuxDevice::buyProduct(const std::string& productId, StoreAnswerCallback) {
    if (services.webStore) {
        services.webStore->buyProduct(productId);
    } else if (purchaseAnswerCallback) {
        purchaseAnswerCallback("", productId, false, "Unknown");
    }
}

void LinuxDevice::confirmPurchase(const std::string& receipt, const std::string& productId,
                                  StoreAnswerCallback) {
    // addReceipt takes the product first, the reverse of the order here; both are strings, so a
    // swap would still compile.
    if (services.webStore) services.webStore->addReceipt(productId, receipt);
}

void LinuxDevice::finishPurchase(const std::string& receipt, const std::string& productId) {
    if (services.webStore) services.webStore->addReceipt(productId, receipt);
}

std::string LinuxDevice::preferredUserFolder(const std::string& gameId) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask. With only HOME=/home/u and the
    // game id "alto", the result is /home/u/.local/share/Hollin/altoHOG.
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else if (home && *home) {
        base = std::string(home) + "/.local/share";
    }
    return base.empty() ? std::string() : base + "/Hollin/" + gameId + "HOG";
}

std::string LinuxDevice::findUserFolder(const std::string& gameId) {
    std::error_code ec;
    const std::string folder = preferredUserFolder(gameId);
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        // A folder that existed before may be read-only, so the lack of an error from
        // create_directories is not enough.
        if (!ec && fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0) return folder;
    }
    const std::string fallback = fallbackUserFolder();
    fs::create_directories(fallback, ec);
    return fallback;
}

bool LinuxDevice::startFallbackFrom(const std::string& from) {
    const fs::path fallback = fallbackUserFolder();
    struct stat parent {};
    // lstat does not follow links, so a link in place of the parent folder is refused here, before
    // anything is deleted.
    if (::lstat(fallback.parent_path().c_str(), &parent) != 0 || !S_ISDIR(parent.st_mode) ||
        parent.st_uid != ::geteuid())
        return false;
    std::error_code ec;
    std::vector<fs::path> earlier;
    // Paths are collected first and removed afterwards, so the folder does not change under the
    // iterator. The lock file stays: a lock belongs to the opened file, and a second copy could
    // lock a new file of the same name.
    for (fs::directory_iterator it(fallback, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != UserFolderLock::kFileName) earlier.push_back(it->path());
    if (ec) return false;
    bool whole = true;
    for (const fs::path& path : earlier) {
        std::error_code removeError;
        fs::remove_all(path, removeError);
        whole = whole && !removeError;
    }
    // With nothing to copy from, an emptied fallback counts as success.
    if (from.empty() || !fs::is_directory(from, ec)) return whole;
    // Folders and plain files only; links are not followed.
    for (fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(from);
        // Just the lock file at the top is left out; a file of that name deeper down is copied.
        if (it.depth() == 0 && relative == UserFolderLock::kFileName) continue;
        std::error_code copyError;
        // symlink_status looks at the link itself, so a link matches neither case below and is
        // skipped without counting as a failure.
        const fs::file_type type = it->symlink_status(copyError).type();
        if (type == fs::file_type::directory) {
            fs::create_directories(fallback / relative, copyError);
        } else if (type == fs::file_type::regular) {
            fs::copy_file(it->path(), fallback / relative, fs::copy_options::overwrite_existing, copyError);
        }
        whole = whole && !copyError;
    }
    return whole && !ec;
}

std::string LinuxDevice::fallbackUserFolder() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    // The user id keeps the users of a shared temporary folder apart: user 1000 gets
    // /tmp/zentri-alto-1000/temp.
    return (tmp / ("zentri-alto-" + std::to_string(::getuid())) / "temp").string();
}
