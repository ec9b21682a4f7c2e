#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "menus/BannerService.h"

// One featured banner: its id, the address of its picture and the link it opens.
struct FeaturedBanner {
    std::string id;
    std::string image;
    std::string link;
};

// What the banners take of the running program. Without a download nothing is fetched; without
// a picture folder nothing is written.
struct FeaturedServices {
    // The whole save file; false when it is missing or unreadable.
    std::function<bool(const std::string& path, std::string& text)> readFile;
    std::function<bool(const std::string& path, const std::string& text)> writeFile;
    // Moves a saved list that cannot be read out of the way; the path it went to, empty when it
    // stayed (as for a list that is no save).
    std::function<std::string(const std::string& path)> setAside;
    // Fetches an address; done gets the status (0 without an answer) and the body, on any thread.
    std::function<void(const std::string& url, std::function<void(int status, const std::string& body)> done)> download;
    // The folder of the downloaded pictures (made when needed).
    std::string pictureFolder;
    // The largest picture kept.
    size_t pictureLimit = 16u << 20;
};

// The featured banners of the start answer. The list is XML of our own:
//   <Banners><Banner id="..." image="http(s)://..." link="..."/>...</Banners>
// and "feature.xml" keeps it in the same form. Pictures are stored in the picture folder under the
// MD5 of their address with the extension ".png" or ".jpg", never under a name from the address.
class FeaturedManager : public BannerService {
  public:
    static constexpr size_t kMostBanners = 64;

    explicit FeaturedManager(FeaturedServices services = {}) : services_(std::move(services)) {}

    void setServices(FeaturedServices services);
    void setBannerFile(const std::string& path) override { file_ = path; }
    // Reads the banner file into the table (an unreadable file leaves it empty).
    void loadBanners() override;
    int bannerCount() override { return static_cast<int>(banners_.size()); }
    // Replaces the table with the list's banners (those with an id and an http or https picture,
    // at most kMostBanners) and queues their pictures; a list that does not parse keeps the table.
    void parseBanners(const std::string& text) override;
    void saveBanners() override;
    // Fetches every banner picture that is neither stored nor on its way.
    void downloadImages() override;

    const std::vector<FeaturedBanner>& banners() const { return banners_; }
    // The first banner of the table whose picture is stored; false when none is.
    bool firstStoredBanner(FeaturedBanner& banner) const;
    // Grows whenever the table is replaced or a picture is stored (on any thread).
    unsigned changeCount() const { return changes_.load(); }
    // The stored picture's path of an address; empty for an address that is not http or https.
    std::string picturePath(const std::string& url) const;

    // The file name of a picture address: the MD5 in hexadecimal and ".png" or ".jpg".
    static std::string pictureName(const std::string& url);
    // Whether a name is one that pictureName makes (so it cannot leave its folder).
    static bool isPictureName(const std::string& name);
    // The banners of a list; false when the text is no banner list.
    static bool readList(const std::string& text, std::vector<FeaturedBanner>& banners);
    static std::string writeList(const std::vector<FeaturedBanner>& banners);

  private:
    void store(const std::string& url, int status, const std::string& body);

    FeaturedServices services_;
    std::string file_;
    std::vector<FeaturedBanner> banners_;
    std::mutex lock_;
    std::set<std::string> pending_;
    std::atomic<unsigned> changes_{0};
};

// The running game's banners, which the Application uses unless it is given others.
FeaturedManager& gameFeaturedBanners();
