#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/TextLayout.h"
#include "kit/ofPoint.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/PriceDisplay.h"

class TextLayoutFont;

// A price: a text with an icon before it, the icon as high as a line of the text (by default the
// mana sign). The text belongs to an embedded label named "price" that the tag draws itself; the
// icon is the one child, an image named "tag". Both are placed by the label's alignment, the icon
// overlapping the first fifth of its width with the text unless "space" moves the text further.
//
// XML (after the widget's own attributes): "font", "color" (the text's, wholly hexadecimal only),
// "lineHeight", "align", "text" (the first price, as a key), "space", "price_icon".
class PriceTag : public PriceDisplay {
  public:
    static constexpr char kDefaultIcon[] = "shop/lightning.png";

    PriceTag();
    explicit PriceTag(const std::string& name);
    ~PriceTag() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    // The widget's layout, then the icon and the text placed; nothing while the icon has no picture.
    void updateLayout() override;
    // Places icon and text, then takes the size that reaches the right and bottom edges of both.
    bool fitToContent(bool visibleOnly) override;
    // The text at its place in the label's colour, its alpha scaled by the widget's.
    void drawSelf() override;
    // Fetches the icon picture and shows it in "tag".
    void loadOwnResources(bool deferred) override;
    // Gives the icon picture back, leaves "tag" empty and returns to the default icon.
    void unloadOwnResources() override;

    // The price text; isKey false shows it as written, true looks it up as a text key.
    void setText(bool isKey, const std::string& text) override;
    // The icon's picture name; empty gives the default icon. Shown at once while loaded.
    void setIcon(const std::string& path) override;

    // Whether a price has been set: the label holds a text.
    bool hasPrice() const override { return !label_.getText().empty(); }
    const Label& getLabel() const { return label_; }
    JImage& getIcon() { return tag_; }
    const JImage& getIcon() const { return tag_; }
    const std::string& getIconPath() const { return iconPath_; }
    bool isIconLoaded() const { return iconLoaded_; }
    float getSpace() const { return space_; }
    const ofPoint& getTextPosition() const { return textPosition_; }
    const ofPoint& getIconPosition() const { return iconPosition_; }

  protected:
    // The font of the price text; null while it is not loaded.
    virtual TextLayoutFont* textFont() const;

  private:
    // The embedded label: measured and drawn by the tag, never a child.
    class PriceLabel : public Label {
      public:
        explicit PriceLabel(const PriceTag& owner) : Label("price"), owner_(owner) {}
        TextLayoutFont* ownFont() const { return Label::textFont(); }
        // Draws the text with its top left corner at the point; the lines are placed again only
        // when the text or the point changed.
        void drawAt(const ofPoint& at, uint32_t colour);

      protected:
        TextLayoutFont* textFont() const override { return owner_.textFont(); }

      private:
        const PriceTag& owner_;
        std::vector<TextRun> runs_;
        std::string runsText_;
        ofPoint runsAt_;
    };

    void placeParts();
    void releaseIcon();

    ofPoint textPosition_;
    ofPoint iconPosition_;
    // The text's x before "space" is added, kept for alignments that do not place the text.
    float textBaseX_ = 0.0f;
    float space_ = 0.0f;
    std::string iconPath_ = kDefaultIcon;
    PriceLabel label_;
    JImage tag_;
    bool iconLoaded_ = false;
    // The picture name this tag holds a reference of; empty when none.
    std::string heldIcon_;
};
