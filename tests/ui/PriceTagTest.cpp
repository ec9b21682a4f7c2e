#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageWidgetSupport.h"
#include "fixtures/RecordingTextFont.h"
#include "foundation/TextLayoutFont.h"
#include "foundation/XmlValues.h"
#include "graphics/ScalingImage.h"
#include "shop/PriceTag.h"

namespace {

using FakeFont = RecordingTextFont;

// A price tag whose text font is the fake font.
class FakeFontTag : public PriceTag {
  public:
    explicit FakeFontTag(FakeFont& font) : font_(font) {}

  protected:
    TextLayoutFont* textFont() const override { return &font_; }

  private:
    FakeFont& font_;
};

class PriceTagTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        picture(PriceTag::kDefaultIcon, 40, 20);
        picture("shop/tall.png", 20, 40);
        picture("shop/gem.png", 30, 30);
    }

    std::unique_ptr<FakeFontTag> tag(const std::string& xml) {
        auto made = std::make_unique<FakeFontTag>(font);
        TiXmlDocument document;
        EXPECT_TRUE(parseXmlDocument(&document, xml)) << xml;
        made->load("message_box/box.xml", document.RootElement());
        return made;
    }
    // Loads the resources and runs one frame, which lays the tag out.
    static void show(Widget& widget) {
        widget.refresh();
        double dt = 16.0;
        widget.update(dt);
    }

    ScalerScope scaler{1024, 768};
    FakeFont font;
};

TEST_F(PriceTagTest, XmlSetsTheTextItsLookAndTheIcon) {
    auto t = tag(R"(<PriceTag color="FF102030" lineHeight="22" align="NE" text="PRICE_KEY" space="4.5"
                      price_icon="shop/gem.png" width="100" height="30"/>)");
    const Label& label = t->getLabel();
    EXPECT_EQ(label.getText(), "PRICE_KEY");
    EXPECT_TRUE(label.isTextKey());
    EXPECT_EQ(label.getTextColor(), 0xFF102030u);
    EXPECT_EQ(label.getLineHeight(), 22);
    EXPECT_EQ(label.getTextAlign() & 0xFFu, 0x13u);
    EXPECT_FLOAT_EQ(t->getSpace(), 4.5f);
    EXPECT_EQ(t->getIconPath(), "shop/gem.png");
    EXPECT_TRUE(t->hasPrice());

    // A colour that is not wholly hexadecimal leaves the text's colour alone.
    auto plain = tag(R"(<PriceTag color="FF10zz30"/>)");
    EXPECT_EQ(plain->getLabel().getTextColor(), 0xFFFFFFFFu);
    EXPECT_EQ(plain->getIconPath(), PriceTag::kDefaultIcon);
    EXPECT_FALSE(plain->hasPrice());
    // The icon is the tag's only child.
    ASSERT_EQ(plain->getChildren().size(), 1u);
    EXPECT_EQ(plain->getChildren()[0]->getName(), "tag");
}

// The text "120" is 30 units wide and one 20-unit line high.
TEST_F(PriceTagTest, IconAndTextArePlacedByTheAlignment) {
    struct Case {
        const char* attributes;
        ofRectangle icon;
        float textX, textY;
    };
    const Case cases[] = {
        // As high as a line, as wide as the picture's proportions give; the text starts at 4/5 of it.
        {R"(align="NW" lineHeight="20")", {0, 0, 40, 20}, 32, 0},
        {R"(align="NW" lineHeight="20" space="5")", {0, 0, 40, 20}, 37, 0},
        {R"(align="NW" lineHeight="20" price_icon="shop/tall.png")", {0, 0, 10, 20}, 8, 0},
        // Without a line height the font's line is taken.
        {R"(align="NW")", {0, 0, 48, 24}, 38.4f, 0},
        // Centred: icon and text as one run in the middle of the width; the text's line centred
        // in the height, the icon by four fifths of it.
        {R"(align="C" lineHeight="20")", {65, 17, 40, 20}, 97, 15},
        {R"(align="C" lineHeight="20" space="3")", {65, 17, 40, 20}, 100, 15},
        // Right: the text ends at the right edge, the icon before it; bottom: both on the bottom line.
        {R"(align="SE" lineHeight="20")", {138, 30, 40, 20}, 170, 30},
        {R"(align="SE" lineHeight="20" space="-2")", {138, 30, 40, 20}, 168, 30},
    };
    font.lineHeight = 24.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto t = tag(std::string(R"(<PriceTag width="200" height="50" )") + c.attributes + "/>");
        t->setText(false, "120");
        show(*t);
        EXPECT_RECT(t->getIcon().getRect(), c.icon);
        EXPECT_FLOAT_EQ(t->getTextPosition().x, c.textX);
        EXPECT_FLOAT_EQ(t->getTextPosition().y, c.textY);
    }
}

TEST_F(PriceTagTest, WithoutAnAlignmentTheSpaceIsAddedOnceHoweverOftenItIsLaidOut) {
    auto t = tag(R"(<PriceTag width="200" height="50" lineHeight="20" space="5"/>)");
    t->setText(false, "120");
    show(*t);
    for (int i = 0; i < 3; ++i) {
        t->setNeedsLayout();
        double dt = 16.0;
        t->update(dt);
    }
    EXPECT_FLOAT_EQ(t->getTextPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(t->getTextPosition().y, 0.0f);
}

TEST_F(PriceTagTest, WithoutAnIconPictureNothingIsPlaced) {
    auto t =
        tag(R"(<PriceTag width="200" height="50" align="C" lineHeight="20" price_icon="shop/missing.png"/>)");
    t->setText(false, "120");
    show(*t);
    EXPECT_EQ(t->getIcon().getImage(), nullptr);
    EXPECT_RECT(t->getIcon().getRect(), ofRectangle(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(t->getTextPosition().x, 0.0f);
}

TEST_F(PriceTagTest, TheTextIsDrawnAtItsPlaceWithItsAlphaScaledByTheWidgets) {
    struct Case {
        const char* colour;
        float alpha;  // the widget's, set after loading; negative keeps the loaded one
        uint32_t drawn;
    };
    const Case cases[] = {
        {"80112233", -1.0f, 0x80112233u},  // the widget's alpha is 1: the colour as it is
        {"80112233", 0.5f, 0x3F112233u},   // 128 / 255 x 127 / 255 x 255 = 63.75
        {"C8445566", 0.25f, 0x31445566u},  // 200 / 255 x 63 / 255 x 255 = 49.41
        {"FF445566", 0.0f, 0x00445566u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        auto t = tag(std::string(R"(<PriceTag width="200" height="50" align="NW" lineHeight="20" color=")") +
                     c.colour + "\"/>");
        t->setText(false, "120");
        t->setColor(0xFFFFFFFFu);  // the widget's own colour; the text keeps the loaded one
        if (c.alpha >= 0.0f) t->setAlpha(c.alpha);
        show(*t);
        for (int frame = 0; frame < 2; ++frame) {  // placing the lines, then drawing them again
            font.drawn.clear();
            t->drawSelf();
            ASSERT_EQ(font.drawn.size(), 1u);
            EXPECT_EQ(font.drawn[0].text, "120");
            EXPECT_FLOAT_EQ(font.drawn[0].x, 32.0f);
            EXPECT_FLOAT_EQ(font.drawn[0].y, 0.0f);
            EXPECT_EQ(font.drawn[0].colour, c.drawn) << std::hex << font.drawn[0].colour;
        }
    }
}

TEST_F(PriceTagTest, ReleasingGivesTheIconBackAndReturnsToTheDefaultIcon) {
    auto t =
        tag(R"(<PriceTag width="200" height="50" align="NW" lineHeight="20" price_icon="shop/gem.png"/>)");
    EXPECT_FALSE(t->isIconLoaded());
    EXPECT_EQ(refs("shop/gem.png"), 0u);
    show(*t);
    EXPECT_TRUE(t->isIconLoaded());
    EXPECT_EQ(refs("shop/gem.png"), 1u);
    ASSERT_NE(t->getIcon().getImage(), nullptr);
    EXPECT_FLOAT_EQ(t->getIcon().getImage()->getWidth(), 30.0f);

    t->unloadResources();
    EXPECT_FALSE(t->isIconLoaded());
    EXPECT_EQ(refs("shop/gem.png"), 0u);
    EXPECT_EQ(t->getIcon().getImage(), nullptr);
    EXPECT_EQ(t->getIconPath(), PriceTag::kDefaultIcon);
    t->unloadResources();  // a second release gives nothing more back
    EXPECT_EQ(refs("shop/gem.png"), 0u);

    // Loaded again, it shows the default icon, not the one the layout named.
    show(*t);
    EXPECT_EQ(refs(PriceTag::kDefaultIcon), 1u);
    EXPECT_EQ(refs("shop/gem.png"), 0u);
    EXPECT_RECT(t->getIcon().getRect(), ofRectangle(0, 0, 40, 20));
    t->unloadResources();
    EXPECT_EQ(refs(PriceTag::kDefaultIcon), 0u);
}

TEST_F(PriceTagTest, SetIconSwapsThePictureAtOnceWhileLoadedAndAnEmptyPathMeansTheDefault) {
    auto t = tag(R"(<PriceTag width="200" height="50" align="NW" lineHeight="20"/>)");
    t->setIcon("shop/tall.png");  // not loaded yet: only the name is kept
    EXPECT_EQ(t->getIconPath(), "shop/tall.png");
    EXPECT_EQ(refs("shop/tall.png"), 0u);
    show(*t);
    EXPECT_EQ(refs("shop/tall.png"), 1u);
    EXPECT_RECT(t->getIcon().getRect(), ofRectangle(0, 0, 10, 20));

    t->setIcon("");
    EXPECT_EQ(t->getIconPath(), PriceTag::kDefaultIcon);
    EXPECT_EQ(refs("shop/tall.png"), 0u);
    EXPECT_EQ(refs(PriceTag::kDefaultIcon), 1u);
    ScalingImage* lightning = t->getIcon().getImage();
    ASSERT_NE(lightning, nullptr);
    EXPECT_FLOAT_EQ(lightning->getWidth(), 40.0f);
    double dt = 16.0;
    t->update(dt);
    EXPECT_RECT(t->getIcon().getRect(), ofRectangle(0, 0, 40, 20));

    t->setIcon(PriceTag::kDefaultIcon);  // the same picture again holds one reference still
    EXPECT_EQ(refs(PriceTag::kDefaultIcon), 1u);
    EXPECT_EQ(t->getIcon().getImage(), lightning);
    t->unloadResources();
    EXPECT_EQ(refs(PriceTag::kDefaultIcon), 0u);
}

TEST_F(PriceTagTest, FittingTakesTheSizeOfIconAndTextTogether) {
    auto t = tag(R"(<PriceTag align="NW" lineHeight="20" space="4"/>)");
    t->setText(false, "1200");
    show(*t);  // no size of its own: fitted at refresh
    EXPECT_RECT(t->getRect(), ofRectangle(0, 0, 32 + 4 + 40, 20));
    t->setText(false, "5");
    EXPECT_TRUE(t->fitToContent(false));
    EXPECT_RECT(t->getRect(), ofRectangle(0, 0, 32 + 4 + 10, 20));
    t->setText(false, "");  // the icon alone
    EXPECT_TRUE(t->fitToContent(false));
    EXPECT_RECT(t->getRect(), ofRectangle(0, 0, 40, 20));
}

TEST_F(PriceTagTest, TheFactoryMakesAPriceTag) {
    auto made = make<PriceTag>(R"(<pricetag name="price" text="X"/>)");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), "price");
    EXPECT_EQ(made->getLabel().getText(), "X");
}

}  // namespace
