// The first start's question on the main menu, answered from inside the process as a player does:
// the name typed into the box's field and applied.
#pragma once

#include <string>

#include "app/Application.h"
#include "app/ProfileStore.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/widgets/EditWidget.h"
#include "ui/widgets/JButton.h"

// Runs frames through step until the name box is up, types name, applies it and runs frames until
// that profile is active. An empty text when it went through or a name was given before, else what
// failed.
template <typename Step>
std::string answerFirstName(Application& app, const std::string& name, Step step, int limit = 600) {
    // Asked only while no player besides "default" exists.
    if (const ProfileStore* store = app.getProfiles()) {
        for (const auto& user : store->getUsers())
            if (user->getName() != ProfileStore::kDefaultName) return "";
    }
    DialogManager& dialogs = app.getDialogManager();
    auto shownBox = [&]() -> Dialog* {
        Dialog* dialog = dialogs.getCurrentDialog();
        const bool up = dialog != nullptr && dialog->getName() == "EnterName" &&
                        dialogs.getState() == DialogManager::State::Idle;
        return up ? dialog : nullptr;
    };
    int frame = 0;
    for (; frame < limit && shownBox() == nullptr; ++frame) step();
    Dialog* box = shownBox();
    if (box == nullptr) return "no name box";
    auto* field = dynamic_cast<EditWidget*>(box->findChild("edit", true));
    auto* apply = dynamic_cast<JButton*>(box->findChild("middle", true));
    if (field == nullptr || apply == nullptr) return "the name box has no field or no apply button";
    for (unsigned char c : name) {
        field->keyPressed(c);
        field->keyReleased(c);
    }
    if (field->getText() != name) return "the field took \"" + field->getText() + "\"";
    apply->click();
    auto named = [&] {
        const ProfileStore* store = app.getProfiles();
        return store != nullptr && store->getActive() != nullptr && store->getActive()->getName() == name;
    };
    for (; frame < limit && (!named() || dialogs.getCurrentDialog() == box); ++frame) step();
    if (!named()) return "the name did not become the active profile";
    if (dialogs.getCurrentDialog() == box) return "the name box stayed";
    return "";
}
