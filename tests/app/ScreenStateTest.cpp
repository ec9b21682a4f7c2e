#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ScreenState.h"
#include "foundation/TextLayoutFont.h"
#include "screens/widgets/ElementImage.h"
#include "shop/PriceTag.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/Widget.h"

namespace {

// Every character 10 design units wide, lines 20 high.
class EvenFont : public TextLayoutFont {
  public:
    float charAdvance(std::string_view) override { return 10.0f; }
    float stringWidth(const std::string& text) override { return 10.0f * static_cast<float>(text.size()); }
    float getLineHeight() override { return 20.0f; }
    void setLineHeight(float) override {}
    ofRectangle getStringBoundingBox(const std::string& text, float x, float y, float line) override {
        return {x, y, stringWidth(text), line};
    }
    void drawString(const std::string&, float, float) override {}
    void setDrawingColor(int, int, int, int) override {}
    float getContentScale() override { return 1.0f; }
};

class EvenLabel : public Label {
  public:
    explicit EvenLabel(EvenFont& font) : font_(font) {}

  protected:
    TextLayoutFont* textFont() const override { return &font_; }

  private:
    EvenFont& font_;
};

// A label's line gives the size of its wrapped text, scaled as the label is: a text that wraps
// shows its widest line and the height of all its lines (a word wider than the box is broken), so
// text that runs out of its box shows taller than the box.
TEST(ScreenState, GivesEachLabelsMeasuredText) {
    EvenFont font;
    struct Case {
        const char* text;
        float boxWidth;
        float scale;
        const char* expected;
    };
    const Case cases[] = {
        {"abc", 100, 1, "label t 0.0 0.0 100.0 20.0 30.0 20.0 abc\n"},
        {"abcdefgh", 50, 1, "label t 0.0 0.0 50.0 20.0 50.0 40.0 abcde fgh\n"},
        {"ab cd ef", 50, 1, "label t 0.0 0.0 50.0 20.0 50.0 40.0 ab cd ef\n"},
        {"ab cd ef", 50, 2, "label t -25.0 -10.0 100.0 40.0 100.0 80.0 ab cd ef\n"},
        {"a b c d e f", 30, 1, "label t 0.0 0.0 30.0 20.0 30.0 60.0 a b c d e f\n"},
    };
    for (const Case& c : cases) {
        EvenLabel label(font);
        label.setName("t");
        label.setRect({0, 0, c.boxWidth, 20});
        label.setText(false, c.text);
        label.setScale(c.scale);
        label.layoutText(0.0f);
        std::string out;
        describeWidget(&label, out);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

// The screen description places each visible widget in design coordinates, with the
// ancestors' offsets and scale applied, and leaves out hidden subtrees.
TEST(ScreenState, DescribesVisibleWidgetsInDesignCoordinates) {
    // Children are let go before the root, each leaving its parent.
    Widget root;
    root.setName("Menu");
    root.setRect({10, 20, 400, 300});
    auto panelOwned = std::make_unique<Widget>();
    Widget* panel = panelOwned.get();
    panel->setName("panel");
    panel->setRect({100, 50, 200, 100});
    root.addChild(panel);
    auto playOwned = std::make_unique<JButton>();
    JButton* play = playOwned.get();
    play->setName("play");
    play->setRect({5, 6, 80, 40});
    panel->addChild(play);
    auto labelOwned = std::make_unique<Label>();
    Label* label = labelOwned.get();
    label->setName("title");
    label->setRect({0, 0, 50, 10});
    label->setText(false, "Two\nlines");
    root.addChild(label);
    auto hiddenOwned = std::make_unique<Widget>();
    Widget* hidden = hiddenOwned.get();
    hidden->setName("hidden");
    hidden->setVisible(false);
    auto underOwned = std::make_unique<JButton>();
    JButton* under = underOwned.get();
    under->setName("under");
    hidden->addChild(under);
    root.addChild(hidden);

    std::string out;
    describeWidget(&root, out, "dialog");
    EXPECT_NE(out.find("dialog Menu 10.0 20.0 400.0 300.0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("widget panel 110.0 70.0 200.0 100.0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("button play 115.0 76.0 80.0 40.0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("label title 10.0 20.0 50.0 10.0 0.0 0.0 Two lines\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("hidden"), std::string::npos) << out;
    EXPECT_EQ(out.find("under"), std::string::npos) << out;
    // Each level below the root two spaces further in, so a reader knows a widget's parents.
    EXPECT_NE(out.find("\n  widget panel "), std::string::npos) << out;
    EXPECT_NE(out.find("\n    button play "), std::string::npos) << out;
    EXPECT_NE(out.find("\n  label title "), std::string::npos) << out;

    // Scaled about its middle: the panel covers 0,0 to 400,200 of the root.
    panel->setScale(2.0f);
    out.clear();
    describeWidget(&root, out);
    EXPECT_NE(out.find("widget Menu 10.0 20.0"), std::string::npos) << out;
    EXPECT_NE(out.find("button play 20.0 32.0 160.0 80.0\n"), std::string::npos) << out;
}

// A picture a hint points at is listed again as "marked", at its own depth and with its own
// rectangle and element, so a reader finds it as it finds the picture.
TEST(ScreenState, AMarkedPictureIsListedAgainAsMarkedAtItsDepth) {
    Widget root;
    root.setName("Groups");
    root.setRect({0, 0, 400, 300});
    auto paneOwned = std::make_unique<Widget>();
    Widget* pane = paneOwned.get();
    pane->setName("pane");
    pane->setRect({100, 0, 200, 300});
    pane->setOwned(true);
    root.addChild(paneOwned.release());
    for (const char* name : {"Fire", "Water"}) {
        auto picture = std::make_unique<BaseElementImage>("cell");
        picture->storeElementName(name);
        picture->setRect({10, name[0] == 'F' ? 20.0f : 80.0f, 50, 50});
        picture->setMarked(name[0] == 'W');
        picture->setOwned(true);
        pane->addChild(picture.release());
    }
    std::string out;
    describeWidget(&root, out);
    EXPECT_NE(out.find("\n    element cell 110.0 80.0 50.0 50.0 Water\n    marked cell 110.0 80.0 50.0 50.0 Water\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("marked cell 110.0 20.0"), std::string::npos) << out;
}

// A scrolling view lists only what it draws: a child inside whole with its parts, a child its edge
// cuts as the part inside without its parts, a child beyond its edge not at all.
TEST(ScreenState, ListsOfAScrollingViewWhatItShows) {
    ScrollView view;
    view.setName("list");
    view.setRect({10, 20, 100, 100});
    auto add = [&view](const std::string& name, float y) {
        auto tile = std::make_unique<JButton>();
        tile->setName(name);
        tile->setRect({0, y, 50, 50});
        tile->setOwned(true);
        auto part = std::make_unique<Widget>();
        part->setName(name + "_part");
        part->setRect({5, 5, 10, 10});
        part->setOwned(true);
        tile->addChild(part.release());
        view.addChild(tile.release());
    };
    add("whole", 0);
    add("cut", 80);
    add("beyond", 200);
    std::string out;
    describeWidget(&view, out);
    EXPECT_NE(out.find("button whole 10.0 20.0 50.0 50.0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n    widget whole_part 15.0 25.0 10.0 10.0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n  button cut 10.0 100.0 50.0 20.0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("cut_part"), std::string::npos) << out;
    EXPECT_EQ(out.find("beyond"), std::string::npos) << out;
}

}  // namespace

// A price tag's line ends with the price it shows, so that a test can read it off the screen.
TEST(ScreenState, GivesAPriceTagsText) {
    PriceTag tag("price");
    tag.setRect({5, 6, 70, 30});
    // The tag's own line; its icon follows.
    const auto firstLine = [&tag] {
        std::string out;
        describeWidget(&tag, out);
        return out.substr(0, out.find('\n') + 1);
    };
    EXPECT_EQ(firstLine(), "widget price 5.0 6.0 70.0 30.0 \n");
    tag.setText(false, "77");
    EXPECT_EQ(firstLine(), "widget price 5.0 6.0 70.0 30.0 77\n");
}
