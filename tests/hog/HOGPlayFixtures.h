#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HOGFixtures.h"
#include "foundation/CommandDispatcher.h"
#include "game/GameFlowServices.h"
#include "hog/HOGGameMng.h"
#include "ui/MemoryUiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"

namespace hogtest {

// A good with a free and a bought counter.
class FakeGood : public FlowCommodity {
  public:
    uint32_t count() override { return free + bought; }
    void add(uint32_t amount, bool isBought) override { (isBought ? bought : free) += amount; }
    // Free units go first and bought ones cover the rest: with 3 free and 2 bought, using 4 leaves
    // 0 free and 1 bought. Both subtractions are capped, so asking for more than there is empties
    // the counters instead of wrapping the unsigned values.
    void use(uint32_t amount) override {
        const uint32_t fromFree = std::min(amount, free);
        free -= fromFree;
        bought -= std::min(amount - fromFree, bought);
    }
    uint32_t free = 0;
    uint32_t bought = 0;
};

// The interface host of the mode's screens: layouts in memory, the goods "mana" and "hog_hint",
// a configuration, the current screen, and the boxes asked of it.
class PlayHost : public MemoryUiHost {
  public:
    struct Box {
        DialogDelegate* delegate;
        std::intptr_t tag;
        std::string layout;
        std::string message;
        std::string first;
        std::string second;
        JMessageBox* box;
    };

    // The host it replaces is kept and put back by the destructor, so hosts have to be destroyed
    // in the reverse order of their creation.
    PlayHost() : previous_(setUiHost(this)) {
        files["box.xml"] = R"(<Dialog name="box" width="400" height="300">
  <Widget name="elements_containter" x="0" y="40" width="400" height="80"/>
  <Image name="level_picture" image="hog/old.png" x="100" y="130" width="200" height="80"/>
  <Button name="left" x="20" y="220" width="100" height="50"/>
  <Button name="middle" x="150" y="220" width="100" height="50"/>
  <Button name="right" x="280" y="220" width="100" height="50"/>
</Dialog>)";
        hints.free = 3;
    }
    ~PlayHost() override { setUiHost(previous_); }

    FlowCommodity* findCommodity(const std::string& name) const override {
        // The lookup is const but hands out a good that callers may change, hence the cast. The
        // test sees each change in the same field.
        if (name == "mana") return const_cast<FakeGood*>(&mana);
        if (name == "hog_hint") return const_cast<FakeGood*>(&hints);
        return nullptr;
    }
    Config* getConfigStore() const override { return config; }
    Layout* getCurrentLayout() const override { return current; }
    JMessageBox* showMessageBox(DialogDelegate* delegate, std::intptr_t tag, const std::string& message,
                                const std::string& first, const std::string& second) override {
        return record("", delegate, tag, message, first, second);
    }
    JMessageBox* showMessageBoxFromLayout(const std::string& layout, DialogDelegate* delegate, std::intptr_t tag,
                                          const std::string& message, const std::string& first,
                                          const std::string& second) override {
        return record(layout, delegate, tag, message, first, second);
    }

    // Answers the last box with one of its buttons and tells its listener.
    void answer(int button) {
        // Needs at least one recorded box; the last one is taken to be the one on screen.
        Box& last = boxes.back();
        JButton* pressed = button == JMessageBox::kLeft    ? last.box->getLeftButton()
                           : button == JMessageBox::kRight ? last.box->getRightButton()
                                                           : last.box->getMiddleButton();
        // The box handles the press first, so the listener's result call comes after the box knows
        // its button.
        last.box->buttonClicked(pressed);
        if (last.delegate != nullptr) last.delegate->onDialogResult(last.box, last.tag);
    }

    FakeGood mana;
    FakeGood hints;
    Config* config = nullptr;
    Layout* current = nullptr;
    std::vector<Box> boxes;

  private:
    JMessageBox* record(const std::string& layout, DialogDelegate* delegate, std::intptr_t tag,
                        const std::string& message, const std::string& first, const std::string& second) {
        // The host keeps each box until its own end, so clearing the records in boxes destroys no
        // box that a screen may still point to.
        owned_.push_back(std::make_unique<JMessageBox>("box.xml"));
        JMessageBox* box = owned_.back().get();
        box->refresh();
        // The record is made before the listener is told, so the request is already in boxes when
        // onDialogShow runs.
        boxes.push_back({delegate, tag, layout, message, first, second, box});
        if (delegate != nullptr) delegate->onDialogShow(box, tag);
        return box;
    }

    UiHost* previous_;
    std::vector<std::unique_ptr<JMessageBox>> owned_;
};

// Records the commands sent.
class CommandLog : public CommandHandler {
  public:
    CommandLog() { CommandDispatcher::instance()->handlerSlot("") = this; }
    ~CommandLog() override { CommandDispatcher::instance()->removeHandler("", this); }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        std::string line = cmd;
        // Parameters follow the command, each after one space: "layout" with "Shop" and
        // "crossfade" becomes "layout Shop crossfade".
        for (const std::string& p : params) line += " " + p;
        seen.push_back(line);
        return true;
    }
    std::vector<std::string> seen;
};

}  // namespace hogtest
