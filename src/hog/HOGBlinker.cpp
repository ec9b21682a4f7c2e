/*
 * Keeps a queue of widgets and gives one of them at a time the turn to blink. Widgets enter by
 * event or by a search of the whole widget tree on refresh, and a finish event moves the turn on.
 * With no current widget the blinker is idle, and the next update starts it if anything is queued.
 * The queue holds plain pointers and owns nothing, so a widget has to be removed before it is
 * destroyed.
 */
#include "hog/HOGBlinker.h"

#include <algorithm>

#include "hog/HOGObject.h"
#include "hog/HOGTaskItem.h"
#include "ui/effects/AnimationController.h"

namespace {

constexpr char kBlinkFinish[] = "e_blink_finish";
constexpr char kBlinkAdd[] = "e_blink_add";
constexpr char kBlinkRemove[] = "e_blink_remove";

}  // namespace

HOGBlinker::~HOGBlinker() {
    // At shutdown the event bus may be gone before this widget, so the flag is checked before the
    // bus is touched.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void HOGBlinker::refresh() {
    current_ = nullptr;
    queue_.clear();
    EventDispatcher* bus = EventDispatcher::instance();
    for (const char* name : {kBlinkFinish, kBlinkAdd, kBlinkRemove}) {
        // Removing first keeps a repeated refresh from registering the listener twice.
        bus->removeListener(name, this);
        bus->addListener(name, this);
    }
    Widget::refresh();
    // Items of the screen refreshed before the blinker announced themselves to nobody.
    Widget* root = this;
    while (root->getParent() != nullptr) root = root->getParent();
    takeWaitingItems(root);
    blinkNext();
}

void HOGBlinker::takeWaitingItems(Widget* widget) {
    if (auto* item = dynamic_cast<HOGReactionItem*>(widget); item != nullptr && item->wantsToBlink()) addWidget(item);
    for (Widget* child : widget->getChildren()) takeWaitingItems(child);
}

void HOGBlinker::unloadResources() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::unloadResources();
}

void HOGBlinker::update(double& dt) {
    Widget::update(dt);
    // Adding only queues a widget; the start waits for this point, so items added together all
    // take part in the shuffle.
    if (!queue_.empty() && current_ == nullptr) blinkNext();
}

bool HOGBlinker::onEvent(Event* event) {
    if (event == nullptr) return false;
    // The senders of these events are the queued widgets themselves.
    auto* sender = static_cast<Widget*>(const_cast<void*>(event->sender));
    if (event->name == kBlinkFinish) {
        blinkNext();
    } else if (event->name == kBlinkAdd) {
        addWidget(sender);
    } else if (event->name == kBlinkRemove) {
        removeWidget(sender);
    }
    return false;
}

void HOGBlinker::addWidget(Widget* widget) {
    if (widget == nullptr || std::find(queue_.begin(), queue_.end(), widget) != queue_.end()) return;
    queue_.push_back(widget);
}

void HOGBlinker::removeWidget(Widget* widget) {
    const auto found = std::find(queue_.begin(), queue_.end(), widget);
    if (found != queue_.end()) queue_.erase(found);
    // The widget has already left the queue, so clearing current_ makes blinkNext reshuffle the
    // others and start one of them, or stay idle if none is left.
    if (widget != nullptr && widget == current_) {
        current_ = nullptr;
        blinkNext();
    }
}

void HOGBlinker::blinkNext() {
    if (queue_.empty()) return;
    if (current_ == nullptr) {
        shuffleHOG(queue_);
        blinkWidget(queue_.front());
        return;
    }
    const auto found = std::find(queue_.begin(), queue_.end(), current_);
    // The turn wraps: with A, B, C queued, B passes to C and C to A. A lone widget gets the turn
    // again.
    if (found == queue_.end() || found + 1 == queue_.end()) {
        blinkWidget(queue_.front());
    } else {
        blinkWidget(*(found + 1));
    }
}

void HOGBlinker::blinkWidget(Widget* widget) {
    if (widget == nullptr) return;
    if (auto* blink = dynamic_cast<AnimationController*>(widget->findChild("blink", true))) blink->play(true);
    current_ = widget;
}
