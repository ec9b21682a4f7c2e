#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ScreenState.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Widget.h"

namespace {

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
    EXPECT_NE(out.find("label title 10.0 20.0 50.0 10.0 Two lines\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("hidden"), std::string::npos) << out;
    EXPECT_EQ(out.find("under"), std::string::npos) << out;

    // Scaled about its middle: the panel covers 0,0 to 400,200 of the root.
    panel->setScale(2.0f);
    out.clear();
    describeWidget(&root, out);
    EXPECT_NE(out.find("widget Menu 10.0 20.0"), std::string::npos) << out;
    EXPECT_NE(out.find("button play 20.0 32.0 160.0 80.0\n"), std::string::npos) << out;
}

}  // namespace
