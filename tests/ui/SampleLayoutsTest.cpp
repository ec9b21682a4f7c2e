/*
 * Walks the XML layouts under ZENTRI_DATA_DIR shape by shape and fails when one names a class the
 * object factory does not know, or lacks parts, room or contrast that a screen needs. Raw XML is
 * parsed with TinyXML and searched element by element, while message boxes are built from the same
 * text through a fake host and asked for their children. The fixture fills the factory before a
 * test runs; its two check methods call each other to follow includes and add to a list the test
 * reports. The loops count what they visit, so an empty data folder fails too.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "kit/ofImage.h"
#include "platform/FileAccess.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/effects/Effector.h"
#include "ui/dialogs/MessageBoxDebugCheat.h"
#include "ui/dialogs/MessageBoxRateNew.h"
#include "ui/dialogs/MessageBoxShowInAppBonus.h"
#include "ui/widgets/EditWidget.h"
#include "ui/widgets/JButton.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Widget.h"

namespace fs = std::filesystem;

namespace {

// Child elements that widgets read as data of their own rather than as child widgets.
const std::set<std::string> kDataTags{"Properties", "Property", "Click", "Param",  "State",
                                      "Event",      "Message",  "Frame", "Command", "File"};

// Shared base of the tests here. The check methods record problems in the caller's list instead of
// asserting, so one run can name many bad tags across many files.
class SampleLayouts : public ::testing::Test {
  protected:
    void SetUp() override {
        // The factory finds classes by the names registered here. Widgets, layouts and effectors
        // are all needed, because the checks create objects of these three kinds and take a null
        // result for an unknown class.
        ObjectFactory::registerWidgets();
        ObjectFactory::registerLayouts();
        ObjectFactory::registerEffectors();
    }

    // Every element of the file and of the files it includes names a widget class or widget data.
    void checkFile(const fs::path& folder, const std::string& name, std::vector<std::string>& problems,
                   int depth = 0) {
        // Reads and parses one file, then hands its root to checkElement, which comes back here
        // for includes. Names are relative to the shape's folder, and depth counts how many
        // includes led to this file.
        std::string text;
        TiXmlDocument document;
        // The order of the two calls matters: parsing is tried only when the read has filled text.
        // Both failures end in the same message, and the caller carries on with its next file.
        if (!fileaccess::readWhole((folder / name).string(), text) || !parseXmlDocument(&document, text)) {
            problems.push_back(name + ": missing or unreadable");
            return;
        }
        // The root is passed with true, which exempts its own tag from the widget check; its
        // children are checked as usual.
        checkElement(folder, name, document.RootElement(), problems, depth, true);
    }

    void checkElement(const fs::path& folder, const std::string& file, const TiXmlElement* element,
                      std::vector<std::string>& problems, int depth, bool root) {
        // A file that includes itself, directly or through others, would recurse without end.
        // Depth grows only when an include is followed, not with nested elements, so files at
        // depths 0 to 16 are examined and deeper ones are silently left out. The null test covers
        // a document without a root.
        if (element == nullptr || depth > 16) return;
        const std::string tag = element->ValueStr();
        // A data tag skips the creation but not the rest of the method: its attributes and
        // children are still looked at, so a widget nested inside one is checked as well.
        if (!root && kDataTags.count(tag) == 0) {
            // The object is made just to learn whether the name is registered with the right type.
            // The caller owns it, hence the delete, which does nothing on null.
            Widget* made = ObjectFactory::instance()->create<Widget>(tag);
            if (made == nullptr) problems.push_back(file + ": <" + tag + "> is no widget class");
            delete made;
        }
        // The included path is resolved against the name of the file holding the attribute, so the
        // result is again relative to the shape's folder. This also applies to roots and data
        // tags, since it stands outside the check above.
        if (const char* include = element->Attribute("xml")) checkFile(folder, normalizePath(file, include), problems, depth + 1);
        // An animation controller's children are its action: effectors, not widgets.
        if (tag == "AnimController") {
            // Goes one level deep: the direct children must be effectors, and whatever they
            // contain is not examined.
            for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement()) {
                Effector* action = ObjectFactory::instance()->create<Effector>(child->ValueStr());
                if (action == nullptr) problems.push_back(file + ": <" + child->ValueStr() + "> is no effector");
                delete action;
            }
            // Without this return the loop below would test the same children again as widgets and
            // report effectors as unknown classes.
            return;
        }
        // Children belong to the same file, so depth is handed on unchanged and root becomes
        // false.
        for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
            checkElement(folder, file, child, problems, depth, false);
    }
};

TEST_F(SampleLayouts, EveryScreenOfEveryShapeNamesOnlyRegisteredClasses) {
    const fs::path aspects = fs::path(ZENTRI_DATA_DIR) / "aspect";
    // Checked first because directory_iterator throws on a missing folder, which would hide the
    // plain reason for the failure.
    ASSERT_TRUE(fs::is_directory(aspects));
    std::vector<std::string> problems;
    int screens = 0;
    for (const auto& entry : fs::directory_iterator(aspects)) {
        // Loose files lying beside the shape folders are passed over.
        if (!entry.is_directory()) continue;
        std::string text;
        TiXmlDocument document;
        // A shape whose list cannot be read ends the test at once, unlike the problems below,
        // which are gathered and shown together at the end.
        ASSERT_TRUE(fileaccess::readWhole((entry.path() / "layouts.xml").string(), text)) << entry.path();
        ASSERT_TRUE(parseXmlDocument(&document, text)) << entry.path();
        // Yields null when the top element has another name, so the assertion after it also guards
        // the loop from a null list.
        const TiXmlElement* list = document.FirstChildElement("Layouts");
        ASSERT_NE(list, nullptr) << entry.path();
        for (const TiXmlElement* screen = list->FirstChildElement("Layout"); screen != nullptr;
             screen = screen->NextSiblingElement("Layout")) {
            ++screens;
            // A screen without a class attribute is taken as a plain Layout, so that name has to
            // be registered too.
            const std::string className = getXmlString(screen, "class", "Layout");
            Layout* made = ObjectFactory::instance()->create<Layout>(className);
            if (made == nullptr) problems.push_back(entry.path().filename().string() + ": class " + className);
            delete made;
            const std::string file = getXmlString(screen, "xml");
            // The xml attribute is optional: a screen without one has just its class checked.
            if (!file.empty()) checkFile(entry.path(), file, problems);
        }
    }
    EXPECT_GT(screens, 0);
    // The message is built by a lambda that gtest runs only when the expectation fails; it joins
    // the findings one per line.
    EXPECT_TRUE(problems.empty()) << [&] {
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        return all;
    }();
}

// The default message box of every shape, read by a box: every part the box looks for is there, and
// the box rests inside the design area.
TEST_F(SampleLayouts, EveryShapesMessageBoxHasEveryPartAndFitsTheScreen) {
    const fs::path aspects = fs::path(ZENTRI_DATA_DIR) / "aspect";
    int shapes = 0;
    for (const auto& entry : fs::directory_iterator(aspects)) {
        // Each directory here counts as a shape, so its name must have the form read below.
        if (!entry.is_directory()) continue;
        const std::string shape = entry.path().filename().string();
        SCOPED_TRACE(shape);
        ++shapes;
        unsigned width = 0;
        unsigned height = 0;
        // The folder name carries the design size: "1024x768" gives 1024 and 768 and a result of
        // 2. A name that does not start this way converts fewer numbers and stops the test.
        ASSERT_EQ(std::sscanf(shape.c_str(), "%ux%u", &width, &height), 2);
        std::vector<std::string> problems;
        checkFile(entry.path(), JMessageBox::kDefaultLayout, problems);
        // Calling front() on an empty list would be undefined, but the streamed part is evaluated
        // only after a failure, when the list holds at least one entry.
        EXPECT_TRUE(problems.empty()) << problems.front();

        // The host must exist before the box and outlive it. Being declared first, it is destroyed
        // last, and a new one per shape keeps the previous shape's file from being found.
        FakeUiHost host;
        std::string text;
        ASSERT_TRUE(fileaccess::readWhole((entry.path() / JMessageBox::kDefaultLayout).string(), text));
        // Stored under the same name the box asks for, and before refresh(), which is what reads
        // it.
        host.addFile(JMessageBox::kDefaultLayout, text);
        JMessageBox box("");
        box.refresh();
        // Fatal on purpose: with no layout loaded, the lookups below would just add a failure for
        // each missing part.
        ASSERT_TRUE(box.isXmlLoaded());
        EXPECT_NE(box.getMessageField(), nullptr);
        EXPECT_NE(box.getMessage(), nullptr);
        // The cast makes the test stricter than a lookup by name: a widget of another class under
        // one of these names fails as well.
        for (const char* label : {"left_text", "middle_text", "right_text"})
            EXPECT_NE(dynamic_cast<Label*>(box.findChild(label, true)), nullptr) << label;
        EXPECT_NE(box.getLeftButton(), nullptr);
        EXPECT_NE(box.getMiddleButton(), nullptr);
        EXPECT_NE(box.getRightButton(), nullptr);
        EXPECT_NE(box.getCloseButton(), nullptr);
        const ofRectangle& rest = box.getRestRect();
        EXPECT_GT(rest.width, 0.0f);
        EXPECT_GT(rest.height, 0.0f);
        EXPECT_GE(rest.x, 0.0f);
        EXPECT_GE(rest.y, 0.0f);
        // The right and bottom edges may lie exactly on the border. With a width of 1024, a box at
        // x 300 may be at most 724 wide.
        EXPECT_LE(rest.x + rest.width, static_cast<float>(width));
        EXPECT_LE(rest.y + rest.height, static_cast<float>(height));
        box.closeNow();
    }
    EXPECT_GT(shapes, 0);
}

// The rating, follow-up, bonus and developer boxes of every shape, each read by its own class: the
// parts the class looks for are there, the stars blink through the handler "blink", every bonus
// variant labels the goods its digits name, and each box rests inside the design area.
TEST_F(SampleLayouts, EveryShapesSpecialBoxesHaveTheirPartsAndFitTheScreen) {
    const fs::path aspects = fs::path(ZENTRI_DATA_DIR) / "aspect";
    // One layout to test. The buttons must be found as JButton, while the parts may be widgets of
    // whatever class.
    struct Box {
        const char* file;
        std::vector<std::string> buttons;
        std::vector<std::string> parts;
    };
    std::vector<std::string> stars;
    for (int i = 1; i <= 5; ++i) stars.push_back("star" + std::to_string(i));
    std::vector<std::string> rateParts = {"gray", "red"};
    std::vector<std::string> rateButtons = stars;
    // Makes seven required buttons for the rating layout: star1 to star5, then rate and close.
    rateButtons.insert(rateButtons.end(), {"rate", "close"});
    // The table drives the test, so a further box needs a row here. The eight bonus parts are the
    // eight combinations of three binary digits, which the last block takes apart again.
    const Box boxes[] = {
        {MessageBoxRateNew::kLayout, rateButtons, rateParts},
        {MessageBoxRateNew::kFollowUpLayout, {"complain", "close"}, {"message_field", "message"}},
        {MessageBoxShowInAppBonus::kLayout,
         {"shop", "close"},
         {"000", "001", "010", "011", "100", "101", "110", "111"}},
        {MessageBoxDebugCheat::kLayout, {"close"}, {}},
    };
    int shapes = 0;
    for (const auto& entry : fs::directory_iterator(aspects)) {
        if (!entry.is_directory()) continue;
        const std::string shape = entry.path().filename().string();
        ++shapes;
        unsigned width = 0;
        unsigned height = 0;
        ASSERT_EQ(std::sscanf(shape.c_str(), "%ux%u", &width, &height), 2);
        // Set up before the boxes of this shape and kept until the end of the loop body, so they
        // are laid out for this shape's size and not the previous one's.
        ScalerScope scaler(width, height);
        for (const Box& b : boxes) {
            // Names both the shape and the file in failures, which would otherwise look alike for
            // the boxes in the table.
            SCOPED_TRACE(shape + "/" + b.file);
            FakeUiHost host;
            std::string text;
            ASSERT_TRUE(fileaccess::readWhole((entry.path() / b.file).string(), text));
            host.addFile(b.file, text);
            // The four layouts go through the plain JMessageBox with the file name passed in; the
            // special classes supply just the names of their files.
            JMessageBox box(b.file);
            box.refresh();
            ASSERT_TRUE(box.isXmlLoaded());
            for (const std::string& name : b.buttons)
                EXPECT_NE(dynamic_cast<JButton*>(box.findChild(name, true)), nullptr) << name;
            for (const std::string& name : b.parts) EXPECT_NE(box.findChild(name, true), nullptr) << name;
            const ofRectangle& rest = box.getRestRect();
            EXPECT_GT(rest.width, 0.0f);
            EXPECT_GE(rest.x, 0.0f);
            EXPECT_GE(rest.y, 0.0f);
            EXPECT_LE(rest.x + rest.width, static_cast<float>(width));
            EXPECT_LE(rest.y + rest.height, static_cast<float>(height));
            // The blocks below still look up children of the closed box, so they rely on
            // closeNow() leaving its widgets in place.
            box.closeNow();

            // The same text is parsed a second time because the handler is looked for as an XML
            // attribute, not through the built widgets.
            TiXmlDocument document;
            ASSERT_TRUE(parseXmlDocument(&document, text));
            // Wrapping the name in std::string makes == compare the characters; comparing two char
            // pointers would compare addresses.
            if (std::string(b.file) == MessageBoxRateNew::kLayout) {
                for (const std::string& star : stars) {
                    Widget* button = box.findChild(star, true);
                    EXPECT_NE(button->findChild("star_full", true), nullptr) << star;
                    EXPECT_NE(button->findChild("star_empty", true), nullptr) << star;
                }
                // The blink is an animation controller under the handler name the box sends to.
                int blinkers = 0;
                // Depth-first search with an explicit stack. Siblings are taken last to first,
                // which makes no difference to a count.
                std::vector<const TiXmlElement*> open{document.RootElement()};
                while (!open.empty()) {
                    const TiXmlElement* e = open.back();
                    open.pop_back();
                    if (e->ValueStr() == "AnimController" && getXmlString(e, "handler") == "blink")
                        ++blinkers;
                    for (const TiXmlElement* c = e->FirstChildElement(); c != nullptr;
                         c = c->NextSiblingElement())
                        open.push_back(c);
                }
                // Exactly one: none would leave the stars still, and a second controller under the
                // same handler name is refused as well.
                EXPECT_EQ(blinkers, 1);
            }
            if (std::string(b.file) == MessageBoxShowInAppBonus::kLayout) {
                for (const std::string& variant : b.parts) {
                    Widget* shown = box.findChild(variant, true);
                    // The variants share one layout, so each has to start out hidden.
                    EXPECT_FALSE(shown->isVisible()) << variant << " shows only when chosen";
                    // For "101" this gives dotted and mana but not gray: both mana labels and
                    // dotted_time must be there, and gray_time must be absent.
                    const bool dotted = variant[0] == '1', gray = variant[1] == '1', mana = variant[2] == '1';
                    // Comparing presence with the digit checks both directions, so a label too
                    // many fails just like a missing one.
                    EXPECT_EQ(shown->findChild("mana_amount", true) != nullptr, mana) << variant;
                    EXPECT_EQ(shown->findChild("mana_amount_shadow", true) != nullptr, mana) << variant;
                    EXPECT_EQ(shown->findChild("gray_time", true) != nullptr, gray) << variant;
                    EXPECT_EQ(shown->findChild("dotted_time", true) != nullptr, dotted) << variant;
                }
            }
        }
    }
    EXPECT_GT(shapes, 0);
}

// WCAG relative luminance of an 8-bit sRGB colour.
double luminance(double red, double green, double blue) {
    // Turns a channel of 0 to 255 into linear light from 0 to 1. Values up to 10 take the straight
    // part (10 / 255 is about 0.0392) and 11 upwards the power curve. The argument is a double, so
    // averaged colours need no rounding.
    auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

// In every shape the name field's cursor stands out from the picture the field lies on (its mean
// colour in the middle, where the text sits), found as the game finds it.
TEST_F(SampleLayouts, EveryShapesNameFieldDrawsItsCursorInAColourThatReadsOnItsPanel) {
    const fs::path data(ZENTRI_DATA_DIR);
    int shapes = 0;
    for (const auto& entry : fs::directory_iterator(data / "aspect")) {
        const std::string shape = entry.path().filename().string();
        const fs::path file = entry.path() / "profile" / "entername.xml";
        // A shape without this file is skipped and not counted; the check at the end still demands
        // that at least one shape had it.
        if (!fs::exists(file)) continue;
        SCOPED_TRACE(shape);
        ++shapes;
        std::string text;
        TiXmlDocument document;
        ASSERT_TRUE(fileaccess::readWhole(file.string(), text) && parseXmlDocument(&document, text));
        const TiXmlElement* field = nullptr;
        const TiXmlElement* panel = nullptr;
        // Looks at direct children of the root, and a later match replaces an earlier one. The two
        // conditions are independent, so one element could serve as both.
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e != nullptr;
             e = e->NextSiblingElement()) {
            if (e->ValueStr() == "EditWidget") field = e;
            if (getXmlString(e, "name") == "field") panel = e;
        }
        ASSERT_NE(field, nullptr);
        ASSERT_NE(panel, nullptr);
        EditWidget edit;
        // Loading through the widget itself yields the colour it would really use, including its
        // default when the XML sets none.
        edit.load("profile/entername.xml", field);
        const uint32_t cursor = edit.getCursorColour();

        // The image path is written relative to the layout file, so it is resolved against that
        // name before being looked for in a picture set.
        const std::string picture = normalizePath("profile/entername.xml", getXmlString(panel, "image"));
        // The shape's own picture set first, then the sets its fallback list names, as the game
        // looks them up.
        std::vector<std::string> sets{shape};
        std::string fallback;
        TiXmlDocument fallbacks;
        // The fallback list is optional. If it is missing or cannot be parsed, the shape's own set
        // is the only one searched.
        if (fileaccess::readWhole((data / "resolution" / shape / "fallback.xml").string(), fallback) &&
            parseXmlDocument(&fallbacks, fallback))
            for (const TiXmlElement* e = fallbacks.RootElement()->FirstChildElement("Resolution"); e != nullptr;
                 e = e->NextSiblingElement("Resolution"))
                sets.push_back(getXmlString(e, "value"));
        std::string encoded;
        bool found = false;
        // The first hit wins: once found is true, later sets are not read and cannot overwrite the
        // bytes in encoded.
        for (const std::string& set : sets)
            if (!found) found = fileaccess::readWhole((data / "resolution" / set / picture).string(), encoded);
        ASSERT_TRUE(found) << picture;
        ofImage image;
        // Only the decoded pixels are needed here, so no texture is asked for. It has to be set
        // before loading.
        image.setUseTexture(false);
        ASSERT_EQ(image.loadImageFromMemory(picture, std::vector<unsigned char>(encoded.begin(), encoded.end()), false),
                  0);
        const ofPixels& pixels = image.getPixelsRef();
        // The loop below steps four bytes at a time and reads the fourth as alpha, so another
        // pixel format would give nonsense.
        ASSERT_EQ(pixels.bytesPerPixel, 4);
        double sum[3] = {0, 0, 0};
        int count = 0;
        // Covers the middle third in both directions: a picture 90 high is sampled from row 30 to
        // row 59.
        for (int y = pixels.height / 3; y < pixels.height * 2 / 3; ++y) {
            for (int x = pixels.width / 3; x < pixels.width * 2 / 3; ++x) {
                const unsigned char* p = pixels.getPixels() + (static_cast<size_t>(y) * pixels.width + x) * 4;
                // Each channel is weighted by its opacity: 200 at an alpha of 51 adds 200 * 0.2 =
                // 40, so transparent areas count as dark.
                for (int c = 0; c < 3; ++c) sum[c] += p[c] * (p[3] / 255.0);  // over black
                ++count;
            }
        }
        // A picture 1 pixel wide or high has an empty middle third, and the averages below would
        // divide by zero.
        ASSERT_GT(count, 0);
        const double back = luminance(sum[0] / count, sum[1] / count, sum[2] / count);
        // Red, green and blue sit in the lower 24 bits, and the top byte is ignored: 0xFF336699
        // gives 51, 102 and 153.
        const double front = luminance((cursor >> 16) & 0xFF, (cursor >> 8) & 0xFF, cursor & 0xFF);
        // The lighter colour goes on top, so the ratio does not depend on which of the two is
        // darker. It runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
        const double contrast = (std::max(front, back) + 0.05) / (std::min(front, back) + 0.05);
        EXPECT_GE(contrast, 4.5) << "cursor " << std::hex << cursor;
    }
    EXPECT_GT(shapes, 0);
}

}  // namespace

namespace {

// Place and size of an element as its XML states them, for the menu test at the end.
struct Box {
    std::string name;
    int x, y, width, height;
    bool overlaps(const Box& other) const {
        // The comparisons are strict, so boxes that merely touch do not overlap: one from 0 to 50
        // and one starting at 50 are clear of each other. A box of zero size strictly inside
        // another still counts as overlapping.
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
};

// Missing numbers become 0, so an element without position or size is a point at the corner, which
// cannot overlap a box lying at or beyond 0.
Box boxOf(const TiXmlElement* element) {
    return {getXmlString(element, "name"), getXmlInt(element, "x", 0), getXmlInt(element, "y", 0),
            getXmlInt(element, "width", 0), getXmlInt(element, "height", 0)};
}

}  // namespace

// The back key presses a screen's "back_main" or "back" button: in every shape the screens of the
// falling-blocks game and of the hidden objects have one that leaves the screen.
TEST_F(SampleLayouts, EveryShapesModeScreensHaveTheWayBackTheBackKeyPresses) {
    const fs::path aspects = fs::path(ZENTRI_DATA_DIR) / "aspect";
    int screens = 0;
    for (const auto& entry : fs::directory_iterator(aspects)) {
        if (!entry.is_directory()) continue;
        for (const char* file : {"matchtrix.xml", "hog.xml", "hog_menu.xml"}) {
            const std::string where = entry.path().filename().string() + "/" + file;
            std::string text;
            TiXmlDocument document;
            ASSERT_TRUE(fileaccess::readWhole((entry.path() / file).string(), text)) << where;
            ASSERT_TRUE(parseXmlDocument(&document, text)) << where;
            bool leaves = false;
            std::vector<const TiXmlElement*> open{document.RootElement()};
            // Searches the whole tree at whatever depth, but this file only; includes are not
            // followed. It stops at the first button that qualifies.
            while (!open.empty() && !leaves) {
                const TiXmlElement* element = open.back();
                open.pop_back();
                const std::string name = getXmlString(element, "name");
                if (element->ValueStr() == "Button" && (name == "back" || name == "back_main")) {
                    const TiXmlElement* click = element->FirstChildElement("Click");
                    // A button with the right name but another command leaves this false, and the
                    // search goes on. Only its first Click element is considered.
                    leaves = click != nullptr && getXmlString(click, "cmd") == "layout" &&
                             getXmlString(click, "param") == "back";
                }
                for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
                     child = child->NextSiblingElement())
                    open.push_back(child);
            }
            ++screens;
            EXPECT_TRUE(leaves) << where;
        }
    }
    // Three files in each of three shapes. Adding or removing a shape folder means changing this
    // number.
    EXPECT_EQ(screens, 9);
}

// The main menu and the options of every shape: the two connect buttons with their commands and the
// cloud control with its button and badge, inside the screen and clear of everything but the
// pictures behind them.
TEST_F(SampleLayouts, EveryShapesMenusHoldTheConnectButtonsAndTheCloudControl) {
    const fs::path aspects = fs::path(ZENTRI_DATA_DIR) / "aspect";
    int screens = 0;
    for (const auto& entry : fs::directory_iterator(aspects)) {
        if (!entry.is_directory()) continue;
        for (const char* file : {"main_menu.xml", "options.xml"}) {
            const std::string where = entry.path().filename().string() + "/" + file;
            std::string text;
            TiXmlDocument document;
            ASSERT_TRUE(fileaccess::readWhole((entry.path() / file).string(), text)) << where;
            ASSERT_TRUE(parseXmlDocument(&document, text)) << where;
            const TiXmlElement* root = document.RootElement();
            // The root's width and height are the bounds; its own x and y play no part, since
            // children are placed relative to it.
            const Box screen = boxOf(root);
            // "ours" holds the three controls under test, "others" whatever they must keep clear
            // of.
            std::vector<Box> ours;
            std::vector<Box> others;
            std::map<std::string, std::string> commands;
            bool cloudParts = false;
            // Direct children only, because their coordinates can be compared without adding up
            // parent offsets.
            for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement()) {
                const std::string tag = child->Value();
                const Box box = boxOf(child);
                if (tag == "CloudSyncControl") {
                    ours.push_back(box);
                    // Takes the first Button and the first Image inside the control, so another
                    // one placed ahead of them would fail the name check below.
                    const TiXmlElement* button = child->FirstChildElement("Button");
                    const TiXmlElement* badge = child->FirstChildElement("Image");
                    cloudParts = button != nullptr && getXmlString(button, "name") == "cloud" && badge != nullptr &&
                                 getXmlString(badge, "name") == "badge";
                } else if (tag == "Button" && (box.name == "facebook" || box.name == "twitter")) {
                    ours.push_back(box);
                    // A button without a Click adds no entry, and the comparison of the whole map
                    // then fails.
                    if (const TiXmlElement* click = child->FirstChildElement("Click"))
                        commands[box.name] = getXmlString(click, "cmd");
                } else if (tag != "Image" && tag != "ProfileController" && tag != "SWFAnim") {
                    // Pictures, animations and the profile controller are left out of this list,
                    // so the controls may lie on top of them.
                    others.push_back(box);
                }
            }
            ++screens;
            EXPECT_EQ(commands, (std::map<std::string, std::string>{{"facebook", "facebook_click"},
                                                                    {"twitter", "twitter_click"}}))
                << where;
            EXPECT_TRUE(cloudParts) << where;
            // Two buttons and one cloud control. A duplicate fails here too, and the loop below
            // would pass without checking anything if the list were empty.
            ASSERT_EQ(ours.size(), 3u) << where;
            for (const Box& box : ours) {
                EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= screen.width &&
                            box.y + box.height <= screen.height)
                    << where << " " << box.name;
                for (const Box& other : others) EXPECT_FALSE(box.overlaps(other)) << where << " " << box.name << " " << other.name;
                // Told apart by address and not by content, so two controls with identical boxes
                // are still compared and reported.
                for (const Box& other : ours)
                    if (&other != &box) EXPECT_FALSE(box.overlaps(other)) << where << " " << box.name;
            }
        }
    }
    // Two files in each of three shapes, so this number also changes with the set of shape
    // folders.
    EXPECT_EQ(screens, 6);
}
