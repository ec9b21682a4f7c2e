/*
 * Drives the text field through key presses, clicks, drags and timed frames, and checks its text,
 * cursor, selection, clipboard use and drawing. A fake font with characters of one width makes
 * each position predictable, a fake device holds the clipboard in a string, and a recording GL
 * backend keeps the filled rectangles. Most tests start from editing(), which gives a field that
 * already has the keyboard, then send keys and compare a State. Cursor and selection are counted
 * in bytes, not characters, so multi-byte text is tested throughout.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "foundation/TextLayoutFont.h"
#include "foundation/Utf8.h"
#include "foundation/WidgetPath.h"
#include "foundation/XmlValues.h"
#include "graphics/RecordingGlBackend.h"
#include "platform/desktop/SteamDevice.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/EditWidget.h"

namespace {

// Every character (one UTF-8 sequence) 10 design units wide, lines 20 high, measured and drawn in
// font units of scale per design unit, as a font loaded for the image set is; records each drawn
// text run with its colour and place.
class CharacterFont : public TextLayoutFont {
  public:
    // One drawString call with the colour that was set at that moment. The height is not kept, as
    // no test looks at it.
    struct Drawn {
        std::string text;
        uint32_t colour;
        float x = 0.0f;  // font units
    };

    // Counts by jumping from one lead byte to the next: "a" and the three-byte euro sign are 4
    // bytes but 2 characters. The loop needs each sequence length to be at least 1 in order to
    // end.
    static int characters(const std::string& text) {
        int count = 0;
        for (size_t i = 0; i < text.size(); i += static_cast<size_t>(Utf8SequenceLength(text[i]))) ++count;
        return count;
    }
    float charAdvance(std::string_view) override { return 10.0f * scale; }
    float stringWidth(const std::string& text) override {
        return 10.0f * scale * static_cast<float>(characters(text));
    }
    float getLineHeight() override { return 20.0f * scale; }
    // Ignored, so that the line height stays at 20 design units whatever the field asks for.
    void setLineHeight(float) override {}
    ofRectangle getStringBoundingBox(const std::string& text, float x, float y, float line) override {
        // The box is given in design units while stringWidth is in font units: at scale 2, "Bob"
        // is 60 wide there and 30 here.
        return {x, y, stringWidth(text) / scale, line};
    }
    void drawString(const std::string& text, float x, float) override { drawn.push_back({text, colour, x}); }
    void setDrawingColor(int red, int green, int blue, int alpha) override {
        // Packed as alpha, red, green, blue, the order of the XML colours, so a drawn colour
        // compares directly with a value such as FF00FF00.
        colour = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                 static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
    }
    float getContentScale() override { return scale; }

    // Font units per design unit. At 1 the two agree, and character n of a left-aligned text
    // starts at x = 10 * n.
    float scale = 1.0f;
    uint32_t colour = 0;
    std::vector<Drawn> drawn;
};

// A left-aligned field whose font "small" is the fake font.
class Field : public EditWidget {
  public:
    explicit Field(CharacterFont& font) : font_(font) {
        setFontName("small");
        setTextAlign(anchorFromName("W"));
        // Characters are 10 wide, so 20 of them fill the field; a point at x 250 or 500 lies
        // outside it.
        setRect(ofRectangle(0.0f, 0.0f, 200.0f, 40.0f));
    }

  protected:
    // Any font name but "small" gives null, which lets a test see what the field does without a
    // font.
    TextLayoutFont* textFont() const override { return getFontName() == "small" ? &font_ : nullptr; }

  private:
    // Held by reference: the font has to outlive the field, as the fixture's font does.
    CharacterFont& font_;
};

// A desktop device whose clipboard is a string.
class ClipboardDevice : public SteamDevice {
  public:
    std::string getClipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override {
        clipboard = text;
        // Counted because comparing text cannot tell a clipboard left alone from one written again
        // with the same content.
        ++writes;
    }

    std::string clipboard;
    int writes = 0;
};

// A listener that counts its notices: by default it allows every code point from 32 on except
// Delete, and 12 bytes.
class CountingListener : public EditListener {
  public:
    // 0x110000 is one past the last Unicode code point. Raising firstAllowed to 33 refuses the
    // space as well.
    bool isCharAllowed(int key) override { return key >= firstAllowed && key != 127 && key < 0x110000; }
    int maxLength() override { return limit; }
    // Keeps the whole text at each notice, so a test can check the number and order of the changes
    // as well as the last one.
    void onTextChanged(EditWidget& field) override { texts.push_back(field.getText()); }
    void onReturn(EditWidget&) override { ++returns; }

    int firstAllowed = 32;
    int limit = 12;
    std::vector<std::string> texts;
    int returns = 0;
};

// Pseudo keys of the key sequences: Shift held down, let go.
constexpr int kShiftOn = -1;
// The pseudo keys never reach the field: keys() turns them into a press or a release of the left
// Shift key.
constexpr int kShiftOff = -2;
constexpr int L = EditWidget::kKeyLeft;
constexpr int R = EditWidget::kKeyRight;
constexpr int HOME = EditWidget::kKeyHome;
constexpr int END = EditWidget::kKeyEnd;
constexpr int BS = EditWidget::kKeyBackspace;
constexpr int DEL = EditWidget::kKeyDelete;
constexpr int COPY = EditWidget::kKeyCopy;
constexpr int PASTE = EditWidget::kKeyPaste;

// What a test compares after its input. All three numbers are byte offsets or lengths: a selected
// euro sign has length 3.
struct State {
    std::string text;
    int cursor;
    int selectionStart;
    int selectionLength;
};

// Lets GoogleTest print a State readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const State& s) {
    return out << "\"" << s.text << "\" cursor " << s.cursor << " selection " << s.selectionStart << "+"
               << s.selectionLength;
}

// Without a selection its start means nothing, so a start left over from an earlier one does not
// make two states differ.
bool operator==(const State& a, const State& b) {
    return a.text == b.text && a.cursor == b.cursor && a.selectionLength == b.selectionLength &&
           (a.selectionLength == 0 || a.selectionStart == b.selectionStart);
}

class EditWidgetTest : public testing::Test {
  protected:
    void SetUp() override {
        // gDevice is a global that the field reaches the clipboard through; the former device is
        // put back in TearDown, so that no later test meets a destroyed one.
        previous_ = gDevice;
        gDevice = &device;
    }
    void TearDown() override { gDevice = previous_; }

    // A refreshed field that has the keyboard, showing text with the cursor at its end.
    // xml: attributes loaded first.
    std::unique_ptr<Field> editing(const std::string& text, EditListener* listener = nullptr,
                                   const std::string& xml = "") {
        auto field = std::make_unique<Field>(font);
        if (!xml.empty()) {
            TiXmlDocument doc;
            EXPECT_TRUE(parseXmlDocument(&doc, xml)) << xml;
            field->load("screens/test.xml", doc.RootElement());
            // Set once more, because loading may change the rectangle the constructor gave, and
            // the positions in the tests count on 200 by 40.
            field->setRect(ofRectangle(0.0f, 0.0f, 200.0f, 40.0f));
        }
        field->setListener(listener);
        field->refresh();
        // The first click selects the whole default text of 13 bytes, so the click comes before
        // the text. Setting a shorter text then drops that selection and lowers the cursor to the
        // new end; the texts passed in have 12 bytes at most, which this relies on.
        field->touchDown(ofPoint(5.0f, 5.0f));
        field->setText(false, text);
        return field;
    }
    // Presses and releases each key; the pseudo keys hold and let go of Shift.
    static void keys(EditWidget& field, const std::vector<int>& sequence) {
        // Shift stays down between the pseudo keys, while any other key is let go at once, so none
        // is left held to repeat in later frames.
        for (int key : sequence) {
            if (key == kShiftOn) {
                field.keyPressed(EditWidget::kKeyLeftShift);
            } else if (key == kShiftOff) {
                field.keyReleased(EditWidget::kKeyLeftShift);
            } else {
                field.keyPressed(key);
                field.keyReleased(key);
            }
        }
    }
    static void typeText(EditWidget& field, const std::string& text) {
        // The cast matters where char is signed: a byte above 127 would turn negative, and -1 and
        // -2 are taken for the pseudo keys.
        for (char c : text) keys(field, {static_cast<unsigned char>(c)});
    }
    static State stateOf(const EditWidget& field) {
        return {field.getText(), field.getCursor(), field.getSelectionStart(), field.getSelectionLength()};
    }
    // Advances the field by ms in frames of 10 ms.
    static void advance(EditWidget& field, int ms) {
        // A time that is no multiple of 10 is rounded up to the next whole frame; 0 runs none.
        for (int t = 0; t < ms; t += 10) {
            double dt = 10.0;
            field.update(dt);
        }
    }

    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    RecordingGlBackend gl;
    CharacterFont font;
    ClipboardDevice device;

  private:
    Device* previous_ = nullptr;
};

// --- keyboard editing ---------------------------------------------------------------------------------

TEST_F(EditWidgetTest, KeySequencesEditTheTextCursorAndSelection) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> keys;
        State expected;
    };
    // Each sequence starts with the cursor at the end of the text. For Shift+Home after Shift+End,
    // Home and Right put the cursor at 1, Shift+End selects 1+3 with 1 as anchor, and Shift+Home
    // turns round that anchor to 0+1. In the multi-byte cases one step moves by 2, 3 or 4 bytes.
    const Case cases[] = {
        {"typing", "", {'a', 'b', ' ', 'c'}, {"ab c", 4, 0, 0}},
        {"typing in the middle", "ac", {L, 'b'}, {"abc", 2, 0, 0}},
        {"typing at the start", "bc", {HOME, 'a'}, {"abc", 1, 0, 0}},
        {"Right at the end and Left at the start stay", "ab", {R, HOME, L}, {"ab", 0, 0, 0}},
        {"End", "abc", {HOME, R, END}, {"abc", 3, 0, 0}},
        {"Shift+Left selects the last character", "abc", {kShiftOn, L}, {"abc", 2, 2, 1}},
        {"a second Shift+Left the last two", "abc", {kShiftOn, L, L}, {"abc", 1, 1, 2}},
        {"Shift+Right then the last one again", "abc", {kShiftOn, L, L, R}, {"abc", 2, 2, 1}},
        {"Shift+Left back to the anchor clears", "abc", {HOME, kShiftOn, R, L}, {"abc", 0, 0, 0}},
        {"Shift+Home from the end", "abcd", {kShiftOn, HOME}, {"abcd", 0, 0, 4}},
        {"Shift+End from the start", "abcd", {HOME, kShiftOn, END}, {"abcd", 4, 0, 4}},
        {"Shift+Home keeps the selection's start as anchor",
         "abcd",
         {HOME, R, kShiftOn, END, HOME},
         {"abcd", 0, 0, 1}},
        {"Shift+End keeps the selection's end as anchor",
         "abcd",
         {L, kShiftOn, L, L, END},
         {"abcd", 4, 3, 1}},
        {"a move without Shift clears the selection",
         "abc",
         {kShiftOn, L, L, kShiftOff, R},
         {"abc", 2, 0, 0}},
        {"Backspace", "abc", {BS}, {"ab", 2, 0, 0}},
        {"Backspace at the start", "abc", {HOME, BS}, {"abc", 0, 0, 0}},
        {"Delete", "abc", {HOME, DEL}, {"bc", 0, 0, 0}},
        {"Delete at the end", "abc", {DEL}, {"abc", 3, 0, 0}},
        {"Backspace over a selection", "abcd", {kShiftOn, L, L, kShiftOff, BS}, {"ab", 2, 0, 0}},
        {"Delete over a selection", "abcd", {HOME, kShiftOn, R, R, kShiftOff, DEL}, {"cd", 0, 0, 0}},
        {"typing replaces a selection", "abc", {kShiftOn, L, L, kShiftOff, 'x'}, {"ax", 2, 0, 0}},
        {"Backspace erases a whole two-byte character", "a\xC3\xA9", {BS}, {"a", 1, 0, 0}},
        {"Backspace erases a whole four-byte character", "\xF0\x9F\x99\x82z", {L, BS}, {"z", 0, 0, 0}},
        {"Delete erases a whole three-byte character",
         "\xC3\xA9\xE2\x82\xAC",
         {HOME, R, DEL},
         {"\xC3\xA9", 2, 0, 0}},
        {"Left steps over a whole character", "a\xE2\x82\xAC", {L, 'b'}, {"ab\xE2\x82\xAC", 2, 0, 0}},
        {"Right steps over a whole character",
         "\xE2\x82\xAC"
         "b",
         {HOME, R, 'x'},
         {"\xE2\x82\xAC"
          "xb",
          4, 0, 0}},
        {"Shift+Left selects a whole character", "a\xE2\x82\xAC", {kShiftOn, L}, {"a\xE2\x82\xAC", 1, 1, 3}},
        {"Shift+Left twice over multi-byte text",
         "a\xC3\xA9\xE2\x82\xAC",
         {kShiftOn, L, L},
         {"a\xC3\xA9\xE2\x82\xAC", 1, 1, 5}},
        {"Shift+Right shrinks by a whole character",
         "\xC3\xA9\xE2\x82\xAC",
         {kShiftOn, HOME, R},
         {"\xC3\xA9\xE2\x82\xAC", 2, 2, 3}},
        {"twelve bytes are the limit", "abcdefghijk", {'l', 'm'}, {"abcdefghijkl", 12, 0, 0}},
        {"the limit counts bytes of multi-byte text",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         {'x', 'y', 'z'},
         {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9xy", 12, 0, 0}},
        {"keys outside printable ASCII type nothing", "ab", {'\t', 24, 26, 127 + 1, 9}, {"ab", 2, 0, 0}},
        {"Return types nothing", "ab", {EditWidget::kKeyReturn}, {"ab", 2, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new field for each case, since some sequences end with Shift still held.
        auto field = editing(c.text);
        keys(*field, c.keys);
        EXPECT_EQ(stateOf(*field), c.expected) << c.what;
    }
}

TEST_F(EditWidgetTest, TheFirstClickSelectsEverythingAndTypingReplacesIt) {
    Field field(font);
    // The refresh puts in the default text, which is the key USER_DEF_NAME itself here.
    field.refresh();
    EXPECT_FALSE(field.isEditing());
    keys(field, {'z'});
    EXPECT_EQ(field.getText(), "USER_DEF_NAME") << "keys before the click go past the field";

    EXPECT_TRUE(field.touchDown(ofPoint(5.0f, 5.0f)));
    EXPECT_TRUE(field.isEditing());
    EXPECT_EQ(stateOf(field), (State{"USER_DEF_NAME", 13, 0, 13}));
    typeText(field, "Ada");
    EXPECT_EQ(stateOf(field), (State{"Ada", 3, 0, 0}));

    // A click outside the rectangle returns false and takes the keyboard away, so the next key
    // changes nothing.
    EXPECT_FALSE(field.touchDown(ofPoint(250.0f, 5.0f)));
    EXPECT_FALSE(field.isEditing());
    keys(field, {'b'});
    EXPECT_EQ(field.getText(), "Ada");
}

// Of "a bcde" the space is refused by the listener and the "e" by the limit of 4 bytes, which
// leaves four notices; the Backspace makes the fifth. Moving left and pressing Return change no
// text and add none.
TEST_F(EditWidgetTest, TheListenerDecidesCharactersAndLengthAndHearsChangesAndReturn) {
    CountingListener name;
    name.firstAllowed = 33;  // no space
    name.limit = 4;
    auto field = editing("", &name);
    typeText(*field, "a bcde");
    keys(*field, {BS, L, EditWidget::kKeyReturn});
    EXPECT_EQ(stateOf(*field), (State{"abc", 2, 0, 0}));
    EXPECT_EQ(name.texts, (std::vector<std::string>{"a", "ab", "abc", "abcd", "abc"}));
    EXPECT_EQ(name.returns, 1);

    // A Backspace at the start and a refused key change nothing and tell nothing.
    keys(*field, {HOME, BS, ' '});
    EXPECT_EQ(name.texts.size(), 5u);
}

// This listener accepts nearly every number as a character, so the field has to sort out its own
// keys before asking it. Home without Shift clears the selection, End and Right leave the cursor
// at 2, and Backspace then erases only the "b".
TEST_F(EditWidgetTest, CursorAndModifierKeysAreNoCharactersEvenForAListenerThatTakesEverything) {
    CountingListener any;
    auto field = editing("ab", &any);
    keys(*field, {kShiftOn, L, kShiftOff, HOME, END, R, EditWidget::kKeyRightShift, BS});
    EXPECT_EQ(stateOf(*field), (State{"a", 1, 0, 0}));
    // The key is one number, but its UTF-8 form takes two bytes in the text.
    keys(*field, {0xE9});  // a Latin-1 key is typed as its character
    EXPECT_EQ(field->getText(), "a\xC3\xA9");
}

// The selection 3+2 ends at byte 5, so a text of exactly 5 bytes still holds it. With "ab" it no
// longer fits: it is dropped whole rather than shortened, and the cursor falls to 2.
TEST_F(EditWidgetTest, SettingAShorterTextLowersTheCursorAndDropsASelectionThatNoLongerFits) {
    auto field = editing("abcdef");
    keys(*field, {L, kShiftOn, L, L});
    EXPECT_EQ(stateOf(*field), (State{"abcdef", 3, 3, 2}));
    field->setText(false, "abcdx");
    EXPECT_EQ(stateOf(*field), (State{"abcdx", 3, 3, 2}));
    field->setText(false, "ab");
    EXPECT_EQ(stateOf(*field), (State{"ab", 2, 0, 0}));
}

// --- clipboard ------------------------------------------------------------------------------------------

TEST_F(EditWidgetTest, PasteKeepsOnlyAllowedCharactersAndCutsWholeCharacters) {
    CountingListener any;  // every character from the space on
    CountingListener name;
    name.firstAllowed = 33;
    // Seven two-byte characters make 14 bytes. After the "a" the limit of 12 would fall inside the
    // sixth, so only five are kept: 1 + 10 = 11 bytes.
    std::string sevenAcutes;
    for (int i = 0; i < 7; ++i) sevenAcutes += "\xC3\xA9";
    struct Case {
        const char* what;
        EditListener* listener;  // null: the field's own
        std::string text;
        std::vector<int> keysBefore;
        std::string clipboard;
        State expected;
    };
    // The limit cuts the text after the insertion, not the pasted part: pasting 13 characters
    // before "ab" gives 15, and the cut to 12 loses the old "ab" along with the "z". A field that
    // is already full refuses the paste instead of losing its tail. A broken byte replaced for the
    // wider listener takes three bytes, hence the cursor at 1 + 3 + 1 + 3 + 1 = 9.
    const Case cases[] = {
        {"at the cursor", nullptr, "ad", {L}, "bc", {"abcd", 3, 0, 0}},
        {"control characters are dropped",
         nullptr,
         "",
         {},
         "a\tb\nc\r\x01"
         "d\x7F",
         {"abcd", 4, 0, 0}},
        {"the field's own listener drops non-ASCII", nullptr, "", {}, "x\xC3\xA9y", {"xy", 2, 0, 0}},
        {"a name listener drops the space", &name, "", {}, "Ada Lo", {"AdaLo", 5, 0, 0}},
        {"broken UTF-8 is dropped by the field's own listener",
         nullptr,
         "",
         {},
         "a\xC3(\xFF"
         "b",
         {"a(b", 3, 0, 0}},
        {"broken UTF-8 is replaced for a wider listener",
         &any,
         "",
         {},
         "a\xC3(\xFF"
         "b",
         {"a\xEF\xBF\xBD(\xEF\xBF\xBD"
          "b",
          9, 0, 0}},
        {"over a selection", nullptr, "abcd", {kShiftOn, L, L, kShiftOff}, "XY", {"abXY", 4, 0, 0}},
        {"cut to the limit, cursor at the end",
         nullptr,
         "ab",
         {HOME},
         "0123456789xyz",
         {"0123456789xy", 12, 0, 0}},
        {"the cut never splits a character",
         &any,
         "a",
         {},
         sevenAcutes,
         {"a" + sevenAcutes.substr(0, 10), 11, 0, 0}},
        {"into a full field nothing", nullptr, "abcdefghijkl", {HOME}, "x", {"abcdefghijkl", 0, 0, 0}},
        {"an empty clipboard nothing", nullptr, "ab", {}, "", {"ab", 2, 0, 0}},
        {"only refused characters nothing", nullptr, "ab", {}, "\t\n", {"ab", 2, 0, 0}},
    };
    for (const Case& c : cases) {
        auto field = editing(c.text, c.listener);
        keys(*field, c.keysBefore);
        // Filled just before the paste, because the device is shared by all cases.
        device.clipboard = c.clipboard;
        keys(*field, {PASTE});
        EXPECT_EQ(stateOf(*field), c.expected) << c.what;
        EXPECT_EQ(device.clipboard, c.clipboard) << c.what << ": a paste leaves the clipboard alone";
    }
}

// Copying without a selection must not write at all: the count stays 0 and "old" survives, where
// an empty write would wipe what the user had there.
TEST_F(EditWidgetTest, CopyPutsTheSelectedCharactersOnTheClipboard) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> keys;
        std::string clipboard;
        int writes;
    };
    const Case cases[] = {
        {"the last two", "abc", {kShiftOn, L, L, kShiftOff, COPY}, "bc", 1},
        {"a multi-byte character",
         "a\xE2\x82\xAC"
         "b",
         {L, kShiftOn, L, kShiftOff, COPY},
         "\xE2\x82\xAC",
         1},
        {"everything", "Ada", {kShiftOn, HOME, kShiftOff, COPY}, "Ada", 1},
        {"without a selection nothing", "abc", {L, COPY}, "old", 0},
    };
    for (const Case& c : cases) {
        device.clipboard = "old";
        device.writes = 0;
        auto field = editing(c.text);
        keys(*field, c.keys);
        EXPECT_EQ(device.clipboard, c.clipboard) << c.what;
        EXPECT_EQ(device.writes, c.writes) << c.what;
        EXPECT_EQ(field->getText(), c.text) << c.what;
    }
}

// --- key repeat -----------------------------------------------------------------------------------------

TEST_F(EditWidgetTest, AHeldKeyActsAtOnceAgainAfter500MsThenEvery150Ms) {
    struct Case {
        int heldMs;
        size_t typed;
    };
    // The key acts at 0, 500, 650, 800 and 950 ms. Most times come in pairs on both sides of such
    // a moment, so 490 still gives one letter and 500 gives two.
    const Case cases[] = {{0, 1}, {490, 1}, {500, 2}, {640, 2}, {650, 3}, {790, 3}, {800, 4}, {950, 5}};
    for (const Case& c : cases) {
        auto field = editing("");
        // Never released: the key is held for as long as the frames run.
        field->keyPressed('a');
        advance(*field, c.heldMs);
        EXPECT_EQ(field->getText().size(), c.typed) << "held " << c.heldMs << " ms";
    }
}

TEST_F(EditWidgetTest, ReleasingStopsTheRepeat) {
    struct Case {
        const char* what;
        int key;
        int released;  // the key let go after 700 ms
        std::string text;
        std::string expected;
    };
    // In 700 ms a key acts three times, at 0, 500 and 650. A letter then stops at any release, but
    // Backspace only at its own: held for 1700 ms it acts 11 times, which is more than enough to
    // empty the ten letters.
    const Case cases[] = {
        {"a letter, released", 'a', 'a', "", "aaa"},
        {"a letter stops at the release of any key", 'a', EditWidget::kKeyLeftShift, "", "aaa"},
        {"Backspace", BS, BS, "abcdef", "abc"},
        {"Backspace goes on while another key is let go", BS, EditWidget::kKeyLeftShift, "abcdefghij", ""},
    };
    for (const Case& c : cases) {
        auto field = editing(c.text);
        field->keyPressed(c.key);
        advance(*field, 700);
        field->keyReleased(c.released);
        advance(*field, 1000);
        EXPECT_EQ(field->getText(), c.expected) << c.what;
    }
}

TEST_F(EditWidgetTest, CursorKeysRepeatButCopyAndPasteActOncePerPress) {
    auto field = editing("abcdefgh");
    field->keyPressed(L);
    // Four steps left from the end at 8 put the cursor at 4, which is where the paste below goes
    // in.
    advance(*field, 800);  // at once, 500, 650, 800
    field->keyReleased(L);
    EXPECT_EQ(field->getCursor(), 4);

    device.clipboard = "x";
    field->keyPressed(PASTE);
    // Long enough for several repeats, yet only one "x" may appear.
    advance(*field, 1000);
    field->keyReleased(PASTE);
    EXPECT_EQ(field->getText(), "abcdxefgh");
}

TEST_F(EditWidgetTest, AKeyHeldWhenTheFieldLosesTheKeyboardStopsRepeating) {
    auto field = editing("");
    field->keyPressed('a');
    // The field loses the keyboard while the key is down and will not see its release, so it has
    // to end the repeat itself.
    EXPECT_FALSE(field->touchDown(ofPoint(500.0f, 5.0f)));
    advance(*field, 2000);
    field->keyReleased('a');  // goes past the field now
    EXPECT_EQ(field->getText(), "a");
}

// --- mouse ----------------------------------------------------------------------------------------------

TEST_F(EditWidgetTest, TheCharacterUnderAPointIsFoundThroughTheFont) {
    struct Case {
        float x;
        int index;
    };
    // "ab€d": characters at 0-10, 10-20, 20-30 (bytes 2 to 4), 30-40.
    const Case cases[] = {{-5.0f, 0}, {0.0f, 0},  {10.0f, 0}, {10.5f, 1}, {20.0f, 1}, {25.0f, 2},
                          {30.0f, 2}, {31.0f, 5}, {40.0f, 5}, {40.5f, 6}, {150.0f, 6}};
    Field field(font);
    field.setText(false,
                  "ab\xE2\x82\xAC"
                  "d");
    // A point on the border between two characters belongs to the left one: 10 gives 0 and 10.5
    // gives 1. The result is a byte offset, so the "d" behind the three-byte character is 5, and a
    // point right of the text gives its length, 6.
    for (const Case& c : cases) EXPECT_EQ(field.characterIndexAt(c.x), c.index) << "x " << c.x;

    field.setText(false, "");
    EXPECT_EQ(field.characterIndexAt(15.0f), 0);
    // Without a font nothing can be measured and the result is -1, unlike the 0 of an empty text.
    field.setFontName("missing");
    field.setText(false, "ab");
    EXPECT_EQ(field.characterIndexAt(15.0f), -1);
}

TEST_F(EditWidgetTest, AClickPlacesTheCursorAndADragSelects) {
    auto field = editing("abcdef");
    // The click in editing() has used up the one that selects everything, so this one places the
    // cursor: 25 lies on the "c", index 2.
    EXPECT_TRUE(field->touchDown(ofPoint(25.0f, 5.0f)));
    field->touchUp(ofPoint(25.0f, 5.0f));
    EXPECT_EQ(stateOf(*field), (State{"abcdef", 2, 0, 0}));

    field->touchDown(ofPoint(150.0f, 5.0f));
    field->touchUp(ofPoint(150.0f, 5.0f));
    EXPECT_EQ(field->getCursor(), 6) << "right of the text: the end";

    struct Step {
        float x;
        State expected;
    };
    // Down inside "b", then right over "c" and "d", back left past the start, and right again.
    field->touchDown(ofPoint(15.0f, 5.0f));
    // Dragging right, the selection runs from the pressed "b" up to the letter under the pointer
    // without including it: at 35, on the "d", it is "bc", 1+2. Dragging left, the pressed letter
    // itself stays in: at 5 it is "ab", 0+2. Back on the "b" it is 1+1, whereas a plain click
    // there selects nothing.
    const Step steps[] = {
        {35.0f, {"abcdef", 3, 1, 2}}, {45.0f, {"abcdef", 4, 1, 3}}, {25.0f, {"abcdef", 2, 1, 1}},
        {5.0f, {"abcdef", 0, 0, 2}},  {15.0f, {"abcdef", 1, 1, 1}},
    };
    for (const Step& s : steps) {
        field->touchMoved(ofPoint(s.x, 5.0f));
        EXPECT_EQ(stateOf(*field), s.expected) << "moved to " << s.x;
    }
    field->touchUp(ofPoint(15.0f, 5.0f));
    EXPECT_EQ(stateOf(*field), (State{"abcdef", 1, 1, 1})) << "a release keeps a dragged selection";
}

// --- drawing --------------------------------------------------------------------------------------------

// The rectangles filled by the draws since the last reset, as x, y, width, height.
std::vector<ofRectangle> filledRects(const RecordingGlBackend& gl) {
    std::vector<ofRectangle> out;
    for (const auto& d : gl.draws()) {
        // Only strips of four vertices with three coordinates each are taken as rectangles; other
        // draws are passed over.
        if (d.mode != GL_TRIANGLE_STRIP || d.count != 4 || d.vertexSize != 3) continue;
        const auto& p = d.positions;
        // Reads the left and top from the first vertex, the right edge from the x of the second
        // and the bottom from the y of the third, so it counts on the strip's order top left, top
        // right, bottom left.
        out.push_back({p[0], p[1], p[3] - p[0], p[7] - p[1]});
    }
    return out;
}

TEST_F(EditWidgetTest, ASelectionIsABandWithRecolouredTextAndTheCursorBlinks) {
    auto field = editing("abc", nullptr, "<EditWidget font=\"small\" c_select_txt=\"FF00FF00\"/>");
    keys(*field, {kShiftOn, L, kShiftOff});  // "c" selected, cursor before it
    // Forgets whatever was recorded before, so that the rectangles and text runs below come from
    // this one draw.
    gl.reset();
    font.drawn.clear();
    field->draw();

    const std::vector<ofRectangle> rects = filledRects(gl);
    ASSERT_EQ(rects.size(), 2u);
    // The band comes first and the cursor after it, thus on top. Both start at 20, where the "c"
    // begins, and both are centred on 20, half the field's height: 9 + 22 / 2 and 7.5 + 25 / 2.
    EXPECT_EQ(rects[0], ofRectangle(20.0f, 9.0f, 10.0f, 22.0f)) << "the band";
    EXPECT_EQ(rects[1], ofRectangle(20.0f, 7.5f, 2.0f, 25.0f)) << "the cursor";
    std::string drawnText;
    for (const auto& run : font.drawn) {
        // The runs are joined before comparing, so the test does not depend on how the unselected
        // text is split up.
        drawnText += run.text;
        const bool selected = run.text == "c";
        EXPECT_EQ(run.colour, selected ? 0xFF00FF00u : 0xFFFFFFFFu) << run.text;
    }
    EXPECT_EQ(drawnText, "abc");

    struct Blink {
        int ms;
        bool shown;
    };
    // Shown for 500 ms and hidden for 500 ms, with the change falling on the frame that reaches
    // the border.
    const Blink blinks[] = {{0, true}, {490, true}, {500, false}, {990, false}, {1000, true}};
    for (const Blink& b : blinks) {
        // Right and Left together leave the cursor where it was but start the blinking afresh, so
        // each time counts from here.
        keys(*field, {R, L});  // a move shows the cursor again
        advance(*field, b.ms);
        EXPECT_EQ(field->isCursorShown(), b.shown) << b.ms << " ms after a move";
    }
    field->touchDown(ofPoint(500.0f, 5.0f));
    EXPECT_FALSE(field->isCursorShown()) << "not while the field lacks the keyboard";
}

// The text lies where the label's alignment draws it, measured in the units the label draws in
// (the font's, whatever the window's fit): the cursor, the band and the clicks follow it.
TEST_F(EditWidgetTest, CursorBandAndClicksFollowTheTextWhereTheAlignmentDrawsIt) {
    struct Case {
        const char* align;  // empty: none
        float width;        // of the field
        float fontScale;    // font units per design unit
        float textX;        // where "Bob" is drawn, in design units
    };
    // "Bob" is 30 wide, so centred in 380 it starts at (380 - 30) / 2 = 175 and right-aligned in
    // 200 at 170. In 201 the centre gives 85.5, which "C" draws at the whole 85 and "Cs" keeps.
    // With no alignment the text lies as with "E".
    const Case cases[] = {
        {"W", 200, 1, 0},     {"NW", 200, 2, 0},   {"C", 380, 1, 175}, {"C", 201, 1, 85},
        {"Cs", 201, 1, 85.5f}, {"C", 380, 2, 175}, {"E", 200, 1, 170}, {"", 200, 1, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("align \"") + c.align + "\" width " + std::to_string(c.width) + " font scale " +
                     std::to_string(c.fontScale));
        // The fit of the window differs from the font's scale: it must not matter.
        ScalerScope window(1366, 768, 1920, 1200);
        font.scale = c.fontScale;
        const std::string align = *c.align != 0 ? std::string(" align=\"") + c.align + "\"" : "";
        auto field = editing("", nullptr, "<EditWidget font=\"small\"" + align + "/>");
        // The constructor of Field sets "W", so leaving out the attribute is not enough to get a
        // field without alignment.
        if (align.empty()) field->setTextAlign(kAnchorNone);
        // editing() gives each field a width of 200, so the width of the case has to be set after
        // it.
        field->setRect(ofRectangle(0.0f, 0.0f, c.width, 40.0f));
        typeText(*field, "Bob");

        font.drawn.clear();
        gl.reset();
        field->draw();
        ASSERT_EQ(font.drawn.size(), 1u);
        // The font records font units while rectangles and clicks are in design units, so this
        // division comes before any comparison.
        const float drawnX = font.drawn[0].x / c.fontScale;
        EXPECT_FLOAT_EQ(drawnX, c.textX);
        std::vector<ofRectangle> rects = filledRects(gl);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_FLOAT_EQ(rects[0].x, drawnX + 30.0f) << "the cursor after the last letter";

        for (int letter = 0; letter < 3; ++letter) {
            // The middle of the letter, well away from the borders. The text is ASCII, so letter
            // numbers and byte offsets agree.
            const ofPoint middle(drawnX + 10.0f * static_cast<float>(letter) + 5.0f, 20.0f);
            field->touchDown(middle);
            field->touchUp(middle);
            EXPECT_EQ(field->getCursor(), letter) << "a click on letter " << letter;
        }
        // From the middle of the "o" to the middle of the "b": the letter under the release is not
        // included, so only the "o" is selected.
        field->touchDown(ofPoint(drawnX + 15.0f, 20.0f));  // on the "o"
        field->touchMoved(ofPoint(drawnX + 25.0f, 20.0f));
        field->touchUp(ofPoint(drawnX + 25.0f, 20.0f));
        ASSERT_EQ(field->getSelectedText(), "o");
        font.drawn.clear();
        gl.reset();
        field->draw();
        // The selection splits the text into "B", "o" and "b", and the middle run is the selected
        // one.
        ASSERT_EQ(font.drawn.size(), 3u);
        ASSERT_EQ(font.drawn[1].text, "o");
        rects = filledRects(gl);
        // Only the first rectangle, the band, matters here; whether the cursor is drawn as well is
        // left open.
        ASSERT_GE(rects.size(), 1u);
        EXPECT_FLOAT_EQ(rects[0].x, font.drawn[1].x / c.fontScale) << "the band under the selected letter";
        EXPECT_FLOAT_EQ(rects[0].width, 10.0f);
    }
    font.scale = 1.0f;
}

// --- loading and refresh -------------------------------------------------------------------------------

TEST_F(EditWidgetTest, XmlColoursAndDefaultTextComeBackAtEachRefresh) {
    ObjectFactory::registerWidgets();
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("EditWidget"));
    // Only borrowed: made keeps the ownership until the end of the test.
    auto* field = dynamic_cast<EditWidget*>(made.get());
    ASSERT_NE(field, nullptr);
    // The colours a field has before any XML is loaded.
    EXPECT_EQ(field->getSelectionColour(), 0xC0000000u);
    EXPECT_EQ(field->getCursorColour(), 0xFF000000u);

    TiXmlDocument doc;
    ASSERT_TRUE(
        parseXmlDocument(&doc,
                         "<EditWidget c_select_txt=\"FF00FF00\" c_select=\"80102030\" c_cursor=\"FFAA0000\" "
                         "def_txt=\"NAME_KEY\"/>"));
    field->load("screens/test.xml", doc.RootElement());
    EXPECT_EQ(field->getSelectedTextColour(), 0xFF00FF00u);
    EXPECT_EQ(field->getSelectionColour(), 0x80102030u);
    EXPECT_EQ(field->getCursorColour(), 0xFFAA0000u);
    EXPECT_EQ(field->getDefaultTextKey(), "NAME_KEY");

    field->setRect(ofRectangle(0.0f, 0.0f, 100.0f, 30.0f));
    field->refresh();
    // After a refresh the cursor stands behind the eight bytes of the key and nothing is selected;
    // selecting is left to the first click.
    EXPECT_EQ(stateOf(*field), (State{"NAME_KEY", 8, 0, 0}));
    field->touchDown(ofPoint(5.0f, 5.0f));
    // Shift and Backspace are pressed but never released, so that the refresh below meets held
    // keys. The click has selected the whole text, hence one Backspace empties it.
    field->keyPressed(EditWidget::kKeyLeftShift);
    field->keyPressed(BS);
    EXPECT_EQ(field->getText(), "");
    field->refresh();
    EXPECT_EQ(stateOf(*field), (State{"NAME_KEY", 8, 0, 0}));
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(field->isShiftDown());
    // Zero means that no key is held: the refresh has ended the repeat of the Backspace and let go
    // of Shift as well.
    EXPECT_EQ(field->eraser().heldKey(), 0);
    // No listener was ever set, so the field answers as its own.
    EXPECT_EQ(&field->listener(), field);
}

}  // namespace
