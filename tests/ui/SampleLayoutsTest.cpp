#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "platform/FileAccess.h"
#include "ui/layouts/Layout.h"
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

}  // namespace
