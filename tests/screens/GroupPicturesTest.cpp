/*
 * Writes small XML descriptions into a fake host, loads them through a GroupImagesManager and
 * checks the cell, colour and sheet that each group name then yields. The fixture's helper
 * registers the text, resolves its path and loads it, so a picture that a test needs has to be
 * added to the host before the helper runs. Cells are counted in whole columns and rows of the
 * described size, while sheets are shared by name and counted by reference in the host. Several
 * tests feed missing or broken input and expect neutral answers instead of errors.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "PicturesTestSupport.h"
#include "screens/pictures/GroupImagesManager.h"

using namespace pictures_test;

namespace {

const std::string kGroups = "groups/groups.xml";

class GroupPicturesTest : public ::testing::Test {
  protected:
    // Loads the description from its resolved path, as the Application hands it over.
    std::unique_ptr<GroupImagesManager> loaded(const std::string& text, const std::string& name = kGroups) {
        // The text has to be registered before load runs, since load reads once and a later load
        // on the same manager is ignored.
        host.addFile(name, text);
        auto manager = std::make_unique<GroupImagesManager>();
        manager->load(host.getResolutionPath(name, 0));
        return manager;
    }

    ScratchDir dir;
    PicturesHost host;
};

TEST_F(GroupPicturesTest, CellsAndSizeInDesignUnits) {
    // With a content scale of 2 the described size of 100 x 80 becomes 50 x 40 design units, and
    // the cell offsets are multiples of that halved size.
    ScreenScaler::instance().contentScale = 2.0f;
    host.addPicture("groups/g", 400, 160);
    auto manager = loaded(R"(<Background><Size width="100" height="80"/>
                               <Layer name="Cold" x="1" y="1" path="g"/>
                               <Layer name="Warm" x="3.9" y="0" path="g"/>
                             </Background>)");
    ScalingImage* sheet = manager->getAtlases().at("groups/g");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(manager->getGroupFrame("Cold").image, sheet);
    EXPECT_EQ(manager->getGroupFrame("Cold").rect, ofRectangle(50, 40, 50, 40));
    // The column 3.9 is cut to 3 before it is multiplied: 3 * 50 = 150, where the unrounded value
    // would give 195.
    EXPECT_EQ(manager->getGroupFrame("Warm").rect, ofRectangle(150, 0, 50, 40));
    EXPECT_EQ(manager->groupSize.x, 50.0f);
    EXPECT_EQ(manager->groupSize.y, 40.0f);
    EXPECT_EQ(manager->groupSize.z, 0.0f);

    // An unknown name is a normal question: it yields a null image and an empty rectangle, so
    // callers can test the image.
    const ImageFrame unknown = manager->getGroupFrame("Nothing");
    EXPECT_EQ(unknown.image, nullptr);
    EXPECT_EQ(unknown.rect, ofRectangle());
}

// The colour counts only if the entire attribute parses as hexadecimal. A 0x prefix is accepted,
// but "12zz" is not shortened to 0x12; it falls back to opaque white, as do an empty or absent
// attribute and an unknown group.
TEST_F(GroupPicturesTest, BackgroundColourOnlyWhenWhollyHexadecimal) {
    auto manager = loaded(R"(<Background><Size width="10" height="10"/>
                               <Layer name="Exact" path="g" bgcolor="80A1B2C3"/>
                               <Layer name="Prefixed" path="g" bgcolor="0xff00ff00"/>
                               <Layer name="Partly" path="g" bgcolor="12zz"/>
                               <Layer name="Empty" path="g" bgcolor=""/>
                               <Layer name="Absent" path="g"/>
                             </Background>)");
    const struct {
        const char* group;
        uint32_t colour;
    } cases[] = {
        {"Exact", 0x80a1b2c3u}, {"Prefixed", 0xff00ff00u}, {"Partly", 0xffffffffu},
        {"Empty", 0xffffffffu}, {"Absent", 0xffffffffu},   {"Nothing", 0xffffffffu},
    };
    for (const auto& c : cases) EXPECT_EQ(manager->getGroupColor(c.group), c.colour) << c.group;
}

TEST_F(GroupPicturesTest, SheetsAreNamedInTheGroupsFolder) {
    host.addPicture("groups/g", 64, 64);
    host.addPicture("groups/more/h", 64, 64);
    // Wherever the description lies, its sheets are "groups/" + path.
    auto manager = loaded(R"(<Background><Size width="32" height="32"/>
                               <Layer name="A" path="g"/>
                               <Layer name="B" x="1" path="g"/>
                               <Layer name="C" path="more/h" bgcolor="ff010203"/>
                               <Layer name="D" path="missing" bgcolor="ff040506"/>
                               <Layer name="E" y="1" path="" bgcolor="ff070809"/>
                             </Background>)",
                          "other/place/groups.xml");
    // Only the names are compared. The sheet without a picture and the empty path must leave no
    // entry, not even one holding null.
    std::set<std::string> sheets;
    for (const auto& [sheet, picture] : manager->getAtlases()) sheets.insert(sheet);
    EXPECT_EQ(sheets, (std::set<std::string>{"groups/g", "groups/more/h"}));
    EXPECT_EQ(manager->getGroupFrame("C").image, manager->getAtlases().at("groups/more/h"));
    EXPECT_EQ(host.references("groups/g"), 1u) << "one reference however many groups share it";

    // Without a sheet the cell and the colour stay.
    for (const char* group : {"D", "E"}) EXPECT_EQ(manager->getGroupFrame(group).image, nullptr) << group;
    // Row 1 of 32 unit high cells starts at y 32, which shows that the cell is worked out even
    // when no sheet could be found.
    EXPECT_EQ(manager->getGroupFrame("E").rect, ofRectangle(0, 32, 32, 32));
    EXPECT_EQ(manager->getGroupColor("D"), 0xff040506u);
    EXPECT_EQ(manager->getGroupColor("E"), 0xff070809u);
    // An empty path must not lead to a request for the bare folder name.
    EXPECT_FALSE(host.references("groups/"));

    // Destroying the manager has to give back the references it took, or the sheets would stay
    // held in the host.
    manager.reset();
    EXPECT_EQ(host.references("groups/g"), 0u);
    EXPECT_EQ(host.references("groups/more/h"), 0u);
}

// The name Cold is given twice, first on sheet b and then on sheet a. The winner is the sheet
// whose name sorts first, not the entry that comes first in the text, and its cell comes along:
// column 1 * 32 = 32.
TEST_F(GroupPicturesTest, FirstSheetInNameOrderKeepsAGroup) {
    host.addPicture("groups/a", 64, 64);
    host.addPicture("groups/b", 64, 64);
    auto manager = loaded(R"(<Background><Size width="32" height="32"/>
                               <Layer name="Cold" path="b"/>
                               <Layer name="Cold" x="1" path="a"/>
                             </Background>)");
    EXPECT_EQ(manager->getGroupFrame("Cold").image, manager->getAtlases().at("groups/a"));
    EXPECT_EQ(manager->getGroupFrame("Cold").rect.x, 32.0f);
}

TEST_F(GroupPicturesTest, BackgroundAtTopLevelOrUnderOneRoot) {
    host.addPicture("groups/g", 64, 64);
    const std::string part = R"(<Background><Size width="32" height="16"/>
                                  <Layer name="Cold" x="1" y="2" path="g" bgcolor="ff123456"/></Background>)";
    // The same part is read once bare and once inside another root element, with equal results:
    // column 1 * 32 = 32 and row 2 * 16 = 32.
    for (const std::string& text : {part, "<Groups>" + part + "</Groups>"}) {
        SCOPED_TRACE(text);
        auto manager = loaded(text);
        EXPECT_NE(manager->getGroupFrame("Cold").image, nullptr);
        EXPECT_EQ(manager->getGroupFrame("Cold").rect, ofRectangle(32, 32, 32, 16));
        EXPECT_EQ(manager->getGroupColor("Cold"), 0xff123456u);
    }
}

// The four inputs are a foreign root element, an empty text, a text cut off inside a tag, and a
// null pointer that stands for no file.
TEST_F(GroupPicturesTest, NoGroupsWithoutAReadableBackground) {
    for (const char* text :
         std::initializer_list<const char*>{"<Layout/>", "", "<Background><Size", nullptr}) {
        SCOPED_TRACE(text != nullptr ? text : "no file");
        if (text != nullptr)
            host.addFile(kGroups, text);
        else
            host.files.clear();
        // Each round needs a manager of its own, because one that has loaded before would not read
        // the next text.
        GroupImagesManager manager;
        manager.load(host.getResolutionPath(kGroups, 0));
        // Loaded means that load has run, not that groups were found, so it is true after a failed
        // read as well.
        EXPECT_TRUE(manager.isLoaded());
        EXPECT_TRUE(manager.getPictures().empty());
        EXPECT_EQ(manager.getGroupFrame("Cold").image, nullptr);
        EXPECT_EQ(manager.getGroupColor("Cold"), 0xffffffffu);
        EXPECT_EQ(manager.groupSize.x, 0.0f);
        EXPECT_EQ(manager.groupSize.y, 0.0f);
    }
}

TEST_F(GroupPicturesTest, OnlyTheFirstLoadReads) {
    host.addFile("second.xml",
                 R"(<Background><Size width="8" height="8"/><Layer name="Late" path="g"/></Background>)");
    auto manager =
        loaded(R"(<Background><Size width="4" height="4"/><Layer name="Cold" path="g"/></Background>)");
    // The second description exists and is well formed, so only the earlier load can be why Late
    // is missing and the width stays 4 instead of 8.
    manager->load(host.getResolutionPath("second.xml", 0));
    EXPECT_EQ(manager->getPictures().count("Late"), 0u);
    EXPECT_EQ(manager->groupSize.x, 4.0f);
}

}  // namespace
