/*
 * Plays the flight between a reaction and its result screen. refresh() parses the message text
 * into game, results and cost, derives the flight time, and queues effects that are timed against
 * it. update() then advances those effects, moves the particle trails with the flying pictures and
 * counts the power label down. The showing ends when the effect group runs empty or the user
 * skips, and both ways lead to finishReaction(). LayoutReaction adds the picture flight through
 * the base class's addPicture() and effect methods, so the base class does the cleaning up.
 */
#include "screens/reaction/LayoutReaction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/TextTemplate.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/Pentagram.h"
#include "graphics/ImageManager.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/PaneSwitcher.h"
#include "screens/widgets/ScreenPictures.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/Easing.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/effects/EffectorWidgetMove.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ParticleWidget.h"
#include "screens/ScreenNames.h"

namespace {

constexpr char kPowerChangedEvent[] = "pentagram_power_changed_d";
constexpr char kPentagramPicture[] = "interface/pentagram_0%1d_%1d.png";
constexpr int kPentagramKind = 3;
constexpr int kPentagramLevel = 1;
constexpr double kSpreadTime = 1000;
constexpr float kSpreadGap = 4.0f;
constexpr int kCenterBurstZ = 100;
constexpr double kCenterBurstEmission = 100;
constexpr uint32_t kDefaultBaseColor = 0xFFFFFFFFu;
constexpr uint32_t kDefaultAlarmColor = 0xFFFF0000u;
constexpr long long kDefaultAlarm = 5;

// Shows or hides its target once its delay has passed.
class SetVisibleAfter : public EffectorWidgetSetVisible {
  public:
    SetVisibleAfter(Widget* target, bool visible, double delayMs) {
        setTarget(target);
        visible_ = visible;
        delay_ = delayMs;
    }
};

// The property read as a whole number (decimal, or hexadecimal with "0x"); fallback when it is
// missing or not a number.
long long propertyNumber(const Widget& widget, const std::string& name, long long fallback) {
    if (!widget.hasProperty(name)) return fallback;
    const std::string value = ::getString(widget, name, std::string());
    char* end = nullptr;
    const bool hex = value.size() > 1 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    const long long number = std::strtoll(value.c_str(), &end, hex ? 16 : 10);
    return end == value.c_str() ? fallback : number;
}

// The parts of a rectangle text split at "," and ";", empty parts skipped.
std::vector<float> rectangleNumbers(const std::string& text) {
    std::vector<float> numbers;
    std::string part;
    auto flush = [&] {
        if (!part.empty()) numbers.push_back(std::strtof(part.c_str(), nullptr));
        part.clear();
    };
    for (const char c : text) {
        if (c == ',' || c == ';')
            flush();
        else
            part += c;
    }
    // The last part has no separator after it, so it must be flushed here.
    flush();
    return numbers;
}

// rand() cut to [0, extent); 0 for an empty extent.
int randomBelow(int extent) {
    // The number is drawn even for an empty extent, so each call advances the rand() sequence by
    // one.
    const int r = std::rand();
    return extent > 0 ? r % extent : 0;
}

Game* findGame(const std::string& name) {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr ? flow->getCurrentGame(name) : nullptr;
}

// The game's element picture of the record (an empty one for none), named name.
Widget* makePicture(const Game::ElementInfo* record, const std::string& name) {
    if (screenPictures().makeElementPicture) {
        Widget* made = screenPictures().makeElementPicture(record, name, nullptr).release();
        if (made != nullptr) made->setName(name);
        return made;
    }
    return new ElementImage(record, name);
}

void playSound(const std::string& name) {
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
}

}  // namespace

BaseLayoutReaction::BaseLayoutReaction() = default;

BaseLayoutReaction::~BaseLayoutReaction() {
    effects_.removeAll();
    // A screen taken down in the middle of its flight still holds the pictures it made.
    for (WidgetRef& picture : pictures_) delete picture.get();
}

void BaseLayoutReaction::refresh() {
    Layout::refresh();
    // Effects left from an earlier showing would run on beside the new ones and delay the empty
    // group that ends the screen.
    effects_.removeAll();

    // The raw text is kept beside the parsed document because finishReaction() passes the same
    // string on.
    reactionText_ = uiHost().getMessageBoard().popMessage(message_names::kReactionElements);
    const JsonDocument document(reactionText_);

    gameName_ = document.find("game").asString();
    results_.clear();
    const JsonNode results = document.find("results");
    for (int32_t i = 0; i < results.size(); ++i) {
        const JsonNode result = results.at(i);
        const JsonNode isNew = result.find("new");
        // Only a JSON true marks a result as new; a number or a string in "new" counts as false.
        ReactionResultEntry entry{result.find("name").asString(),
                                  !isNew.isNull() && isNew.node()->kind == JsonKind::Bool && isNew.asBool()};
        if (!entry.name.empty()) results_.push_back(entry);
    }

    const JsonNode cost = document.find("cost");
    cost_ = 0;
    // The cost is kept in eight bits, so 300 would become 44. A fractional cost is cut towards
    // zero, 4.9 to 4, and any other kind of value leaves it at 0.
    if (!cost.isNull() && cost.node()->kind == JsonKind::Int)
        cost_ = static_cast<uint8_t>(cost.asInt());
    else if (!cost.isNull() && cost.node()->kind == JsonKind::Float)
        cost_ = static_cast<uint8_t>(static_cast<int64_t>(std::trunc(cost.getFloat(0.0f))));

    // The weaker the light, the longer the flight: power 100 gives the base time alone, power 40
    // adds 60 percent of the power time.
    const double power = Pentagram::getLightPower();
    flightTime_ = shared_times::kReactionFlightBaseTime +
                  shared_times::kReactionFlightPowerTime * (100.0 - power) / 100.0;
    elapsed_ = 0.0;

    // The calls from here on read the game name, results, cost and flight time, so those must be
    // set first.
    playReactionAnimation(document);
    startCenterEffects();
    updatePentagramPicture();
    setupPowerLabel();

    Game* game = findGame(gameName_);
    if (auto* statusBar = dynamic_cast<PaneSwitcher*>(findChild("status_bar", true)); statusBar && game) {
        statusBar->changePane(game->getName(), std::string());
        // The bar shows unless the game has "showStatusBar" and it reads as 0. Text that is not a
        // number also reads as 0 and hides it.
        bool visible = true;
        if (game->hasProperty("showStatusBar"))
            visible = std::strtol(::getString(*game, "showStatusBar", "").c_str(), nullptr, 10) != 0;
        if (Widget* widget = findChild("status_bar", true)) widget->setVisible(visible);
    }

    playSound(screen_sounds::kFlight);
    // Allows finishReaction() to act again for this showing.
    finished_ = false;
}

void BaseLayoutReaction::unloadResources() {
    for (WidgetRef& picture : pictures_) delete picture.get();
    pictures_.clear();
    effects_.removeAll();
    // update() and showPower() test this pointer, so clearing it keeps them away from a label that
    // is being unloaded.
    powerLabel_.label = nullptr;
    Layout::unloadResources();
}

void BaseLayoutReaction::touchUp(const ofPoint& /*p*/) {
    finishReaction();
}

void BaseLayoutReaction::onFocusLost() {
    setResumeTarget(getReturnLayoutName());
}

std::string BaseLayoutReaction::getReturnLayoutName() {
    return screen_names::kGroups;
}

void BaseLayoutReaction::onBackKey() {
    finishReaction();
}

bool BaseLayoutReaction::handleCommand(const std::string& cmd, const std::vector<std::string>& /*params*/) {
    if (cmd == "initialize")
        CommandDispatcher::instance()->send(Command("layout", {screen_names::kGroups, std::string()}, ""));
    else if (cmd == "skip")
        finishReaction();
    return false;
}

void BaseLayoutReaction::update(double& dt) {
    Layout::update(dt);
    effects_.update(dt);
    elapsed_ += dt;

    // The trails follow after the effects have moved the pictures, so they take this update's
    // positions.
    followPicture("ps_left_element", "0");
    followPicture("ps_right_element", "1");

    const double d = flightTime_;
    // The label counts down during the last third of the flight. With a flight of 900, a start
    // value of 45 and a cost of 5, nothing changes before 600; at 750 f is 0.5 and 42.5 is cut to
    // 42; from 900 on it stays at 40. A zero flight time goes straight to the end value, without
    // dividing by it.
    if (powerLabel_.label != nullptr && elapsed_ >= 2.0 * d / 3.0) {
        const double f = d > 0.0 ? std::min(1.0, (elapsed_ - 2.0 * d / 3.0) / (d / 3.0)) : 1.0;
        const auto v = static_cast<unsigned>(
            static_cast<int64_t>(std::trunc(powerLabel_.startValue - powerLabel_.cost * f)) & 0xFF);
        // Only a changed value is shown and posted. shownValue starts at 255, so the first value
        // of the countdown normally counts as a change. The event carries a pointer to the member,
        // so the field must hold the new value before the post.
        if (v != powerLabel_.shownValue) {
            powerLabel_.shownValue = v;
            showPower(v);
            EventDispatcher::instance()->post(kPowerChangedEvent, nullptr, &powerLabel_.shownValue);
        }
    }

    // No effects left means the flight and any spread are over. The centre burst is removed first,
    // and the screen finishes on a later update that no longer finds it.
    if (effects_.entries().empty()) {
        if (Widget* burst = findChild("ps_center", true)) {
            burst->markForDelete();
            return;
        }
        if (!finished_) finishReaction();
    }
}

// Puts a trail on the centre of the picture with that name, adding the picture's transform centre
// to its position. Visibility is copied too, so the trail vanishes when the picture is hidden at
// the end of its flight. If either widget is missing, the trail stays as it is.
void BaseLayoutReaction::followPicture(const char* particles, const char* picture) {
    Widget* trail = findChild(particles, true);
    Widget* elements = findChild("elements", true);
    Widget* image = elements != nullptr ? elements->findChild(picture, false) : nullptr;
    if (trail == nullptr || image == nullptr) return;
    const ofPoint pivot = image->getTransform().getCenter();
    const ofPoint position = image->getPosition();
    trail->setPositionXY(position.x + pivot.x, position.y + pivot.y);
    trail->setVisible(image->isVisible());
}

void BaseLayoutReaction::finishReaction() {
    if (finished_) return;
    std::lock_guard<std::mutex> lock(finishLock_);
    // Checked again under the lock, since another caller may have finished while this one waited.
    if (finished_) return;
    // The text goes on the board before the layout command is sent, so it is already there when
    // the next screen looks for it.
    uiHost().getMessageBoard().addMessage(message_names::kReactionResult, reactionText_);
    CommandDispatcher::instance()->send(
        Command("layout", {screen_names::kReactionResult, std::string()}, ""));
    finished_ = true;
}

ofPoint BaseLayoutReaction::centerPoint() {
    Widget* center = findChild("center", true);
    return center != nullptr ? ofPoint(center->getRect().x, center->getRect().y, 0.0f) : ofPoint();
}

// Expects flightTime_ to be set, since the burst and the flash sound both wait for it. The burst
// is put beside the left trail, under the same parent, and is left out when there is no such trail
// or parent.
void BaseLayoutReaction::startCenterEffects() {
    const ofPoint c = centerPoint();
    Widget* left = findChild("ps_left_element", true);
    if (left != nullptr) left->setPositionXY(c.x, c.y);
    if (Widget* right = findChild("ps_right_element", true)) right->setPositionXY(c.x, c.y);

    if (left != nullptr && left->getParent() != nullptr) {
        auto* burst = new ParticleWidget("ps_center");
        burst->setFile(getProperty("particleSystemName"));
        // Hidden until the SetVisibleAfter effect below shows it, at the moment the pictures reach
        // the centre.
        burst->setVisible(false);
        burst->lifetime = kCenterBurstEmission;
        burst->remaining = kCenterBurstEmission;
        burst->setOwned(true);
        burst->refresh();
        burst->setPositionXY(c.x, c.y);
        left->getParent()->addChild(burst, kCenterBurstZ, true);
        addEffect(new SetVisibleAfter(burst, true, flightTime_), true);
    }

    if (Widget* reaction = findChild("reaction", true))
        addEffect(new EffectorWidgetAlpha(reaction, 0.0f, 1.0f / 3.0f, 0.0f, 1.0f), true);

    auto* flash = new ActionPlaySound();
    flash->setSound("flash");
    flash->setDelay(flightTime_);
    addEffect(flash, true);
}

void BaseLayoutReaction::updatePentagramPicture() {
    auto* pentagram = dynamic_cast<JImage*>(findChild("reaction_pentagram", true));
    if (pentagram == nullptr) return;
    const std::string name = formatTemplate(kPentagramPicture, {kPentagramKind, kPentagramLevel});
    // A matching name is not enough: without a loaded image the picture is still loaded again.
    if (pentagram->getImageName() == name && pentagram->getImage() != nullptr) return;
    pentagram->unloadOwnResources();
    pentagram->setImageName(name);
    pentagram->loadOwnResources(false);
}

void BaseLayoutReaction::setupPowerLabel() {
    auto* label = dynamic_cast<Label*>(findChild("power", true));
    if (label == nullptr) return;
    // showPower() overwrites the label's text, so the original is saved once as the template.
    // Without this, a second showing would take the last number shown as its format.
    if (!label->hasProperty("format")) label->setProperty("format", label->getText());
    // The start value is the current light power plus the cost, so the countdown ends on the
    // current power: with power 40 and cost 5 it runs from 45 to 40.
    powerLabel_ = PowerLabelState{label, label->getProperty("format"),
                                  cost_, flightTime_,
                                  255,   static_cast<int>(Pentagram::getLightPower() % 256) + cost_};
    showPower(static_cast<unsigned>(powerLabel_.startValue));
}

void BaseLayoutReaction::showPower(unsigned value) {
    Label* label = powerLabel_.label;
    if (label == nullptr || powerLabel_.format.empty()) return;
    const std::string format =
        gLocalization != nullptr ? gLocalization->getText(powerLabel_.format) : powerLabel_.format;
    // The label's own colour is saved only once, before the first setColor(). Saved later, it
    // could be the alarm colour. It is written as a signed number, so 0xFFFFFFFF is stored as
    // "-1", and the cast to uint32_t at the end restores it.
    if (propertyNumber(*label, "init", 0) == 0) {
        label->setProperty("baseColor", std::to_string(static_cast<int32_t>(label->getTextColor())));
        label->setProperty("init", "1");
    }
    label->setText(false, formatTemplate(format, {value}));
    double step = 0.0;
    label->update(step);
    const long long alarm = propertyNumber(*label, "alarm", kDefaultAlarm);
    // The alarm value itself is already in the alarm range: with the default of 5, a 6 has the
    // base colour and a 5 the alarm colour.
    const long long color = static_cast<long long>(value) > alarm
                                ? propertyNumber(*label, "baseColor", static_cast<int32_t>(kDefaultBaseColor))
                                : propertyNumber(*label, "alarmColor", kDefaultAlarmColor);
    label->setColor(static_cast<uint32_t>(color));
}

void BaseLayoutReaction::addPicture(Widget* picture) {
    // The pictures kept here are deleted by unloadResources() or the destructor, so callers hand
    // over a picture and must not delete it themselves.
    pictures_.emplace_back(picture);
}

void BaseLayoutReaction::addTaggedEffect(const std::string& tag, Effector* effect, bool owned) {
    effects_.addTagged(effect, tag, owned);
}

void BaseLayoutReaction::addEffect(Effector* effect, bool owned) {
    effects_.add(effect, owned);
}

// Returns early when there is nothing to present. The screen still lasts for the flight time then,
// because startCenterEffects() queues its delayed flash sound regardless.
void LayoutReaction::playReactionAnimation(const JsonDocument& document) {
    Widget* elements = findChild("elements", true);
    if (elements == nullptr) return;
    // Without element pictures every picture would have no size: nothing is presented.
    const ofPoint cell = screenPictures().getElementSize();
    if (cell.x <= 0.0f || cell.y <= 0.0f) return;

    // The range for a picture's top left corner that keeps one cell inside "elements": a width of
    // 800 and a cell of 100 give 700, so x runs from 0 to 699.
    const int w = std::max(0, static_cast<int>(elements->getRect().width - cell.x));
    const int h = std::max(0, static_cast<int>(elements->getRect().height - cell.y));
    const ofPoint c = centerPoint();
    Game* game = findGame(getGameName());
    if (game == nullptr) return;
    const double d = getFlightTime();

    const JsonNode sources = document.find("elements");
    for (int32_t i = 0; i < sources.size(); ++i) {
        const JsonNode source = sources.at(i);
        const std::vector<float> rect = rectangleNumbers(source.find("rect").asString());
        // A source without a full rectangle, or with an unknown element below, is skipped, but the
        // others keep their own index.
        if (rect.size() < 4) continue;
        const ofPoint at = pointToWidget(elements, ofPoint(rect[0], rect[1], 0.0f));
        const Game::ElementInfo* record = game->findElement(source.find("name").asString());
        if (record == nullptr) continue;

        // The index is the picture's name, and update() finds the first two by "0" and "1" to
        // place their trails.
        Widget* picture = makePicture(record, std::to_string(i));
        if (picture == nullptr) continue;
        picture->setRect(ofRectangle(at.x, at.y, rect[2], rect[3]));
        elements->addChild(picture, 0, true);
        picture->refresh();
        addPicture(picture);

        auto* move = new EffectorWidgetSplineMove();
        move->setTarget(picture);
        move->addControlPoint(at);
        // Two random points between start and end bend the path, so the same reaction can fly
        // differently each time.
        for (int k = 0; k < 2; ++k) {
            const int y = randomBelow(h);
            const int x = randomBelow(w);
            move->addControlPoint(ofPoint(static_cast<float>(x), static_cast<float>(y), 0.0f));
        }
        // The path moves the top left corner, so half the size is taken off: a picture of 80 by 60
        // with its centre point at 400, 300 ends at 360, 270.
        move->addControlPoint(ofPoint(c.x - rect[2] / 2.0f, c.y - rect[3] / 2.0f, 0.0f));
        move->setDuration(d);
        move->setEasing(&easingLinear);
        addTaggedEffect("e" + std::to_string(i), move, true);
        // Hides the source at the same delay at which the results and the burst appear.
        addEffect(new SetVisibleAfter(picture, false, d), true);
    }

    const std::vector<ReactionResultEntry>& results = getResults();
    const auto count = static_cast<int>(results.size());
    for (int k = 0; k < count; ++k) {
        // Unlike a source, a result with an unknown name is not skipped here; makePicture() is
        // called with a null record.
        Widget* picture = makePicture(game->findElement(results[k].name), "3");
        if (picture == nullptr) continue;
        const float pw = picture->getRect().width;
        const float ph = picture->getRect().height;
        picture->setRect(ofRectangle(c.x - pw / 2.0f, c.y - ph / 2.0f, pw, ph));
        picture->setVisible(false);
        elements->addChild(picture, 0, true);
        picture->refresh();
        addPicture(picture);
        addEffect(new SetVisibleAfter(picture, true, d), true);
        // Several results start on top of each other in the centre and then spread into a row.
        // With two pictures 100 wide the row is 204 long, and the x offsets are 52 for the first
        // and -52 for the second, which leaves the gap of 4 between them. A single result stays
        // where it is.
        if (count > 1) {
            const float total = static_cast<float>(count) * pw + kSpreadGap * static_cast<float>(count - 1);
            const float left = static_cast<float>(k) * (pw + kSpreadGap);
            const ofPoint offset(total / 2.0f - left - pw / 2.0f, -ph / 2.0f, 0.0f);
            addEffect(EffectorWidgetMove::createBy(picture, offset, static_cast<float>(d / 1000.0),
                                                   static_cast<float>(kSpreadTime / 1000.0), nullptr)
                          .release(),
                      true);
        }
    }
}
