/*
 * Lets callers load, replace, save and fetch banners through an abstract interface, without
 * depending on the implementing class.
 */
#pragma once

#include <string>

// The featured banners.
class BannerService {
  public:
    virtual ~BannerService() = default;
    virtual void setBannerFile(const std::string& path) = 0;
    virtual void loadBanners() = 0;
    virtual int bannerCount() = 0;
    virtual void parseBanners(const std::string& text) = 0;
    virtual void saveBanners() = 0;
    virtual void downloadImages() = 0;
};
