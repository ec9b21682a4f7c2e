// The board's levels, score, events and saved state.

#include <algorithm>
#include <string>

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/KeyValueText.h"
#include "foundation/Localization.h"
#include "foundation/Random.h"
#include "foundation/TextTemplate.h"
#include "minigames/bejoined/FieldActions.h"
#include "minigames/bejoined/LayoutMatchDirect.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"

namespace za_directmatch {

namespace {

constexpr char kVoid[] = "Void";
constexpr char kLeaderboard[] = "500212";
constexpr char kUserData[] = "userData";
constexpr int32_t kVoidAt = 100;

// Without a localization object the key itself is returned, so callers get a usable string either
// way.
std::string localized(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

// The event lives on this stack frame, so a listener must copy what it needs and not keep the
// pointer after dispatch returns.
void postJson(const char* name, const std::string& json, const void* sender) {
    JEvent event(name, json, sender);
    EventDispatcher::instance()->dispatch(&event);
}

// A value of 31 with playAni true gives {"value":[31],"playAni":true}; the number travels in a
// one-entry array.
std::string valueJson(int value, bool playAni) {
    return "{\"value\":[" + std::to_string(value) + "],\"playAni\":" + (playAni ? "true" : "false") + "}";
}

}  // namespace

// --- levels ------------------------------------------------------------------------------------

void LayoutMatchDirect::buildLevels() {
    // A row pairs the opened-element count that completes the level with the text shown at that
    // moment. n is counted once here, so the table has to be built again if the game's available
    // elements change.
    levels.clear();
    const int32_t n = game != nullptr ? static_cast<int32_t>(game->getAvailableElements().size()) : 0;
    levels.push_back({30, localized("BEJ_LVL_01_INFO")});
    levels.push_back({60, localized("BEJ_LVL_02_INFO")});
    levels.push_back({100, formatTemplate(localized("BEJ_LVL_03_INFO"), {n})});
    levels.push_back({n, localized("BEJ_LVL_04_INFO")});
    // checkLevel returns at the last index, so this row only gives advanceLevel a place to rest
    // once the fourth level is done.
    levels.push_back({n, ""});
}

// Pulls level into range, stores the corrected value and then indexes with it. levels must not be
// empty: with no rows the upper bound would be -1, below the lower one, which std::clamp does not
// allow.
LevelRecord& LayoutMatchDirect::currentLevel() {
    level = std::clamp<int32_t>(level, 0, static_cast<int32_t>(levels.size()) - 1);
    return levels[static_cast<size_t>(level)];
}

void LayoutMatchDirect::advanceLevel() {
    level = std::min<int32_t>(level + 1, static_cast<int32_t>(levels.size()) - 1);
    postOpenedCount(true);
}

// Looks for completion only while nothing falls and no action runs. The empty test comes first
// because currentLevel needs at least one row.
void LayoutMatchDirect::checkLevel() {
    if (levels.empty() || level >= static_cast<int32_t>(levels.size()) - 1) return;
    if (anyFalling() || !noActionsRunning()) return;
    // The grant comes before the comparison so that the added element counts at once: with 100
    // opened, Void still closed and a threshold of 101, the count becomes 101 and the level
    // completes in this same call.
    grantVoid();
    if (static_cast<int32_t>(openedElements.size()) >= currentLevel().threshold) startLevelComplete();
}

void LayoutMatchDirect::grantVoid() {
    ElementEntry* entry = findElementEntry(kVoid);
    // A game without "Void" has nothing to grant.
    if (entry == nullptr || entry->opened || static_cast<int32_t>(openedElements.size()) < kVoidAt) return;
    openedElements.push_back(kVoid);
    setOpenedElements();
    postOpenedCount(true);
}

void LayoutMatchDirect::startLevelComplete() {
    shuffleActions.push_back(new ShuffleLevelCompleteFieldAction(this));
    if (noReactionsText != nullptr) {
        noReactionsText->clearEffectors();
        noReactionsText->setAlpha(0);
    }
}

// The text is read before advanceLevel moves on, so it belongs to the finished level, and the save
// comes last so that the stored level is the new one. Finishing index 0 shows the first row's text
// and saves level 1.
void LayoutMatchDirect::showLevelUp() {
    const std::string message = localized("LVL_UP") + "\n\n" + currentLevel().text;
    uiHost().showMessageBoxFromLayout("/message_box/msg_box_alto.xml", this, 0, message, "CONTINUE", "");
    // State 2 stands for the open box. onLevelUpClosed acts in this state alone and leaves it for
    // 3, so a repeated close report changes nothing.
    state = 2;
    advanceLevel();
    saveState();
}

void LayoutMatchDirect::onDialogResult(Dialog* dialog, DialogTag /*tag*/) {
    const auto* box = dynamic_cast<const JMessageBox*>(dialog);
    onLevelUpClosed(box != nullptr ? box->getResult() : 0);
}

void LayoutMatchDirect::onLevelUpClosed(int /*result*/) {
    // The box has one centred button whatever its number; once the box is gone play goes on.
    if (state != 2) return;
    removeHudItems("lvlComplete");
    state = 3;
}

// --- events and score --------------------------------------------------------------------------

void LayoutMatchDirect::postOpenedCount(bool playAni) {
    postJson(event_names::kEBjOpenElement, valueJson(static_cast<int>(openedElements.size()), playAni), this);
}

void LayoutMatchDirect::postScoreChanged(bool playAni) {
    postJson(event_names::kEBjChangedScore, valueJson(score, playAni), this);
}

void LayoutMatchDirect::submitScore() {
    postScoreChanged(true);
    postJson(event_names::kEventGamecenterReportScore,
             std::string("{\"name\":\"") + kLeaderboard + "\",\"score\":" + std::to_string(score) + "}", this);
}

// The sum is bounded before it is announced, so both events sent by submitScore carry the same
// bounded score.
void LayoutMatchDirect::addScore(int points) {
    score = addScorePoints(score, points);
    submitScore();
}

// --- saved state -------------------------------------------------------------------------------

std::string LayoutMatchDirect::stateText() {
    KeyValueText text;
    text.at("version") = formatVersion();
    text.setInt("score", score);
    text.setInt("level", level);
    text.setList("openedElements", openedElements, ',');
    // The picture to save is put together in scratch, leaving board as it is. Sprites in falling
    // are laid over the copy, so an element in mid-fall is saved at the cell where falling holds
    // it instead of being lost.
    copyGrid(board, scratch);
    for (int32_t x = 0; x < falling.width() && x < scratch.width(); ++x)
        for (int32_t y = 0; y < falling.height() && y < scratch.height(); ++y)
            if (RenderedMatch2Element* s = falling.at(x, y).sprite) scratch.at(x, y).sprite = s;
    std::vector<std::string> field;
    // Cells are written column by column, so (x, y) is entry x * height + y: with height 8, cell
    // (2, 3) is entry 19. loadState depends on this order and on exactly width * height entries,
    // which is why a cell without a sprite still adds an empty name.
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            const bool inside = scratch.contains({x, y});
            RenderedMatch2Element* s = inside ? scratch.at(x, y).sprite : nullptr;
            field.push_back(s != nullptr ? s->elementName() : std::string());
        }
    }
    text.setList("fieldContents", field, ',');
    for (const auto& [name, step] : tutorial.steps) text.setInt("tutorial_" + name, step.done ? 1 : 0);
    std::string out;
    text.write(out);
    return out;
}

void LayoutMatchDirect::saveState() {
    // Before the board has started it holds nothing worth keeping: the stored progress stays.
    if (!started || game == nullptr) return;
    game->setProperty(kUserData, stateText());
    game->save();
}

// Returns true only when the cells were taken as well. A null game, a missing property or another
// version returns before anything has been changed.
bool LayoutMatchDirect::loadState() {
    if (game == nullptr) return false;
    const std::string* stored = game->findProperty(kUserData);
    if (stored == nullptr) return false;
    const KeyValueText text(*stored);
    if (!text.has("version") || text.getString("version", "") != formatVersion()) return false;

    // Has to run before the saved flags are read at the end, since it rebuilds the steps with
    // every flag cleared.
    tutorial.reset();
    score = loadedScore(text.getInt("score"));
    level = text.getInt("level");
    if (!levels.empty()) level = std::clamp<int32_t>(level, 0, static_cast<int32_t>(levels.size()) - 1);

    if (text.has("openedElements")) {
        std::vector<std::string> names;
        text.getList("openedElements", names, ",");
        openedElements.clear();
        const bool kidsSafeNames = isKidsSafe();
        // Saved names the game does not know are dropped here, and so are Adult ones in kids-safe
        // mode, so the list can come back shorter than it was saved.
        for (const std::string& name : names) {
            const ElementEntry* entry = findElementEntry(name);
            if (entry == nullptr || (kidsSafeNames && entry->isAdult())) continue;
            openedElements.push_back(name);
        }
    }

    std::vector<std::string> field;
    text.getList("fieldContents", field, ",");
    // A saved field of another size cannot be mapped to cells. The board then stays untouched,
    // while the score, level and opened names read above remain loaded.
    if (static_cast<int64_t>(field.size()) != static_cast<int64_t>(width) * height) return false;

    const bool kidsSafe = isKidsSafe();
    const int64_t n = static_cast<int64_t>(openedElements.size());
    // A cell whose name is not among the opened elements, an empty one included, gets a randomly
    // drawn opened element. With nothing opened there is nothing to draw from, and the names stay
    // as saved.
    for (std::string& name : field) {
        if (n == 0 || containsName(openedElements, name)) continue;
        // An Adult cell in kids-safe mode stays empty rather than turning into another element.
        const ElementEntry* entry = findElementEntry(name);
        if (kidsSafe && entry != nullptr && entry->isAdult()) continue;
        const int64_t index = (n - 1) * static_cast<int64_t>(zentriRand()) / (int64_t{kZentriRandMax} + 1);
        name = openedElements[static_cast<size_t>(index)];
    }
    size_t i = 0;
    for (int32_t x = 0; x < width; ++x) {
        // i advances in the loop header together with y, so a skipped cell still uses up its entry
        // and later names keep their places.
        for (int32_t y = 0; y < height; ++y, ++i) {
            const std::string& name = field[i];
            ElementEntry* entry = name.empty() ? nullptr : findElementEntry(name);
            if (entry == nullptr || (kidsSafe && entry->isAdult()) || !board.contains({x, y})) continue;
            // The cell holds its sprite by raw pointer, so the old one has to be deleted before
            // the pointer is replaced.
            delete board.at(x, y).sprite;
            auto* sprite = new RenderedMatch2Element(entry);
            sprite->setCenter(cellCenter(x, y));
            board.at(x, y).sprite = sprite;
        }
    }
    for (auto& [name, step] : tutorial.steps) step.done = text.getInt("tutorial_" + name) != 0;
    setOpenedElements();
    return true;
}

}  // namespace za_directmatch
