#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/widgets/CentredRow.h"
#include "ui/widgets/Widget.h"

namespace {

// A row of three widgets of widths 200, 100 and 200 with gaps of 20, centred on x 500 (as a file
// lays it out: 230 to 770), the first in a container of its own at the same offset.
class CentredRowTest : public ::testing::Test {
  protected:
    CentredRowTest() {
        screen.setRect({0, 0, 1000, 600});
        auto box = std::make_unique<Widget>();
        container = box.get();
        container->setRect({0, 0, 1000, 600});
        container->setOwned(true);
        screen.addChild(box.release());
        const float widths[] = {200, 100, 200};
        float x = 230;
        for (int i = 0; i < 3; ++i) {
            auto button = std::make_unique<Widget>();
            row.push_back(button.get());
            button->setRect({x, 500, widths[i], 60});
            button->setOwned(true);
            x += widths[i] + 20;
            (i == 0 ? container : &screen)->addChild(button.release());
        }
    }
    std::vector<float> lefts() const {
        std::vector<float> x;
        for (const Widget* w : row) x.push_back(w->getRect().x);
        return x;
    }

    Widget screen;
    Widget* container = nullptr;
    std::vector<Widget*> row;
};

TEST_F(CentredRowTest, TheShownWidgetsCloseUpAroundTheMiddle) {
    struct Case {
        const char* what;
        std::vector<bool> shown;
        bool containerShown;
        std::vector<float> lefts;  // hidden ones keep the place the case before left them in
    };
    const std::vector<Case> cases = {
        {"all", {true, true, true}, true, {230, 450, 570}},
        {"the first hidden", {false, true, true}, true, {230, 340, 460}},
        {"its container hidden", {true, true, true}, false, {230, 340, 460}},
        {"the middle hidden", {true, false, true}, true, {290, 340, 510}},
        {"the last hidden", {true, true, false}, true, {340, 560, 510}},
        {"only the last", {false, false, true}, true, {340, 560, 400}},
        {"all again", {true, true, true}, true, {230, 450, 570}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < row.size(); ++i) row[i]->setVisible(c.shown[i]);
        container->setVisible(c.containerShown);
        centreVisibleRow(row);
        std::vector<float> expected = c.lefts;
        EXPECT_EQ(lefts(), expected) << c.what;
        // The row's middle stays where the file put it.
        float left = 2000;
        float right = -1;
        for (size_t i = 0; i < row.size(); ++i) {
            if (!c.shown[i] || (i == 0 && !c.containerShown)) continue;
            left = std::min(left, row[i]->getRect().x);
            right = std::max(right, row[i]->getRect().x + row[i]->getRect().width);
        }
        EXPECT_FLOAT_EQ((left + right) / 2, 500) << c.what;
    }
}

}  // namespace
