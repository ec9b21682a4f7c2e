/*
 * Builds element pictures from a small style sheet and checks their layers, name text, fonts and
 * touch handling. The fixture loads the sheet into a manager and hands it to the host, through
 * which the pictures also get their fonts and the flow, so a test sets those on the host before it
 * makes a picture. Drawing goes to a recording GL backend, and the sizes of the recorded quads
 * tell which layers were drawn and in what order. Touches are followed through a recording
 * delegate and a log of posted events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ScreenWidgetsSupport.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "screens/widgets/ElementImage.h"

using namespace pictures_test;
using namespace screens_test;

namespace {

// Frames of 116 x 146 around cells of 96 x 96: the picture sits at (10, 8) and the name in
// (9, 103, 100, 34). Every other layer has a size of its own, so each drawn quad tells its layer.
const ofRectangle kShadow(0, 0, 120, 150);
const ofRectangle kFrame(0, 0, 116, 146);
const ofRectangle kPicture(10, 8, 96, 96);
const ofRectangle kSelect(0, 0, 118, 148);
const ofRectangle kQuest(0, 0, 30, 30);

class ElementImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The four frames share one size, so a quad shows that a frame was drawn but not which.
        // Tests that care about the style compare the layer's image as well.
        for (const char* frame : {"solid", "dotted", "gray", "orange"})
            host.addPicture(std::string("elements/") + frame, 116, 146);
        host.addPicture("elements/shadow", 120, 150);
        host.addPicture("elements/select", 118, 148);
        host.addPicture("elements/quest", 30, 30);
        // The sheet holds two cells of 96 x 96 side by side. Fire and Water both use it, so they
        // have the same image and differ only in their texture rectangle. Only Fire has the quest
        // addition.
        host.addPicture("elements/a", 192, 96);
        host.addFile("elements/elements.xml", R"(<Background><Size width="96" height="96"/>
              <Layer name="Fire" x="0" path="a" addition="quest"/>
              <Layer name="Water" x="1" path="a"/>
            </Background>
            <Layout>
              <Solid image="elements/solid" color="ff102030"/><NoPair image="elements/dotted"/>
              <Final image="elements/gray"/><Ghost image="elements/orange" color="ffa05000"/>
              <Shadow image="elements/shadow"/><SelectBorder image="elements/select"/>
            </Layout>)");
        manager.load("elements/elements.xml");
        host.elements = &manager;
    }

    // What one draw of the picture drew, with the recording cleared before.
    std::vector<ofRectangle> drawOnce(ElementImage& picture) {
        gl.reset();
        picture.draw();
        return drawnQuads(gl);
    }

    ScratchDir dir;
    WidgetsHost host;
    ElementImagesManager2 manager;
    RecordingGlBackend gl;
};

TEST_F(ElementImageTest, LayersAndTheirDrawingFollowTheKind) {
    struct Case {
        int kind;
        bool selected;
        int frameOf;  // the kind whose frame record the frame layer holds; 0: none
        std::vector<ofRectangle> drawn;
    };
    // Kind 6 holds the frame record of kind 2 and a shadow image but draws neither, which is why
    // the layers and the drawn quads are checked separately. The selection border comes last in
    // the list, so it lies over everything else.
    const Case cases[] = {
        {2, false, 2, {kShadow, kFrame, kPicture}},
        {3, false, 3, {kShadow, kFrame, kPicture}},
        {4, false, 4, {kShadow, kFrame, kPicture}},
        {5, false, 5, {kShadow, kFrame, kPicture}},
        {6, false, 2, {kPicture}},
        {2, true, 2, {kShadow, kFrame, kPicture, kSelect}},
        {6, true, 2, {kPicture, kSelect}},
        // No frame: no frame size, so the picture sits at the top and nothing is scaled.
        {0, false, 0, {kShadow, ofRectangle(0, -2, 96, 96)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.selected ? ", selected" : ""));
        ElementImage picture("Water");
        picture.setKind(c.kind);
        picture.setSelected(c.selected);
        // Kind and selection are set first, then the layers are rebuilt from them before they are
        // compared.
        picture.rebuild();
        const ImageFrame frame = manager.getFrameStyleFrame(c.frameOf);
        EXPECT_EQ(picture.frameLayer().image, frame.image);
        EXPECT_EQ(picture.shadowLayer().image, manager.getFrameStyleFrame(kFrameShadow).image);
        EXPECT_EQ(picture.pictureLayer().image, manager.getElementFrame("Water").image);
        // The image alone would not tell Water from Fire, as both share one sheet; the rectangle
        // proves that the right cell was taken.
        EXPECT_EQ(picture.pictureLayer().textureRect, manager.getElementFrame("Water").rect);
        // The colour is looked up by the kind itself, not by the kind whose frame is borrowed, so
        // for kind 6 the two lookups use different numbers.
        EXPECT_EQ(picture.getNameColour(), manager.getFrameStyleColor(c.kind));
        // Drawn at the size it was made with: the Solid frame's, whatever the kind now is.
        picture.setRect(kFrame);
        EXPECT_EQ(drawOnce(picture), c.drawn);
    }
}

// An element missing from the sheet is no error: the picture keeps the full frame size and its
// name, and the layer without an image is left out of the drawing.
TEST_F(ElementImageTest, AnUnknownNameShowsShadowFrameAndNameButNoPicture) {
    ElementImage picture("Nothing");
    EXPECT_EQ(picture.getName(), "Nothing");
    EXPECT_EQ(picture.getRect(), kFrame);
    EXPECT_EQ(picture.pictureLayer().image, nullptr);
    EXPECT_EQ(picture.getNameText(), "Nothing") << "no fonts: the text stays unwrapped";
    EXPECT_EQ(drawOnce(picture), (std::vector<ofRectangle>{kShadow, kFrame}));
}

TEST_F(ElementImageTest, GeometryOfPictureAndNameComesFromTheFrameAndCell) {
    // The first argument picks the element, the second names the widget. With one argument the
    // element's name serves as both, and a picture made with none is called "empty".
    ElementImage picture("Fire", "slot_picture");
    EXPECT_EQ(picture.getName(), "slot_picture");
    // The cell is centred across the frame: (116 - 96) / 2 = 10.
    EXPECT_EQ(picture.getPictureOffset().x, 10.0f);
    EXPECT_EQ(picture.getPictureOffset().y, 8.0f);
    // The name lies below the picture and inside the frame: it ends at 9 + 100 = 109 of 116 across
    // and at 103 + 34 = 137 of 146 down.
    EXPECT_EQ(picture.getNameRect(), ofRectangle(9, 103, 100, 34));
    EXPECT_EQ(ElementImage().getName(), "empty");
}

TEST_F(ElementImageTest, QuestOverlayDrawsOnlyOverQuestRecords) {
    Game::ElementInfo record;
    record.name = "Fire";
    for (const bool quest : {false, true}) {
        record.Quest = quest;
        ElementImage byRecord(&record);
        ElementImage byName("Fire");
        // The overlay's image is present in both passes, even when the record is no quest; the
        // flag decides only whether it is drawn.
        EXPECT_EQ(byRecord.questLayer().image, manager.getAdditionFrame("Fire").image);
        std::vector<ofRectangle> expected{kShadow, kFrame, kPicture};
        if (quest) expected.push_back(kQuest);
        EXPECT_EQ(drawOnce(byRecord), expected) << "quest " << quest;
        // A picture made by name has no record to ask, so it never draws the overlay, although
        // Fire has one in the sheet.
        EXPECT_EQ(drawOnce(byName), (std::vector<ofRectangle>{kShadow, kFrame, kPicture}))
            << "quest " << quest;
    }
}

TEST_F(ElementImageTest, ThePictureScalesFromTheFrameSizeToItsOwn) {
    ElementImage picture("Fire");
    gl.reset();
    picture.draw();
    EXPECT_TRUE(gl.calls("scalef").empty()) << "exactly the frame's size draws unscaled";

    // Width and height scale separately: 232 / 116 = 2 and 73 / 146 = 0.5, with depth left at 1.
    picture.setRect(ofRectangle(0, 0, 232, 73));
    gl.reset();
    picture.draw();
    const auto scales = gl.calls("scalef");
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(scales[0].args, (std::vector<double>{2.0, 0.5, 1.0}));
}

TEST_F(ElementImageTest, TheRecordDecidesTheKindEveryFrame) {
    MarkedFlow marked;
    // The flow has to be in place before the picture is made, since the kind is checked right
    // after construction, before any draw.
    host.flow = &marked.flow;
    Game::ElementInfo record;
    record.name = "Fire";
    record.HasPair = false;
    record.Final = true;
    // The record is final and without a pair as well, so this also shows that the ghost time wins
    // over both.
    record.ghost_time = 1'700'000'100;

    ElementImage picture(&record);
    EXPECT_EQ(picture.getKind(), kFrameGhost);
    EXPECT_EQ(picture.frameLayer().image, manager.getFrameStyleFrame(kFrameGhost).image);
    EXPECT_EQ(picture.getNameText(), "LOCKED");
    EXPECT_EQ(picture.getNameColour(), 0xffa05000u);

    struct Step {
        int64_t ghost;
        bool final;
        bool nonPaired;
        int kind;
    };
    // The order of precedence is ghost, then final, then no pair, then solid. The third step sets
    // both marks and expects final; the fourth adds a ghost time, which overrides them.
    const Step steps[] = {
        {0, false, false, kFrameSolid},
        {0, false, true, kFrameNoPair},
        {0, true, true, kFrameFinal},
        {5, true, true, kFrameGhost},
    };
    for (const Step& s : steps) {
        // The picture keeps using this record, so a change made here shows at the next draw
        // without a rebuild or a call to setKind. The record is declared before the picture and so
        // outlives it.
        record.ghost_time = s.ghost;
        // Final and no pair come from the flow's marks here. The record's own Final stays true
        // throughout, yet the first step expects a solid frame.
        marked.setMarks(s.final, s.nonPaired);
        drawOnce(picture);
        EXPECT_EQ(picture.getKind(), s.kind);
        EXPECT_EQ(picture.frameLayer().image, manager.getFrameStyleFrame(s.kind).image) << s.kind;
        EXPECT_EQ(picture.getNameText(), s.kind == kFrameGhost ? "LOCKED" : "Fire") << s.kind;
    }
}

// --- the name ---------------------------------------------------------------------------------------

TEST_F(ElementImageTest, LongNamesWrapAndTakeTheVerySmallFontWhenThereIsOne) {
    struct Case {
        const char* name;
        bool withVerySmall;
        size_t lines;
        bool verySmall;
    };
    // The same long name needs three lines in the small font and two in the very small one. A
    // short name stays in the small font even when the other is available.
    const Case cases[] = {
        {"Fire", true, 1, false},
        {"Thunder Crystalline Bridge", true, 2, true},
        {"Thunder Crystalline Bridge", false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.withVerySmall ? " with" : " without") + " verysmall");
        FontManager fonts;
        ScalingFont* small = addFont(fonts, "small", 14.0f, 18);
        ScalingFont* tiny = c.withVerySmall ? addFont(fonts, "verysmall", 11.0f, 14) : nullptr;
        ASSERT_NE(small, nullptr);
        host.fonts = &fonts;

        // No refresh is called in this test: making the picture is enough to find the fonts and
        // wrap the name, so the host must have the fonts by now.
        ElementImage picture(c.name);
        EXPECT_EQ(picture.smallFont(), small);
        EXPECT_EQ(picture.verySmallFont(), tiny);
        EXPECT_EQ(picture.usesVerySmallFont(), c.verySmall);
        const std::string& text = picture.getNameText();
        EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1, c.lines) << text;
        ScalingFont* used = c.verySmall ? tiny : small;
        // Walks the lines of the wrapped text and measures each in the font really used. The last
        // line has no newline, so the search result is cut to the text's length; start then passes
        // the end and the loop stops.
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find('\n', start), text.size());
            EXPECT_LE(used->stringWidth(text.substr(start, end - start)), picture.getNameRect().width);
            start = end + 1;
        }
        // The font manager ends with this pass while the host lives on, so the host must not keep
        // pointing to it.
        host.fonts = nullptr;
    }
}

TEST_F(ElementImageTest, ReleasingResourcesDropsTheFontsAndTheNextLayoutFindsThemAgain) {
    FontManager fonts;
    ScalingFont* small = addFont(fonts, "small", 14.0f, 18);
    host.fonts = &fonts;
    ElementImage picture("Fire");
    picture.refresh();
    ASSERT_EQ(picture.smallFont(), small);
    // Only the picture lets go of its font here. The manager still holds it, so the next refresh
    // finds the very same one.
    picture.unloadResources();
    EXPECT_EQ(picture.smallFont(), nullptr);
    picture.refresh();
    EXPECT_EQ(picture.smallFont(), small);
    host.fonts = nullptr;
}

// A language switch reloads the fonts while a kept screen's pictures stay: the next layout and
// drawing use the fonts that came, never the ones that went.
TEST_F(ElementImageTest, FontsReloadedUnderAKeptPictureAreTheOnesItLaysOutWith) {
    FontManager fonts;
    ASSERT_NE(addFont(fonts, "small", 14.0f, 18), nullptr);
    host.fonts = &fonts;
    ElementImage picture("Fire");
    picture.refresh();
    // Destroys the font the picture has just used. The picture must look its font up again at the
    // refresh below, before it measures or draws any text.
    fonts.clear();
    ScalingFont* reloaded = addFont(fonts, "small", 14.0f, 18);
    picture.refresh();
    EXPECT_EQ(picture.smallFont(), reloaded);
    picture.draw();
    EXPECT_EQ(picture.smallFont(), reloaded);
    host.fonts = nullptr;
}

// --- touches ----------------------------------------------------------------------------------------

class RecordingDelegate : public ElementImageDelegate {
  public:
    // The picture is kept as a bare pointer that may outlive its object, so after a release that
    // deletes the picture it must not be followed.
    struct Call {
        std::string what;
        BaseElementImage* picture;
        ofPoint local;
    };
    void onElementDown(BaseElementImage* p, const ofPoint& local) override {
        calls.push_back({"down", p, local});
    }
    void onElementDrag(BaseElementImage* p, const ofPoint& local) override {
        calls.push_back({"drag", p, local});
    }
    void onElementUp(BaseElementImage* p, const ofPoint& local) override {
        calls.push_back({"up", p, local});
        // Runs after the call is recorded, because the hook may delete the picture. It is empty
        // unless a test sets it, hence the check.
        if (onUp) onUp(p);
    }
    void onElementTouches(BaseElementImage* p) override { calls.push_back({"touches", p, {}}); }

    std::vector<Call> calls;
    std::function<void(BaseElementImage*)> onUp;
};

TEST_F(ElementImageTest, TouchesInsideGoToTheDelegateInLocalPoints) {
    struct Case {
        ofPoint at;
        bool withDelegate;
        bool claimed;
    };
    // The picture stands at (50, 20) in its parent: local points are 50 left and 20 up.
    const Case cases[] = {
        {{60, 30, 0}, true, true},    {{50, 20, 0}, true, true},   {{166, 166, 0}, true, true},
        {{167, 100, 0}, true, false}, {{49, 100, 0}, true, false}, {{60, 30, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        RecordingDelegate delegate;
        ElementImage picture("Fire");
        picture.setPosition({50, 20, 0});
        if (c.withDelegate) picture.setDelegate(&delegate);
        EXPECT_EQ(picture.touchDown(c.at), c.claimed);
        // A touch that is not claimed must not reach the delegate either. The check stops the
        // test, since the first call is read next.
        ASSERT_EQ(delegate.calls.size(), c.claimed ? 1u : 0u);
        if (c.claimed) {
            EXPECT_EQ(delegate.calls[0].picture, &picture);
            EXPECT_EQ(delegate.calls[0].local.x, c.at.x - 50);
            EXPECT_EQ(delegate.calls[0].local.y, c.at.y - 20);
        }
    }
}

TEST_F(ElementImageTest, MovesAndReleasesReachTheDelegateAndAReleasePostsTheInteraction) {
    EventLog log({event_names::kEUserInteraction});
    RecordingDelegate delegate;
    ElementImage picture("Fire");
    picture.setPosition({50, 20, 0});
    picture.setDelegate(&delegate);
    ASSERT_TRUE(picture.touchDown({60, 30, 0}));
    // This point is far outside the picture: 300 - 50 gives a local x of 250. Only the touch down
    // is tested against the bounds.
    picture.touchMoved({300, 40, 0});
    picture.touchUp({310, 45, 0});
    ASSERT_EQ(delegate.calls.size(), 3u);
    EXPECT_EQ(delegate.calls[1].what, "drag");
    EXPECT_EQ(delegate.calls[1].local.x, 250.0f) << "moves leave the bounds freely";
    EXPECT_EQ(delegate.calls[2].what, "up");
    EXPECT_EQ(delegate.calls[2].local.y, 25.0f);
    // The whole gesture posts a single interaction, with the picture as sender.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].sender, &picture);
    auto* payload = static_cast<JsonDocument*>(log.entries[0].payload);
    ASSERT_NE(payload, nullptr);

    ofPoint none{};
    // Without a delegate, moves and releases do nothing at all: neither the calls nor the log may
    // grow.
    picture.setDelegate(nullptr);
    picture.touchMoved(none);
    picture.touchUp(none);
    EXPECT_EQ(delegate.calls.size(), 3u);
    EXPECT_EQ(log.entries.size(), 1u);
}

// The delegate hears of the release before the interaction is posted and may change everything in
// between. After that call the picture must find out whether it still exists and still has a
// delegate before it uses its own members.
TEST_F(ElementImageTest, NoInteractionIsPostedWhenTheReleaseTookTheDelegateOrThePictureAway) {
    EventLog log({event_names::kEUserInteraction});
    RecordingDelegate delegate;

    // Made with new because the second release deletes it from inside the hook; the test itself
    // must not delete it.
    auto* picture = new ElementImage("Fire");
    picture->setDelegate(&delegate);
    delegate.onUp = [](BaseElementImage* p) { p->setDelegate(nullptr); };
    picture->touchUp({1, 1, 0});
    EXPECT_EQ(log.entries.size(), 0u);

    // The owner rebuilds its list on the release and deletes the picture under the finger.
    picture->setDelegate(&delegate);
    // The delegate was cleared by the first release and had to be set again, or this hook would
    // never run.
    delegate.onUp = [](BaseElementImage* p) { delete p; };
    picture->touchUp({1, 1, 0});
    // From here on the picture is gone, so only the log and the delegate may be read. The two
    // calls are one from each release.
    EXPECT_EQ(log.entries.size(), 0u);
    EXPECT_EQ(delegate.calls.size(), 2u);
}

TEST_F(ElementImageTest, MultiTouchTellsTheDelegateFirst) {
    RecordingDelegate delegate;
    ElementImage picture("Fire");
    picture.setDelegate(&delegate);
    // Two fingers, yet each phase makes one call for the whole map. Began, moved and ended all
    // arrive as the same kind of call, without a point.
    const Widget::TouchMap touches{{1, {5, 5, 0}}, {2, {9, 9, 0}}};
    picture.touchesBegan(touches);
    picture.touchesMoved(touches);
    picture.touchesEnded(touches);
    ASSERT_EQ(delegate.calls.size(), 3u);
    for (const auto& call : delegate.calls) EXPECT_EQ(call.what, "touches");
}

}  // namespace
