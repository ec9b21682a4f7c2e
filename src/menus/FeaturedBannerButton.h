#pragma once

#include <memory>
#include <string>

#include "menus/FeaturedManager.h"
#include "ui/widgets/JButton.h"

class ScalingImage;

// The place of the featured banner on the main menu: it shows the picture of the first banner
// whose picture is stored in the player's folder, stretched over its rectangle, and is hidden
// while there is none. A click sends "send_banner_stat" with the banner's id and "url" with its
// link. A picture that arrives, or a new banner table, is taken up at the next update. The
// picture lies outside the data folder, so the widget decodes and holds it itself.
class FeaturedBannerButton : public JButton {
  public:
    static constexpr size_t kLargestPicture = 16u << 20;

    FeaturedBannerButton();
    explicit FeaturedBannerButton(const std::string& name);
    ~FeaturedBannerButton() override;

    void loadOwnResources(bool deferred) override;
    void unloadOwnResources() override;
    void update(double& dt) override;

    // The banners shown; the game's own unless set.
    void setBanners(FeaturedManager* banners) { banners_ = banners; }
    // The id of the banner shown; empty while none is.
    const std::string& getBannerId() const { return id_; }

  private:
    FeaturedManager& banners() const { return banners_ != nullptr ? *banners_ : gameFeaturedBanners(); }
    // Shows the first stored banner, or hides the place.
    void pick();
    void release();

    FeaturedManager* banners_ = nullptr;
    bool loaded_ = false;
    unsigned seen_ = 0;
    std::string id_;
    std::string path_;  // the file of the picture held
    std::unique_ptr<ScalingImage> picture_;
};
