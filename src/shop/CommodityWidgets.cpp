/*
 * Shows goods in the interface and counts events towards a grant. The listening widgets find their
 * goods by name through findGood(), do their work once in refresh() and register there for the
 * events that repeat it. Their shared base takes them off the bus again when they are destroyed.
 * Their onEvent() methods answer false whatever they did, so the event is not used up. The timer
 * is also driven frame by frame, and the reward counter draws nothing but keeps its tally in the
 * configuration store.
 */
#include "shop/CommodityWidgets.h"

#include <tinyxml.h>

#include <cmath>

#include "foundation/Config.h"
#include "foundation/DurationText.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "foundation/TextTemplate.h"
#include "foundation/XmlValues.h"
#include "graphics/ScalingFont.h"
#include "kit/ofUtils.h"
#include "graphics/ScreenScaler.h"
#include "shop/Commodity.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

// Compared with the low four bits of a label's alignment; with any other value the mana icon stays
// where the layout put it.
constexpr uint32_t kAlignLeft = 1;
constexpr uint32_t kAlignRight = 3;

// Null when no child has the name and also when the child is of another type, so one test covers
// both layouts.
template <typename T>
T* child(Widget& widget, const char* name) {
    return dynamic_cast<T*>(widget.findChild(name, true));
}

// Gives the key itself while no localization exists; also handed to formatDuration() as its text
// lookup.
std::string localised(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

// Without a store the flag reads as off.
bool configFlag(const char* key) {
    Config* store = uiHost().getConfigStore();
    return store != nullptr && store->getBool(key);
}

}  // namespace

// An entry that is not a Commodity comes out as null, like a missing one.
Commodity* findGood(const std::string& name) {
    return dynamic_cast<Commodity*>(uiHost().findCommodity(name));
}

// The bus keeps the pointer that listen() gave it and would call a destroyed widget without this
// removal. The flag is tested first so that a widget outliving the bus leaves it alone.
GoodsListenerWidget::~GoodsListenerWidget() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

// An empty name, as from a layout without an "event" attribute, registers nothing.
void GoodsListenerWidget::listen(std::string_view event) {
    if (!event.empty()) EventDispatcher::instance()->addListener(event, this);
}

// --- mana -------------------------------------------------------------------------------------------

ManaWidget::ManaWidget() : mana_(findGood("mana")) {}

void ManaWidget::refresh() {
    Widget::refresh();
    // The constructor may have run before the good could be found, so a missing one is looked up
    // again here.
    if (mana_ == nullptr) mana_ = findGood("mana");
    updateDisplay();
    listen(event_names::kBlinkMana);
    listen(shared_names::kCommodityChanged);
    listen(event_names::kUpdateManaWidget);
}

bool ManaWidget::onEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->name == shared_names::kCommodityChanged || event->name == event_names::kBlinkMana) {
        updateDisplay();
    } else if (event->name == event_names::kUpdateManaWidget) {
        refresh();
    }
    return false;
}

float ManaWidget::numberWidth(Label& label, const std::string& number) const {
    ScalingFont* font = label.findFont();
    if (font == nullptr) return 0.0f;
    // A scale of 0 or less counts as 1, which keeps the division defined. A text 45 wide at scale
    // 2 gives trunc(22.5) = 22.
    const float scale = ScreenScaler::instance().contentScale > 0.0f ? ScreenScaler::instance().contentScale : 1.0f;
    return std::trunc(font->stringWidth(number) / scale);
}

void ManaWidget::updateDisplay() {
    if (mana_ == nullptr) return;
    shown_ = mana_->count();
    auto* value = child<Label>(*this, "value");
    if (value == nullptr) return;
    value->setNoFormat(true);
    value->setText(false, stringFormat("{{color=%08lx}}%u{{/color}}",
                                       static_cast<unsigned long>(value->getTextColor()), shown_));
    // With both flags set the width comes from a fixed three-digit text, so icon and glow no
    // longer move with the count.
    const bool unlimited = configFlag("mana_unlimited_enable") && configFlag("mana_unlimited_purchased");
    const float width = numberWidth(*value, unlimited ? std::string("666") : std::to_string(shown_));
    const ofRectangle& box = value->getRect();
    if (Widget* icon = child<Widget>(*this, "icon")) {
        const uint32_t align = value->getTextAlign() & 0x0F;
        const float iconWidth = icon->getRect().width;
        if (align == kAlignLeft) icon->setPositionXY(box.x - iconWidth, icon->getRect().y);
        // A right-aligned number begins at the box's right edge less its own width. Box x 100 and
        // width 80, number 30, icon 20: the icon goes to 100 + 80 - 30 - 20 = 130.
        if (align == kAlignRight) icon->setPositionXY(box.x + box.width - width - iconWidth, icon->getRect().y);
    }
    if (Widget* glow = child<Widget>(*this, "glow")) {
        // Half the number's width back from the box's right edge, halved as an integer: for x 100,
        // box 80 and number 31 the centre is 180 - 15 = 165, and a glow 40 wide starts at 145.
        const float centre = std::trunc(box.x + box.width - static_cast<float>(static_cast<int>(width) / 2));
        glow->setPositionXY(centre - glow->getRect().width * 0.5f, glow->getRect().y);
    }
}

// --- one good's count --------------------------------------------------------------------------------

void CommodityQuantity::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    const std::string name = getXmlString(element, "commodity");
    // Without a "commodity" attribute good_ stays null and writeCount() leaves the label's own
    // text.
    if (!name.empty()) good_ = findGood(name);
    value_ = child<Label>(*this, "value");
}

void CommodityQuantity::refresh() {
    Widget::refresh();
    if (value_ == nullptr) value_ = child<Label>(*this, "value");
    writeCount();
    listen(shared_names::kCommodityChanged);
}

bool CommodityQuantity::onEvent(Event* event) {
    if (event != nullptr && event->name == shared_names::kCommodityChanged) writeCount();
    return false;
}

void CommodityQuantity::writeCount() {
    if (good_ != nullptr && value_ != nullptr) value_->setText(false, std::to_string(good_->count()));
}

// --- the time left of a timed good ------------------------------------------------------------------

void FrameItemTimer::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    goodName_ = getXmlString(element, "commodity");
    eventName_ = getXmlString(element, "event");
}

void FrameItemTimer::refresh() {
    Widget::refresh();
    good_ = dynamic_cast<CommodityFrame*>(findGood(goodName_));
    time_ = child<Label>(*this, "time");
    // Hidden and stopped before the check, because checkState() returns early without a good and
    // would leave an old time standing.
    if (time_ != nullptr) time_->setVisible(false);
    running_ = false;
    checkState();
    listen(eventName_);
}

void FrameItemTimer::checkState() {
    if (good_ == nullptr) return;
    float factor = 0.0f;
    uint32_t amount = 0;
    // Called for its state alone; the factor and amount it fills in are dropped.
    const int32_t state = good_->effect(factor, amount);
    running_ = state == Commodity::kInForce || state == Commodity::kOwned;
    if (time_ != nullptr) time_->setVisible(running_);
    // The time left shows at once, not only from the next frame on.
    if (running_) showTimeLeft();
}

// Needs good_ set, which both callers test first. With expiry 1090 and now 1000 it formats 90
// seconds; at now 1090 it stops.
void FrameItemTimer::showTimeLeft() {
    const int64_t now = uiHost().getCurrentTime();
    const int64_t expiry = good_->expiry();
    if (now < expiry) {
        if (time_ != nullptr) time_->setText(false, formatDuration(time_->getTextColor(), expiry - now, true, localised));
    } else {
        stop();
    }
}

void FrameItemTimer::stop() {
    running_ = false;
    if (time_ != nullptr) time_->setVisible(false);
}

bool FrameItemTimer::onEvent(Event* event) {
    if (event != nullptr && event->name == eventName_ && good_ != nullptr &&
        event->sender == static_cast<const Commodity*>(good_))
        checkState();
    return false;
}

void FrameItemTimer::update(double& dt) {
    Widget::update(dt);
    if (!running_) return;
    if (good_ == nullptr) {
        stop();
        return;
    }
    showTimeLeft();
}

// --- the event counter that grants ------------------------------------------------------------------

void RewardCommodity::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    goodName_ = getXmlString(element, "commodity");
    eventName_ = getXmlString(element, "event");
    qty_ = getXmlInt(element, "qty", 0);
    num_ = getXmlInt(element, "num", 0);
    // For the good "mana" and the event "level_done" the key is "reward_mana_level_done_count".
    counterKey_ = formatTemplate("reward_%s_%s_count", {goodName_, eventName_});
}

void RewardCommodity::refresh() {
    Widget::refresh();
    Config* store = uiHost().getConfigStore();
    counter_ = store != nullptr ? static_cast<int32_t>(store->getUInt(counterKey_)) : 0;
    // A stored count that already reaches num_ is paid out here, without waiting for another
    // event.
    check();
    listen(eventName_);
}

bool RewardCommodity::onEvent(Event* event) {
    if (event != nullptr && !eventName_.empty() && event->name == eventName_) {
        ++counter_;
        check();
    }
    return false;
}

void RewardCommodity::check() {
    // A num_ of 0, also the default for a missing attribute, never grants. With 3, the third event
    // grants and the count starts again.
    if (num_ != 0 && counter_ >= num_) {
        Commodity* good = findGood(goodName_);
        // A negative quantity from the data would take goods away through the unsigned counter.
        if (good != nullptr && qty_ > 0) good->add(static_cast<uint32_t>(qty_), false);
        // Set to 0 rather than lowered by num_, so a stored 5 with num_ 3 gives one grant and
        // drops the surplus.
        counter_ = 0;
    }
    Config* store = uiHost().getConfigStore();
    // Written after each check, so the store holds the count as it stands between two grants too.
    if (!counterKey_.empty() && store != nullptr) store->setInt(counterKey_, counter_);
}

// --- the build line ---------------------------------------------------------------------------------

void ProductID::refresh() {
    Widget::refresh();
    auto* value = child<Label>(*this, "value");
    if (value == nullptr) return;
    const UiHost& host = uiHost();
    std::string line;
    for (const char* query : {"getVersion", "getRevision", "getGameType", "getShortGameID", "getPlatform",
                              "getStore", "getUDID"}) {
        // The fourth letter is V in "getVersion" alone, the first query, so the line gets no
        // leading "/". Another query beginning with "getV" would lose its separator.
        if (query[3] != 'V') line += "/";
        line += host.queryDevice(query);
    }
    value->setText(false, line);
}
