/*
 * Checks what a default-constructed ScreenPictures hands out: a GroupImage for a group and an
 * ElementImage for an element, each carrying the requested name. The element picture also takes an
 * owner, which becomes its touch delegate. A recorder plays that owner and notes the calls
 * reaching it, and a null owner must leave the delegate null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "screens/widgets/ScreenPictures.h"

namespace {

// Notes each touch as its kind and the picture's name, such as "down Steam", so one comparison
// covers both the order and the sender.
struct TouchRecorder : ElementTouchDelegate {
    void onElementDown(Widget* picture, const ofPoint&) override { heard.push_back("down " + picture->getName()); }
    void onElementDrag(Widget* picture, const ofPoint&) override { heard.push_back("drag " + picture->getName()); }
    void onElementUp(Widget* picture, const ofPoint&) override { heard.push_back("up " + picture->getName()); }
    std::vector<std::string> heard;
};

// Lists and panes get the game's own pictures unless a maker is set.
TEST(ScreenPictures, TheDefaultsAreTheGroupAndElementPictures) {
    const ScreenPictures pictures;
    std::unique_ptr<JButton> group = pictures.groupButton("Fire");
    auto* groupImage = dynamic_cast<GroupImage*>(group.get());
    ASSERT_NE(groupImage, nullptr);
    EXPECT_EQ(group->getName(), "Fire");

    // Declared before the picture, so it is destroyed after it and the picture's delegate pointer
    // stays valid throughout.
    TouchRecorder owner;
    std::unique_ptr<Widget> element = pictures.elementPicture(nullptr, "Steam", &owner);
    auto* elementImage = dynamic_cast<ElementImage*>(element.get());
    ASSERT_NE(elementImage, nullptr);
    EXPECT_EQ(element->getName(), "Steam");
    EXPECT_EQ(elementImage->getElementName(), "Steam");
    // Its touches reach the list that made it.
    ASSERT_NE(elementImage->getDelegate(), nullptr);
    elementImage->getDelegate()->onElementDown(elementImage, ofPoint());
    elementImage->getDelegate()->onElementUp(elementImage, ofPoint());
    EXPECT_EQ(owner.heard, (std::vector<std::string>{"down Steam", "up Steam"}));

    // Without an owner the picture keeps no delegate.
    std::unique_ptr<Widget> alone = pictures.elementPicture(nullptr, "Mud", nullptr);
    auto* aloneImage = dynamic_cast<ElementImage*>(alone.get());
    ASSERT_NE(aloneImage, nullptr);
    EXPECT_EQ(aloneImage->getDelegate(), nullptr);
}

}  // namespace
