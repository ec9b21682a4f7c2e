// The game object: session, new games, restarts, levels and the saved state.

#include "minigames/matchtrix/MatchTrixGame.h"

#include <algorithm>
#include <cmath>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/Localization.h"
#include "foundation/Random.h"
#include "foundation/TextTemplate.h"
#include "game/GameFlow.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"
#include "ui/widgets/WidgetTransform.h"

namespace za_matchtrix {

namespace {

constexpr char kUserData[] = "userData";
constexpr char kSeparator = '`';
constexpr float kPi = 3.14159265f;

// Falls back to the key itself when no localization is set up.
std::string localized(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

std::string joinNames(const std::vector<std::string>& names, char separator) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += separator;
        out += names[i];
    }
    return out;
}

float unitRandom() {
    return static_cast<float>(zentriRand()) / (static_cast<float>(kZentriRandMax) + 1.0f);
}

}  // namespace

MatchTrixGame::MatchTrixGame() = default;

MatchTrixGame::~MatchTrixGame() {
    closeGame();
}

// --- seams -------------------------------------------------------------------------------------

Game* MatchTrixGame::currentGame() const {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr ? flow->currentGame() : nullptr;
}

LogicEpisode* MatchTrixGame::startEpisode() const {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr ? flow->getPackageList().findEpisode(kStartEpisode) : nullptr;
}

void MatchTrixGame::playSound(const std::string& name) {
    playMiniGameSound(name);
}

bool MatchTrixGame::isKidsSafe() const {
    return Config::readBool(uiHost().getConfigString("options_kids_safe"));
}

// Looks up without inserting, unlike elements[name]. The result points into the map, so it is
// valid only until rebuildElementData() clears the map.
MatchTrixElement* MatchTrixGame::findElement(const std::string& name) {
    if (name.empty()) return nullptr;
    auto found = elements.find(name);
    return found != elements.end() ? &found->second : nullptr;
}

// --- session -----------------------------------------------------------------------------------

bool MatchTrixGame::startSession() {
    // Must come first: it closes any earlier game and sets the game pointer that the error
    // message, loadState() and saveState() rely on.
    rebuildElementData();
    refused = elements.empty();
    if (refused) {
        // Every draw of a next element picks from the map: without elements there is no game.
        ofLog(OF_LOG_ERROR, "matchtrix: the game \"%s\" has no elements; nothing to play",
              game != nullptr ? game->getName().c_str() : "(none)");
        closeGame();
        return false;
    }
    // The origin set there feeds cellCenter(), which places the sprites of a loaded board, so this
    // has to run before startGame().
    if (!initialised) initLayoutAnchors();
    removeHudGraphics("lvlComplete");
    startGame(1);
    sessionStarted = true;
    return true;
}

void MatchTrixGame::rebuildElementData() {
    // Sprites point into the map: none may outlive it.
    closeGame();
    board.reset();
    elements.clear();
    reactions.clear();
    reactionIndex.clear();
    game = currentGame();
    if (game == nullptr) return;
    for (const auto& [name, record] : game->getAvailableElements()) {
        if (record == nullptr) continue;
        MatchTrixElement entry;
        // The entry keeps both the record pointer and a copy of its data. hasData marks entries
        // backed by a record; stateText() and countNonAdultElements() test it, since newGame() can
        // add entries from a name alone.
        entry.record = record;
        entry.info = *record;
        entry.hasData = true;
        elements.emplace(name, entry);
    }
    for (const LogicReactionInfo& reaction : game->getAvailableReactions()) {
        // Only reactions of exactly two sources with at least one result are kept; the rest are
        // not playable as a pair.
        if (reaction.sources.names.size() != 2 || reaction.results.names.empty()) continue;
        reactions.push_back(fillReactionSource(reaction));
    }
    indexReactions();
}

void MatchTrixGame::initLayoutAnchors() {
    originX = -2.0f;
    originY = 42.0f;
    initialised = true;
    stepsPerCell = 2;
    boardFallSpeed = 150.0f;
    fallPeriodSlow = 3.5f;
    fallPeriodFast = 1.2f;
    fallPeriod = 1.5f;
    std::string json = "{";
    bool first = true;
    for (const char* name : {"MT_TUT_01", "MT_TUT_02", "MT_TUT_03"}) {
        Widget* anchor = findChild(name, true);
        // A missing anchor is left out of the text, so with none found the result is "{}". One
        // found at 10, 20 gives {"MT_TUT_01":{"x":10.000000,"y":20.000000}}.
        if (anchor == nullptr) continue;
        // The frames are drawn inside this widget: the anchor's place relative to it.
        const ofPoint global =
            WidgetTransform::transformPoint(anchor->getGlobalTransform(), ofPoint(0.0f, 0.0f, 0.0f));
        const ofPoint p = WidgetTransform::transformPoint(WidgetTransform::inverse(getGlobalTransform()), global);
        if (!first) json += ",";
        first = false;
        json += "\"" + std::string(name) + "\":{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) + "}";
    }
    json += "}";
    tutorial.initFromAnchors(json, !headless);
}

void MatchTrixGame::removeHudGraphics(const std::string& name) {
    // Matches are collected first and removed afterwards, so the HUD is not changed while it is
    // being searched.
    std::vector<graphic::Graphic*> found;
    hud.findByProperty(found, HudElements::kNameProperty, name);
    for (graphic::Graphic* g : found) hud.remove(g);
}

// Mode 1 resumes the saved state and falls back to a new game if it can't be loaded, and mode 0
// starts a new game. Any other value restarts the current level from levelStartFound and
// levelStartScore, the snapshot taken by newGame() or levelUp() or read by loadState().
void MatchTrixGame::startGame(int32_t mode) {
    score.score = 0;
    score.pending = 0;
    if (mode == 1) {
        if (!loadState()) newGame();
    } else if (mode == 0) {
        newGame();
    } else {
        levelTime = 0.0f;
        restoreFoundList(levelStartFound);
        // The found list goes back to the level's start as a load rebuilds it: found names that
        // still have partners.
        foundList.clear();
        for (const std::string& name : levelStartFound)
            if (findElement(name) != nullptr && !partnersOf(name).empty() && !containsName(foundList, name))
                foundList.push_back(name);
        score.score = levelStartScore;
    }
    onTargetMade();
    stateTime = 0.0f;
    hintPeriod = 1.5f;
    hintAccumulator = 0.0f;
    // On a board of 6 columns the starting radius is 5.
    hintRadiusFrom = board.width() - 1;
    hintRadiusTo = 2;
    gameState = kPlaying;
    partnerNames.clear();
    nextQueue.clear();
    for (int32_t i = 0; i < queueLength; ++i) enqueueNextElement();
    // boxState 1 is set by levelUp() when it opens its box. If the found count already reaches the
    // current level's threshold, that state and its graphics are cleared before play resumes.
    if (MatchTrixLevel* level = currentLevel(); level != nullptr && foundCount >= level->threshold && boxState == 1) {
        boxState = 0;
        removeHudGraphics("lvlComplete");
    }
    spawnNextPiece();
    postScoreChanged(false);
    postFoundChanged(false);
    moveRate.reset();
    difficulty = computeDifficulty();
}

void MatchTrixGame::newGame() {
    buildLevels();
    tutorial.reset();
    levelTime = 0.0f;
    foundCount = 0;
    nonAdultCount = 0;
    for (const auto& [name, entry] : elements)
        if (!entry.isAdult()) ++nonAdultCount;
    swapElement.clear();
    clearFoundFlags();
    board.reset();
    initBoard();
    foundList.clear();
    if (LogicEpisode* episode = startEpisode()) {
        for (const std::string& name : episode->startNames) {
            // The subscript creates an entry when the game has no record for a start name; the
            // next line then names it so that it can still be shown in the found list.
            MatchTrixElement& entry = elements[name];
            if (entry.info.name.empty()) entry.info.name = name;
            foundList.push_back(name);
            entry.found = true;
            ++foundCount;
        }
    }
    // Taken after the start elements are flagged as found, so restarting the first level brings
    // them back.
    collectFoundNames(levelStartFound);
    levelStartScore = 0;
}

void MatchTrixGame::saveAndClose() {
    saveState();
    closeGame();
}

// Both lists own their graphics, including board sprites handed over by dropBoardAway() and
// spinBoardAway().
void MatchTrixGame::deleteTransients() {
    for (std::vector<graphic::Graphic*>* list : {&transientA, &transientB}) {
        for (graphic::Graphic* g : *list) delete g;
        list->clear();
    }
}

// May be called repeatedly, since each deleted pointer is nulled and the lists are emptied.
// Sprites resting on the board are not touched here; rebuildElementData() resets the board
// separately.
void MatchTrixGame::closeGame() {
    delete falling;
    falling = nullptr;
    delete aimSprite;
    aimSprite = nullptr;
    deleteTransients();
    nextQueue.clear();
    stateTime = 0.0f;
    gameState = kClosed;
}

void MatchTrixGame::clearFoundFlags() {
    for (auto& [name, entry] : elements) {
        entry.found = false;
        entry.newlyFound = false;
    }
}

bool MatchTrixGame::allLevelsDone() const {
    // Also true for an empty level list, because all_of holds on an empty range.
    return std::all_of(levels.begin(), levels.end(), [](const MatchTrixLevel& l) { return l.done; });
}

// --- levels ------------------------------------------------------------------------------------

void MatchTrixGame::buildLevels() {
    // Each threshold is a number of found elements: level 1 passes at 10, level 2 at 40 and level
    // 3 at the number of available elements. Level 1 has no info text because levelUp() shows the
    // text of the level that follows. Clearing the list invalidates pointers obtained from
    // currentLevel().
    levels.clear();
    const int32_t n = game != nullptr ? static_cast<int32_t>(game->getAvailableElements().size()) : 0;
    levels.push_back({"1", 10, 0.3f, "", false});
    levels.push_back({"2", 40, 1.0f, localized("MT_LVL_02_INFO"), false});
    levels.push_back({"3", n, 1.0f, localized("MT_LVL_03_INFO"), false});
}

// Gives the first level not yet done, or the last one once all are done, so null means that the
// list is empty.
MatchTrixLevel* MatchTrixGame::currentLevel() {
    if (levels.empty()) return nullptr;
    for (MatchTrixLevel& level : levels)
        if (!level.done) return &level;
    return &levels.back();
}

void MatchTrixGame::checkLevels() {
    // With 12 elements found, level 1 (threshold 10) passes and level 2 (threshold 40) stays open.
    // levelUp() works on a reference into this list, so it must not rebuild the levels.
    for (MatchTrixLevel& level : levels) {
        if (level.done || level.threshold > foundCount) continue;
        levelUp(level);
    }
}

void MatchTrixGame::levelUp(MatchTrixLevel& level) {
    // Set before anything else so that currentLevel() already answers the next level, both for the
    // saved state and for the text of the box.
    level.done = true;
    stateTime = 0.0f;
    levelTime = 0.0f;
    gameState = kLevelPassed;
    // The snapshot is refreshed before saving because it is part of the saved text.
    collectFoundNames(levelStartFound);
    levelStartScore = score.score;
    // Has to happen before the board spins away: that empties the cells, and the saved contents
    // would then be blank.
    saveState();
    spinBoardAway(0.5f, 0.0f, 4.0f * kPi);
    const MatchTrixLevel* now = currentLevel();
    const std::string text = localized("LVL_UP") + "\n\n" + (now != nullptr ? now->info : std::string());
    uiHost().showMessageBoxFromLayout("/message_box/msg_box_alto.xml", this, kLevelUpBox, text, "CONTINUE", "");
    boxState = 1;
}

void MatchTrixGame::finishGame() {
    const std::string text = formatTemplate(localized("MT_YOUR_SCORE"), {score.score});
    uiHost().showMessageBoxFromLayout("/message_box/message_box_minigame_end.xml", this, kGameEndBox, text,
                                      "CONTINUE", "");
    JEvent event(event_names::kEventGamecenterReportScore,
                 "{\"name\":\"500202\",\"score\":" + std::to_string(score.score) + "}", this);
    EventDispatcher::instance()->dispatch(&event);
    boxState = 2;
}

void MatchTrixGame::fadeStrayGraphics() {
    // Erasing moves the next graphic into position i, so the index advances only when the current
    // one stays in the list.
    for (size_t i = 0; i < transientA.size();) {
        graphic::Graphic* g = transientA[i];
        // The alpha is truncated, so a nearly faded graphic at 0.6 already counts as invisible and
        // is deleted.
        if (static_cast<int>(g->getAlpha()) == 0) {
            delete g;
            transientA.erase(transientA.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        auto* sprite = dynamic_cast<RenderedFallingElement*>(g);
        // A sprite that is no longer on the board moves to transientB, which takes over ownership,
        // and fades out over half a second. Graphics that are not falling elements stay where they
        // are until their alpha reaches 0.
        if (sprite != nullptr && !board.containsSprite(sprite)) {
            sprite->clearEffectors();
            transientA.erase(transientA.begin() + static_cast<std::ptrdiff_t>(i));
            transientB.push_back(sprite);
            sprite->addEffector(new graphic::AlphaEffector(0.0f, 0.5f, false, static_cast<float>(static_cast<int>(sprite->getAlpha())), 0.0f));
            continue;
        }
        ++i;
    }
}

namespace {

// Moves every board sprite into the list, rows from the top; the cells are empty afterwards.
void takeBoardSprites(EltsGrid& board, std::vector<graphic::Graphic*>& list) {
    for (int32_t r = 0; r < board.height(); ++r)
        for (int32_t c = 0; c < board.width(); ++c) {
            GridElement& cell = board.at(r, c);
            if (cell.occupant == nullptr) continue;
            // The list takes over the sprite, and clearing the cell keeps the board from holding a
            // second pointer to something deleteTransients() will delete.
            list.push_back(cell.occupant);
            cell.occupant = nullptr;
            cell.incoming = nullptr;
        }
}

}  // namespace

void MatchTrixGame::dropBoardAway(float d) {
    // Must run before the sprites are taken. Once the board is empty every sprite would look stray
    // and be moved to transientB, out of reach of the loop below.
    fadeStrayGraphics();
    takeBoardSprites(board, transientA);
    const float fall = static_cast<float>(ScreenScaler::instance().designWidth);
    float t = 0.0f;
    // The sprites were appended row by row from the top, so walking backwards lets the bottom
    // right one start first; graphics already in the list go last.
    for (auto it = transientA.rbegin(); it != transientA.rend(); ++it) {
        graphic::Graphic* s = *it;
        // Running effects are ended before the centre, scale and alpha are read as the starting
        // values of the new ones.
        s->finishEffectors();
        const float a = t + 0.4f * d * unitRandom();
        const float b = t + 2.0f * d + 0.5f * d * unitRandom();
        const ofPoint p = s->getCenter();
        s->addEffector(new graphic::MoveEffector(a, b, false, p, ofPoint(p.x, p.y + fall, 0.0f)));
        s->addEffector(new graphic::ScaleEffector(a, b, false, s->getScaleX(), 0.0f, 2));
        // Fading covers only the second half of the fall, so the sprite is seen dropping before it
        // disappears.
        s->addEffector(new graphic::AlphaEffector((a + b) / 2.0f, b, false, s->getAlpha(), 0.0f));
        t += 0.06f * d;
    }
}

void MatchTrixGame::spinBoardAway(float d, float r0, float r1) {
    // Strays are sorted out while the board still holds its sprites, for the same reason as in
    // dropBoardAway().
    fadeStrayGraphics();
    takeBoardSprites(board, transientA);
    float t = 0.0f;
    for (auto it = transientA.rbegin(); it != transientA.rend(); ++it) {
        graphic::Graphic* s = *it;
        s->finishEffectors();
        // The random parts and the step between sprites do not scale with d here. With d = 0.5,
        // the value levelUp() passes, the first sprite starts between 0 and 0.4 and ends between
        // 1.0 and 1.5. A d below 0.2 could put the end before the start.
        const float a = t + 0.4f * unitRandom();
        const float b = t + 2.0f * d + 0.5f * unitRandom();
        s->addEffector(new graphic::RotateEffector(a, b, false, r0, r1, new graphic::modifiers::SinExpand()));
        s->addEffector(new graphic::ScaleEffector(a, b, false, s->getScaleX(), 0.0f, 2));
        s->addEffector(new graphic::AlphaEffector((a + b) / 2.0f, b, false, s->getAlpha(), 0.0f));
        t += 0.06f;
    }
}

// --- geometry ----------------------------------------------------------------------------------

ofPoint MatchTrixGame::cellCenter(int32_t row, int32_t col) const {
    // For example, with an origin of -2, a cell width of 50 and a gap of 2, column 3 has its
    // centre at -2 + 3 * 52 + 25 = 179.
    const float x = originX + static_cast<float>(col * (cellWidth + colGap)) + static_cast<float>(cellWidth) * 0.5f;
    const float y = originY + static_cast<float>(row * (cellHeight + rowGap)) + static_cast<float>(cellHeight) * 0.5f;
    return {x, y, 0.0f};
}

// Reverses cellCenter(), counting a gap as part of the cell before it. With a pitch of 52 and an
// origin of -2, x = 160 gives 162 / 52 = 3.1, so column 3, while x = -60 gives -1 and is clamped
// to column 0. A point off the board therefore yields a border cell, and callers that care must
// check the bounds themselves.
Cell MatchTrixGame::cellAt(float x, float y) const {
    const float pitchX = static_cast<float>(cellWidth + colGap);
    const float pitchY = static_cast<float>(cellHeight + rowGap);
    // Truncated toward zero, then clamped to the board (very far points included).
    const double col = pitchX != 0.0f ? std::trunc(static_cast<double>((x - originX) / pitchX)) : 0.0;
    const double row = pitchY != 0.0f ? std::trunc(static_cast<double>((y - originY) / pitchY)) : 0.0;
    // The lower limit of 0 keeps the range valid for std::clamp when the board has no cells; the
    // answer is then row 0, column 0.
    const double maxCol = std::max(board.width() - 1, 0);
    const double maxRow = std::max(board.height() - 1, 0);
    // Clamping happens on the double, because converting a value outside the int32_t range would
    // be undefined. NaN passes through a clamp unchanged, so it is mapped to 0 explicitly.
    const auto clampTo = [](double v, double hi) { return std::isnan(v) ? 0 : static_cast<int32_t>(std::clamp(v, 0.0, hi)); };
    return {clampTo(row, maxRow), clampTo(col, maxCol)};
}

// --- saved state -------------------------------------------------------------------------------

std::string MatchTrixGame::stateText() {
    KeyValueText text;
    text.at("version") = formatVersion();
    const MatchTrixLevel* level = currentLevel();
    text.at("level") = level != nullptr ? level->name : std::string();
    text.at("survivalMode") = allLevelsDone() ? "1" : "0";
    text.setInt("score", score.score);
    text.setInt("gridWidth", board.width());
    text.setInt("gridHeight", board.height());
    text.setFloat("playedTime", levelTime);
    std::string contents;
    std::string flags;
    for (int32_t r = 0; r < board.height(); ++r)
        for (int32_t c = 0; c < board.width(); ++c) {
            // Contents and flags are parallel lists in row order, and an empty cell still takes up
            // a field. A board of 6 by 7 gives 42 fields with 41 separators, and row 1, column 2
            // is field 8. Dropping empty fields would shift every later sprite on loading.
            if (r != 0 || c != 0) {
                contents += kSeparator;
                flags += kSeparator;
            }
            if (RenderedFallingElement* s = board.at(r, c).occupant) {
                contents += s->name();
                flags += std::to_string(s->flags);
            }
        }
    text.at("contents") = contents;
    text.at("flags") = flags;
    const std::string done = tutorial.doneStepsText(std::string(1, kSeparator));
    if (!done.empty()) text.at("tutorial") = done;
    text.at("openAtLevelStart") = joinNames(levelStartFound, kSeparator);
    text.setInt("scoresAtLevelStart", levelStartScore);
    std::vector<std::string> found;
    // Found entries without a record are left out, so only elements the game has data for are
    // stored as found.
    for (const auto& [name, entry] : elements)
        if (entry.found && entry.hasData && !entry.name().empty()) found.push_back(name);
    text.at("foundElts") = joinNames(found, kSeparator);
    text.at("swapElement") = swapElement;
    std::string out;
    text.write(out);
    return out;
}

void MatchTrixGame::saveState() {
    // Before the session has started the board is not built: the stored progress stays.
    if (!sessionStarted || game == nullptr || board.width() != 6 || board.height() != 7) return;
    // The size required above is the same one loadState() accepts.
    game->setProperty(kUserData, stateText());
    game->save();
}

namespace {

// A number of the saved state that is not finite or below 0 is taken as missing (0).
float savedAmount(const KeyValueText& text, const std::string& key) {
    const float value = text.getFloat(key, 0.0f);
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

}  // namespace

// The version may be stored under either key, though stateText() writes "version". If neither
// matches, loadState() fails and startGame() begins a new game.
bool MatchTrixGame::checkSaveVersion(const KeyValueText& state) {
    if (state.has("version") && state.getString("version", "") == formatVersion()) return true;
    return state.has("formatVersion") && state.getString("formatVersion", "") == formatVersion();
}

int32_t MatchTrixGame::countNonAdultElements() const {
    int32_t n = 0;
    for (const auto& [name, entry] : elements)
        if (entry.hasData && !entry.isAdult()) ++n;
    return n;
}

// A false return can come after the levels and sprites have already been reset. That is acceptable
// because startGame() then calls newGame(), which builds the levels, the board and the found list
// again.
bool MatchTrixGame::loadState() {
    if (game == nullptr) return false;
    const std::string* stored = game->findProperty(kUserData);
    if (stored == nullptr) return false;
    const std::string saved = *stored;
    buildLevels();
    delete falling;
    falling = nullptr;
    delete aimSprite;
    aimSprite = nullptr;
    deleteTransients();
    const KeyValueText text(saved);
    if (!checkSaveVersion(text)) return false;
    if (text.getInt("gridWidth") != 6 || text.getInt("gridHeight") != 7) return false;
    const bool survival = text.has("survivalMode") && text.getString("survivalMode", "") == "1";
    const std::string levelName = text.getString("level", "");
    const auto named = std::find_if(levels.begin(), levels.end(), [&](const MatchTrixLevel& l) { return l.name == levelName; });
    // Levels before the named one are marked done: a saved "3" closes levels 1 and 2. The survival
    // flag, or a name that matches no level, closes all of them.
    for (auto it = levels.begin(); it != levels.end(); ++it)
        it->done = survival || named == levels.end() || it < named;
    board.reset();
    initBoard();
    levelTime = savedAmount(text, "playedTime");
    score.score = loadedScore(text.getInt("score"));
    foundList.clear();
    foundCount = 0;
    nonAdultCount = countNonAdultElements();
    clearFoundFlags();
    levelStartFound.clear();
    text.getList("openAtLevelStart", levelStartFound, "`");
    // An empty saved list or a doubled separator may yield empty names, which are dropped here.
    levelStartFound.erase(std::remove(levelStartFound.begin(), levelStartFound.end(), std::string()), levelStartFound.end());
    // The cap of 2.0e9 lies below the int32_t maximum of 2147483647, so the conversion from float
    // can't overflow.
    levelStartScore = static_cast<int32_t>(std::min(savedAmount(text, "scoresAtLevelStart"), 2.0e9f));
    std::vector<std::string> found;
    text.getList("foundElts", found, "`");
    std::vector<std::string> kept;
    for (const std::string& name : found) {
        MatchTrixElement* entry = findElement(name);
        // Names the game no longer has are skipped, and so are repeats, which keeps foundCount at
        // one per element. This depends on the found flags having been cleared above.
        if (entry == nullptr || entry->found) continue;
        kept.push_back(name);
        entry->found = true;
        ++foundCount;
        // Elements without partners still count as found but are not put in the list.
        if (!partnersOf(name).empty()) foundList.push_back(name);
    }
    board.clear();
    std::vector<std::string> contents;
    text.getList("contents", contents, "`");
    std::vector<std::string> flags;
    text.getList("flags", flags, "`");
    const size_t cells = static_cast<size_t>(board.width() * board.height());
    // Surplus fields beyond the board's cells are ignored, and missing ones leave their cells
    // empty.
    for (size_t i = 0; i < contents.size() && i < cells; ++i) {
        if (contents[i].empty()) continue;
        MatchTrixElement* entry = findElement(contents[i]);
        // An unknown name in an occupied cell is replaced by a random found element, so the cell
        // stays filled. Testing that kept is not empty also prevents a modulo by zero; without any
        // found element the cell stays empty.
        if (entry == nullptr && !kept.empty())
            entry = findElement(kept[static_cast<size_t>(zentriRand()) % kept.size()]);
        if (entry == nullptr) continue;
        // Field 8 on a board 6 wide lands at row 8 / 6 = 1, column 8 % 6 = 2, matching the order
        // stateText() writes.
        const Cell c{static_cast<int32_t>(i) / board.width(), static_cast<int32_t>(i) % board.width()};
        auto* sprite = new RenderedFallingElement(entry);
        sprite->setCenter(cellCenter(c.row, c.col));
        board.at(c).occupant = sprite;
        // A missing or empty flags field means no flags, so a flags list shorter than the contents
        // still loads.
        if (i < flags.size() && !flags[i].empty() && (std::atoi(flags[i].c_str()) & RenderedFallingElement::kReplaced) != 0) {
            sprite->setAlpha(127);
            sprite->markReplaced();
            holdSprite(sprite, 0.0f);
        }
    }
    // Earlier progress is wiped first, so that only the steps named in the saved text end up
    // marked as done.
    tutorial.reset();
    std::vector<std::string> done;
    text.getList("tutorial", done, "`");
    for (const std::string& name : done)
        if (!name.empty()) tutorial.markDone(name);
    swapElement = text.getString("swapElement", "");
    return true;
}

}  // namespace za_matchtrix
