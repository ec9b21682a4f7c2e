/*
 * Keeps the table of featured banners: reads it from the save file or the start answer, writes it
 * back as XML and downloads the pictures. parseBanners replaces the table and starts
 * downloadImages, whose answers arrive in store, possibly on another thread. For that reason store
 * leaves banners_ alone, uses pending_ and services_ under lock_, and announces a finished picture
 * through the atomic change count. The services and the file path must be set before loading,
 * saving or fetching can have an effect.
 */
#include "menus/FeaturedManager.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>

#include "foundation/Digest.h"
#include "foundation/Utf8.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"

namespace fs = std::filesystem;

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool isWebAddress(const std::string& url) {
    return startsWith(url, "http://") || startsWith(url, "https://");
}

// ".jpg" when the address's path ends so (before any query), else ".png".
std::string extensionOf(const std::string& url) {
    // Without a query or fragment the search gives npos and substr keeps the whole text. For
    // example, "a/B.JPEG?w=2" is cut to "a/B.JPEG", lowered, and yields ".jpg".
    std::string path = url.substr(0, url.find_first_of("?#"));
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto endsWith = [&](const char* end) {
        const std::string e(end);
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    return endsWith(".jpg") || endsWith(".jpeg") ? ".jpg" : ".png";
}

}  // namespace

std::string FeaturedManager::pictureName(const std::string& url) {
    return md5Hex(url) + extensionOf(url);
}

bool FeaturedManager::isPictureName(const std::string& name) {
    // 32 digits and a four-character extension make 36; upper-case digits are refused.
    if (name.size() != 36) return false;
    for (size_t i = 0; i < 32; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    const std::string end = name.substr(32);
    return end == ".png" || end == ".jpg";
}

bool FeaturedManager::readList(const std::string& answer, std::vector<FeaturedBanner>& banners) {
    // A stray byte would make the XML reader swallow the markup after it.
    std::string text = answer;
    keepWellFormedUtf8(text);
    TiXmlDocument document;
    if (text.empty() || !parseXmlDocument(&document, text)) return false;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Value()) != "Banners") return false;
    // Cleared only once the root element is accepted, so a failed read leaves the caller's vector
    // untouched.
    banners.clear();
    for (const TiXmlElement* e = root->FirstChildElement("Banner"); e != nullptr && banners.size() < kMostBanners;
         e = e->NextSiblingElement("Banner")) {
        FeaturedBanner banner{getXmlString(e, "id"), getXmlString(e, "image"), getXmlString(e, "link")};
        // Skipped entries do not use up the limit, because the loop tests the number of banners
        // kept.
        if (banner.id.empty() || !isWebAddress(banner.image)) continue;
        banners.push_back(std::move(banner));
    }
    return true;
}

std::string FeaturedManager::writeList(const std::vector<FeaturedBanner>& banners) {
    TiXmlDocument document;
    // LinkEndChild passes ownership to the document, which deletes the elements; they must not be
    // deleted here.
    auto* root = new TiXmlElement("Banners");
    document.LinkEndChild(root);
    for (const FeaturedBanner& b : banners) {
        auto* e = new TiXmlElement("Banner");
        e->SetAttribute("id", b.id);
        e->SetAttribute("image", b.image);
        e->SetAttribute("link", b.link);
        root->LinkEndChild(e);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

void FeaturedManager::setServices(FeaturedServices services) {
    std::lock_guard<std::mutex> lock(lock_);
    services_ = std::move(services);
}

void FeaturedManager::loadBanners() {
    banners_.clear();
    std::string text;
    if (!services_.readFile || !services_.readFile(file_, text)) return;
    std::vector<FeaturedBanner> read;
    if (readList(text, read)) {
        banners_ = std::move(read);
    } else if (services_.setAside) {
        // Kept aside rather than overwritten by the next save.
        const std::string aside = services_.setAside(file_);
        if (!aside.empty()) ofLog(OF_LOG_WARNING, "featured: %s is damaged; kept as %s", file_.c_str(), aside.c_str());
    }
    ++changes_;
}

void FeaturedManager::parseBanners(const std::string& text) {
    std::vector<FeaturedBanner> read;
    if (!readList(text, read)) {
        ofLog(OF_LOG_WARNING, "featured: the start answer holds no banner list");
        return;
    }
    // A well-formed list without a usable banner also gets here and empties the table.
    banners_ = std::move(read);
    ++changes_;
    downloadImages();
}

void FeaturedManager::saveBanners() {
    if (services_.writeFile && !file_.empty()) services_.writeFile(file_, writeList(banners_));
}

std::string FeaturedManager::picturePath(const std::string& url) const {
    if (!isWebAddress(url) || services_.pictureFolder.empty()) return {};
    return (fs::path(services_.pictureFolder) / pictureName(url)).string();
}

bool FeaturedManager::firstStoredBanner(FeaturedBanner& banner) const {
    for (const FeaturedBanner& b : banners_) {
        const std::string path = picturePath(b.image);
        std::error_code ec;
        // With an error_code a failed check does not throw; it counts as not stored and the next
        // banner is tried.
        if (path.empty() || !fs::is_regular_file(path, ec)) continue;
        banner = b;
        return true;
    }
    return false;
}

void FeaturedManager::downloadImages() {
    if (!services_.download || services_.pictureFolder.empty()) return;
    for (const FeaturedBanner& banner : banners_) {
        const std::string url = banner.image;
        std::error_code ec;
        if (fs::exists(picturePath(url), ec)) continue;
        {
            std::lock_guard<std::mutex> lock(lock_);
            // insert reports whether the address is new, so two banners sharing a picture, or a
            // second call during a fetch, start only one download.
            if (!pending_.insert(url).second) continue;
        }
        // The lock is already released here, because a download that answers at once on this
        // thread enters store, which takes the same mutex. The callback holds this, so the manager
        // must outlive its pending downloads.
        services_.download(url, [this, url](int status, const std::string& body) { store(url, status, body); });
    }
}

// On the transport's thread: only the picture folder is touched.
void FeaturedManager::store(const std::string& url, int status, const std::string& body) {
    std::string folder;
    size_t limit = 0;
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Erased whatever the status, so a failed picture can be requested again by a later
        // downloadImages.
        pending_.erase(url);
        folder = services_.pictureFolder;
        limit = services_.pictureLimit;
    }
    const std::string name = pictureName(url);
    if (status != 200 || body.empty() || body.size() > limit || folder.empty() || !isPictureName(name)) {
        ofLog(OF_LOG_WARNING, "featured: a banner picture was not stored (status %d, %zu bytes)", status, body.size());
        return;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path target = fs::path(folder) / name;
    // The picture is written under a ".part" name and renamed when complete, so firstStoredBanner
    // never finds a half-written file. The inner block closes the stream before the rename.
    const fs::path part = fs::path(folder) / (name + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        // A failed open or write leaves the stream in a failed state, so this one test after flush
        // covers them too.
        if (!out.flush()) {
            fs::remove(part, ec);
            return;
        }
    }
    fs::rename(part, target, ec);
    if (ec) {
        fs::remove(part, ec);
        return;
    }
    // Raised last, so code that sees the new count finds the picture already in place.
    ++changes_;
}

FeaturedManager& gameFeaturedBanners() {
    // Constructed without services, so it reads, writes and fetches nothing until setServices
    // supplies them.
    static FeaturedManager banners;
    return banners;
}
