/*
 * Picks a box by the command's single parameter, creates it on first use and has the UI host fill
 * it.
 */
#include "modes/puzzles/PuzzleBoxes.h"

#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"

// Defined here, where JMessageBox is a complete type, as the unique_ptr members need for deleting
// it; the header only declares it.
PuzzleBoxes::PuzzleBoxes() = default;
PuzzleBoxes::~PuzzleBoxes() = default;

bool PuzzleBoxes::show(const std::vector<std::string>& params) {
    if (params.size() != 1) return false;
    std::unique_ptr<JMessageBox>* box = nullptr;
    const char* layout = nullptr;
    const char* text = nullptr;
    if (params[0] == kNoFreeSlot) {
        box = &noFreeSlot_;
        layout = kNoFreeSlotLayout;
        text = kNoFreeSlotText;
    } else if (params[0] == kNoEnoughElements) {
        box = &noEnoughElements_;
        layout = kNoEnoughElementsLayout;
        text = kNoEnoughElementsText;
    } else {
        return false;
    }
    // box points at the member itself, so the new box stays for later calls.
    if (!*box) *box = std::make_unique<JMessageBox>(layout);
    uiHost().fillMessageBox(box->get(), nullptr, 0, text, "DISMISS", "");
    return true;
}
