// The goods' widgets drawn through the recording GL backend: the pictures and the glyphs of the
// numbers each frame draws, placed in window coordinates, checked against where the widget's parts
// stand and against the same text drawn by the same font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "graphics/FontManager.h"
#include "graphics/GlyphMap.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/ImageManager.h"
#include "graphics/ImageManagerSupport.h"
#include "graphics/PlacedQuads.h"
#include "graphics/RecordingGlBackend.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "kit/QuadBatch.h"
#include "shop/BonusPack.h"
#include "shop/BonusPackWidgets.h"
#include "shop/CommodityWidgets.h"
#include "shop/PriceTag.h"
#include "shop/ShopItem.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"
#include "ui/UiTestSupport.h"
#include "ui/WidgetFromXml.h"

namespace {

using shoptest::GoodsWorld;

// The interface host of the drawing tests, whose goods are the test's registry.
class DrawHost : public FakeUiHost {
  public:
    FlowCommodity* findCommodity(const std::string& name) const override {
        return goods != nullptr ? goods->find(name) : nullptr;
    }
    Commodities* goods = nullptr;
};

bool near(float a, float b) {
    return std::abs(a - b) < 0.01f;
}

std::string rectText(const ofRectangle& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}

// The smallest rectangle around the quads.
ofRectangle around(const std::vector<PlacedQuad>& quads) {
    if (quads.empty()) return {};
    float left = quads[0].place.x, top = quads[0].place.y;
    float right = left + quads[0].place.width, bottom = top + quads[0].place.height;
    for (const PlacedQuad& q : quads) {
        left = std::min(left, q.place.x);
        top = std::min(top, q.place.y);
        right = std::max(right, q.place.x + q.place.width);
        bottom = std::max(bottom, q.place.y + q.place.height);
    }
    return {left, top, right - left, bottom - top};
}

// Glyph pictures carry a margin of a pixel or two around the ink, which may reach over a label's edge.
constexpr float kGlyphMargin = 3.0f;

bool inside(const ofRectangle& inner, const ofRectangle& outer, float margin = kGlyphMargin) {
    return inner.x >= outer.x - margin && inner.y >= outer.y - margin &&
           inner.x + inner.width <= outer.x + outer.width + margin &&
           inner.y + inner.height <= outer.y + outer.height + margin;
}

class ShopWidgetsDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetDrawingLayer();
        ObjectFactory::registerWidgets();
        world.load();
        host.goods = world.goods.get();
        manager = std::make_unique<ImageManager>(&paths);
        paths.manager = manager.get();
        manager->setResolutionInfo(0, {"A", 1.0f});
        host.imageManager = manager.get();
        // Each picture of its own size, so that none passes for another.
        picture("shop/icons/mana.png", 30, 30);
        picture("shop/icons/hint1.png", 32, 32);
        picture("shop/icons/hint2.png", 34, 34);
            picture(PriceTag::kDefaultIcon, 40, 20);
        GlyphMap* glyphs = GlyphMap::create("0123456789+?");
        const std::string path =
            std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "fonts" / "DejaVuSans.ttf").string();
        font = fonts.createFont("small", path, 16.0f, 20, false, glyphs);
        glyphs->release();
        host.fontManager = &fonts;
    }
    void TearDown() override {
        host.fontManager = nullptr;
        host.imageManager = nullptr;
        resetDrawingLayer();
    }

    static void picture(const std::string& name, int width, int height) {
        writeSolidPng("resolution/A/" + name, width, height);
    }
    template <class T>
    std::unique_ptr<T> make(const std::string& xml) {
        return widgetFromXml<T>(xml, "screen.xml");
    }
    // Quads still queued from before are drawn first, so that the record holds only what follows.
    void freshRecord() {
        flushQuadBatch();
        gl.reset();
    }
    // What a frame draws once the texts are placed: a frame that places them (and draws a new
    // text twice), then one more from a fresh record.
    std::vector<PlacedQuad> frame(Widget& widget) {
        for (int i = 0; i < 2; ++i) {
            double dt = 16.0;
            widget.update(dt);
            freshRecord();
            widget.draw();
        }
        return placedQuads(gl);
    }
    // The texture of the picture, as drawing it shows.
    GLuint textureOf(const std::string& name) {
        ScalingImage* image = manager->getImage(name);
        if (image == nullptr) return 0;
        freshRecord();
        image->draw(0.0f, 0.0f);
        const std::vector<PlacedQuad> drawn = placedQuads(gl);
        manager->releaseImage(name);
        gl.reset();
        return drawn.empty() ? 0 : drawn[0].texture;
    }
    // The glyphs of the text drawn by the test's font at the origin.
    std::vector<PlacedQuad> glyphsOf(const std::string& text) {
        freshRecord();
        font->drawString(text, 0.0f, 0.0f);
        std::vector<PlacedQuad> drawn = placedQuads(gl);
        gl.reset();
        return drawn;
    }
    static std::vector<PlacedQuad> withTexture(const std::vector<PlacedQuad>& quads, GLuint texture) {
        std::vector<PlacedQuad> out;
        for (const PlacedQuad& q : quads)
            if (q.texture == texture) out.push_back(q);
        return out;
    }
    // The glyph quads of the frame that read as the text, all inside the box, with the same
    // spacing as the font gives them; a failure says how they differ.
    void expectText(const std::vector<PlacedQuad>& drawn, const std::string& text, const ofRectangle& box) {
        const std::vector<PlacedQuad> reference = glyphsOf(text);
        ASSERT_FALSE(reference.empty()) << text;
        const std::vector<PlacedQuad> glyphs = withTexture(drawn, reference[0].texture);
        ASSERT_EQ(glyphs.size(), reference.size()) << "glyphs of \"" << text << "\"";
        const float dx = glyphs[0].place.x - reference[0].place.x;
        const float dy = glyphs[0].place.y - reference[0].place.y;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_TRUE(near(glyphs[i].source.x, reference[i].source.x) && near(glyphs[i].source.y, reference[i].source.y))
                << "glyph " << i << " of \"" << text << "\" is another character";
            EXPECT_TRUE(near(glyphs[i].place.x, reference[i].place.x + dx) &&
                        near(glyphs[i].place.y, reference[i].place.y + dy))
                << "glyph " << i << " of \"" << text << "\" out of line";
        }
        EXPECT_TRUE(inside(around(glyphs), box)) << rectText(around(glyphs)) << " not in " << rectText(box);
    }
    // The one quad of the picture in the frame, at the place given.
    void expectPicture(const std::vector<PlacedQuad>& drawn, const std::string& name, const ofRectangle& place) {
        const std::vector<PlacedQuad> quads = withTexture(drawn, textureOf(name));
        ASSERT_EQ(quads.size(), 1u) << name;
        const ofRectangle& r = quads[0].place;
        EXPECT_TRUE(near(r.x, place.x) && near(r.y, place.y) && near(r.width, place.width) &&
                    near(r.height, place.height))
            << name << " at " << rectText(r) << ", not " << rectText(place);
    }
    void setCount(const std::string& name, uint32_t count) {
        Commodity& good = world.good(name);
        const uint32_t now = good.count();
        if (count > now) good.add(count - now, false);
        if (count < now) good.use(now - count);
        ASSERT_EQ(good.count(), count);
    }

    ScratchDir dir;
    RecordingGlBackend gl;
    ScalerScope scaler{1366, 768};
    GoodsWorld world;
    DrawHost host;
    TestResolutionPaths paths;
    std::unique_ptr<ImageManager> manager;
    FontManager fonts;
    ScalingFont* font = nullptr;
};

// The quantity sits at (100, 50); its icon 32 units square at (0, 4) in it, its number's label at
// (36, 0) and 84 x 40.
constexpr char kQuantityXml[] = R"(<CommodityQuantity name="q" commodity="hint1" x="100" y="50" width="120" height="40">
  <Image name="icon" image="shop/icons/hint1.png" x="0" y="4" width="32" height="32"/>
  <Text name="value" font="small" align="W" x="36" y="0" width="84" height="40"/>
</CommodityQuantity>)";

TEST_F(ShopWidgetsDrawTest, AQuantityDrawsItsIconAndTheCountHeldInItsLabel) {
    for (const uint32_t count : {0u, 7u, 1234u}) {
        SCOPED_TRACE(count);
        ASSERT_NO_FATAL_FAILURE(setCount("hint1", count));
        auto quantity = make<CommodityQuantity>(kQuantityXml);
        quantity->refresh();
        const std::vector<PlacedQuad> drawn = frame(*quantity);
        expectPicture(drawn, "shop/icons/hint1.png", {100, 54, 32, 32});
        expectText(drawn, std::to_string(count), {136, 50, 84, 40});
        // Left-aligned: the number starts where the label does.
        const ofRectangle text = around(withTexture(drawn, glyphsOf("0")[0].texture));
        EXPECT_LT(text.x - 136.0f, kGlyphMargin) << rectText(text);
        quantity->unloadResources();
    }
}

TEST_F(ShopWidgetsDrawTest, AQuantityDrawsTheNewCountAtTheNextFrameAfterAChange) {
    ASSERT_NO_FATAL_FAILURE(setCount("hint1", 5));
    auto quantity = make<CommodityQuantity>(kQuantityXml);
    quantity->refresh();
    expectText(frame(*quantity), "5", {136, 50, 84, 40});
    world.good("hint1").use(1);
    expectText(frame(*quantity), "4", {136, 50, 84, 40});
    // A change of another good draws the same count again.
    world.good("mana").add(10, false);
    expectText(frame(*quantity), "4", {136, 50, 84, 40});
    world.good("hint1").add(96, true);
    expectText(frame(*quantity), "100", {136, 50, 84, 40});
    quantity->unloadResources();
}

// Mana: the number without its colour markup, and the icon drawn just before the number.
TEST_F(ShopWidgetsDrawTest, TheManaWidgetDrawsTheNumberWithItsIconBeforeIt) {
    ASSERT_NO_FATAL_FAILURE(setCount("mana", 1234));
    auto mana = make<ManaWidget>(R"(<ManaWidget name="mana" x="200" y="10" width="200" height="40">
  <Image name="icon" image="shop/icons/mana.png" x="0" y="5" width="30" height="30"/>
  <Text name="value" font="small" align="W" x="60" y="0" width="140" height="40"/>
</ManaWidget>)");
    mana->refresh();
    const std::vector<PlacedQuad> drawn = frame(*mana);
    expectText(drawn, "1234", {260, 10, 140, 40});
    // Left-aligned label: the icon right before the label's left edge.
    expectPicture(drawn, "shop/icons/mana.png", {230, 15, 30, 30});
    mana->unloadResources();
}

// The price "120" beside the lightning: the icon as high as the 20-unit line and as wide as its
// proportions give, the text from four fifths of the icon's width on.
TEST_F(ShopWidgetsDrawTest, APriceTagDrawsThePriceBesideItsIcon) {
    auto tag = make<PriceTag>(R"(<PriceTag name="price" font="small" align="NW" lineHeight="20" x="300" y="200" width="200" height="40"/>)");
    tag->setText(false, "120");
    tag->refresh();
    const std::vector<PlacedQuad> drawn = frame(*tag);
    expectPicture(drawn, PriceTag::kDefaultIcon, {300, 200, 40, 20});
    expectText(drawn, "120", {332, 200, 168, 40});
    tag->unloadResources();
}

// A good with an amount: the good's icon in "img" and the amount in "amount".
TEST_F(ShopWidgetsDrawTest, ACommodityWidgetDrawsTheIconOfItsGoodAndTheAmount) {
    struct Case {
        const char* good;
        int32_t amount;
    };
    for (const Case c : {Case{"hint2", 3}, Case{"hint1", 25}}) {
        SCOPED_TRACE(c.good);
        auto widget = make<CommodityWidget>(R"(<CommodityWidget name="bonus" x="40" y="60" width="100" height="80">
  <Image name="img" x="10" y="0" width="48" height="48"/>
  <Text name="amount" font="small" align="W" x="10" y="50" width="90" height="30"/>
</CommodityWidget>)");
        widget->refresh();
        widget->setCommodity(world.goods->find(c.good), c.amount);
        widget->showCommodity();
        const std::vector<PlacedQuad> drawn = frame(*widget);
        expectPicture(drawn, std::string("shop/icons/") + c.good + ".png", {50, 60, 48, 48});
        expectText(drawn, std::to_string(c.amount), {50, 110, 90, 30});
        widget->unloadResources();
    }
}

// The pack display at (500, 300): "small" for one item, "big" for more, each with its own places.
constexpr char kPackDrawXml[] = R"(<BonusPackWidget name="pack" x="500" y="300" width="300" height="120">
  <Widget name="small" x="0" y="0" width="300" height="120">
    <Text name="mana" font="small" align="W" x="0" y="0" width="100" height="30"/>
    <CommodityWidget name="bonus" x="150" y="0" width="100" height="100">
      <Image name="img" x="0" y="0" width="40" height="40"/>
      <Text name="amount" font="small" align="W" x="0" y="44" width="100" height="30"/>
    </CommodityWidget>
  </Widget>
  <Widget name="big" x="0" y="0" width="300" height="120">
    <Text name="mana" font="small" align="W" x="0" y="80" width="100" height="30"/>
    <CommodityWidget name="bonus1" x="100" y="0" width="100" height="100">
      <Image name="img" x="0" y="0" width="40" height="40"/>
      <Text name="amount" font="small" align="W" x="0" y="44" width="100" height="30"/>
    </CommodityWidget>
    <CommodityWidget name="bonus2" x="200" y="0" width="100" height="100">
      <Image name="img" x="0" y="0" width="40" height="40"/>
      <Text name="amount" font="small" align="W" x="0" y="44" width="100" height="30"/>
    </CommodityWidget>
  </Widget>
</BonusPackWidget>)";

TEST_F(ShopWidgetsDrawTest, APackDrawsItsManaAndItsGoodsInThePartThatFitsItsItems) {
    struct Case {
        const char* label;
        const char* json;
        std::vector<std::string> pictures;  // the goods' icons drawn
        std::vector<ofRectangle> places;    // and where
        std::vector<std::string> texts;     // the numbers drawn
        std::vector<ofRectangle> boxes;     // and the labels they lie in
    };
    const Case cases[] = {
        {"one hint", R"({"name":"a","items":[{"name":"hint1","amount":2}]})", {"hint1"}, {{650, 300, 40, 40}},
         {"2"}, {{650, 344, 100, 30}}},
        {"mana alone", R"({"name":"b","items":[{"name":"mana","amount":25}]})", {}, {}, {"+25"},
         {{500, 300, 100, 30}}},
        {"mana and a hint", R"({"name":"c","items":[{"name":"mana","amount":100},{"name":"hint2","amount":1}]})",
         {"hint2"}, {{700, 300, 40, 40}}, {"+100", "1"}, {{500, 380, 100, 30}, {700, 344, 100, 30}}},
        {"two goods", R"({"name":"d","items":[{"name":"hint2","amount":3},{"name":"hint1","amount":4}]})",
         {"hint2", "hint1"}, {{600, 300, 40, 40}, {700, 300, 40, 40}}, {"3", "4"},
         {{600, 344, 100, 30}, {700, 344, 100, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto container = make<BonusPackWidget>(kPackDrawXml);
        container->refresh();
        const BonusPack* pack = world.goods->addBonusPackFromJson(c.json);
        ASSERT_NE(pack, nullptr);
        container->showPack(pack, false);
        const std::vector<PlacedQuad> drawn = frame(*container);
        for (size_t i = 0; i < c.pictures.size(); ++i)
            expectPicture(drawn, "shop/icons/" + c.pictures[i] + ".png", c.places[i]);
        // No other picture is drawn: the hidden parts draw nothing.
        const GLuint glyphTexture = glyphsOf("0")[0].texture;
        const auto pictures = std::count_if(drawn.begin(), drawn.end(),
                                            [glyphTexture](const PlacedQuad& q) { return q.texture != glyphTexture; });
        EXPECT_EQ(static_cast<size_t>(pictures), c.pictures.size());
        // Every glyph drawn belongs to one of the numbers, each in its own label.
        size_t glyphs = 0;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            std::vector<PlacedQuad> inBox;
            for (const PlacedQuad& q : withTexture(drawn, glyphTexture))
                if (inside(q.place, c.boxes[i])) inBox.push_back(q);
            expectText(inBox, c.texts[i], c.boxes[i]);
            glyphs += inBox.size();
        }
        EXPECT_EQ(withTexture(drawn, glyphTexture).size(), glyphs);
        container->unloadResources();
    }
}

TEST_F(ShopWidgetsDrawTest, AShopItemShowsItsPictureOnItsIconAndGivesItBackWhenUnloaded) {
    auto item = make<ShopItem>(R"(<ShopItem name="hint1" commodity="hint1" width="200" height="300">
  <Button name="icon" x="10" y="20" width="64" height="64"/>
  <Image name="anim_icon" color="00FFFFFF" x="10" y="20" width="64" height="64"/>
</ShopItem>)");
    const std::string name = "shop/icons/hint1.png";
    const auto refs = [&] {
        const auto record = manager->findRecord(manager->cacheKeyOf(name, false, 0));
        return record ? record->refCount : 0u;
    };
    auto* icon = dynamic_cast<JButton*>(item->findChild("icon", true));
    auto* copy = dynamic_cast<JImage*>(item->findChild("anim_icon", true));
    ASSERT_TRUE(icon != nullptr && copy != nullptr);
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing == 0 ? "first showing" : "shown again");
        item->refresh();
        ASSERT_NE(icon->getImage(), nullptr);
        EXPECT_EQ(copy->getImage(), icon->getImage());
        EXPECT_EQ(refs(), 1u);
        // The button draws the picture; its flying copy stays out of sight until it flies.
        const std::vector<PlacedQuad> drawn = withTexture(frame(*item), textureOf(name));
        ASSERT_FALSE(drawn.empty());
        EXPECT_TRUE(inside(drawn[0].place, ofRectangle(10, 20, 64, 64), 0.5f)) << rectText(drawn[0].place);
        item->unloadResources();
        EXPECT_EQ(icon->getImage(), nullptr);
        EXPECT_EQ(copy->getImage(), nullptr);
        EXPECT_EQ(refs(), 0u);
    }
}

}  // namespace
