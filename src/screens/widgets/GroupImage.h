#pragma once

#include <cstdint>
#include <string>

#include "kit/ofRectangle.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"

class ScalingImage;

// The button that stands for an element group: the group's picture, a halo in the group's colour
// that fades in as the icon grows to its full size (portrait screens only), and a badge in the top
// right corner with the number of the group's elements the player has not looked at yet.
//
// XML: "group" (the group's name), "show_badge" (default 1), "show_halo" (default 0).
class GroupImage : public JButton {
  public:
    static constexpr char kHaloImage[] = "interface/group_select.png";

    // Never shows the badge.
    GroupImage();
    // Named widgetName, else groupName; sized to the largest group picture.
    explicit GroupImage(const std::string& groupName, const std::string& widgetName = "");
    ~GroupImage() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void loadOwnResources(bool deferred) override;
    void unloadOwnResources() override;
    void update(double& dt) override;
    void updateLayout() override;
    void drawSelf() override;

    // Reloads the picture for another group; nothing for the same group.
    void setGroup(const std::string& group);
    // Takes the other picture's group, rectangle, alpha, rotation and flags.
    void copyFrom(GroupImage* other);

    const std::string& getGroup() const { return groupName_; }
    bool getShowBadge() const { return showBadge_; }
    void setShowBadge(bool show) { showBadge_ = show; }
    bool getShowHalo() const { return showHalo_; }
    void setShowHalo(bool show) { showHalo_ = show; }
    const std::string& getBadgeImageName() const { return badgeImageName_; }
    const JImage& getBadge() const { return badge_; }
    ScalingImage* getHaloImage() const { return haloImage_; }
    uint32_t getGroupColour() const { return groupColour_; }

    // The rectangle with the halo around it where the halo shows: what the picture covers, in
    // the units of its rectangle.
    ofRectangle drawnRect() const;

    // The badge picture for that many new elements; empty for none.
    static std::string badgeImageFor(uint32_t newElements);

  private:
    // The halo's opacity (-1: none drawn, 0: drawn unseen) and, when drawn, its rectangle in the
    // bounds' units.
    int haloAlpha(ofRectangle& halo) const;
    void setBadgeImage(const std::string& name);
    void releaseBadgeImage();

    std::string badgeImageName_;
    JImage badge_;
    std::string groupName_;
    bool showBadge_ = true;
    bool showHalo_ = false;
    ScalingImage* haloImage_ = nullptr;
    uint32_t groupColour_ = 0xffffffffu;
    // The rectangle set at construction or read from XML, which the badge scales against.
    ofRectangle designRect_;
};
