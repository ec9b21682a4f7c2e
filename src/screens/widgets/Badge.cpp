/*
 * Turns a count into one picture of a list and keeps hold of at most one such picture at a time.
 * In the base class an event's count goes through onEvent to setCount, which gives the old picture
 * back to the ImageManager before it asks for the new one. A refresh goes through init, which
 * drops the picture and subscribes to the named events. The derived badges run init first and then
 * work out or trigger a count of their own, so their result is not wiped by it.
 */
#include "screens/widgets/Badge.h"

#include <tinyxml.h>

#include <cstdlib>

#include "foundation/CountEvent.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "game/ArtifactProgress.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"

namespace {

// The property as a whole number read from its start, leading blanks skipped; fallback when absent.
int32_t intProperty(const Game& game, const char* key, int32_t fallback) {
    const std::string* value = game.findProperty(key);
    // Text without leading digits reads as 0, not as the fallback: "40x" gives 40 and "x" gives 0.
    return value != nullptr ? static_cast<int32_t>(std::strtol(value->c_str(), nullptr, 10)) : fallback;
}

}  // namespace

// --- Badge ---------------------------------------------------------------------------------------

Badge::~Badge() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    // The picture's name is looked up in images_, which still exists while the destructor's body
    // runs.
    releaseShown();
}

void Badge::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    splitString(events_, getXmlString(element, "events", ""), ";, ", true);
    for (const TiXmlElement* child = element->FirstChildElement("File"); child != nullptr;
         child = child->NextSiblingElement("File")) {
        const char* text = child->GetText();
        // Empty elements are skipped and take no place in the list, so count n stands for the n-th
        // name that has text.
        if (text != nullptr && text[0] != '\0') images_.push_back(text);
    }
}

void Badge::init() {
    Widget::refresh();
    releaseShown();
    for (const std::string& name : events_)
        if (!name.empty()) EventDispatcher::instance()->addListener(name, this);
}

void Badge::refresh() {
    init();
}

void Badge::unloadResources() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::unloadResources();
}

bool Badge::onEvent(Event* event) {
    if (event->userData == nullptr) return false;
    const int32_t* count = countOf(event);
    if (count == nullptr) {
        ofLog(OF_LOG_WARNING, "badge %s: the event %.*s carries no count; ignored", getName().c_str(),
              static_cast<int>(event->name.size()), event->name.data());
        return false;
    }
    setCount(*count);
    return false;
}

// Gives the picture back under the name it was fetched by, so current_ and the image must still be
// set when this runs. An index whose picture could not be fetched has no image, and nothing is
// released for it. Calling it again is harmless, since current_ is then -1.
void Badge::releaseShown() {
    if (current_ >= 0) {
        const std::string& name = images_[static_cast<size_t>(current_)];
        ImageManager* manager = uiHost().getImageManager();
        if (!name.empty() && manager != nullptr && getImage() != nullptr) manager->releaseImage(name);
    }
    clearImage();
    current_ = -1;
}

void Badge::setCount(int32_t count) {
    if (count < 1) {
        releaseShown();
        return;
    }
    if (images_.empty()) return;
    const int32_t last = static_cast<int32_t>(images_.size()) - 1;
    // With three pictures, count 1 gives index 0, count 3 gives index 2, and count 5 is held at
    // index 2.
    const int32_t index = count - 1 < last ? count - 1 : last;
    // Different counts can share the last picture: going from 3 to 5 with three pictures stays at
    // index 2 and fetches nothing.
    if (index == current_) return;
    // Must come before current_ changes, because releaseShown finds the old name through it.
    releaseShown();
    current_ = index;
    const std::string& name = images_[static_cast<size_t>(index)];
    ImageManager* manager = uiHost().getImageManager();
    ScalingImage* picture = !name.empty() && manager != nullptr ? manager->getImage(name) : nullptr;
    JImage::setImage(picture);
    const ofRectangle& bounds = getBounds();
    // A badge with both sides set keeps its size; if either side is zero, both are taken from the
    // picture while the position stays.
    if (picture != nullptr && (bounds.width == 0.0f || bounds.height == 0.0f)) {
        const ofRectangle& rect = getRect();
        setRect(ofRectangle(rect.x, rect.y, picture->getWidth(), picture->getHeight()));
    }
}

// --- ArtifactsBadge ------------------------------------------------------------------------------

void ArtifactsBadge::refresh() {
    // Listening has to start before updateStates, or the event posted from there would not reach
    // this badge.
    init();
    // Posts "NEW_ARTIFACTS" when some artifacts became available; the badge shows their number.
    if (ArtifactProgress* artifacts = artifactProgress()) artifacts->updateStates();
}

// --- QuestProgressBadge --------------------------------------------------------------------------

void QuestProgressBadge::refresh() {
    init();
    GameFlow* flow = uiHost().getGameFlow();
    Game* game = flow != nullptr ? flow->currentGame() : nullptr;
    if (game == nullptr) return;
    const auto [done, total] = game->getProgress(false, false);
    // Whole percent, rounded down, with 0 for an empty total; the 64-bit product keeps a large
    // done from overflowing. For 37 of 80 this is 46.
    const int32_t percent =
        static_cast<int32_t>(total == 0 ? 0u : static_cast<uint64_t>(done) * 100u / total);
    // Only full tens count: 46 percent now and 20 last viewed leave 26, which is 2 steps. A
    // difference below 10 or a negative one gives no positive step, so setCount clears the
    // picture.
    const int32_t steps = (percent - intProperty(*game, "last_viewed_progress", 0)) / 10;
    setCount(steps);
    setVisible(steps > 0);
    // Laid out last, when the badge's visibility and size are settled.
    if (Widget* parent = getParent()) parent->updateLayout();
}

// --- EpisodeBadge --------------------------------------------------------------------------------

EpisodeBadge::~EpisodeBadge() {
    gameType_.clear();
}

void EpisodeBadge::load(const std::string& file, const TiXmlElement* element) {
    Badge::load(file, element);
    if (element != nullptr) gameType_ = getXmlString(element, "game_type", gameType_);
}

void EpisodeBadge::refresh() {
    init();
    recount();
}

// The event is only a signal: its payload is not read, so one without a count also leads to a
// fresh recount.
bool EpisodeBadge::onEvent(Event*) {
    recount();
    return false;
}

void EpisodeBadge::recount() {
    int32_t count = 0;
    GameFlow* flow = uiHost().getGameFlow();
    if (!gameType_.empty() && flow != nullptr) {
        for (const auto& [name, game] : flow->getGames()) {
            // Having the property is not enough; a game whose "new" reads as 0 is left out by the
            // next test.
            if (game == nullptr || game->getName() != gameType_ || game->findProperty("new") == nullptr)
                continue;
            if (intProperty(*game, "new", 0) != 0) ++count;
        }
    }
    // Reached without a game type or a flow as well, where the count of 0 clears the badge.
    setCount(count);
}
