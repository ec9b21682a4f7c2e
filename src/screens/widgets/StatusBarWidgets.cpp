/*
 * Fills small status-bar widgets from the current game, the goods and the offer timers. In each
 * class refresh calls a private show method that reads the present state and writes it into the
 * child widgets; event handlers and update call the same method again. The listeners join the
 * event bus in refresh, except the artifact header, which joins in its constructor, and they leave
 * it through leaveBus.
 */
#include "screens/widgets/StatusBarWidgets.h"

#include "foundation/DurationText.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "foundation/TextTemplate.h"
#include "foundation/XmlValues.h"
#include "game/GameFlow.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "ui/UiHost.h"
#include "ui/effects/AnimationController.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

constexpr char kGameStatusChange[] = "game_status_change";
constexpr char kGameStatus[] = "game_status";
constexpr char kTargetElement[] = "targetElement";
constexpr char kAlias[] = "alias";

// Without a localization table the key itself becomes the text, so a literal template such as "%s"
// still works as an alias.
std::string localised(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

Game* currentGame() {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr ? flow->currentGame() : nullptr;
}

// Null both when no child has the name and when the child is of another type, so callers test one
// pointer for either case.
template <class T>
T* findNamed(Widget& widget, const char* name) {
    return dynamic_cast<T*>(widget.findChild(name, true));
}

// The flag is tested before instance() is called, because a widget may be destroyed after the bus
// at shutdown.
void leaveBus(EventListener* listener) {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(listener);
}

}  // namespace

// --- progress --------------------------------------------------------------------------------------

StatusBarProgress::~StatusBarProgress() {
    leaveBus(this);
}

void StatusBarProgress::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element != nullptr) alias_ = getXmlString(element, kAlias, alias_);
}

void StatusBarProgress::refresh() {
    Widget::refresh();
    valueLabel_ = findNamed<Label>(*this, "value");
    showValue();
    EventDispatcher::instance()->addListener(event_names::kEventElementOpened, this);
}

void StatusBarProgress::unloadResources() {
    leaveBus(this);
    Widget::unloadResources();
}

bool StatusBarProgress::onEvent(Event* event) {
    if (event != nullptr && event->name == event_names::kEventElementOpened) showValue();
    return false;
}

uint32_t StatusBarProgress::percentOf(uint32_t opened, uint32_t total) {
    if (total == 0) return 0;
    // Widened to 64 bits because opened * 100 would overflow 32 bits above 42949672. 7 of 9 gives
    // 700 / 9 = 77, and 100 is reached only once opened equals total.
    return static_cast<uint32_t>(static_cast<uint64_t>(opened) * 100u / total);
}

void StatusBarProgress::showValue() {
    Game* game = currentGame();
    // With no current game the label keeps its last text.
    if (valueLabel_ == nullptr || game == nullptr) return;
    const auto [opened, total] = game->getProgress(false, false);
    valueLabel_->setText(false, formatTemplate(localised(alias_), {uintToString(percentOf(opened, total))}));
}

// --- item ------------------------------------------------------------------------------------------

StatusBarItem::~StatusBarItem() {
    leaveBus(this);
}

void StatusBarItem::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element != nullptr) commodity_ = getXmlString(element, "commodity", commodity_);
}

void StatusBarItem::refresh() {
    Widget::refresh();
    showIcons();
    EventDispatcher::instance()->addListener(shared_names::kCommodityChanged, this);
    EventDispatcher::instance()->addListener(event_names::kEventStatusbarItemFlash, this);
}

void StatusBarItem::unloadResources() {
    leaveBus(this);
    Widget::unloadResources();
}

bool StatusBarItem::onEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->name == shared_names::kCommodityChanged) {
        showIcons();
    } else if (event->name == event_names::kEventStatusbarItemFlash) {
        // The groups screens hand the good's name as a text; a JSON payload names nothing.
        if (event->userData == nullptr || dynamic_cast<const JEvent*>(event) != nullptr) return false;
        const auto* good = event->payloadAs<const std::string>();
        // The event isn't addressed to one item, so each compares the name with its own good.
        if (good != nullptr && *good == commodity_) playFlash();
    }
    return false;
}

void StatusBarItem::showIcons() {
    Widget* on = findChild("icon_on", true);
    Widget* off = findChild("icon_off", true);
    FlowCommodity* good = uiHost().findCommodity(commodity_);
    // An unknown good hides the whole widget but leaves it on the bus, so a later commodity change
    // can show it again.
    if (good == nullptr) {
        setVisible(false);
        return;
    }
    setVisible(true);
    const bool held = good->count() > 0;
    if (on != nullptr) on->setVisible(held);
    if (off != nullptr) off->setVisible(!held);
}

void StatusBarItem::playFlash() {
    if (auto* flash = findNamed<AnimationController>(*this, "flash")) flash->play(true);
}

// --- offer timer -----------------------------------------------------------------------------------

void StatusBarActionBox::refresh() {
    Widget::refresh();
    timerLabel_ = findNamed<Label>(*this, "timer");
    showTime();
}

void StatusBarActionBox::update(double& dt) {
    Widget::update(dt);
    showTime();
}

void StatusBarActionBox::showTime() {
    if (timerLabel_ == nullptr) return;
    const UiHost& host = uiHost();
    int64_t left = host.getX2OfferTimeLeft();
    // The X2 offer goes first; the action's time counts only when that offer has none left. With 0
    // left for both, the label keeps its old text and the widget is hidden.
    if (left <= 0) left = host.getActionTimeLeft();
    if (left != 0) {
        const std::string time = formatDuration(timerLabel_->getTextColor(), left, true, localised);
        // The alias property is read on each call, so a change to it shows at the next update.
        timerLabel_->setText(false, formatTemplate(localised(::getString(*this, kAlias, "%s")), {time}));
    }
    setVisible(left > 0);
}

// --- goal ------------------------------------------------------------------------------------------

void StatusBarGoal::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    iconHeight_ = getXmlFloat(element, "icon_height", iconHeight_);
    msgAlias_ = getXmlString(element, "msg_alias", msgAlias_);
}

void StatusBarGoal::refresh() {
    Widget::refresh();
    textLabel_ = findNamed<Label>(*this, "text");
    icon_ = findNamed<JImage>(*this, "icon");
    showGoal();
}

// Called from refresh alone, so a new target shows at the next refresh. Without a target the
// picture and the text stay as they were.
void StatusBarGoal::showGoal() {
    Game* game = currentGame();
    const std::string* target =
        game != nullptr ? game->StringStringProperty::findProperty(kTargetElement) : nullptr;
    if (target == nullptr) return;
    if (icon_ != nullptr) {
        ElementImagesManager2* pictures = uiHost().getElementPictures();
        const ImageFrame frame = pictures != nullptr ? pictures->getElementFrame(*target) : ImageFrame();
        // An unknown target has no frame to scale by.
        if (frame.image != nullptr && frame.rect.width > 0.0f && frame.rect.height > 0.0f) {
            icon_->setImageData(frame);
            // The width keeps the frame's proportions: a 120 x 80 frame at icon height 50 becomes
            // 50 * 120 / 80 = 75 wide.
            icon_->setBounds(
                ofRectangle(0.0f, 0.0f, iconHeight_ * frame.rect.width / frame.rect.height, iconHeight_));
        }
    }
    // The target's name serves as a text key of its own; its translation fills the place in the
    // message template.
    if (textLabel_ != nullptr)
        textLabel_->setText(false, formatTemplate(localised(msgAlias_), {localised(*target)}));
}

// --- artifact header -------------------------------------------------------------------------------

StatusBarArtDescHeader::StatusBarArtDescHeader() {
    // Subscribed this early so that a name posted before refresh isn't lost: onEvent keeps it in
    // header_, showHeader returns for want of a label, and refresh shows it later.
    EventDispatcher::instance()->addListener(ArtDescHeaderEvent::kName, this);
}

StatusBarArtDescHeader::~StatusBarArtDescHeader() {
    leaveBus(this);
}

void StatusBarArtDescHeader::refresh() {
    Widget::refresh();
    textLabel_ = findNamed<Label>(*this, "text");
    showHeader();
}

bool StatusBarArtDescHeader::onEvent(Event* event) {
    // This also turns down a null event, since dynamic_cast of null gives null.
    const auto* record = dynamic_cast<const ArtDescHeaderEvent*>(event);
    if (record == nullptr) return false;
    header_ = record->name;
    showHeader();
    return false;
}

void StatusBarArtDescHeader::showHeader() {
    if (textLabel_ == nullptr) return;
    textLabel_->setText(false,
                        formatTemplate(localised(::getString(*this, kAlias, "")), {localised(header_)}));
    textLabel_->setVisible(!header_.empty());
}

// --- quest end message -----------------------------------------------------------------------------

StatusBarQuestEndMsg::~StatusBarQuestEndMsg() {
    leaveBus(this);
}

void StatusBarQuestEndMsg::refresh() {
    Widget::refresh();
    textLabel_ = findNamed<Label>(*this, "text");
    progressWidget_ = findChild("progress", true);
    showStatus();
    EventDispatcher::instance()->addListener(kGameStatusChange, this);
}

void StatusBarQuestEndMsg::unloadResources() {
    leaveBus(this);
    Widget::unloadResources();
}

bool StatusBarQuestEndMsg::onEvent(Event* event) {
    if (event != nullptr && event->name == kGameStatusChange) showStatus();
    return false;
}

void StatusBarQuestEndMsg::showStatus() {
    Game* game = currentGame();
    const std::string* found =
        game != nullptr ? game->StringStringProperty::findProperty(kGameStatus) : nullptr;
    // A missing property and an empty one count the same from here on. The text is copied, so
    // nothing below depends on the game's own string.
    const std::string status = found != nullptr ? *found : std::string();
    if (textLabel_ != nullptr) {
        textLabel_->setText(true, status);
        textLabel_->setVisible(!status.empty());
    }
    // The opposite of the text label's test, so the message and the progress widget are not
    // visible together.
    if (progressWidget_ != nullptr) progressWidget_->setVisible(status.empty());
}
