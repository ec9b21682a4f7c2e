#pragma once

#include <cstdint>
#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/Widget.h"

class HOGBoardController;
class HOGItemObject;
class HOGLayer;
class HOGTask;
class HOGTaskItem;

// The referee of a hunt: puts the targets on the board of the hunt's mode, turns a tap on a target
// into a found object and its flight, gives a finished item's cell to a waiting target, shows hints
// and, once every target is found and no flight is under way, shows the win box and grants mana.
class HOGTaskWidget : public Widget, public EventListener, public DialogDelegate {
  public:
    static constexpr DialogTag kWinTag = 1;
    static constexpr int kHintZOrder = 10100;

    ~HOGTaskWidget() override;

    void refresh() override;
    void deactivate() override;
    bool onEvent(Event* event) override;
    // The win box, whichever button: back to the screen before.
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    void selectBoard();
    void fillBoard();
    void onItemClicked(HOGLayer* layer);
    void replaceItem(HOGTaskItem* item);
    void checkWin();
    void showWinMessage();
    void showHint();
    HOGLayer* pickHintTarget();
    HOGItemObject* firstWaitingTarget() const;

    HOGTask* getTask() const { return task_; }
    HOGBoardController* getBoard() const { return board_; }
    int32_t getPendingFlights() const { return pendingFlights_; }

  private:
    HOGTask* task_ = nullptr;
    HOGBoardController* board_ = nullptr;
    int32_t pendingFlights_ = 0;
};

// A hint: a particle that flies on a curve from the hint button to a target layer at 600 units a
// second and lights the layer's hint picture when it lands. "e_efx_hint_next_step" ends every
// living hint at once.
class EfxHint : public Widget, public EventListener {
  public:
    static constexpr float kSpeed = 600.0f;

    explicit EfxHint(HOGLayer* target);
    ~EfxHint() override;

    void refresh() override;
    // Leaves the bus and goes at the parent's next update.
    void unloadResources() override;
    bool onEvent(Event* event) override;
    void nextStep();

    HOGLayer* getTarget() const { return target_; }
    int32_t getStep() const { return step_; }

  private:
    HOGLayer* target_ = nullptr;
    int32_t step_ = 0;
    // The level may go before the hint lands.
    WidgetRef level_;
    std::string targetName_;
};

// The hint button of a screen: root/"toolbar"/"hint"/"btn" from the widget's top; null without it.
Widget* findHintButton(Widget* widget);
