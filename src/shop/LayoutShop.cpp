/*
 * Keeps the shop screen live: each frame copies the mana count into its tag and advances a chain
 * of effects. An item event names a good; its icon is found outside the status bar, the slot of
 * the same name inside it, and a flight between them is queued. refresh() has to run first,
 * because it finds the widgets the other methods use and joins the event bus. A separate small
 * widget switches between extra panels.
 */
#include "shop/LayoutShop.h"

#include <memory>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "shop/CommodityWidgets.h"
#include "shop/Commodity.h"
#include "shop/PriceTag.h"
#include "ui/UiHost.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/effects/EffectorWidgetMove.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

constexpr char kWahEvent[] = "play_wah_anim";
constexpr char kPanelKey[] = "social_net_additional_commodity";
constexpr double kFlightMs = 500.0;

// The item of that name outside the status bar, whose own items share the names.
Widget* findItem(Widget* root, const std::string& name, const Widget* bar) {
    // Depth-first, testing a child before its descendants. The bar is skipped with its whole
    // subtree, or its slot could be returned as the item; a null bar skips nothing.
    for (Widget* child : root->getChildren()) {
        if (child == bar) continue;
        if (child->getName() == name) return child;
        if (Widget* found = findItem(child, name, bar)) return found;
    }
    return nullptr;
}

}  // namespace

LayoutShop::~LayoutShop() {
    // The effects point at icons among this layout's children, so they are dropped before those
    // widgets go. The bus is touched only while its flag says it is alive.
    flights_.removeAll();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void LayoutShop::refresh() {
    Layout::refresh();
    manaTag_ = dynamic_cast<PriceTag*>(findChild("mana_amount_tag", true));
    manaCaption_ = dynamic_cast<Label*>(findChild("mana_amount_label", true));
    // Without configured discounts the announced flag is cleared, so the next discounts are
    // announced again. While they stay configured, the flag survives a refresh.
    if (Config* config = uiHost().getConfigStore(); config != nullptr && config->getString(kDiscountsKey).empty())
        config->setBool(kAnnouncedKey, false);
    EventDispatcher* bus = EventDispatcher::instance();
    bus->addListener(event_names::kEShopDiscount, this);
    bus->addListener(event_names::kEventShopItemAnim, this);
}

void LayoutShop::unloadResources() {
    EventDispatcher::instance()->removeListenerFromAll(this);
    Layout::unloadResources();
}

void LayoutShop::update(double& dt) {
    if (manaTag_ != nullptr)
        if (Commodity* mana = findGood("mana")) manaTag_->setText(false, std::to_string(mana->count()));
    // The chain works on its own copy of the time, so Layout::update still receives the dt this
    // method was given.
    double step = dt;
    flights_.update(step);
    Layout::update(dt);
}

float LayoutShop::amountX(const ofRectangle& caption, float textWidth) {
    // The text is centred, so it ends half its width past the caption's middle: x 100, width 200
    // and text 80 give 100 + 100 + 40 + 5 = 245.
    return caption.x + 0.5f * caption.width + 0.5f * textWidth + 5.0f;
}

void LayoutShop::updateLayout() {
    Layout::updateLayout();
    if (manaTag_ == nullptr || manaCaption_ == nullptr) return;
    const ofRectangle& caption = manaCaption_->getRect();
    manaTag_->setPositionXY(amountX(caption, manaCaption_->getTextBounds().width), manaTag_->getPosition().y);
}

bool LayoutShop::onEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->name == event_names::kEventShopItemAnim) {
        if (const auto* name = event->payloadAs<const std::string>()) playItemFlight(*name);
    } else if (event->name == event_names::kEShopDiscount) {
        Config* config = uiHost().getConfigStore();
        if (config != nullptr && !config->getBool(kAnnouncedKey)) {
            uiHost().showMessageBox(nullptr, 0, "SHOP_DISCOUNTS_ANNOUNCE_MSG", "DISMISS");
            config->setBool(kAnnouncedKey, true);
        }
    }
    return false;
}

bool LayoutShop::handleCommand(const std::string&, const std::vector<std::string>&) {
    return false;
}

void LayoutShop::playItemFlight(const std::string& name) {
    Widget* bar = findChild("status_bar", true);
    Widget* item = findItem(this, name, bar);
    auto* icon = item != nullptr ? dynamic_cast<JImage*>(item->findChild("anim_icon", true)) : nullptr;
    if (icon == nullptr || bar == nullptr) return;
    float side = 0.0f;
    if (name == "disable_repetitions") side = kSideOffset;
    else if (name != "dotted" && name != "gray") return;
    Widget* target = bar->findChild(name, true);
    if (target == nullptr) return;

    const ofPoint start = icon->getPosition();
    // The target's place in the frame the icon's position is given in.
    const Widget* frame = icon->getParent() != nullptr ? icon->getParent() : icon;
    const ofPoint end = target->pointToWidget(frame, {0.0f, 0.0f, 0.0f});
    const float iw = icon->getBounds().width;
    const float tw = target->getBounds().width;
    // The factors are reciprocals, one for the flight and one for the way back: an icon 80 wide
    // and a target 40 wide give 0.5 and 2. A zero width falls back to 1 instead of dividing by
    // zero.
    const float grow = iw > 0.0f ? tw / iw : 1.0f;
    const float shrink = tw > 0.0f ? iw / tw : 1.0f;

    auto* group = new EffectorGroup();
    auto scale = std::make_unique<EffectorWidgetScale>();
    scale->setRange(1.0f, grow);
    scale->setDuration(kFlightMs);
    scale->setTarget(icon);
    group->add(scale.release(), true);
    group->add(new EffectorWidgetAlpha(icon, 0.0f, 0.5f, 1.0f, 0.7f), true);
    auto move = std::make_unique<EffectorWidgetSplineMove>();
    move->addControlPoint(start);
    // The curve's middle point is at half height, shifted sideways from the target: from (100,
    // 600) to (300, 40) with a bend of 100 it is (400, 320).
    move->addControlPoint({end.x + side, (start.y + end.y) * 0.5f, 0.0f});
    move->addControlPoint(end);
    move->setDuration(kFlightMs);
    move->setTarget(icon);
    group->add(move.release(), true);
    flights_.add(group);

    // Added to the chain, not the group, so these steps follow the flight in turn. The icon fades
    // out before it is resized and moved home, which hides the jump.
    flights_.add(new EffectorWidgetAlpha(icon, 0.0f, 0.1f, 0.7f, 0.0f));
    auto back = std::make_unique<EffectorWidgetScale>();
    back->setRange(1.0f, shrink);
    back->setTarget(icon);
    flights_.add(back.release());
    flights_.add(EffectorWidgetMove::createTo(icon, start, 0.0f, 0.25f, nullptr).release());
    auto wah = std::make_unique<ActionSendEvent>();
    wah->setEventName(kWahEvent);
    flights_.add(wah.release());

    if (Widget* flash = bar->findChild("wah", true)) {
        const ofPoint at = target->getPosition();
        const ofRectangle& tb = target->getBounds();
        const ofRectangle& wb = flash->getBounds();
        flash->setPosition({at.x + (tb.width - wb.width) * 0.5f, at.y + (tb.height - wb.height) * 0.5f, 0.0f});
    }
}

void AdditionalControll::refresh() {
    Widget::refresh();
    showExtraPanel();
}

void AdditionalControll::showExtraPanel() {
    static const char* const kPanels[] = {"add_pentagram_rm", "add_bonuspack_rm", "add_bonuspack"};
    // All three panels are hidden before one is shown, so a changed setting cannot leave two
    // visible.
    for (const char* panel : kPanels)
        if (Widget* child = findChild(panel, false)) child->setVisible(false);
    Config* config = uiHost().getConfigStore();
    std::string name = config != nullptr ? config->getString(kPanelKey) : std::string("add_bonuspack");
    if (name == "add_pentagram_rm") name = "add_bonuspack_rm";
    if (Widget* chosen = findChild(name, false)) chosen->setVisible(true);
    EventDispatcher::instance()->sendEvent(event_names::kEventScrollviewContentChanged, this, nullptr);
}
