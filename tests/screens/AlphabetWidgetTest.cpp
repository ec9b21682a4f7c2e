// The alphabet list: letter groups in the language's alphabet order (German umlauts under their
// base letters), every element kept and ordered within its letter, rows, headers, the index and
// the click command.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/Localization.h"
#include "foundation/ObjectFactory.h"
#include "screens/widgets/AlphabetWidget.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/LanguageTestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/Label.h"

namespace {

// Keeps each command with its first parameter, as in "show_element|a", and returns true to report
// it as handled.
class ClickLog : public CommandHandler {
  public:
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        lines.push_back(cmd + "|" + (params.empty() ? "" : params[0]));
        return true;
    }
    std::vector<std::string> lines;
};

// A picture that hands its touches to the list, as the element pictures do.
class TouchPicture : public Widget {
  public:
    TouchPicture(const std::string& name, ElementTouchDelegate* owner) : Widget(name), owner_(owner) {}
    bool touchDown(const ofPoint& p) override {
        // toLocal turns the point into one relative to the picture, the form in which the list's
        // delegate methods expect it.
        if (owner_ != nullptr) owner_->onElementDown(this, toLocal(p));
        return true;
    }
    void touchMoved(const ofPoint& p) override {
        if (owner_ != nullptr) owner_->onElementDrag(this, toLocal(p));
    }
    void touchUp(const ofPoint& p) override {
        if (owner_ != nullptr) owner_->onElementUp(this, toLocal(p));
    }

  private:
    // Not owned. In these tests it is the list that asked for the picture.
    ElementTouchDelegate* owner_;
};

// Takes the place of the screen behind the list and writes each touch it is told about as a line
// such as "down a 10,10".
class Screen : public ElementTouchDelegate {
  public:
    void onElementDown(Widget* picture, const ofPoint& p) override { log("down", picture, p); }
    void onElementDrag(Widget* picture, const ofPoint& p) override { log("drag", picture, p); }
    void onElementUp(Widget* picture, const ofPoint& p) override { log("up", picture, p); }
    std::vector<std::string> lines;

  private:
    void log(const char* what, Widget* picture, const ofPoint& p) {
        char line[128];
        // With %g whole numbers print without decimals, and up to six digits are written out, so
        // -100000 appears in full and not with an exponent.
        std::snprintf(line, sizeof(line), "%s %s %g,%g", what, picture->getName().c_str(), p.x, p.y);
        lines.push_back(line);
    }
};

// The sizes matter to the tests: the width of 200 decides how many pictures fit into a row. The
// handler named here has to match the slot filled in SetUp, or clicks would not reach the log.
const char kList[] = R"(<AlphabetWidget name="list" width="200" height="300" header_xml="header.xml"
    header_label="letter" index_label_xml="index_label.xml" sound="1">
  <Command cmd="show_element" handler="encyclopedia"/>
</AlphabetWidget>)";

class AlphabetWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        host.addFile("screens/header.xml",
                     R"(<Widget width="200" height="20"><Text name="letter"/></Widget>)");
        host.addFile("screens/index_label.xml", R"(<Text width="20" height="20"/>)");
        // The picture functions and the command slot are global, so TearDown resets both.
        // Otherwise a later test would find a pointer to the log of a fixture that is gone.
        screenPictures().elementSize = [] { return ofPoint(60, 50); };
        // Ignores the element's data and uses only its name, which is why the provider in make can
        // supply null for each element.
        screenPictures().makeElementPicture = [](const Game::ElementInfo*, const std::string& name,
                                                 ElementTouchDelegate* owner) {
            std::unique_ptr<Widget> picture = std::make_unique<TouchPicture>(name, owner);
            picture->setRect(ofRectangle(0, 0, 60, 50));
            return picture;
        };
        CommandDispatcher::instance()->handlerSlot("encyclopedia") = &clicks;
    }
    void TearDown() override {
        CommandDispatcher::instance()->removeHandler("encyclopedia", &clicks);
        screenPictures() = ScreenPictures();
    }

    std::unique_ptr<AlphabetWidget> make(const std::vector<std::string>& elements, Widget* index = nullptr) {
        TiXmlDocument document;
        document.Parse(kList);
        auto list = std::make_unique<AlphabetWidget>();
        list->load("screens/encyclopedia.xml", document.RootElement());
        // Captures the names by value: the list keeps the provider after make has returned, when
        // the caller's vector may be gone.
        list->elementProvider = [elements] {
            Game::ElementMap map;
            for (const std::string& name : elements) map[name] = nullptr;
            return map;
        };
        if (index != nullptr) list->setIndexWidget(index);
        list->refresh();
        return list;
    }

    // The content as text: "[L]" for a header of letter L, a row as its pictures' names.
    static std::vector<std::string> shape(AlphabetWidget& list) {
        std::vector<std::string> out;
        for (Widget* child : list.getContent()->getChildren()) {
            // A child that is neither a row nor holds a "letter" label is left out; a dynamic_cast
            // of the null from a failed search gives null again.
            if (auto* line = dynamic_cast<AlphabetLine*>(child)) {
                std::string row;
                for (Widget* picture : line->getChildren())
                    row += (row.empty() ? "" : " ") + picture->getName();
                out.push_back(row);
            } else if (auto* label = dynamic_cast<Label*>(child->findChild("letter", false))) {
                out.push_back("[" + label->getText() + "]");
            }
        }
        return out;
    }

    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    ClickLog clicks;
};

TEST_F(AlphabetWidgetTest, GermanNamesGroupByLetterWithUmlautsUnderTheirBaseLetters) {
    // The keys are the element names that shape prints, the values the texts that decide group and
    // order. Under A, "Affe" (monkey) comes before "Äpfel" (apple) because Ä counts as A and f
    // precedes p; under O, "Ochse" (ox) precedes "Öl" (oil).
    AlphabetTexts texts("DE", {{"oil", "Öl"},
                               {"ox", "Ochse"},
                               {"ore", "Erz"},
                               {"ice", "Eis"},
                               {"evil", "Übel"},
                               {"zinc", "Zink"},
                               {"water", "Wasser"},
                               {"apple", "Äpfel"},
                               {"monkey", "Affe"}});
    auto list = make({"oil", "ox", "ore", "ice", "evil", "zinc", "water", "apple", "monkey"});
    // Three 60-wide pictures fit into the 200-wide list.
    EXPECT_EQ(shape(*list),
              (std::vector<std::string>{"[A]", "monkey apple", "[E]", "ice ore", "[O]", "ox oil", "[U]",
                                        "evil", "[W]", "water", "[Z]", "zinc"}));
    // One picture for each of the nine elements; the headers are not counted.
    EXPECT_EQ(list->getElementImages().size(), 9u);
}

TEST_F(AlphabetWidgetTest, ElementsSharingALetterAreAllKeptInNameOrderAcrossRows) {
    AlphabetTexts texts("DE",
                        {{"a1", "Asche"}, {"a2", "Ader"}, {"a3", "Alge"}, {"a4", "Ast"}, {"a5", "Ader"}});
    auto list = make({"a1", "a2", "a3", "a4", "a5"});
    // By text the order is Ader, Ader, Alge, Asche, Ast. The two equal texts are both kept, a2
    // before a5, and after three pictures a new row begins under the same header.
    EXPECT_EQ(shape(*list), (std::vector<std::string>{"[A]", "a2 a5 a3", "a1 a4"}));
}

TEST_F(AlphabetWidgetTest, WithoutALanguageThereIsOneGroupWithoutHeaders) {
    // No texts are set up, so the element names themselves give the order: b, c, a becomes a, b,
    // c.
    auto list = make({"b", "c", "a"});
    EXPECT_EQ(shape(*list), (std::vector<std::string>{"a b c"}));
}

TEST_F(AlphabetWidgetTest, IndexButtonsShowTheLettersAndTheLastOneSaysThereAreMore) {
    AlphabetTexts texts("DE", {{"x1", "Eis"}, {"x2", "Ast"}, {"x3", "Zink"}});
    // Declared before the list and therefore destroyed after it, as the list is given its address.
    Widget index;
    for (const char* name : {"1", "2"}) {
        auto* button = new JButton(name);
        button->setOwned(true);
        index.addChild(button);
    }
    auto* note = new Widget("note");
    note->setOwned(true);
    index.addChild(note);
    auto list = make({"x1", "x2", "x3"}, &index);
    // Reads the text of the label inside a button, or "(none)" if the button has none, so a
    // missing label fails as a plain text mismatch.
    auto letter = [&](const char* name) {
        for (Widget* child : index.findChild(name, false)->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child)) return label->getText();
        }
        return std::string("(none)");
    };
    // Three letters, two buttons: the last button also says that more follow.
    EXPECT_EQ(letter("1"), "A");
    EXPECT_EQ(letter("2"), "E..");
    EXPECT_TRUE(index.findChild("1", false)->isVisible());
    // A child that is not one of the numbered buttons is hidden.
    EXPECT_FALSE(note->isVisible());
    // A button that is no number does nothing; "2" scrolls towards the second header.
    JButton stranger("x");
    list->buttonClicked(&stranger);
    EXPECT_EQ(list->getSpeedY(), 0.0f);
    list->buttonClicked(static_cast<JButton*>(index.findChild("2", false)));
    EXPECT_NE(list->getSpeedY(), 0.0f);
}

TEST_F(AlphabetWidgetTest, TouchesReachTheScreenCorrectedByTheScrollAndAReleaseInsideClicks) {
    auto list = make({"a", "b"});
    Screen screen;
    list->outerDelegate = &screen;
    Widget* picture = list->getElementImages()[0];
    list->onElementDown(picture, ofPoint(10, 10));
    // With the content 30 higher, the drag at 10,40 is reported as 10,10, since 40 - 30 = 10. The
    // release is passed on as it came, 10,40.
    list->getContent()->setPositionXY(0, -30);  // the list glided up by 30
    list->onElementDrag(picture, ofPoint(10, 40));
    list->onElementUp(picture, ofPoint(10, 40));
    // The picture is 60 by 50, so x = 70 lies outside while the release at 10,40 lay inside. The
    // screen hears of both, but only the inner one sends the command.
    list->onElementUp(picture, ofPoint(70, 10));  // outside the picture: no command
    EXPECT_EQ(screen.lines,
              (std::vector<std::string>{"down a 10,10", "drag a 10,10", "up a 10,40", "up a 70,10"}));
    EXPECT_EQ(clicks.lines, (std::vector<std::string>{"show_element|a"}));
}

TEST_F(AlphabetWidgetTest, AReleaseInsideClicksAlsoWithoutADelegate) {
    auto list = make({"a", "b"});
    Widget* picture = list->getElementImages()[1];
    // No press came before and no outer delegate is set: the position of the release alone decides
    // about the command.
    list->onElementUp(picture, ofPoint(10, 10));
    list->onElementUp(picture, ofPoint(70, 10));
    EXPECT_EQ(clicks.lines, (std::vector<std::string>{"show_element|b"}));
}

TEST_F(AlphabetWidgetTest, APressedPictureIsDraggedWhenPicturesDragElseTheListScrolls) {
    for (bool drags : {false, true}) {
        SCOPED_TRACE(drags);
        // Eight pictures make three rows. The touches go through the list's own touchDown and
        // touchMoved, so the list has to find the picture under the finger and decide who gets the
        // move.
        auto list = make({"a", "b", "c", "d", "e", "f", "g", "h"});
        Screen screen;
        list->outerDelegate = &screen;
        list->setDragsPictures(drags);
        list->touchDown(ofPoint(10, 10));
        list->touchMoved(ofPoint(10, 40));
        list->touchMoved(ofPoint(10, 80));
        list->touchUp(ofPoint(10, 80));
        // Only the end of a line, the y value, is compared here, and the start of the line tells
        // the kind of touch.
        auto endsWith = [](const std::string& text, const std::string& tail) {
            return text.size() >= tail.size() &&
                   text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
        };
        ASSERT_GE(screen.lines.size(), 2u);
        EXPECT_EQ(screen.lines.front().rfind("down ", 0), 0u);
        if (drags) {
            // The picture follows the finger and is released where the finger lifts.
            ASSERT_EQ(screen.lines.size(), 4u);
            EXPECT_TRUE(endsWith(screen.lines[1], ",40") && screen.lines[1].rfind("drag ", 0) == 0)
                << screen.lines[1];
            EXPECT_TRUE(endsWith(screen.lines[2], ",80") && screen.lines[2].rfind("drag ", 0) == 0)
                << screen.lines[2];
            EXPECT_TRUE(endsWith(screen.lines[3], ",80") && screen.lines[3].rfind("up ", 0) == 0)
                << screen.lines[3];
        } else {
            // The list took the move: the picture was let go far away and never dragged in the list.
            EXPECT_TRUE(endsWith(screen.lines.back(), ",-100000")) << screen.lines.back();
            for (const std::string& line : screen.lines)
                EXPECT_FALSE(endsWith(line, ",40") || endsWith(line, ",80")) << line;
        }
    }
}

TEST_F(AlphabetWidgetTest, NoGameAndNoProviderGiveAnEmptyList) {
    TiXmlDocument document;
    document.Parse(kList);
    // Built by hand because make would install a provider.
    AlphabetWidget list;
    list.load("screens/encyclopedia.xml", document.RootElement());
    list.refresh();
    EXPECT_TRUE(list.getContent()->getChildren().empty());
    // With no pictures to choose from, the random pick gives null, which callers have to expect.
    EXPECT_EQ(list.getRandomElementImage(), nullptr);
}

}  // namespace
