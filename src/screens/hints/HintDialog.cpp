/*
 * Drives a dialog of three hint entries, each of which looks up its good on every frame and shows
 * either a usable hint or the way to the shop with the recharge progress. The dialog hands its
 * delegate down on refresh, so a delegate set later reaches the entries only at the next refresh.
 * A click goes from a button to its entry, which takes the kind from the button's parent and
 * either calls the delegate or leaves a scroll request on the message board and changes to the
 * shop layout.
 */
#include "screens/hints/HintDialog.h"

#include "foundation/DurationText.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "game/GameFlowServices.h"
#include "game/RechargingHint.h"
#include "ui/UiHost.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/ScrollView.h"

namespace {

constexpr char kDialogName[] = "hint_dialog";
constexpr char kShopLayout[] = "Shop";
constexpr char kShopScroll[] = "scroll_field";
constexpr char kGoodPrefix[] = "hint";

constexpr char kIconOn[] = "icon_on";
constexpr char kIconOff[] = "icon_off";
constexpr char kUseEnable[] = "use_enable";
constexpr char kUseDisable[] = "use_disable";
constexpr char kBuy[] = "buy";
constexpr char kRemain[] = "remain";
constexpr char kTime[] = "time";
constexpr char kBar[] = "bar";
constexpr char kCaption[] = "text";

std::string localised(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

void showIf(Widget* widget, bool visible) {
    if (widget != nullptr) widget->setVisible(visible);
}

// The entry's kind from its name; 0 when the name is not a number.
int kindOf(const std::string& name) {
    bool ok = false;
    const uint32_t kind = parseUInt(name, ok);
    return ok ? static_cast<int>(kind) : 0;
}

}  // namespace

// --- HintDialog ----------------------------------------------------------------------------------

HintDialog::HintDialog() : HintDialog(std::string()) {}

HintDialog::HintDialog(const std::string& file) : Dialog(kDialogName) {
    setXml(file.empty() ? std::string(kDefaultFile) : file);
}

HintDialog::~HintDialog() {
    // The bus may already be gone when a dialog dies late in shutdown, so the flag is checked
    // before the singleton is touched.
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void HintDialog::refresh() {
    Dialog::refresh();
    for (const char* name : {"3", "2", "1"}) {
        for (Widget* child : getChildren()) {
            if (child->getName() != name) continue;
            if (auto* item = dynamic_cast<StaticHintItem*>(child)) item->setDelegate(delegate_);
            break;
        }
    }
    EventDispatcher* bus = EventDispatcher::instance();
    bus->addListener(event_names::kEventKillHintDialog, this);
    bus->sendEvent(event_names::kEventOpenHintDialog, this, nullptr);
}

void HintDialog::unloadResources() {
    if (eventBusAlive) EventDispatcher::instance()->removeListener(event_names::kEventKillHintDialog, this);
    Dialog::unloadResources();
}

bool HintDialog::onEvent(Event* event) {
    // Dialog::dismiss ignores a dialog that is already closing, so a second kill does nothing.
    if (event->name == event_names::kEventKillHintDialog) dismiss();
    return true;
}

bool HintDialog::touchDown(const ofPoint& p) {
    // The bounds are in the dialog's own coordinates, so the point goes through the inverse of the
    // global transform before the two are compared.
    const ofPoint local = WidgetTransform::transformPoint(WidgetTransform::inverse(getGlobalTransform()), p);
    if (isAnimating()) return true;
    if (!Widget::touchDown(p) && !getBounds().inside(local)) dismiss();
    return true;
}

// --- StaticHintItem ------------------------------------------------------------------------------

StaticHintItem::StaticHintItem() = default;

StaticHintItem::StaticHintItem(const std::string& name) : Widget(name) {}

StaticHintItem::~StaticHintItem() = default;

void StaticHintItem::refresh() {
    Widget::refresh();
    for (const char* name : {kUseEnable, kUseDisable, kBuy}) {
        if (auto* button = dynamic_cast<JButton*>(findChild(name, true))) button->setDelegate(this);
    }
    updateView();
}

void StaticHintItem::update(double& dt) {
    Widget::update(dt);
    updateView();
}

void StaticHintItem::updateView() {
    // Entry "2" looks up the good "hint2". An unknown good counts as 0, and the cast to
    // RechargingHint then yields null too, so the entry falls into the plain "use_disable" view
    // without a timer.
    FlowCommodity* good = uiHost().findCommodity(kGoodPrefix + getName());
    const uint32_t count = good != nullptr ? good->count() : 0;

    Widget* useDisable = findChild(kUseDisable, true);
    showIf(findChild(kUseEnable, true), count > 0);
    showIf(useDisable, count == 0);
    if (auto* remain = dynamic_cast<Label*>(findChild(kRemain, true)))
        remain->setText(false, uintToString(count));

    Widget* caption = useDisable != nullptr ? useDisable->findChild(kCaption, false) : nullptr;
    Widget* iconOn = findChild(kIconOn, true);
    Widget* iconOff = findChild(kIconOff, true);
    Widget* time = findChild(kTime, true);
    auto* bar = dynamic_cast<ProgressBarWidget*>(findChild(kBar, true));
    auto* recharging = dynamic_cast<RechargingHint*>(good);

    if (count == 0 && recharging != nullptr && recharging->canRecharge()) {
        // While the hint recharges both icons are shown and the caption gives way to the time; in
        // the other branch exactly one icon is shown, chosen by the count.
        showIf(caption, false);
        showIf(iconOn, true);
        showIf(iconOff, true);
        showIf(time, true);
        const int64_t remaining = recharging->rechargeStamp() - uiHost().getCurrentTime();
        if (auto* timeLabel = dynamic_cast<Label*>(time)) {
            timeLabel->setText(false, formatDuration(timeLabel->getTextColor(), remaining, true, localised));
        }
        if (bar != nullptr) {
            const int64_t interval = recharging->rechargeInterval();
            // With 150 left of an interval of 600 the bar stands at 1 - 150 / 600 = 0.75. A zero
            // interval gives a full bar and avoids the division.
            bar->setValue(
                interval == 0 ? 1.0 : 1.0 - static_cast<double>(remaining) / static_cast<double>(interval));
        }
    } else {
        showIf(caption, true);
        showIf(iconOn, count > 0);
        showIf(iconOff, count == 0);
        if (bar != nullptr) bar->restoreParts();
        showIf(time, false);
    }
}

void StaticHintItem::buttonClicked(JButton* button) {
    // Without a delegate no button does anything, the shop buttons included. The kind comes from
    // the button's direct parent, so a button nested deeper, under a widget whose name is not a
    // number, is ignored.
    if (delegate_ == nullptr || button == nullptr || button->getParent() == nullptr) return;
    const int kind = kindOf(button->getParent()->getName());
    if (kind == 0) return;
    if (button->getName() == kUseEnable) {
        delegate_->onHintChosen(kind);
    } else if (button->getName() == kBuy || button->getName() == kUseDisable) {
        // For kind 2 the message is {"scrollID":"scroll_field","itemID":"hint2"}. It is on the
        // board before the layout changes, so it is already there when the shop comes up.
        const std::string request = std::string("{\"scrollID\":\"") + kShopScroll + "\",\"itemID\":\"" +
                                    kGoodPrefix + std::to_string(kind) + "\"}";
        uiHost().getMessageBoard().addMessage(ScrollView::kScrollRequests, request);
        uiHost().changeLayout(kShopLayout, "");
    }
}
