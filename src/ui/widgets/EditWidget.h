#pragma once

#include <cstdint>
#include <string>

#include "kit/ofBaseApp.h"
#include "ui/widgets/Label.h"

class EditWidget;

// The owner of a text field: which characters may be typed or pasted, how long the text may grow,
// and what follows a change or Return.
class EditListener {
  public:
    virtual ~EditListener() = default;
    // Whether this key code (a character's code point) may be inserted as a character.
    virtual bool isCharAllowed(int key) = 0;
    // The longest text allowed, in bytes.
    virtual int maxLength() = 0;
    virtual void onTextChanged(EditWidget& /*field*/) {}
    virtual void onReturn(EditWidget& /*field*/) {}
};

// A one-line text input: a label whose text the player edits with the keyboard and the mouse. A
// click into the field gives it the keyboard and selects everything; keys type, erase (Backspace
// and Delete), move the cursor (Left, Right, Home, End; with Shift they select), copy (Ctrl+C) and
// paste (Ctrl+V) through the device's clipboard. Held keys repeat on their own: at once, after
// 500 ms, then every 150 ms. Positions count bytes of the UTF-8 text, but every move, erase and cut
// goes by whole characters; pasted text keeps only the characters the listener allows.
//
// XML (after the label's): "c_select_txt", "c_select", "c_cursor" (hexadecimal colours of the
// selected text, the selection band and the cursor) and "def_txt" (the key of the text shown after
// each refresh). The widget is its own listener (printable ASCII, at most 12 bytes) unless another
// is set.
class EditWidget : public Label, public EditListener {
  public:
    // Key codes the field acts on; codes from kFirstSpecialKey on are no characters.
    static constexpr int kFirstSpecialKey = 256;
    static constexpr int kKeyCopy = 3;
    static constexpr int kKeyBackspace = 8;
    static constexpr int kKeyReturn = 13;
    static constexpr int kKeyPaste = 22;
    static constexpr int kKeyDelete = 127;
    static constexpr int kKeyLeft = 356;
    static constexpr int kKeyRight = 358;
    static constexpr int kKeyHome = 362;
    static constexpr int kKeyEnd = 363;
    static constexpr int kKeyLeftShift = ofBaseApp::kKeyLeftShift;
    static constexpr int kKeyRightShift = ofBaseApp::kKeyRightShift;

    // Key repeat: the first repetition after kRepeatDelay ms, the next ones every kRepeatInterval.
    static constexpr double kRepeatDelay = 500.0;
    static constexpr double kRepeatInterval = 150.0;

    // One kind of key action: holds the key it repeats (0 = idle).
    class EditAction {
      public:
        explicit EditAction(EditWidget& owner) : owner_(owner) {}
        virtual ~EditAction() = default;
        EditAction(const EditAction&) = delete;
        EditAction& operator=(const EditAction&) = delete;

        // Forgets the held key.
        virtual void reset();
        virtual void keyPressed(int key) = 0;
        virtual void keyReleased(int key) = 0;
        // Counts the repeat timer down by dt ms and repeats the step when it runs out.
        virtual void update(double dt);

        int heldKey() const { return key_; }
        int repeatCount() const { return repeatCount_; }

      protected:
        // Holds key, runs the step at once and starts the repeat timer.
        void hold(int key);
        // What one press or repetition of the held key does.
        virtual void step() = 0;

        EditWidget& owner_;
        int key_ = 0;
        double repeatTimer_ = 0.0;
        int repeatCount_ = 0;
    };

    // Types allowed characters (keys below kFirstSpecialKey); a new allowed key replaces the held
    // one; any release stops it.
    class Printer : public EditAction {
      public:
        using EditAction::EditAction;
        void keyPressed(int key) override;
        void keyReleased(int key) override;

      protected:
        void step() override;
    };

    // Left, Right, Home, End; ignores them while it holds one.
    class CursorMover : public EditAction {
      public:
        using EditAction::EditAction;
        void keyPressed(int key) override;
        void keyReleased(int key) override;

      protected:
        void step() override;
    };

    // Backspace erases backwards, Delete forwards.
    class Eraser : public EditAction {
      public:
        using EditAction::EditAction;
        void keyPressed(int key) override;
        void keyReleased(int key) override;

      protected:
        void step() override;
    };

    // Copy and paste, once per press; ignores them while it holds one.
    class Buffer : public EditAction {
      public:
        using EditAction::EditAction;
        void keyPressed(int key) override;
        void keyReleased(int key) override;
        void update(double) override {}

      protected:
        void step() override;
    };

    EditWidget();
    explicit EditWidget(const std::string& name);

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void drawSelf() override;
    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    // The cursor is lowered to the new text's length and a selection that no longer fits is cleared.
    void setText(bool isKey, const std::string& text) override;
    void update(double& dt) override;

    // Printable ASCII (32 to 126).
    bool isCharAllowed(int key) override;
    int maxLength() override;

    // The listener asked and told about edits; the widget itself unless another is set.
    EditListener& listener() { return listener_ != nullptr ? *listener_ : *this; }
    // Not owned; null makes the widget its own listener again.
    void setListener(EditListener* listener) { listener_ = listener; }
    // Gives the field the keyboard with the cursor at the end of its text.
    void beginEditing();

    // The byte position of the character under x (local coordinates; the text placed by the
    // label's alignment): 0 for an empty text, the text length right of the text, -1 without a font.
    int characterIndexAt(float x) const;

    int getCursor() const { return cursor_; }
    int getSelectionStart() const { return selectionStart_; }
    int getSelectionLength() const { return selectionLength_; }
    std::string getSelectedText() const;
    bool isEditing() const { return editing_; }
    bool isShiftDown() const { return shiftDown_; }
    double getBlinkTimer() const { return blinkTimer_; }
    // Whether the cursor shows in this frame: while editing, 500 ms on and 500 ms off from each move.
    bool isCursorShown() const;
    uint32_t getSelectedTextColour() const { return selectedTextColour_; }
    uint32_t getSelectionColour() const { return selectionColour_; }
    uint32_t getCursorColour() const { return cursorColour_; }
    const std::string& getDefaultTextKey() const { return defaultTextKey_; }

    const Printer& printer() const { return printer_; }
    const CursorMover& cursorMover() const { return cursorMover_; }
    const Eraser& eraser() const { return eraser_; }

  private:
    // The steps of the key actions.
    void typeCharacter(int key);
    // Erases the selection, else the character before the cursor (backward) or after it.
    void erase(bool backward);
    void moveCursor(int key);
    void updateSelection(int key, int from, int to);
    void copySelection();
    void paste();

    // The characters of text that the listener allows, as well-formed UTF-8.
    std::string allowedCharacters(const std::string& text);
    // Takes an edited text: relays it out and tells the listener.
    void applyEdit(const std::string& text);
    void clearSelection();
    void resetActions();
    // Follows the Shift keys; Control and Alt change nothing here.
    void trackModifier(int key, bool down);
    // Width of the text's first bytes in local units.
    float prefixWidth(TextLayoutFont& font, size_t bytes) const;
    // Where the drawn text begins, in local units.
    float textLeft(TextLayoutFont& font) const;

    int cursor_ = 0;
    CursorMover cursorMover_{*this};
    Eraser eraser_{*this};
    Printer printer_{*this};
    Buffer buffer_{*this};
    double blinkTimer_ = 0.0;
    int selectionStart_ = 0;
    int selectionLength_ = 0;
    bool editing_ = false;
    bool shiftDown_ = false;
    int dragIndex_ = 0;
    EditListener* listener_ = nullptr;
    uint32_t selectedTextColour_ = 0xFFFFFFFFu;
    uint32_t selectionColour_ = 0xC0000000u;
    uint32_t cursorColour_ = 0xFF000000u;
    std::string defaultTextKey_ = "USER_DEF_NAME";
};
