/*
 * Turns key and mouse events into edits of a label's text, and draws the selection band, the text
 * and a blinking cursor. Key presses go to small action objects, which call back into the widget
 * once at the press and, for typing, moving and erasing, again from update while the key is held.
 * The edits share the cursor and a selection kept as start and length, all in bytes, and those
 * that change the text end in applyEdit, which tells the listener. Mouse handling and drawing rely
 * on the same prefix measurements, so clicks land where the glyphs are drawn.
 */
#include "ui/widgets/EditWidget.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/Localization.h"
#include "foundation/TextLayout.h"
#include "foundation/TextLayoutFont.h"
#include "foundation/Utf8.h"
#include "foundation/XmlValues.h"
#include "graphics/GlyphMap.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "platform/Device.h"

namespace {

// Default listener answers.
constexpr int kFirstPrintable = 32;
// Stops short of 127, which is the Delete key's code here and must not be typed as a character.
constexpr int kLastPrintable = 126;
constexpr int kDefaultMaxLength = 12;

// Selection band and cursor heights in line heights; the cursor's width in design units.
constexpr float kBandHeight = 1.1f;
constexpr float kCursorHeight = 1.25f;
// Already in design units, so unlike the two heights it is not divided by the font's scale when
// drawn.
constexpr float kCursorWidth = 2.0f;
// One blink phase of the cursor, in ms.
constexpr double kBlinkPhase = 500.0;

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits decide.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

// The start of the character that ends at pos.
size_t previousBoundary(const std::string& text, size_t pos) {
    if (pos == 0) return 0;
    // Steps back over continuation bytes to the lead byte. In "aé" (61 C3 A9) with pos 3, back
    // starts at 2, finds A9 and stops at 1, where C3 begins the character.
    size_t back = pos - 1;
    // A character has at most three continuation bytes.
    while (back > 0 && pos - back < 4 && isContinuation(static_cast<unsigned char>(text[back]))) --back;
    return back;
}

// The end of the character that starts at pos.
size_t nextBoundary(const std::string& text, size_t pos) {
    if (pos >= text.size()) return text.size();
    const size_t length = static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(text[pos])));
    // The minimum keeps a sequence cut off at the end of the text from pointing past it.
    return std::min(text.size(), pos + length);
}

// The longest start of text of at most limit bytes that ends on a character boundary.
size_t wholeCharactersWithin(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text.size();
    size_t end = 0;
    // Advances by whole characters while they fit. For "aaé" (4 bytes) and a limit of 3, the ends
    // tried are 1, 2 and 4; 4 is too far, so 2 is returned. The test next > end stops the loop
    // should the boundary no longer advance.
    for (size_t next = nextBoundary(text, end); next <= limit && next > end; next = nextBoundary(text, end))
        end = next;
    return end;
}

// A key code as one UTF-8 character; empty for codes that are no character.
std::string characterOf(int key) {
    const auto c = static_cast<uint32_t>(key);
    std::string out;
    // Zero, negative codes, codes above the Unicode range and the surrogates D800 to DFFF have no
    // UTF-8 form; the caller takes the empty result as "insert nothing".
    if (key <= 0 || c > 0x10FFFFu || (c >= 0xD800u && c <= 0xDFFFu)) return out;
    if (c < 0x80u) {
        out += static_cast<char>(c);
    } else if (c < 0x800u) {
        // Two bytes carry 5 + 6 bits: 0xE9 gives C3 (0xC0 | 3) and A9 (0x80 | 0x29).
        out += static_cast<char>(0xC0u | (c >> 6));
        out += static_cast<char>(0x80u | (c & 0x3Fu));
    } else if (c < 0x10000u) {
        // Three bytes carry 4 + 6 + 6 bits: 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0u | (c >> 12));
        out += static_cast<char>(0x80u | ((c >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (c & 0x3Fu));
    } else {
        out += static_cast<char>(0xF0u | (c >> 18));
        out += static_cast<char>(0x80u | ((c >> 12) & 0x3Fu));
        out += static_cast<char>(0x80u | ((c >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (c & 0x3Fu));
    }
    return out;
}

// Font units per design unit: what the label's text drawing divides the font's measures by.
float unitsPerDesignUnit(TextLayoutFont& font) {
    const float scale = font.getContentScale();
    // A zero, negative or non-finite scale falls back to 1, because callers divide by the result.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

// A filled rectangle in design units; the fill mode is put back afterwards.
void fillRect(uint32_t colour, float x, float y, float width, float height) {
    // The fill mode is shared drawing state, hence the save and restore. The colour is not
    // restored, so whatever is drawn next has to set its own.
    const bool filled = ofGetStyle().fill;
    ofFill();
    ofSetColorARGB(colour);
    drawScaledRect(x, y, width, height);
    if (!filled) ofNoFill();
}

}  // namespace

// --- key actions ------------------------------------------------------------------------------------

void EditWidget::EditAction::reset() {
    key_ = 0;
    repeatTimer_ = 0.0;
    repeatCount_ = 0;
}

// The key is stored before step() because the steps read key_ to know what to do. The first step
// runs within the key press itself, not at the next update.
void EditWidget::EditAction::hold(int key) {
    key_ = key;
    repeatCount_ = 1;
    step();
    repeatTimer_ = kRepeatDelay;
}

void EditWidget::EditAction::update(double dt) {
    if (key_ == 0) return;
    repeatTimer_ -= dt;
    if (repeatTimer_ > 0.0) return;
    ++repeatCount_;
    // The timer restarts from the full interval and the overshoot is dropped, so one update runs
    // at most one step: a long frame delays repeats instead of causing a burst of them.
    repeatTimer_ = kRepeatInterval;
    step();
}

void EditWidget::Printer::keyPressed(int key) {
    // Codes from 256 on are cursor, function and modifier keys, never characters.
    if (key < kFirstSpecialKey && owner_.listener().isCharAllowed(key)) hold(key);
}

void EditWidget::Printer::keyReleased(int) {
    reset();
}

// The character goes in at the cursor, with the length limit checked anew at each repetition, so a
// held key stops adding text once the field is full.
void EditWidget::Printer::step() {
    owner_.typeCharacter(key_);
}

void EditWidget::CursorMover::keyPressed(int key) {
    // The first key held wins: pressing Right while Left is down changes nothing until Left is
    // released.
    if (key_ != 0) return;
    if (key == kKeyLeft || key == kKeyRight || key == kKeyHome || key == kKeyEnd) hold(key);
}

void EditWidget::CursorMover::keyReleased(int key) {
    if (key == key_) reset();
}

void EditWidget::CursorMover::step() {
    owner_.moveCursor(key_);
}

void EditWidget::Eraser::keyPressed(int key) {
    if (key == kKeyBackspace || key == kKeyDelete) hold(key);
}

void EditWidget::Eraser::keyReleased(int key) {
    // Only the release of the held key ends the repeat; letting go of Shift or another key leaves
    // it running.
    if (key == key_) reset();
}

void EditWidget::Eraser::step() {
    owner_.erase(key_ == kKeyBackspace);
}

void EditWidget::Buffer::keyPressed(int key) {
    if (key_ != 0) return;
    if (key == kKeyCopy || key == kKeyPaste) hold(key);
}

void EditWidget::Buffer::keyReleased(int key) {
    if (key == key_) reset();
}

// Runs once per press, because this action's update does nothing and its repeat timer therefore
// never counts down.
void EditWidget::Buffer::step() {
    if (key_ == kKeyCopy) {
        owner_.copySelection();
    } else {
        owner_.paste();
    }
}

// --- the widget -------------------------------------------------------------------------------------

EditWidget::EditWidget() = default;

EditWidget::EditWidget(const std::string& name) : Label(name) {}

bool EditWidget::isCharAllowed(int key) {
    return key >= kFirstPrintable && key <= kLastPrintable;
}

int EditWidget::maxLength() {
    return kDefaultMaxLength;
}

void EditWidget::load(const std::string& file, const TiXmlElement* element) {
    Label::load(file, element);
    if (element == nullptr) return;
    // The present colour is handed over as the fallback value, so the member defaults serve
    // layouts that leave an attribute out.
    selectedTextColour_ = getXmlHex(element, "c_select_txt", selectedTextColour_);
    selectionColour_ = getXmlHex(element, "c_select", selectionColour_);
    cursorColour_ = getXmlHex(element, "c_cursor", cursorColour_);
    defaultTextKey_ = getXmlString(element, "def_txt", defaultTextKey_);
}

void EditWidget::refresh() {
    Label::refresh();
    // Fills in the widget itself only when no listener is set, so one set before the refresh is
    // kept.
    if (listener_ == nullptr) listener_ = this;
    cursorMover_.reset();
    eraser_.reset();
    printer_.reset();
    editing_ = false;
    shiftDown_ = false;
    // Without a localization object the key itself becomes the text.
    const std::string text =
        gLocalization != nullptr ? gLocalization->getText(defaultTextKey_) : defaultTextKey_;
    // The text is already looked up, so it is passed as plain text and not as a key. The listener
    // is not told of this change, as only applyEdit reports edits.
    setText(false, text);
    cursor_ = static_cast<int>(getText().size());
    layoutText(0.0f);
}

void EditWidget::setText(bool isKey, const std::string& text) {
    Label::setText(isKey, text);
    const int length = static_cast<int>(getText().size());
    cursor_ = std::min(cursor_, length);
    // A selection is dropped whole rather than trimmed: with start 2 and length 5, a new text of 4
    // bytes clears it, while one of 7 bytes keeps it.
    if (selectionLength_ > 0 && selectionStart_ + selectionLength_ > length) clearSelection();
}

void EditWidget::update(double& dt) {
    Label::update(dt);
    // The actions are updated whether or not the field is being edited, which is why losing the
    // keyboard has to reset them. The copy and paste action is left out, as it never repeats.
    printer_.update(dt);
    eraser_.update(dt);
    cursorMover_.update(dt);
    blinkTimer_ += dt;
}

std::string EditWidget::getSelectedText() const {
    const std::string& text = getText();
    // substr throws when the start lies beyond the end of the text, so that case is ruled out
    // first; a length that runs past the end is merely clipped.
    if (selectionLength_ <= 0 || selectionStart_ < 0 || static_cast<size_t>(selectionStart_) >= text.size())
        return {};
    return text.substr(static_cast<size_t>(selectionStart_), static_cast<size_t>(selectionLength_));
}

bool EditWidget::isCursorShown() const {
    if (!editing_) return false;
    // Even phases show the cursor: 0 to 499 ms is phase 0 (shown), 500 to 999 ms is phase 1
    // (hidden), and 1200 ms falls in phase 2 (shown).
    const auto phase = static_cast<long long>(std::floor(blinkTimer_ / kBlinkPhase));
    return phase % 2 == 0;
}

// --- keyboard ---------------------------------------------------------------------------------------

void EditWidget::trackModifier(int key, bool down) {
    if (key == kKeyLeftShift || key == kKeyRightShift) shiftDown_ = down;
}

void EditWidget::keyPressed(int key) {
    if (!editing_) {
        Label::keyPressed(key);
        return;
    }
    trackModifier(key, true);
    // Handled before the actions see the key, so Return is never typed, even if the listener would
    // allow code 13.
    if (key == kKeyReturn) {
        listener().onReturn(*this);
        return;
    }
    if (key == kKeyCopy || key == kKeyPaste) {
        buffer_.keyPressed(key);
        return;
    }
    // All three actions get every remaining key and pick out their own. Backspace (8) and Delete
    // (127) lie below the special keys, so a listener that allowed them as characters would have
    // them both typed and erasing.
    printer_.keyPressed(key);
    cursorMover_.keyPressed(key);
    eraser_.keyPressed(key);
}

void EditWidget::keyReleased(int key) {
    if (!editing_) {
        Label::keyReleased(key);
        return;
    }
    trackModifier(key, false);
    if (key == kKeyCopy || key == kKeyPaste) {
        buffer_.keyReleased(key);
        return;
    }
    printer_.keyReleased(key);
    cursorMover_.keyReleased(key);
    eraser_.keyReleased(key);
}

void EditWidget::resetActions() {
    cursorMover_.reset();
    eraser_.reset();
    printer_.reset();
    buffer_.reset();
}

// --- editing ----------------------------------------------------------------------------------------

void EditWidget::clearSelection() {
    selectionStart_ = 0;
    selectionLength_ = 0;
}

// Calls the label's setText rather than this class's override, so neither cursor nor selection is
// adjusted here. Callers must set both first; the listener then finds them matching the new text.
void EditWidget::applyEdit(const std::string& text) {
    Label::setText(false, text);
    layoutText(0.0f);
    listener().onTextChanged(*this);
}

void EditWidget::typeCharacter(int key) {
    // Typing replaces the selection. It is erased first so that the limit is checked against the
    // shortened text; the listener then hears of two changes, the erasure and the insertion.
    if (selectionLength_ > 0) erase(true);
    const std::string character = characterOf(key);
    std::string text = getText();
    const int limit = listener().maxLength();
    // The sum is compared as a signed number, so a negative limit refuses everything instead of
    // turning into a huge unsigned value. The limit counts bytes: with 11 of 12 used, "a" still
    // fits but the two-byte "é" does not.
    if (character.empty() || static_cast<long long>(text.size() + character.size()) > limit) return;
    const size_t at = std::min(static_cast<size_t>(std::max(cursor_, 0)), text.size());
    text.insert(at, character);
    cursor_ = static_cast<int>(at + character.size());
    applyEdit(text);
}

void EditWidget::erase(bool backward) {
    std::string text = getText();
    const size_t before = text.size();
    // The cursor is brought into the range 0 to the text's size before it serves as an offset,
    // since string edits beyond the end throw.
    size_t at = std::min(static_cast<size_t>(std::max(cursor_, 0)), text.size());
    if (selectionLength_ > 0) {
        at = std::min(static_cast<size_t>(std::max(selectionStart_, 0)), text.size());
        text.erase(at, static_cast<size_t>(selectionLength_));
        // Cleared before applyEdit, so that the listener never sees a selection over text that is
        // gone.
        clearSelection();
    } else if (backward) {
        const size_t from = previousBoundary(text, at);
        text.erase(from, at - from);
        at = from;
    } else {
        text.erase(at, nextBoundary(text, at) - at);
    }
    // Backspace at the start and Delete at the end remove nothing; returning here spares the
    // listener a change that did not happen.
    if (text.size() == before) return;
    cursor_ = static_cast<int>(at);
    applyEdit(text);
}

void EditWidget::moveCursor(int key) {
    const std::string& text = getText();
    const size_t from = std::min(static_cast<size_t>(std::max(cursor_, 0)), text.size());
    size_t to = from;
    switch (key) {
        case kKeyLeft:
            to = previousBoundary(text, from);
            break;
        case kKeyRight:
            to = nextBoundary(text, from);
            break;
        case kKeyHome:
            to = 0;
            break;
        case kKeyEnd:
            to = text.size();
            break;
        default:
            return;
    }
    // A key that cannot move the cursor, such as Left at position 0, leaves the selection and the
    // blink as they are.
    if (to == from) return;
    updateSelection(key, static_cast<int>(from), static_cast<int>(to));
    cursor_ = static_cast<int>(to);
    // Starts a shown phase, so the cursor stays visible while it is being moved.
    blinkTimer_ = 0.0;
}

void EditWidget::updateSelection(int key, int from, int to) {
    if (!shiftDown_) {
        clearSelection();
        return;
    }
    // The first Shift move selects the stretch just crossed: from 5 to 4 gives start 4, length 1.
    if (selectionLength_ == 0) {
        selectionStart_ = std::min(from, to);
        selectionLength_ = std::abs(to - from);
        return;
    }
    // The end at which the cursor sits moves; the other end stays.
    const int step = std::abs(to - from);
    switch (key) {
        case kKeyLeft:
            // A start before the new position means the cursor was at the right end, so the
            // selection shrinks; reaching the start empties it. Otherwise the cursor is at the
            // left end and the selection grows: start 4, length 1 with a move from 4 to 3 becomes
            // start 3, length 2.
            if (selectionStart_ < to) {
                selectionLength_ -= step;
            } else if (selectionStart_ == to) {
                clearSelection();
            } else {
                selectionStart_ -= step;
                selectionLength_ += step;
            }
            break;
        case kKeyRight:
            // The mirror case: a cursor at the left end shrinks the selection from that side,
            // otherwise the right end grows. Start 3, length 2 with a move from 3 to 4 becomes
            // start 4, length 1.
            if (selectionStart_ == from) {
                selectionStart_ += step;
                selectionLength_ -= step;
            } else {
                selectionLength_ += step;
            }
            break;
        default: {
            const int end = selectionStart_ + selectionLength_;
            // Home and End may jump across the whole selection, so it is rebuilt from the fixed
            // end. With 3 to 5 selected and the cursor at 3, the anchor is 5, and Home gives start
            // 0, length 5.
            const int anchor = from <= selectionStart_ ? end : selectionStart_;
            selectionStart_ = std::min(anchor, to);
            selectionLength_ = std::abs(to - anchor);
            break;
        }
    }
    if (selectionLength_ <= 0) clearSelection();
}

void EditWidget::copySelection() {
    if (selectionLength_ < 1 || gDevice == nullptr) return;
    const std::string selected = getSelectedText();
    // An empty selection leaves the clipboard's content alone.
    if (!selected.empty()) gDevice->setClipboardText(selected);
}

std::string EditWidget::allowedCharacters(const std::string& text) {
    std::string wellFormed = text;
    // Done on a copy before decoding, so that the loop below walks over well-formed sequences.
    keepWellFormedUtf8(wellFormed);
    std::string kept;
    std::string_view rest(wellFormed);
    while (!rest.empty()) {
        uint32_t codePoint = 0;
        const size_t length = decodeUtf8(rest, codePoint);
        // The range test comes first so that the code point fits an int when the listener is
        // asked.
        if (codePoint <= 0x10FFFFu && listener().isCharAllowed(static_cast<int>(codePoint)))
            kept.append(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return kept;
}

void EditWidget::paste() {
    // The selection is erased even if the clipboard then turns out to hold nothing the listener
    // allows.
    if (selectionLength_ > 0) erase(true);
    if (gDevice == nullptr) return;
    const std::string pasted = allowedCharacters(gDevice->getClipboardText());
    std::string text = getText();
    const int limit = listener().maxLength();
    // Also returns for a limit of zero or less, so the limit is positive where it is cast to
    // size_t below.
    if (pasted.empty() || static_cast<long long>(text.size()) >= limit) return;
    const size_t at = std::min(static_cast<size_t>(std::max(cursor_, 0)), text.size());
    text.insert(at, pasted);
    cursor_ = static_cast<int>(at + pasted.size());
    if (static_cast<long long>(text.size()) >= limit) {
        // Cuts the joined text, not the pasted part. With a limit of 12, pasting "123456" after
        // "abcdefgh" leaves "abcdefgh1234" and the cursor at 12.
        text.resize(wholeCharactersWithin(text, static_cast<size_t>(limit)));
        cursor_ = static_cast<int>(text.size());
    }
    applyEdit(text);
}

// --- mouse ------------------------------------------------------------------------------------------

float EditWidget::prefixWidth(TextLayoutFont& font, size_t bytes) const {
    const std::string& text = getText();
    // Measures the prefix as one string and converts font units to design units. Offsets beyond
    // the text give its full width.
    return font.stringWidth(text.substr(0, std::min(bytes, text.size()))) / unitsPerDesignUnit(font);
}

float EditWidget::textLeft(TextLayoutFont& font) const {
    // Placed as the label places its line: by the horizontal part of the alignment, snapped
    // down to whole units when the alignment asks.
    const ofRectangle& bounds = getBounds();
    // Has to agree with the label's own placement, or the cursor, band and clicks drift from the
    // glyphs. For bounds at 0 with width 200 and a text 80 wide, the left edge is 0, 60 or 120 for
    // left, centred or right.
    const float width = prefixWidth(font, getText().size());
    const auto align = static_cast<int>(getTextAlign());
    const int horizontal = align & 0x00F;
    float x = horizontal == kTextAlignLeft      ? bounds.x
              : horizontal == kTextAlignHCenter ? bounds.x + (bounds.width - width) * 0.5f
                                                : bounds.x + bounds.width - width;
    if ((align & 0xF00) == kTextAlignSnap) x = std::floor(x);
    return x;
}

int EditWidget::characterIndexAt(float x) const {
    const std::string& text = getText();
    if (text.empty()) return 0;
    TextLayoutFont* font = textFont();
    if (font == nullptr) return -1;
    const float left = textLeft(*font);
    for (size_t start = 0; start < text.size();) {
        const size_t end = nextBoundary(text, start);
        // A point anywhere on a character yields the position before it. With the text at 10 and
        // characters 8 wide, x = 20 is past 18 but not 26, so the result is 1; points left of the
        // text give 0.
        if (x <= left + prefixWidth(*font, end)) return static_cast<int>(start);
        start = end;
    }
    return static_cast<int>(text.size());
}

// Unlike a first click into the field, this selects nothing, so typing appends to the text instead
// of replacing it.
void EditWidget::beginEditing() {
    clearSelection();
    cursor_ = static_cast<int>(getText().size());
    editing_ = true;
}

bool EditWidget::touchDown(const ofPoint& p) {
    if (Label::touchDown(p)) return true;
    const ofPoint local = toLocal(p);
    if (!getBounds().inside(local)) {
        editing_ = false;
        // Keys held now are released to nobody: they must not go on repeating.
        resetActions();
        return false;
    }
    if (!editing_) {
        // The first click only takes the keyboard and selects everything, so the next typed
        // character replaces the whole text.
        selectionStart_ = 0;
        selectionLength_ = static_cast<int>(getText().size());
        cursor_ = selectionLength_;
        editing_ = true;
        return true;
    }
    clearSelection();
    const int index = characterIndexAt(local.x);
    // A later click sets an empty selection at the clicked position, from which a drag grows. The
    // cursor itself follows in touchMoved or touchUp. Without a font the index is -1 and nothing
    // is set.
    if (index >= 0) selectionStart_ = dragIndex_ = index;
    return true;
}

void EditWidget::touchMoved(const ofPoint& p) {
    if (getCapturedChild() != nullptr) {
        Label::touchMoved(p);
        return;
    }
    const int index = characterIndexAt(toLocal(p).x);
    if (index < 0) return;
    const int start = selectionStart_;
    const int end = selectionStart_ + selectionLength_;
    // Moving right either shrinks the selection from its left end, when the position lies inside
    // it, or extends its right end. From 2 to 5 gives start 2, length 3; after a drag from 2 to 0,
    // moving to 1 gives start 1, length 1.
    if (index > dragIndex_) {
        const bool inside = index >= start && index <= end;
        if ((selectionLength_ > 0 || index <= start) && inside) {
            selectionStart_ = index;
            selectionLength_ = end - index;
        } else {
            selectionStart_ = std::min(start, index);
            selectionLength_ = std::abs(index - start);
        }
    } else if (index < dragIndex_) {
        // Moving left past the start extends the selection there, while a position at or after the
        // start pulls in the right end: start 2, length 3 with a move to 4 becomes length 2.
        if (index < start) {
            selectionStart_ = index;
            selectionLength_ = end - index;
        } else {
            selectionLength_ = index - start;
        }
    }
    dragIndex_ = cursor_ = index;
}

void EditWidget::touchUp(const ofPoint& p) {
    if (getCapturedChild() != nullptr) {
        Label::touchUp(p);
        return;
    }
    // A click without a drag just places the cursor; after a drag, touchMoved has already set it.
    if (selectionLength_ == 0) {
        const int index = characterIndexAt(toLocal(p).x);
        if (index >= 0) cursor_ = index;
    }
    Label::touchUp(p);
}

// --- drawing ----------------------------------------------------------------------------------------

void EditWidget::drawSelf() {
    TextLayoutFont* font = textFont();
    if (font == nullptr) return;
    const uint32_t colour = getTextColor();
    // The widget's alpha scales the alpha in the colour's top byte: 255 at 0.5 rounds to 128. The
    // minimum below keeps the result within that byte.
    const auto alpha = static_cast<uint32_t>(std::lround((colour >> 24) * getAlpha()));
    const uint32_t textColour = (colour & 0x00FFFFFFu) | (std::min(alpha, 0xFFu) << 24);
    const float scale = unitsPerDesignUnit(*font);
    const float height = getBounds().height;
    const float left = textLeft(*font);

    std::string shown = getText();
    const std::string selected = getSelectedText();
    if (!selected.empty()) {
        const auto start = static_cast<size_t>(selectionStart_);
        const float x = left + prefixWidth(*font, start);
        const float width = font->stringWidth(selected) / scale;
        const float band = kBandHeight * font->getLineHeight() / scale;
        fillRect(selectionColour_, x, (height - band) * 0.5f, width, band);
        char open[32];
        // The longest tag is 18 characters (8 hexadecimal digits) plus the terminator, well within
        // the buffer.
        std::snprintf(open, sizeof open, "{{color=%x}}", static_cast<unsigned>(selectedTextColour_));
        // The closing tag goes in first, since inserting the opening one would shift the end. For
        // "ell" in "hello" the offsets are 4, then 1.
        shown.insert(start + selected.size(), "{{/color}}");
        shown.insert(start, open);
    }

    if (!shown.empty()) {
        const std::string wrapped =
            isNoFormat() ? shown
                         : wrapColoredText(shown, *font, static_cast<int>(getBounds().width), lineHeight_);
        layoutTextLines(*font, getBounds(), wrapped, false, textColour, lineHeight_,
                        static_cast<int>(getTextAlign()));
    }

    // Drawn last so that the cursor lies over the band and the text.
    if (isCursorShown()) {
        const float x = left + prefixWidth(*font, static_cast<size_t>(std::max(cursor_, 0)));
        const float tall = kCursorHeight * font->getLineHeight() / scale;
        fillRect(cursorColour_, x, (height - tall) * 0.5f, kCursorWidth, tall);
    }
}
