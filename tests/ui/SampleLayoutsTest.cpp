#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "platform/FileAccess.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Widget.h"

namespace fs = std::filesystem;

namespace {

// Child elements that widgets read as data of their own rather than as child widgets.
const std::set<std::string> kDataTags{"Properties", "Property", "Click", "Param", "State",
                                      "Event",      "Message",  "Frame"};

class SampleLayouts : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerLayouts();
    }

    // Every element of the file and of the files it includes names a widget class or widget data.
    void checkFile(const fs::path& folder, const std::string& name, std::vector<std::string>& problems,
                   int depth = 0) {
        std::string text;
        TiXmlDocument document;
        if (!fileaccess::readWhole((folder / name).string(), text) || !parseXmlDocument(&document, text)) {
            problems.push_back(name + ": missing or unreadable");
            return;
        }
        checkElement(folder, name, document.RootElement(), problems, depth, true);
    }

    void checkElement(const fs::path& folder, const std::string& file, const TiXmlElement* element,
                      std::vector<std::string>& problems, int depth, bool root) {
        if (element == nullptr || depth > 16) return;
        const std::string tag = element->ValueStr();
        if (!root && kDataTags.count(tag) == 0) {
            Widget* made = ObjectFactory::instance()->create<Widget>(tag);
            if (made == nullptr) problems.push_back(file + ": <" + tag + "> is no widget class");
            delete made;
        }
        if (const char* include = element->Attribute("xml")) checkFile(folder, normalizePath(file, include), problems, depth + 1);
        for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
            checkElement(folder, file, child, problems, depth, false);
    }
};

TEST_F(SampleLayouts, EveryScreenOfEveryShapeNamesOnlyRegisteredClasses) {
    const fs::path aspects = fs::path(ZENTRI_DATA_DIR) / "aspect";
    ASSERT_TRUE(fs::is_directory(aspects));
    std::vector<std::string> problems;
    int screens = 0;
    for (const auto& entry : fs::directory_iterator(aspects)) {
        if (!entry.is_directory()) continue;
        std::string text;
        TiXmlDocument document;
        ASSERT_TRUE(fileaccess::readWhole((entry.path() / "layouts.xml").string(), text)) << entry.path();
        ASSERT_TRUE(parseXmlDocument(&document, text)) << entry.path();
        const TiXmlElement* list = document.FirstChildElement("Layouts");
        ASSERT_NE(list, nullptr) << entry.path();
        for (const TiXmlElement* screen = list->FirstChildElement("Layout"); screen != nullptr;
             screen = screen->NextSiblingElement("Layout")) {
            ++screens;
            const std::string className = getXmlString(screen, "class", "Layout");
            Layout* made = ObjectFactory::instance()->create<Layout>(className);
            if (made == nullptr) problems.push_back(entry.path().filename().string() + ": class " + className);
            delete made;
            const std::string file = getXmlString(screen, "xml");
            if (!file.empty()) checkFile(entry.path(), file, problems);
        }
    }
    EXPECT_GT(screens, 0);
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
        if (!entry.is_directory()) continue;
        const std::string shape = entry.path().filename().string();
        SCOPED_TRACE(shape);
        ++shapes;
        unsigned width = 0;
        unsigned height = 0;
        ASSERT_EQ(std::sscanf(shape.c_str(), "%ux%u", &width, &height), 2);
        std::vector<std::string> problems;
        checkFile(entry.path(), JMessageBox::kDefaultLayout, problems);
        EXPECT_TRUE(problems.empty()) << problems.front();

        FakeUiHost host;
        std::string text;
        ASSERT_TRUE(fileaccess::readWhole((entry.path() / JMessageBox::kDefaultLayout).string(), text));
        host.addFile(JMessageBox::kDefaultLayout, text);
        JMessageBox box("");
        box.refresh();
        ASSERT_TRUE(box.isXmlLoaded());
        EXPECT_NE(box.getMessageField(), nullptr);
        EXPECT_NE(box.getMessage(), nullptr);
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
        EXPECT_LE(rest.x + rest.width, static_cast<float>(width));
        EXPECT_LE(rest.y + rest.height, static_cast<float>(height));
        box.closeNow();
    }
    EXPECT_GT(shapes, 0);
}

}  // namespace
