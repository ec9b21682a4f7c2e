/*
 * Feeds picture descriptions in XML to an element picture manager and checks the cells, overlays,
 * frame styles, sizes and titles that come out. Most tests register pictures and the description
 * at a fake host first, then load a manager, then ask it for frames by element name or frame kind.
 * The host counts the references held on each picture, which shows what a manager takes at load
 * and gives back when it is destroyed. The tests of frame kinds and titles load no description and
 * steer the manager through the host's game flow and the global localization.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PicturesTestSupport.h"
#include "foundation/Localization.h"
#include "screens/pictures/ElementImagesManager2.h"

using namespace pictures_test;

namespace {

// The folder of this path is the base for relative sheet paths: a layer with path "a" is looked up
// as "elements/a".
const std::string kElements = "elements/elements.xml";

// The size is that of one cell in sheet pixels, so a layer's x and y count cells, not pixels. With
// the default 64 a layer at x="1" starts at pixel 64 of its sheet.
std::string background(const std::string& layers, int width = 64, int height = 64) {
    return "<Background><Size width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"/>" + layers + "</Background>";
}

// Gives each test a fresh host. A manager made in a test body is a local and is destroyed before
// these members, so the host is still there when the manager returns its picture references.
class ElementPicturesTest : public ::testing::Test {
  protected:
    // The description has to be at the host before load() runs, because a manager that has loaded
    // once ignores later loads. The caller owns the manager and can reset it to watch the
    // references go back.
    std::unique_ptr<ElementImagesManager2> loaded(const std::string& text,
                                                  const std::string& name = kElements) {
        host.addFile(name, text);
        auto manager = std::make_unique<ElementImagesManager2>();
        manager->load(name);
        return manager;
    }

    ScratchDir dir;
    PicturesHost host;
};

// --- element cells ---------------------------------------------------------------------------------

TEST_F(ElementPicturesTest, CellsAreSheetPixelsInDesignUnits) {
    // At scale 2 two sheet pixels make one design unit, so a 64 pixel cell measures 32 units and
    // the expected rectangles below are half the pixel values.
    ScreenScaler::instance().contentScale = 2.0f;
    host.addPicture("elements/a", 256, 256);
    auto manager = loaded(background(R"(<Layer name="Fire" x="2" y="1" path="a"/>
                                        <Layer name="Water" x="0.9" y="3.7" path="a"/>)"));
    // Sheets are keyed by their resolved path without a file extension.
    ScalingImage* sheet = manager->getAtlases().at("elements/a");
    ASSERT_NE(sheet, nullptr);

    const ImageFrame fire = manager->getElementFrame("Fire");
    EXPECT_EQ(fire.image, sheet);
    // Column 2 times 64 pixels is 128, row 1 times 64 is 64; divided by the scale of 2 this gives
    // (64, 32).
    EXPECT_EQ(fire.rect, ofRectangle(64, 32, 32, 32));
    // 0.9 is cut to column 0 and 3.7 to row 3, so y is 3 * 64 / 2 = 96. Rounding would have given
    // column 1 and row 4.
    EXPECT_EQ(manager->getElementFrame("Water").rect, ofRectangle(0, 96, 32, 32))
        << "columns and rows truncate";

    // An unknown name is a normal question: it yields a frame without an image and with a default
    // rectangle, so callers test the image before they draw.
    const ImageFrame unknown = manager->getElementFrame("Nothing");
    EXPECT_EQ(unknown.image, nullptr);
    EXPECT_EQ(unknown.rect, ofRectangle());
}

TEST_F(ElementPicturesTest, SheetPathsResolveAgainstTheDescription) {
    // The expected sheet of each element, by the form of its path: relative to the description's
    // folder, below it, from the root when it starts with a slash, and climbing out of the folder
    // with "..". The same map registers the pictures and checks the result.
    const std::map<std::string, std::string> sheetOf = {
        {"Plain", "elements/a"},
        {"Nested", "elements/sub/b"},
        {"Rooted", "shared/c"},
        {"Climbing", "common/d"},
    };
    for (const auto& [name, sheet] : sheetOf) host.addPicture(sheet, 64, 64);
    auto manager = loaded(background(R"(<Layer name="Plain" path="a"/>
                                        <Layer name="Nested" path="sub/b"/>
                                        <Layer name="Rooted" path="/shared/c"/>
                                        <Layer name="Climbing" path="../common/d"/>
                                        <Layer name="Gone" path="missing"/>
                                        <Layer name="Sheetless" x="1" path=""/>)"));
    // Only sheets that were really found get an entry, so "elements/missing" must not turn up here
    // although a layer names it.
    std::set<std::string> sheets;
    for (const auto& [sheet, picture] : manager->getAtlases()) sheets.insert(sheet);
    EXPECT_EQ(sheets, (std::set<std::string>{"elements/a", "elements/sub/b", "shared/c", "common/d"}));
    for (const auto& [name, sheet] : sheetOf) {
        EXPECT_EQ(manager->getElementFrame(name).image, manager->getAtlases().at(sheet)) << name;
    }

    // A missing sheet or none at all still keeps the cell; a sheet path that is empty is never asked for.
    ASSERT_EQ(manager->getPictures().count("Gone"), 1u);
    EXPECT_EQ(manager->getElementFrame("Gone").image, nullptr);
    EXPECT_EQ(manager->getElementFrame("Sheetless").image, nullptr);
    // The cell is computed from the layer alone: x="1" times a 64 pixel cell is 64 at scale 1,
    // with no sheet needed for it.
    EXPECT_EQ(manager->getElementFrame("Sheetless").rect, ofRectangle(64, 0, 64, 64));
    EXPECT_FALSE(host.references("elements/"));
}

TEST_F(ElementPicturesTest, FirstSheetInNameOrderKeepsAnElement) {
    host.addPicture("elements/a", 128, 64);
    host.addPicture("elements/b", 128, 64);
    host.addPicture("elements/plus_a", 8, 8);
    host.addPicture("elements/plus_b", 8, 8);
    // "Fire" is defined three times over two sheets, with sheet b first in the text. Between
    // sheets the name order decides, so a wins; within sheet a the last layer wins, so the cell
    // moves from x 0 to x 64.
    auto manager = loaded(background(R"(<Layer name="Fire" x="0" path="b" addition="plus_b"/>
                                        <Layer name="Fire" x="0" path="a" addition="plus_a"/>
                                        <Layer name="Fire" x="1" path="a" addition="plus_a"/>)"));
    const ImageFrame fire = manager->getElementFrame("Fire");
    EXPECT_EQ(fire.image, manager->getAtlases().at("elements/a"));
    EXPECT_EQ(fire.rect.x, 64.0f) << "a later layer of one sheet replaces the earlier";
    // Two layers of sheet a name this overlay, yet just one reference is held at the end: the
    // replaced layer must not leave a second one behind.
    EXPECT_EQ(host.references("elements/plus_a"), 1u);
    EXPECT_FALSE(host.references("elements/plus_b")) << "the dropped layer takes no overlay";
}

// --- overlays and references -----------------------------------------------------------------------

TEST_F(ElementPicturesTest, OverlaysCoverTheirWholePicture) {
    // An overlay has no cell; its rectangle is the whole picture, scaled like the cells. 40 x 20
    // pixels at scale 2 become 20 x 10 units.
    ScreenScaler::instance().contentScale = 2.0f;
    host.addPicture("elements/a", 128, 128);
    host.addPicture("elements/over", 40, 20);
    auto manager = loaded(background(R"(<Layer name="Fire" path="a" addition="over"/>
                                        <Layer name="Water" path="a"/>
                                        <Layer name="Mud" path="a" addition="absent"/>)"));
    const ImageFrame over = manager->getAdditionFrame("Fire");
    ASSERT_NE(over.image, nullptr);
    EXPECT_EQ(over.rect, ofRectangle(0, 0, 20, 10));
    EXPECT_NE(over.image, manager->getElementFrame("Fire").image);
    // Three ways to have no overlay: no addition attribute, an addition whose picture is missing,
    // and an element nobody defined. The answer is the same empty frame for each.
    for (const char* name : {"Water", "Mud", "Nothing"}) {
        EXPECT_EQ(manager->getAdditionFrame(name).image, nullptr) << name;
        EXPECT_EQ(manager->getAdditionFrame(name).rect, ofRectangle()) << name;
    }
}

TEST_F(ElementPicturesTest, EachSheetIsTakenOnceAndEveryReferenceGoesBack) {
    host.addPicture("elements/a", 192, 64);
    host.addPicture("elements/plus", 8, 8);
    host.addPicture("elements/frame", 80, 90);
    // Sets up three layers on one sheet, two elements with the same overlay and two styles with
    // the same picture, to tell apart what is counted per manager and what per use.
    auto manager = loaded(R"(<Background><Size width="64" height="64"/>
                               <Layer name="Fire" x="0" path="a" addition="plus"/>
                               <Layer name="Water" x="1" path="a" addition="plus"/>
                               <Layer name="Earth" x="2" path="a"/>
                             </Background>
                             <Layout><Solid image="elements/frame"/><Final image="elements/frame"/></Layout>)");
    // A sheet is taken once per manager however many layers use it, whereas overlays are taken per
    // element and frame pictures per style. That is why the counts are 1, 2 and 2, and why the
    // release has to follow the same scheme.
    EXPECT_EQ(host.references("elements/a"), 1u);
    EXPECT_EQ(host.references("elements/plus"), 2u);
    EXPECT_EQ(host.references("elements/frame"), 2u);
    // Destroying the manager is the release. A count above zero after it would keep the picture
    // alive in the host.
    manager.reset();
    for (const char* name : {"elements/a", "elements/plus", "elements/frame"}) {
        EXPECT_EQ(host.references(name), 0u) << name;
    }
}

// --- frame styles ----------------------------------------------------------------------------------

TEST_F(ElementPicturesTest, WithoutLayoutTheEightDefaultFrames) {
    // The sizes are chosen so that the greatest width and the greatest height come from different
    // pictures: 70 from the shadow, 62 from the select border. This shows that the element size is
    // the maximum of each axis by itself and not the size of one picture.
    const std::map<int, std::pair<std::string, std::pair<int, int>>> pictures = {
        {kFrameSolid, {"elements/border_solid", {50, 60}}},
        {kFrameNoPair, {"elements/border_dotted", {50, 60}}},
        {kFrameFinal, {"elements/border_gray", {50, 60}}},
        {kFrameGhost, {"elements/border_orange", {50, 60}}},
        {kFrameShadow, {"elements/border_shadow", {70, 40}}},
        {kFrameSelectBorder, {"elements/border_select", {52, 62}}},
    };
    for (const auto& [kind, picture] : pictures) {
        host.addPicture(picture.first, picture.second.first, picture.second.second);
    }
    // A description without a Layout element brings in the default frames.
    auto manager = loaded(background(""));

    std::set<int> kinds;
    for (const auto& [kind, style] : manager->getFrameStyles()) kinds.insert(kind);
    // The kinds run from 2 to 9 without a gap, written as numbers here so that a change of the
    // enumeration's values is noticed.
    EXPECT_EQ(kinds, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    for (int kind : kinds) EXPECT_EQ(manager->getFrameStyleColor(kind), 0xff000000u) << kind;
    for (const auto& [kind, picture] : pictures) {
        const ImageFrame frame = manager->getFrameStyleFrame(kind);
        ASSERT_NE(frame.image, nullptr) << kind;
        EXPECT_EQ(frame.rect, ofRectangle(0, 0, picture.second.first, picture.second.second)) << kind;
        // The style keeps the picture path with its extension, while the host registers the same
        // picture without one.
        EXPECT_EQ(manager->getFrameStyles().at(kind).image, picture.first + ".png");
    }
    EXPECT_EQ(manager->getFrameStyles().at(kFrameTransparency).image, "");
    EXPECT_EQ(manager->getFrameStyleFrame(kFrameTransparency).image, nullptr);
    EXPECT_EQ(manager->getFrameStyles().at(kFrameSubstrate).image, "elements/substrate.png");
    EXPECT_EQ(manager->getFrameStyleFrame(kFrameSubstrate).image, nullptr) << "its picture is missing";
    // Missing pictures add nothing to the maximum, so the absent substrate does not disturb the
    // size.
    EXPECT_EQ(manager->elementSize.x, 70.0f);
    EXPECT_EQ(manager->elementSize.y, 62.0f);
}

TEST_F(ElementPicturesTest, LayoutChildrenGiveColoursAndPictures) {
    host.addPicture("elements/s", 30, 20);
    host.addPicture("elements/g", 10, 44);
    // The Layout's own colour stands in for children that give none or one that cannot be read:
    // NoPair has no colour and Final has "12zz", and both end up with ff112233.
    const std::string full = R"(<Layout color="ff112233">
                                  <Solid color="FF445566" image="elements/s"/>
                                  <NoPair/>
                                  <Final color="12zz"/>
                                  <Ghost color="" image="elements/g"/>
                                  <Shadow image="elements/none"/>
                                </Layout>)";
    // Here the Layout's colour is itself unreadable, so Solid has nothing to inherit and becomes
    // opaque black. The transparency colour carries a 0x prefix and an alpha of 80, and both must
    // survive the parsing.
    const std::string sparse = R"(<Layout color="12zz"><Solid/><Transparency color="0x80FFFFFF"/></Layout>)";
    const struct {
        // A reference, not a copy: the loop below tells the two descriptions apart by the address
        // of this string.
        const std::string& layout;
        int kind;
        // A child that is present uses its own colour, else the Layout's, else black. A child that
        // is absent has a built-in colour for its kind, which the Layout's colour does not touch:
        // Ghost gives ffda6228 in the sparse case. Kinds 1 and 10 lie outside the range and give
        // black.
        uint32_t colour;
    } cases[] = {
        {full, kFrameSolid, 0xff445566u},
        {full, kFrameNoPair, 0xff112233u},
        {full, kFrameFinal, 0xff112233u},
        {full, kFrameGhost, 0xff112233u},
        {full, kFrameShadow, 0xff112233u},
        {full, kFrameSubstrate, 0xff241302u},
        {full, kFrameTransparency, 0xff241302u},
        {full, kFrameSelectBorder, 0xff000000u},
        {full, 1, 0xff000000u},
        {full, 10, 0xff000000u},
        {sparse, kFrameSolid, 0xff000000u},
        {sparse, kFrameTransparency, 0x80ffffffu},
        {sparse, kFrameGhost, 0xffda6228u},
        {sparse, kFrameNoPair, 0xff241302u},
        {sparse, kFrameShadow, 0xff000000u},
    };
    auto withFull = loaded(full);
    // A different file name keeps both descriptions at the host side by side. Its folder has no
    // pictures, and none are asked for.
    auto withSparse = loaded(sparse, "other/elements.xml");
    for (const auto& c : cases) {
        const ElementImagesManager2& manager = &c.layout == &full ? *withFull : *withSparse;
        EXPECT_EQ(manager.getFrameStyleColor(c.kind), c.colour)
            << (&c.layout == &full ? "full" : "sparse") << " kind " << c.kind;
    }

    // Only children that are written become styles; kinds left out still answer with a colour but
    // have no entry here.
    EXPECT_EQ(withFull->getFrameStyles().size(), 5u);
    EXPECT_EQ(withFull->getFrameStyleFrame(kFrameSolid).rect, ofRectangle(0, 0, 30, 20));
    EXPECT_EQ(withFull->getFrameStyleFrame(kFrameGhost).rect, ofRectangle(0, 0, 10, 44));
    // No picture for three different reasons: no image attribute, an image that the host does not
    // have, and no such child at all.
    for (int kind : {kFrameNoPair, kFrameShadow, kFrameSubstrate}) {
        EXPECT_EQ(withFull->getFrameStyleFrame(kind).image, nullptr) << kind;
    }
    // Solid is 30 x 20 and Ghost 10 x 44, so the maximum of each axis is 30 and 44, a size that
    // neither picture has.
    EXPECT_EQ(withFull->elementSize.x, 30.0f);
    EXPECT_EQ(withFull->elementSize.y, 44.0f);
    EXPECT_EQ(withSparse->getFrameStyles().size(), 2u) << "no default frames beside a Layout";
    EXPECT_EQ(withSparse->elementSize.x, 0.0f);
}

TEST_F(ElementPicturesTest, LayoutAndBackgroundAtTopLevelOrUnderOneRoot) {
    host.addPicture("elements/a", 128, 64);
    // Two elements side by side with no common root, which strict XML would refuse. The second
    // round wraps the same text in one root, and both must read alike.
    const std::string parts = background(R"(<Layer name="Fire" x="1" path="a"/>)") +
                              R"(<Layout color="ff0000ff"><Solid/></Layout>)";
    for (const std::string& text : {parts, "<Pictures>" + parts + "</Pictures>"}) {
        SCOPED_TRACE(text);
        auto manager = loaded(text);
        EXPECT_EQ(manager->getElementFrame("Fire").rect, ofRectangle(64, 0, 64, 64));
        EXPECT_NE(manager->getElementFrame("Fire").image, nullptr);
        EXPECT_EQ(manager->getFrameStyles().size(), 1u);
        // Solid has no colour of its own and takes the Layout's, which shows that the Layout was
        // read and not just the Background.
        EXPECT_EQ(manager->getFrameStyleColor(kFrameSolid), 0xff0000ffu);
    }
}

// --- files -----------------------------------------------------------------------------------------

TEST_F(ElementPicturesTest, MissingOrBrokenFileGivesOnlyTheDefaultFrames) {
    // Just one of the default pictures exists. The other styles are still created without an
    // image, so the count stays 8 and the element width comes from this picture alone.
    host.addPicture("elements/border_solid", 40, 50);
    // The element type is spelled out because string literals and nullptr in one braced list give
    // no common type to deduce. The null entry stands for a file that does not exist.
    for (const char* text :
         std::initializer_list<const char*>{"", "<Background><Size width=\"64\"", nullptr}) {
        SCOPED_TRACE(text != nullptr ? text : "no file");
        // Clearing the files removes the description but not the registered pictures, so the solid
        // frame can still be found in the last round.
        if (text != nullptr)
            host.addFile(kElements, text);
        else
            host.files.clear();
        // Each round needs a new manager, since one that has loaded would not read again.
        ElementImagesManager2 manager;
        manager.load(kElements);
        // A description that is missing or cut off still counts as loaded; callers cannot use this
        // flag to learn whether anything was read.
        EXPECT_TRUE(manager.isLoaded());
        EXPECT_TRUE(manager.getPictures().empty());
        EXPECT_EQ(manager.getFrameStyles().size(), 8u);
        EXPECT_NE(manager.getFrameStyleFrame(kFrameSolid).image, nullptr);
        EXPECT_EQ(manager.elementSize.x, 40.0f);
    }
}

TEST_F(ElementPicturesTest, ASecondInstanceReadsItsOwnDescription) {
    host.addPicture("elements/a", 64, 64);
    host.addPicture("credits/a", 64, 64);
    // The default frames come from the "elements" folder even for a description that lies in
    // "credits", so both managers use this picture.
    host.addPicture("elements/border_solid", 40, 50);
    auto game = loaded(background(R"(<Layer name="Fire" path="a"/>)"));
    auto credits = loaded(background(R"(<Layer name="Author" path="a"/>)", 32, 32), "credits/elements.xml");

    EXPECT_EQ(credits->getElementFrame("Author").image, credits->getAtlases().at("credits/a"));
    EXPECT_EQ(credits->getElementFrame("Author").rect, ofRectangle(0, 0, 32, 32));
    // Element names belong to one manager. Neither sees what the other has read.
    EXPECT_EQ(credits->getElementFrame("Fire").image, nullptr);
    EXPECT_EQ(game->getElementFrame("Author").image, nullptr);
    // The host hands out the same picture object to both managers and counts two references
    // instead of loading it twice.
    EXPECT_EQ(credits->getFrameStyleFrame(kFrameSolid).image,
              game->getFrameStyleFrame(kFrameSolid).image);
    EXPECT_EQ(host.references("elements/border_solid.png"), 2u);

    // Only the references of the destroyed manager go back. The shared frame drops from 2 to 1 and
    // stays usable for the game's manager.
    credits.reset();
    EXPECT_EQ(host.references("credits/a"), 0u);
    EXPECT_EQ(host.references("elements/a"), 1u);
    EXPECT_EQ(host.references("elements/border_solid.png"), 1u);
}

TEST_F(ElementPicturesTest, OnlyTheFirstLoadReads) {
    host.addPicture("elements/a", 64, 64);
    host.addPicture("elements/border_solid", 40, 50);
    host.addFile("credits/elements.xml", background(R"(<Layer name="Author" path="a"/>)"));
    auto manager = loaded(background(R"(<Layer name="Fire" path="a"/>)"));
    // The second call names a file that exists and differs, so an unchanged element list shows
    // that the call did nothing at all.
    manager->load("credits/elements.xml");
    EXPECT_EQ(manager->getPictures().size(), 1u);
    EXPECT_EQ(manager->getPictures().count("Fire"), 1u);
    EXPECT_EQ(host.references("elements/border_solid.png"), 1u) << "no second round of frames";
}

// --- frame kinds and titles ------------------------------------------------------------------------

Game::ElementInfo element(int64_t ghostTime, bool final, bool hasPair) {
    Game::ElementInfo info;
    info.ghost_time = ghostTime;
    info.Final = final;
    info.HasPair = hasPair;
    return info;
}

TEST_F(ElementPicturesTest, FrameKindGhostThenFinalThenNoPairThenSolid) {
    // The marks decide whether the final and no-pair frames are switched on in the game flow. The
    // host only borrows the flow, so the pointer must not be used once this local is gone.
    MarkedFlow marks;
    host.flow = &marks.flow;
    // The first rule that holds wins: a ghost time above zero, then final with its mark on, then
    // no pair with its mark on, then solid. For {0, true, false, false, true} the final mark is
    // off, so the element falls through to the no-pair frame. Negative ghost times do not count as
    // ghosts.
    const struct {
        int64_t ghost;
        bool final, hasPair, finalMark, nonPairedMark;
        ElementFrameKind kind;
    } cases[] = {
        {10, true, false, true, true, kFrameGhost},   {1, false, true, false, false, kFrameGhost},
        {0, true, false, true, true, kFrameFinal},    {-5, true, true, true, false, kFrameFinal},
        {0, true, false, false, true, kFrameNoPair},  {0, false, false, true, true, kFrameNoPair},
        {0, false, true, true, true, kFrameSolid},    {0, true, false, false, false, kFrameSolid},
        {-1, true, false, false, false, kFrameSolid},
    };
    // Never loaded: the kind depends on the element and the marks, not on the description.
    ElementImagesManager2 manager;
    for (const auto& c : cases) {
        marks.setMarks(c.finalMark, c.nonPairedMark);
        EXPECT_EQ(manager.getFrameKind(element(c.ghost, c.final, c.hasPair)), c.kind)
            << "ghost " << c.ghost << " final " << c.final << " pair " << c.hasPair << " marks "
            << c.finalMark << c.nonPairedMark;
    }

    // Without a flow both marks count as off, so a final element without a pair gets the solid
    // frame. The ghost rule needs no mark and still applies.
    host.flow = nullptr;
    EXPECT_EQ(manager.getFrameKind(element(0, true, false)), kFrameSolid) << "no game flow, no marks";
    EXPECT_EQ(manager.getFrameKind(element(3, true, false)), kFrameGhost);
}

TEST_F(ElementPicturesTest, KindTitles) {
    ElementImagesManager2 manager;
    EXPECT_EQ(manager.getKindTitle(kFrameSolid, "Fire"), "Fire") << "without localization, the key";
    EXPECT_EQ(manager.getKindTitle(kFrameGhost, "Fire"), "LOCKED");

    LocalizationHost languageHost;
    // Serves one small text for every path that ends in "/interface.xml", which is 14 characters
    // long, and reports failure for the rest. The length is tested first because the subtraction
    // would wrap around on a shorter path.
    languageHost.readFile = [](const std::string& path, std::string& text) {
        if (path.size() < 14 || path.compare(path.size() - 14, 14, "/interface.xml") != 0) return false;
        text =
            R"(<Localization><String name="Fire">Feuer</String><String name="LOCKED">Zu</String></Localization>)";
        return true;
    };
    Localization language(std::string(ZENTRI_FIXTURES_DIR) + "/localization/memory", "EN", languageHost);
    CharacterSet glyphs;
    language.loadLanguage(glyphs, "EN");
    // The localization is a local object, so the global pointer has to be put back before the test
    // ends, or later tests would read through a dangling pointer.
    Localization* previous = gLocalization;
    gLocalization = &language;
    // The plain kinds show the translated element name, or the key itself where no translation
    // exists, as with "Mist". A ghost shows the text of "LOCKED" whatever the element is called.
    const struct {
        int kind;
        const char* name;
        const char* title;
    } cases[] = {
        {kFrameSolid, "Fire", "Feuer"},
        {kFrameNoPair, "Fire", "Feuer"},
        {kFrameFinal, "Fire", "Feuer"},
        {kFrameTransparency, "Fire", "Feuer"},
        {kFrameSubstrate, "Fire", "Feuer"},
        {kFrameSolid, "Mist", "Mist"},
        {kFrameGhost, "Fire", "Zu"},
        {kFrameGhost, "Mist", "Zu"},
        {kFrameShadow, "Fire", ""},
        {kFrameSelectBorder, "Fire", ""},
        {0, "Fire", ""},
        {12, "Fire", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager.getKindTitle(c.kind, c.name), c.title) << c.kind << " " << c.name;
    }
    gLocalization = previous;
}

}  // namespace
