#pragma once

#include <memory>
#include <string>
#include <vector>

class JMessageBox;

// The boxes of the puzzle screens for the command "msg_box": "no_free_slot" (a result would not
// fit its slot) and "no_enough_ele" (a source is out of stock), each read from its layout file on
// first use and kept with the screen.
class PuzzleBoxes {
  public:
    static constexpr char kCommand[] = "msg_box";
    static constexpr char kNoFreeSlot[] = "no_free_slot";
    static constexpr char kNoEnoughElements[] = "no_enough_ele";
    static constexpr char kNoFreeSlotLayout[] = "message_box/message_box_no_free_slot.xml";
    static constexpr char kNoEnoughElementsLayout[] = "message_box/message_box_no_enough_ele.xml";
    static constexpr char kNoFreeSlotText[] = "PUZ_NO_FREE_SLOT";
    static constexpr char kNoEnoughElementsText[] = "PUZ_NO_ENOUGH_ELE";

    PuzzleBoxes();
    ~PuzzleBoxes();
    PuzzleBoxes(const PuzzleBoxes&) = delete;
    PuzzleBoxes& operator=(const PuzzleBoxes&) = delete;

    // The "msg_box" parameters: posts the box of the one known parameter and answers true; false,
    // showing nothing, for any other list.
    bool show(const std::vector<std::string>& params);

    JMessageBox* getNoFreeSlotBox() const { return noFreeSlot_.get(); }
    JMessageBox* getNoEnoughElementsBox() const { return noEnoughElements_.get(); }

  private:
    std::unique_ptr<JMessageBox> noFreeSlot_;
    std::unique_ptr<JMessageBox> noEnoughElements_;
};
