/*
 * Runs a hunt as a chain of bus events, each step starting the next. A refresh takes the current
 * game's task, picks the board for its mode and fills the cells. A tap marks the object found and
 * sends out a flight; the flight's end starts the board item's closing animation, and that
 * animation's own event frees the cell or leaves it, then tests for the win. The state that ties
 * these steps together is the task, the board and the count of flights under way. The hint widget
 * runs beside this chain and shares only the bus and the widget tree with it.
 */
#include "hog/HOGTaskWidget.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/Random.h"
#include "foundation/WidgetPath.h"
#include "game/GameFlowServices.h"
#include "hog/HOGBoardController.h"
#include "hog/HOGFlyController.h"
#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGItemPlacing.h"
#include "hog/HOGLayer.h"
#include "hog/HOGNames.h"
#include "hog/HOGObject.h"
#include "hog/HOGTaskItem.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/AnimationController.h"
#include "ui/widgets/PageController.h"
#include "ui/widgets/ParticleWidget.h"

namespace {

constexpr char kWinLayout[] = "/message_box/message_box_hog_win.xml";
constexpr char kWinText[] = "HOG_WIN_MSG";
constexpr double kParticleAfterLifeMs = 100.0;
constexpr char kRewardFactor[] = "hog_win_reward_factor";
constexpr uint32_t kDefaultRewardFactor = 10;

// Does nothing when there is no sound manager or the sound is switched off, so callers need no
// check of their own.
void playEffect(const char* name) {
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
}

// Takes the middle of the widget's own bounds, then sends it through the global transform, so
// points from different branches of the tree can be compared. Bounds with x 10 and width 40 give a
// local x of 30 before the transform.
ofPoint globalCentre(Widget* widget) {
    const ofRectangle& b = widget->getBounds();
    return WidgetTransform::transformPoint(widget->getGlobalTransform(),
                                           {b.x + b.width * 0.5f, b.y + b.height * 0.5f, 0.0f});
}

// Gives the widget itself when it has no parent, and null for null.
Widget* topOf(Widget* widget) {
    while (widget != nullptr && widget->getParent() != nullptr) widget = widget->getParent();
    return widget;
}

}  // namespace

Widget* findHintButton(Widget* widget) {
    return resolveWidgetPath(std::vector<std::string>{"root", "toolbar", "hint", "btn"}, widget);
}

HOGTaskWidget::~HOGTaskWidget() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void HOGTaskWidget::refresh() {
    HOGGame* game = HOGGameMng::instance()->getCurrentGame();
    task_ = game != nullptr ? game->getTask() : nullptr;
    // Flights begun before this refresh no longer hold up the win. If one of them still reports
    // its finish, onEvent keeps the count at zero or above; a negative count would block checkWin,
    // which wants exactly 0.
    pendingFlights_ = 0;
    Widget::refresh();
    selectBoard();
    fillBoard();
    EventDispatcher* bus = EventDispatcher::instance();
    for (const char* name : {event_names::kEClickedItem, event_names::kEFlyItemFinish, event_names::kEItemHide,
                             event_names::kEItemDisabled, event_names::kEHogShowHint}) {
        // Removing first keeps one registration for each name, however often the screen is
        // refreshed.
        bus->removeListener(name, this);
        bus->addListener(name, this);
    }
    // A task whose targets are all found already gets no further tap, so the win has to be tested
    // here as well.
    checkWin();
}

void HOGTaskWidget::deactivate() {
    // With no task, taps, board filling and the win test all return early until the next refresh.
    task_ = nullptr;
    Widget::deactivate();
}

// The page is chosen by name, so mode 2 needs a page called "mode_2" with a "board" inside it. If
// a step of the search fails, board_ stays null, and fillBoard, onItemClicked and replaceItem then
// do nothing.
void HOGTaskWidget::selectBoard() {
    board_ = nullptr;
    auto* pages = dynamic_cast<PageController*>(findChild("mode_page", true));
    if (pages == nullptr || task_ == nullptr) return;
    const std::string page = "mode_" + std::to_string(task_->getMode());
    pages->selectPage(page);
    Widget* holder = pages->findChild(page, false);
    if (holder != nullptr) board_ = dynamic_cast<HOGBoardController*>(holder->findChild("board", true));
}

// Goes through the targets in the task's order. A null result also tells onEvent that no target
// needs the cell of a finished item.
HOGItemObject* HOGTaskWidget::firstWaitingTarget() const {
    if (task_ == nullptr) return nullptr;
    for (HOGItemObject* target : task_->getTargets()) {
        if (target != nullptr && !target->isOnBoard() && !target->isFound()) return target;
    }
    return nullptr;
}

// Gives out cells from 0 upwards, at most as many as there are targets or places: 10 targets on a
// board of 6 places stop at slot 6. A board without a placing has capacity 0 and gets no items.
void HOGTaskWidget::fillBoard() {
    if (task_ == nullptr || board_ == nullptr) return;
    HOGItemPlacing* placing = board_->getPlacing();
    const size_t capacity = placing != nullptr ? placing->capacity() : 0;
    const int32_t limit = static_cast<int32_t>(std::min(task_->getTargets().size(), capacity));
    int32_t slot = 0;
    for (HOGItemObject* target : task_->getTargets()) {
        if (slot >= limit) break;
        if (target == nullptr) continue;
        if (target->isFound() && target->getFlyFile().empty()) {
            if (!target->isOnBoard()) continue;
            // A found target keeps its cell only if nobody waits for it. The slot is not advanced
            // when it is dropped, so no gap appears: with A found, B on the board and C waiting, B
            // takes cell 0 and C cell 1.
            if (firstWaitingTarget() != nullptr) {
                target->setOnBoard(false);
                continue;
            }
            board_->addObject(target, slot);
            ++slot;
            continue;
        }
        if (board_->getTask() != nullptr)
            board_->placeItem(target, board_->createTaskItem(target, slot, task_->getMode()));
        ++slot;
    }
}

bool HOGTaskWidget::onEvent(Event* event) {
    if (event == nullptr) return false;
    const std::string_view name = event->name;
    if (name == event_names::kEClickedItem) {
        // The sender travels as an untyped pointer, so whoever posts this event must pass a
        // Widget*. The dynamic cast then filters out widgets that are not layers.
        if (event->sender != nullptr)
            onItemClicked(dynamic_cast<HOGLayer*>(static_cast<Widget*>(const_cast<void*>(event->sender))));
    } else if (name == event_names::kEFlyItemFinish) {
        const auto* data = event->userData != nullptr
                               ? event->payloadAs<const HOGFlyData>()
                               : nullptr;
        auto* item = data != nullptr ? dynamic_cast<HOGTaskItem*>(data->boardItem) : nullptr;
        // The count first: the item's end may run the win test at once.
        pendingFlights_ = std::max(0, pendingFlights_ - 1);
        if (item != nullptr) {
            // A waiting target needs the cell, so the item hides and its end event leads to
            // replaceItem. With nobody waiting, the item is greyed out and keeps its place.
            if (firstWaitingTarget() != nullptr) {
                item->hide();
            } else {
                item->disable();
            }
        }
    } else if (name == event_names::kEItemHide || name == event_names::kEItemDisabled) {
        const auto* data = event->userData != nullptr ? event->payloadAs<const HOGTaskItem::EventItemData>()
                                                      : nullptr;
        // Only a hidden item gives up its cell; a disabled one goes straight to the win test.
        if (name == event_names::kEItemHide && data != nullptr) replaceItem(data->item);
        checkWin();
    } else if (name == event_names::kEHogShowHint) {
        showHint();
    }
    return false;
}

// Ignores objects already found, so a second tap cannot start a second flight, and objects with no
// item on the board, so a waiting target cannot be found early.
void HOGTaskWidget::onItemClicked(HOGLayer* layer) {
    if (layer == nullptr || board_ == nullptr || task_ == nullptr) return;
    auto* object = dynamic_cast<HOGItemObject*>(layer->getLinkedObject());
    if (object == nullptr || object->isFound()) return;
    HOGTaskItem* item = board_->findItem(object);
    if (item == nullptr) return;
    task_->markFound(object);
    HOGFlyData data;
    // The flight ends at the item's local origin, not its centre. Both points are worked out
    // before the layer may leave its parent below, because a global transform depends on the
    // parents.
    data.target = WidgetTransform::transformPoint(item->getGlobalTransform(), {0.0f, 0.0f, 0.0f});
    data.start = globalCentre(layer);
    data.tapped = layer;
    data.boardItem = item;
    if (object->getFlyFile().empty()) layer->removeFromParent();
    // Counted before the dispatch: if a listener finished the flight at once, a later increment
    // would leave the count at 1 and the win would never come.
    ++pendingFlights_;
    Event start(event_names::kEFlyItemStart, this);
    // The payload points to a local variable, so a listener that needs the data after the dispatch
    // must copy it.
    start.setPayload(&data);
    EventDispatcher::instance()->dispatch(&start);
    playEffect(hog_names::kFindItemSound);
}

// Reads the slot and the next target before the removal and does not touch the old item
// afterwards. If no target is waiting by then, the cell stays empty.
void HOGTaskWidget::replaceItem(HOGTaskItem* item) {
    if (board_ == nullptr || item == nullptr) return;
    HOGItemObject* waiting = firstWaitingTarget();
    const int32_t slot = item->getSlotIndex();
    board_->removeItem(item);
    if (waiting != nullptr && board_->getTask() != nullptr && task_ != nullptr)
        board_->placeItem(waiting, board_->createTaskItem(waiting, slot, task_->getMode()));
}

// Called after each item's end, but passes only when the last flight has landed: with all 12
// targets found and one flight still out, it waits for that one.
void HOGTaskWidget::checkWin() {
    if (task_ == nullptr || !task_->isActive() || pendingFlights_ != 0 || !task_->allFound()) return;
    showWinMessage();
    // The local copy keeps the task at hand should task_ be cleared while the task completes. The
    // comparison below then saves only if the current game still holds this same task.
    HOGTask* task = task_;
    task->complete();
    // Saved before the box can be answered: an ended run never grants the reward twice.
    HOGGame* game = HOGGameMng::instance()->getCurrentGame();
    if (game != nullptr && game->getTask() == task) game->save();
}

// Text and layout from the game's completion box win over the defaults when they are not empty.
void HOGTaskWidget::showWinMessage() {
    HOGGame* game = HOGGameMng::instance()->getCurrentGame();
    const HOGMessageBoxInfo box = game != nullptr ? game->getCompletionBox() : HOGMessageBoxInfo{};
    const std::string text = box.msg.empty() ? std::string(kWinText) : box.msg;
    const std::string layout = box.file.empty() ? std::string(kWinLayout) : box.file;
    JMessageBox* shown = uiHost().showMessageBoxFromLayout(layout, this, kWinTag, text, "MESSAGEBOX_CONTINUE", "");
    if (!box.reward || task_ == nullptr) return;
    Config* config = uiHost().getConfigStore();
    const uint32_t factor =
        config != nullptr && config->hasKey(kRewardFactor) ? config->getUInt(kRewardFactor) : kDefaultRewardFactor;
    // Counts all the task's targets, not the board's cells: 12 targets at the default factor of 10
    // give 120 mana. It is granted now, not when the box is answered, and even if no box came up.
    const uint32_t amount = factor * static_cast<uint32_t>(task_->getTargets().size());
    if (shown != nullptr) shown->setPrice(std::to_string(amount));
    if (FlowCommodity* mana = uiHost().findCommodity("mana")) mana->add(amount, false);
}

void HOGTaskWidget::onDialogResult(Dialog* /*dialog*/, DialogTag tag) {
    if (tag != kWinTag) return;
    CommandDispatcher::instance()->send(Command("layout", {"back"}, ""));
}

// Chooses at random among the targets on the board, so a waiting one is never hinted at. An object
// with several layers is passed over, as is one whose layer already carries the hint effect.
HOGLayer* HOGTaskWidget::pickHintTarget() {
    if (board_ == nullptr || board_->getItems().empty()) return nullptr;
    std::vector<HOGItemObject*> candidates;
    for (const auto& [object, item] : board_->getItems()) {
        if (object->getState() != kHOGTarget || object->getLayers().size() != 1) continue;
        if (hasHintEffect(object->getLayers().front())) continue;
        candidates.push_back(object);
    }
    if (candidates.empty()) return nullptr;
    shuffleHOG(candidates);
    return candidates.front()->getLayers().front();
}

void HOGTaskWidget::showHint() {
    HOGLayer* layer = pickHintTarget();
    // Without a target, or without a button to fly from, no hint is used.
    if (layer == nullptr || findHintButton(this) == nullptr) return;
    auto* hint = new EfxHint(layer);
    hint->setOwned(true);
    // The hint must be in the tree before its refresh, which looks for the button from the hint's
    // own top.
    topOf(this)->addChild(hint, kHintZOrder, true);
    hint->refresh();
    Event used(event_names::kEHogOnHintUsed, this);
    EventDispatcher::instance()->dispatch(&used);
    playEffect(hog_names::kUseHintSound);
}

// Keeps the parent and the name besides the pointer, so that the layer can be looked up afresh on
// landing.
EfxHint::EfxHint(HOGLayer* target)
    : target_(target), level_(target != nullptr ? target->getParent() : nullptr),
      targetName_(target != nullptr ? target->getName() : std::string()) {}

EfxHint::~EfxHint() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void EfxHint::refresh() {
    Widget::refresh();
    if (targetName_.empty() || target_ == nullptr) return;
    Widget* button = findHintButton(this);
    if (button == nullptr) return;
    step_ = 0;
    // The spline moves this empty holder, and the particle rides along as its child.
    auto* holder = new Widget();
    holder->setOwned(true);
    holder->refresh();
    addChild(holder, 0, true);

    auto* particle = new ParticleWidget("particle");
    particle->setFile("/particles/hint_kolba_to_obj.ps");
    particle->setOwned(true);
    particle->setLocalPos(false);

    const ofPoint t = globalCentre(target_);
    const ofPoint b = globalCentre(button);
    const float dx = t.x - b.x;
    const float dy = t.y - b.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Bends the path sideways at its middle by a quarter of its length, to a random side. From (0,
    // 0) to (400, 300) the distance is 500, the normal (-0.6, 0.8) and the bend 125, so the middle
    // point is (125, 250) or (275, 50), and the flight takes about 833 ms. A distance of 0 skips
    // the division.
    ofPoint normal{-dy, dx, 0.0f};
    if (distance > 0.0f) normal = {-dy / distance, dx / distance, 0.0f};
    const float sign = static_cast<float>(zentriRand()) / 32768.0f > 0.5f ? 1.0f : -1.0f;
    const float bend = distance * 0.25f * sign;
    const ofPoint c{(b.x + t.x) * 0.5f + normal.x * bend, (b.y + t.y) * 0.5f + normal.y * bend, 0.0f};

    auto move = std::make_unique<ActionMoveSpline>();
    move->addPoint(b);
    move->addPoint(c);
    move->addPoint(t);
    move->setDuration(distance / kSpeed * 1000.0f);
    auto chain = makeActionChain(std::move(move));
    auto next = std::make_unique<ActionSendEvent>();
    next->setEventName(event_names::kEEfxHintNextStep);
    chain->add(std::move(next));

    auto* anim = new AnimationController("anim");
    anim->setOwned(true);
    // Must not start by itself, since its action is set only after its refresh.
    anim->setAutoPlay(false);
    particle->refresh();
    particle->activate();
    addChild(anim, 0, true);
    holder->addChild(particle, 0, true);
    anim->refresh();
    anim->setAction(std::move(chain));
    // The chain has been moved into the controller, so the action is fetched from there; it needs
    // its target before play.
    bindEffectorTarget(anim->getAction(), holder);
    anim->play(true);

    EventDispatcher* bus = EventDispatcher::instance();
    bus->removeListener(event_names::kEEfxHintNextStep, this);
    bus->addListener(event_names::kEEfxHintNextStep, this);
}

void EfxHint::unloadResources() {
    // Without the name, a late refresh or step no longer reaches for the layer.
    targetName_.clear();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    markForDelete();
    Widget::unloadResources();
}

bool EfxHint::onEvent(Event* event) {
    if (event != nullptr && event->name == event_names::kEEfxHintNextStep) nextStep();
    return false;
}

void EfxHint::nextStep() {
    ++step_;
    if (step_ == 1) {
        // The layer may have been deleted during the flight, so target_ is not followed here; the
        // name is searched again in the level, if that still exists.
        Widget* level = level_.get();
        auto* layer = level != nullptr && !targetName_.empty()
                          ? dynamic_cast<HOGLayer*>(level->findChild(targetName_, true))
                          : nullptr;
        target_ = layer;
        if (layer != nullptr) {
            attachHintEffect(layer);
            if (Widget* particle = findChild("particle", true)) {
                // The particle leaves the holder before this hint is deleted and moves to the
                // layer. Its position is now in the layer's own coordinates, the same centre that
                // globalCentre transforms.
                particle->removeFromParent();
                const ofRectangle& bounds = layer->getBounds();
                particle->setPosition({bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f, 0.0f});
                if (auto* sparks = dynamic_cast<ParticleWidget*>(particle)) {
                    sparks->lifetime = kParticleAfterLifeMs;
                    sparks->remaining = kParticleAfterLifeMs;
                }
                particle->setOwned(true);
                layer->addChild(particle, 0, true);
            }
        }
    }
    // Reached whether or not the layer was found, so a hint whose target has gone is cleared away
    // too.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    markForDelete();
}
