/*
 * Runs message boxes through their life: filled with texts, posted to a screen's dialog queue,
 * shown, answered by a button and handed back to a registry for reuse. Showing and closing advance
 * as the screen is updated, so tests post a box, run frames until it is active, press a button and
 * run frames until the listener hears the result. The listener stores results as they arrive, and
 * the registry keeps idle and in-use boxes per layout name. Further tests cover the placing of
 * message and price, which needs a real font, and the backdrop behind the box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImageWidgetSupport.h"
#include "foundation/ObjectFactory.h"
#include "graphics/FontManager.h"
#include "graphics/GlyphMap.h"
#include "graphics/ScalingFont.h"
#include "shop/PriceTag.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/dialogs/MessageBoxRegistry.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"

namespace {

// A box of 400 x 300 at (100, 50): a message field with the message and a price tag, three text
// buttons (the left one with a text of its own) and a close button.
const char kBoxXml[] = R"(<Dialog name="box" x="100" y="50" width="400" height="300">
  <Widget name="message_field" x="20" y="20" width="360" height="160">
    <Text name="message" font="small" x="10" y="5" width="340" height="40"/>
    <PriceTag name="price" font="small" align="NW" x="0" y="0" width="80" height="30"/>
  </Widget>
  <Button name="left" x="20" y="220" width="100" height="50">
    <Text name="left_text" text="LAYOUT_LEFT" x="0" y="0" width="100" height="50"/>
  </Button>
  <Button name="middle" x="150" y="220" width="100" height="50">
    <Text name="middle_text" x="0" y="0" width="100" height="50"/>
  </Button>
  <Button name="right" x="280" y="220" width="100" height="50">
    <Text name="right_text" x="0" y="0" width="100" height="50"/>
  </Button>
  <Button name="close" x="360" y="0" width="40" height="40"/>
</Dialog>)";

// Keeps each box's result as its listener reads it.
class ResultListener : public DialogDelegate {
  public:
    // Reads the result during the call, because the box may be refilled or destroyed soon after. A
    // dialog that is no JMessageBox is stored as -1, which none of the buttons gives, since they
    // answer 1 to 4.
    void onDialogResult(Dialog* dialog, DialogTag tag) override {
        auto* box = dynamic_cast<JMessageBox*>(dialog);
        results.push_back(box != nullptr ? box->getResult() : -1);
        tags.push_back(tag);
        // Runs last, so the result is already stored when the callback asks the registry for a box
        // and gets this very one back.
        if (onResult) onResult(box);
    }

    std::vector<int> results;
    std::vector<DialogTag> tags;
    std::function<void(JMessageBox*)> onResult;
};

class JMessageBoxTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        ObjectFactory::registerEffectors();
        host.currentLayout = &screen;
        host.addFile(JMessageBox::kDefaultLayout, kBoxXml);
        picture(JMessageBox::kBackdropImage, 8, 8);
        picture(PriceTag::kDefaultIcon, 40, 20);
    }

    // Fills and posts a box as the Application does.
    void fill(JMessageBox& box, const std::string& message, const std::string& first, const std::string& second,
              DialogTag tag = 0) {
        // Clearing comes first, because it would blank the texts if it ran after them.
        box.clearFields();
        if (!message.empty()) box.setFieldText(JMessageBox::kMessage, message);
        // An empty second text means a box with one button: ("MESSAGEBOX_OK", "") fills the middle
        // one, while ("MESSAGEBOX_YES", "MESSAGEBOX_NO") fills left and right.
        if (second.empty()) {
            box.setButtonsMode(JMessageBox::kButtonsMiddle);
            box.setFieldText(JMessageBox::kMiddleText, first);
        } else {
            box.setButtonsMode(JMessageBox::kButtonsLeftRight);
            box.setFieldText(JMessageBox::kLeftText, first);
            box.setFieldText(JMessageBox::kRightText, second);
        }
        screen.getDialogQueue().postDialog(&box, &screen, &listener, tag);
    }
    void frame(double ms = 50.0) {
        double dt = ms;
        screen.update(dt);
    }
    // Frames until the box is active (true) or the limit is reached.
    bool showUp(JMessageBox& box) {
        // Twenty frames of 50 ms give the box one second of screen time; a box that is already
        // active takes no frame.
        for (int i = 0; i < 20 && !box.isActive(); ++i) frame();
        return box.isActive();
    }
    // Frames until the listener has heard of n results.
    bool answered(size_t n = 1) {
        // Counts the results since the list was last cleared, so with one result already stored
        // answered() returns at once without running a frame.
        for (int i = 0; i < 20 && listener.results.size() < n; ++i) frame();
        return listener.results.size() >= n;
    }
    // Gives null when the name is missing or belongs to another class; callers dereference the
    // result directly, so they ask only for texts that kBoxXml contains.
    static Label* label(JMessageBox& box, const char* name) { return dynamic_cast<Label*>(box.findChild(name, true)); }

    ScalerScope scaler{1024, 768};
    Layout screen;
    ResultListener listener;
    // Members are destroyed from the last to the first, so the registry deletes its boxes while
    // the listener and the screen they were posted to still exist.
    MessageBoxRegistry registry;
};

TEST_F(JMessageBoxTest, AnEmptyLayoutNameReadsTheDefaultLayoutAndKeepsItsOwnName) {
    JMessageBox plain("");
    EXPECT_EQ(plain.getPendingXmlFile(), JMessageBox::kDefaultLayout);
    EXPECT_EQ(plain.getLayoutFile(), "");
    JMessageBox own("message_box/other.xml");
    EXPECT_EQ(own.getPendingXmlFile(), "message_box/other.xml");
    EXPECT_EQ(own.getLayoutFile(), "message_box/other.xml");
}

// --- answers ----------------------------------------------------------------------------------------

TEST_F(JMessageBoxTest, TheFilledButtonsShowWithTheirTextsAndEachAnswersWithItsNumber) {
    struct Case {
        const char* first;
        const char* second;
        const char* pressed;
        bool left, middle, right;
        int result;
    };
    // The result depends on the button alone: 1 for left, 2 for middle, 3 for right and 4 for
    // close. The close button is visible in both modes.
    const Case cases[] = {
        {"MESSAGEBOX_OK", "", "middle", false, true, false, 2},
        {"MESSAGEBOX_YES", "MESSAGEBOX_NO", "left", true, false, true, 1},
        {"MESSAGEBOX_YES", "MESSAGEBOX_NO", "right", true, false, true, 3},
        {"MESSAGEBOX_YES", "MESSAGEBOX_NO", "close", true, false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.second) + " " + c.pressed);
        // The listener outlives the case, and an old result would let answered() return before
        // this box has closed.
        listener.results.clear();
        JMessageBox box("");
        fill(box, "MESSAGEBOX_EXIT_GAME", c.first, c.second, 9);
        ASSERT_TRUE(showUp(box));
        EXPECT_EQ(box.getLeftButton()->isVisible(), c.left);
        EXPECT_EQ(box.getMiddleButton()->isVisible(), c.middle);
        EXPECT_EQ(box.getRightButton()->isVisible(), c.right);
        EXPECT_TRUE(box.getCloseButton()->isVisible());
        EXPECT_EQ(box.getMessage()->getText(), "MESSAGEBOX_EXIT_GAME");
        EXPECT_TRUE(box.getMessage()->isTextKey());
        if (c.second[0] == '\0') {
            EXPECT_EQ(label(box, "middle_text")->getText(), c.first);
        } else {
            EXPECT_EQ(label(box, "left_text")->getText(), c.first);
            EXPECT_EQ(label(box, "right_text")->getText(), c.second);
        }
        EXPECT_EQ(box.getResult(), 0);

        dynamic_cast<JButton*>(box.findChild(c.pressed, true))->press();
        // A press only starts the closing; the listener is called in a later frame, which
        // answered() waits for.
        EXPECT_TRUE(box.isClosing());
        ASSERT_TRUE(answered());
        EXPECT_EQ(listener.results, std::vector<int>{c.result});
        EXPECT_EQ(listener.tags, std::vector<DialogTag>{9});
        listener.tags.clear();
    }
}

TEST_F(JMessageBoxTest, TheBackKeyAndClearingTheQueueAnswerWithClose) {
    JMessageBox cancelled("");
    fill(cancelled, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
    ASSERT_TRUE(showUp(cancelled));
    cancelled.cancel();  // what the back key does to the shown box
    ASSERT_TRUE(answered());

    JMessageBox shown("");
    JMessageBox waiting("");
    fill(shown, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
    fill(waiting, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
    ASSERT_TRUE(showUp(shown));
    // Clearing calls the listener at once, with no frame in between, for the shown box and for the
    // one still waiting. With the cancelled box that makes three results of 4.
    screen.getDialogQueue().clear();
    EXPECT_EQ(listener.results, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(screen.findChild("box", false), nullptr);
}

TEST_F(JMessageBoxTest, ABoxWhoseLayoutCannotBeReadIsNotShownAndAnswersNothing) {
    JMessageBox box("message_box/missing.xml");
    fill(box, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
    // The listener is called even though the box never appeared, with the result 0 that no button
    // gives, so whoever posted it is not left waiting.
    ASSERT_TRUE(answered());
    EXPECT_EQ(listener.results, std::vector<int>{0});
    EXPECT_EQ(box.getParent(), nullptr);
    EXPECT_EQ(box.getBackdrop().getParent(), nullptr);
}

TEST_F(JMessageBoxTest, PressesWhileClosingAreIgnoredSoADoubleClickAnswersOnce) {
    JMessageBox box("");
    JMessageBox next("");
    fill(box, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_YES", "MESSAGEBOX_NO", 1);
    fill(next, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "", 2);
    ASSERT_TRUE(showUp(box));
    // Only the first press counts: the box is closing from here on, so the right and close buttons
    // cannot turn the 1 into 3 or 4.
    box.getLeftButton()->press();
    box.getRightButton()->press();
    box.getCloseButton()->press();
    ASSERT_TRUE(answered());
    EXPECT_EQ(listener.results, std::vector<int>{1});
    // The second box is still to come: the extra presses did not move the queue on.
    EXPECT_EQ(screen.getDialogQueue().getCurrentDialog(), &next);
    ASSERT_TRUE(showUp(next));
}

TEST_F(JMessageBoxTest, AButtonThatIsNoneOfTheFourNeitherAnswersNorCloses) {
    JMessageBox box("");
    fill(box, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
    ASSERT_TRUE(showUp(box));
    JButton stranger("left");  // the name alone does not make it the box's button
    stranger.setDelegate(&box);
    stranger.press();
    EXPECT_FALSE(box.isClosing());
    EXPECT_EQ(box.getResult(), 0);
}

// --- pooling ----------------------------------------------------------------------------------------

TEST_F(JMessageBoxTest, APooledBoxIsHandedOutAgainOnlyOnceItHasBeenTakenOff) {
    JMessageBox* first = registry.getBox("");
    EXPECT_EQ(first->getRegistry(), &registry);
    JMessageBox* second = registry.getBox("");
    EXPECT_NE(first, second);  // the first is still in use
    // Both maps of the registry are keyed by the layout name as given, so boxes of the default
    // layout are found under the empty string.
    EXPECT_EQ(registry.getInUse().at("").size(), 2u);

    // Inside onDialogResult the box is idle already: a new request gets it back.
    JMessageBox* again = nullptr;
    // By the time the listener is called the box has been released, so the registry returns the
    // same pointer instead of making a third box.
    listener.onResult = [&](JMessageBox*) { again = registry.getBox(""); };
    fill(*first, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
    ASSERT_TRUE(showUp(*first));
    first->getMiddleButton()->press();
    ASSERT_TRUE(answered());
    EXPECT_EQ(again, first);
    EXPECT_EQ(listener.results, std::vector<int>{2});  // still readable
    // The entry for a layout leaves the map with its last idle box, so the whole map is empty, not
    // just the set under the empty name.
    EXPECT_TRUE(registry.getIdle().empty());
}

TEST_F(JMessageBoxTest, BoxesGoBackToThePoolOnlyOnceTheGameHasStartedAndOnlyFromUse) {
    // Before the game has started, closing does not release the box: it stays in use and nothing
    // is idle. The second closeNow, after the start, is what returns it.
    host.started = false;
    JMessageBox* early = registry.getBox("message_box/message_box.xml");
    early->closeNow();
    EXPECT_TRUE(registry.getIdle().empty());
    host.started = true;
    early->closeNow();
    EXPECT_EQ(registry.getIdle().at("message_box/message_box.xml").size(), 1u);
    EXPECT_TRUE(registry.getInUse().empty());
    // Released twice, or a box the registry never handed out: nothing changes.
    registry.release(early);
    // Its layout name is empty, so a release that did not look among the boxes in use would create
    // an idle entry under the empty name.
    JMessageBox stranger("");
    registry.release(&stranger);
    EXPECT_EQ(registry.getIdle().at("message_box/message_box.xml").size(), 1u);
    EXPECT_EQ(registry.getIdle().count(""), 0u);
}

TEST_F(JMessageBoxTest, ClearingDeletesTheIdleBoxesAndLeavesThoseInUse) {
    JMessageBox* idle = registry.getBox("");
    JMessageBox* used = registry.getBox("");
    // A WidgetRef turns false when its widget is deleted, so the deletion can be checked without
    // touching the dead pointer.
    const WidgetRef idleRef(idle);
    const WidgetRef usedRef(used);
    registry.release(idle);
    registry.clear();
    EXPECT_FALSE(idleRef);
    EXPECT_TRUE(usedRef);
    EXPECT_TRUE(registry.getIdle().empty());
    JMessageBox* fresh = registry.getBox("");
    EXPECT_EQ(registry.getInUse().at("").size(), 2u);
    // Looks the new box up in the set rather than comparing it with idle, since the allocator may
    // reuse the deleted box's address.
    EXPECT_EQ(registry.getInUse().at("").count(fresh), 1u);
}

TEST_F(JMessageBoxTest, TheRegistryDeletesEveryBoxItMadeWhenItGoes) {
    auto own = std::make_unique<MessageBoxRegistry>();
    const WidgetRef used(own->getBox("a.xml"));
    JMessageBox* returned = own->getBox("b.xml");
    const WidgetRef idle(returned);
    own->release(returned);
    own.reset();
    EXPECT_FALSE(used);
    EXPECT_FALSE(idle);
}

// --- texts ------------------------------------------------------------------------------------------

TEST_F(JMessageBoxTest, ClearingTheFieldsBlanksTheTextsOfTheLastUseAndKeepsTheLayoutsOwn) {
    JMessageBox* box = registry.getBox("");
    fill(*box, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
    box->setPrice("120");
    ASSERT_TRUE(showUp(*box));
    EXPECT_TRUE(box->getPrice()->isVisible());
    box->getMiddleButton()->press();
    ASSERT_TRUE(answered());

    // Refilled with no message and two buttons: nothing of the first use is left.
    ASSERT_EQ(registry.getBox(""), box);
    // The fields are set one by one instead of through fill, which would also set the left text;
    // here it must stay unset to show the layout's LAYOUT_LEFT.
    box->clearFields();
    box->setButtonsMode(JMessageBox::kButtonsLeftRight);
    box->setFieldText(JMessageBox::kRightText, "MESSAGEBOX_NO");
    screen.getDialogQueue().postDialog(box, &screen, &listener, 0);
    ASSERT_TRUE(showUp(*box));
    EXPECT_EQ(box->getMessage()->getText(), "");
    EXPECT_EQ(label(*box, "middle_text")->getText(), "");
    EXPECT_EQ(label(*box, "left_text")->getText(), "LAYOUT_LEFT");
    EXPECT_EQ(label(*box, "right_text")->getText(), "MESSAGEBOX_NO");
    EXPECT_FALSE(box->getPrice()->isVisible());
    EXPECT_TRUE(box->getPriceText().empty());
}

// Adds a real font under the name "small", the one kBoxXml asks for, because the placement follows
// measured text heights.
class JMessageBoxPlacementTest : public JMessageBoxTest {
  protected:
    void SetUp() override {
        JMessageBoxTest::SetUp();
        GlyphMap* glyphs = GlyphMap::create("abcdefghijklmnopqrstuvwxyz 0123456789");
        const std::string path = std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "fonts" /
                                                           "DejaVuSans.ttf")
                                     .string();
        ASSERT_NE(fonts.createFont("small", path, 14.0f, 18, false, glyphs), nullptr);
        glyphs->release();
        host.fontManager = &fonts;
    }
    void TearDown() override {
        // The fonts member is destroyed before the host in the base class, so the host's pointer
        // to it is cleared first.
        host.fontManager = nullptr;
        JMessageBoxTest::TearDown();
    }

    FontManager fonts;
};

TEST_F(JMessageBoxPlacementTest, MessageAndPriceFormOneBlockCentredInTheField) {
    // One line, then enough lines to overflow the 160 high field, then one line again: the height
    // follows the text both ways, and the gap shrinks to half a line while the block does not fit.
    const std::string one = "one short line";
    std::string many;
    for (int i = 0; i < 120; ++i) many += "word ";
    const float line = fonts.findFont("small")->getLineHeight();
    ASSERT_GT(line, 0.0f);
    JMessageBox box("");
    fill(box, "", "MESSAGEBOX_OK", "");
    box.setPrice("120");
    ASSERT_TRUE(showUp(box));
    // Starting from 0 makes the first comparison demand a height other than none, and the later
    // ones a change between short and long text.
    float previousHeight = 0.0f;
    for (const std::string& text : {one, many, one}) {
        SCOPED_TRACE(text.size());
        box.setFieldText(JMessageBox::kMessage, text);
        frame();
        const Label* message = box.getMessage();
        const float height = message->getRect().height;
        EXPECT_FLOAT_EQ(height, message->getTextBounds().height);
        EXPECT_NE(height, previousHeight);
        previousHeight = height;
        EXPECT_FLOAT_EQ(message->getRect().x, 10.0f);

        const auto* price = dynamic_cast<const PriceTag*>(box.getPrice());
        ASSERT_NE(price, nullptr);
        ASSERT_TRUE(price->isVisible());
        const ofRectangle& tag = price->getRect();
        // Message and price are siblings, so both rectangles count from the field's corner. With a
        // message, a gap and a price of 20 each the block is 60 high; in the 160 high field the
        // message then starts at 50 and the price at 90, with 50 left below.
        const float gap = tag.y - (message->getRect().y + height);
        EXPECT_FLOAT_EQ(gap, text == many ? line * 0.5f : line);
        // As much room above the message as below the price, and the price in the middle across.
        EXPECT_NEAR(message->getRect().y, 160.0f - (tag.y + tag.height), 1e-3f);
        // The field is 360 wide, so a price 60 wide would start at 150.
        EXPECT_FLOAT_EQ(tag.x, (360.0f - tag.width) * 0.5f);
        // The long text overflows the field evenly at both ends.
        EXPECT_EQ(message->getRect().y < 0.0f, text == many);
    }
    EXPECT_GT(previousHeight, 0.0f);
}

TEST_F(JMessageBoxPlacementTest, ThePriceShowsItsTextAsWrittenWithTheManaIconAndFitsBoth) {
    JMessageBox box("");
    fill(box, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
    // The text begins with a text key, and the price still has to show it letter for letter
    // instead of looking it up.
    box.setPrice("MESSAGEBOX_OK 120");
    ASSERT_TRUE(showUp(box));
    frame();
    const auto* price = dynamic_cast<const PriceTag*>(box.getPrice());
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getLabel().getText(), "MESSAGEBOX_OK 120");
    EXPECT_FALSE(price->getLabel().isTextKey());
    EXPECT_EQ(price->getIconPath(), PriceTag::kDefaultIcon);
    EXPECT_EQ(price->getIcon().getImage(), manager->getImage(PriceTag::kDefaultIcon));
    manager->releaseImage(PriceTag::kDefaultIcon);
    // Fitted from no width: as wide as the icon's lead and the text, as high as the icon's line.
    const float line = fonts.findFont("small")->getLineHeight();
    const ofRectangle& tag = price->getRect();
    EXPECT_FLOAT_EQ(tag.width, price->getTextPosition().x + price->getLabel().getTextBounds().width);
    EXPECT_GT(tag.width, price->getIcon().getRect().width);
    EXPECT_FLOAT_EQ(tag.height, line);
    // The icon's picture is 40 x 20, twice as wide as high, and is scaled to the line: a line
    // height of 18 would give 36 x 18.
    EXPECT_RECT(price->getIcon().getRect(), ofRectangle(0, 0, line * 2.0f, line));
}

// A layout may name the price's icon on its dialog: each use of the box shows that one, a layout
// without it the default.
TEST_F(JMessageBoxPlacementTest, ThePriceTakesTheIconTheLayoutNames) {
    std::string gem = kBoxXml;
    // Inserts the attribute before the first closing bracket, which ends the opening Dialog tag;
    // the replaced length is 0, so no character is lost.
    gem.replace(gem.find('>'), 0, R"( price_icon="shop/gem.png")");
    host.addFile("message_box/gem.xml", gem);
    picture("shop/gem.png", 30, 30);
    struct Case {
        const char* layout;
        const char* icon;
    } cases[] = {{"message_box/gem.xml", "shop/gem.png"}, {"", PriceTag::kDefaultIcon}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        JMessageBox box(c.layout);
        fill(box, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
        box.setPrice("120");
        ASSERT_TRUE(showUp(box));
        frame();
        const auto* price = dynamic_cast<const PriceTag*>(box.getPrice());
        ASSERT_NE(price, nullptr);
        const std::string named = c.layout[0] != '\0' ? c.icon : "";
        EXPECT_EQ(box.getPriceIcon(), named);
        EXPECT_EQ(price->getIconPath(), c.icon);
        ASSERT_NE(price->getIcon().getImage(), nullptr);
        EXPECT_EQ(price->getIcon().getImage(), manager->getImage(c.icon));
        manager->releaseImage(c.icon);
        // Filled again for its next use: the layout's icon stays.
        box.clearFields();
        box.setPrice("75");
        EXPECT_EQ(box.getPriceIcon(), named);
        // The box lives only for this pass, so it is closed and one frame is run before it is
        // destroyed and the next box is posted.
        box.closeNow();
        frame();
    }
}

TEST_F(JMessageBoxPlacementTest, WithoutAPriceTheMessageAloneIsCentredAndThePriceHidden) {
    JMessageBox box("");
    fill(box, "one short line", "MESSAGEBOX_OK", "");
    ASSERT_TRUE(showUp(box));
    // Goes back and forth between price and no price on one open box, so a hidden price has to
    // give up its room again. A message 20 high would alone start at (160 - 20) / 2 = 70.
    for (const char* price : {"120", "", "75", ""}) {
        SCOPED_TRACE(price);
        box.setPrice(price);
        frame();
        const bool shown = price[0] != '\0';
        EXPECT_EQ(box.getPrice()->isVisible(), shown);
        const float height = box.getMessage()->getRect().height;
        const float block = shown ? box.getPrice()->getRect().y + box.getPrice()->getRect().height -
                                        box.getMessage()->getRect().y
                                  : height;
        EXPECT_GT(block, shown ? height : 0.0f);
        EXPECT_FLOAT_EQ(box.getMessage()->getRect().y, (160.0f - block) * 0.5f);
    }
}

TEST_F(JMessageBoxTest, APriceChildOfAnotherClassCountsAsMissing) {
    host.addFile("message_box/plain_price.xml", R"(<Dialog name="box" width="400" height="300">
  <Widget name="message_field" width="360" height="160">
    <Text name="message" width="340" height="40"/>
    <Widget name="price" width="80" height="30"/>
  </Widget>
  <Button name="middle" width="100" height="50"/>
</Dialog>)");
    JMessageBox box("message_box/plain_price.xml");
    fill(box, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
    box.setPrice("120");
    ASSERT_TRUE(showUp(box));
    frame();
    EXPECT_EQ(box.getPrice(), nullptr);
    EXPECT_NE(box.getMessage(), nullptr);
    EXPECT_TRUE(box.findChild("price", true)->isVisible());  // left as the layout has it
}

// --- backdrop ---------------------------------------------------------------------------------------

TEST_F(JMessageBoxTest, TheBackdropDimsTheWholeWindowBelowTheDialogsWhileTheBoxIsUp) {
    ScalerScope wide(1024, 768, 1280, 768);  // 128 design units of letterbox on each side
    Widget content("content");
    // The content shares the backdrop's z order of 2000, so their order rests on which was added
    // first.
    screen.addChild(&content, 2000);
    JMessageBox box("");
    fill(box, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK", "");
    ASSERT_TRUE(showUp(box));
    for (int i = 0; i < 4; ++i) frame();  // the 200 ms fade-in has run
    BkgImage& backdrop = box.getBackdrop();
    ASSERT_EQ(backdrop.getParent(), &screen);
    EXPECT_EQ(backdrop.getZOrder(), 2000);
    EXPECT_EQ(backdrop.getImage(), manager->getImage(JMessageBox::kBackdropImage));
    manager->releaseImage(JMessageBox::kBackdropImage);
    EXPECT_EQ(refs(JMessageBox::kBackdropImage), 1u);
    // The window is 1280 units wide around a 1024 wide screen: (1280 - 1024) / 2 = 128 on each
    // side, so the backdrop runs from -128 to 1152.
    EXPECT_RECT(backdrop.getRect(), ofRectangle(-128, 0, 1280, 768));
    EXPECT_FLOAT_EQ(backdrop.getAlpha(), 1.0f);
    // Drawn after what the screen had at 2000, before the box.
    const std::vector<Widget*>& order = screen.getChildren();
    const auto at = [&](const Widget* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_LT(at(&content), at(&backdrop));
    EXPECT_LT(at(&backdrop), at(&box));

    box.getMiddleButton()->press();
    frame(50.0);
    // The fade-out runs faster than the 200 ms fade-in: one frame of 50 ms already brings the
    // alpha from 1.0 down to about 0.5.
    EXPECT_NEAR(backdrop.getAlpha(), 0.5f, 0.02f);
    ASSERT_TRUE(answered());
    EXPECT_EQ(backdrop.getParent(), nullptr);
    EXPECT_EQ(backdrop.getImage(), nullptr);
    EXPECT_EQ(refs(JMessageBox::kBackdropImage), 0u);
    EXPECT_EQ(listener.results, std::vector<int>{2});
}

}  // namespace
