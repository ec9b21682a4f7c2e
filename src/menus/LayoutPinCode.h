#pragma once

#include <string>
#include <vector>

#include "ui/layouts/Layout.h"

// The parental PIN screen: ten keys ("pin_key" with the key's index 0 to 9) make entries of four.
// Without a PIN it sets one: an entry, then the same entry again, which stores it and switches
// kids-safe on; a confirmation that differs is a mismatch, and is also where the debug codes are
// read (the first entry as the code, the second as the trigger). With a PIN the entry must match it,
// which switches kids-safe off. Either way the screen then returns to the one before. The texts of
// "prompt" and the four marks "dot_0" to "dot_3" show where the player is.
class LayoutPinCode : public Layout {
  public:
    static constexpr size_t kEntryLength = 4;

    enum class Step { NewPin, RepeatPin, EnterPin };

    void refresh() override;
    // "pin_key" with the index of the key; "pin_clear".
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    // Takes one key press.
    void pressKey(int index);

    Step getStep() const { return step_; }
    const std::vector<int>& getEntry() const { return entry_; }
    const std::string& getPromptKey() const { return prompt_; }

    // The PIN of an entry of four keys, packed as the debug codes are: every byte 1 to 10.
    static int32_t pinOf(const std::vector<int>& entry);

  private:
    void finishEntry();
    void showEntry();
    void leave();

    Step step_ = Step::NewPin;
    std::vector<int> entry_;
    std::vector<int> first_;
    std::string prompt_;
};
