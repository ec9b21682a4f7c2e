/*
 * Gives the mini-games shared helpers for reactions, scores, sound, pausing, events and stretched
 * pictures. A reaction is flattened into a record by fillReactionSource, can be tested against a
 * list of names by isReactionComplete, and goes back to the game through reactInGame. Apart from
 * the pause depth, which belongs to its object, nothing here keeps state between calls.
 */
#include "minigames/common/MiniGameShared.h"

#include <algorithm>

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "graphics/ScalingImage.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"

ReactionRecord fillReactionSource(const LogicReactionInfo& reaction) {
    ReactionRecord record;
    auto source = reaction.sources.names.begin();
    // A reaction with a single source leaves source2 empty, and isReactionComplete then rejects
    // the record.
    if (source != reaction.sources.names.end()) record.source1 = *source++;
    if (source != reaction.sources.names.end()) record.source2 = *source;
    std::string* results[] = {&record.result1, &record.result2, &record.result3};
    int i = 0;
    for (const std::string& name : reaction.results.names) {
        if (i == 3) break;
        *results[i++] = name;
    }
    return record;
}

ReactionSource makeReactionSource(const ReactionRecord& record) {
    return ReactionSource(record.source1, record.source2);
}

void reactInGame(Game* game, const ReactionRecord& record) {
    if (game != nullptr) game->react(makeReactionSource(record));
}

// The sum is made in 64 bits before clamping: 2147483600 plus 100 gives 2147483647, and 50 plus
// -80 gives 0.
int32_t addScorePoints(int32_t score, int64_t points) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{score} + points, 0, INT32_MAX));
}

int32_t loadedScore(int32_t stored) {
    return std::max<int32_t>(stored, 0);
}

bool containsName(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isReactionComplete(const ReactionRecord& record, const std::vector<std::string>& names) {
    if (record.source1.empty() || record.source2.empty() || names.empty()) return false;
    return containsName(names, record.source1) && containsName(names, record.source2);
}

void playMiniGameSound(const std::string& name) {
    if (name.empty()) return;
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
}

void playMiniGameVoice(const std::string& name) {
    if (name.empty()) return;
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->voiceOn) sounds->playVoice(name);
}

// From 0 the depth goes to 1 and back. A depth of 2 set directly needs two calls, and onResumed
// runs only on the second.
void Pause::togglePause() {
    if (pauseDepth > 0) {
        --pauseDepth;
        if (pauseDepth == 0) onResumed();
    } else {
        ++pauseDepth;
        onPaused();
    }
}

namespace {

// A null score leaves the "score" key out, which is how the start event differs from the finish
// event. If the event has no JSON root, nothing is sent.
void postMiniGameEvent(const char* name, const std::string& game, const int* score) {
    JEvent event(name, "{}");
    JsonDocument* document = event.document();
    if (document == nullptr || document->root() == nullptr) return;
    document->getOrAdd("game", JsonKind::String).setString(game);
    const auto now = static_cast<uint32_t>(uiHost().getCurrentTime());
    document->getOrAdd("time", JsonKind::Int).setInt(static_cast<int32_t>(now));
    if (score != nullptr) document->getOrAdd("score", JsonKind::Int).setInt(*score);
    EventDispatcher::instance()->dispatch(&event);
}

}  // namespace

void postStartMiniGames(const std::string& game) {
    postMiniGameEvent(event_names::kEStartMiniGames, game, nullptr);
}

void postFinishMiniGames(const std::string& game, int score) {
    postMiniGameEvent(event_names::kEFinishMiniGames, game, &score);
}

void drawNineSlice(ScalingImage* image, float x, float y, float w, float h) {
    if (image == nullptr) return;
    const float iw = image->getWidth();
    const float ih = image->getHeight();
    const float cw = iw / 3.0f;
    const float ch = ih / 3.0f;
    // A 30 by 30 picture drawn at 100 by 40 has corners of 10, so its columns are 10, 80 and 10
    // wide and its rows 10, 20 and 10 high. When w is below two corners the middle is held at 0
    // and the outer columns overlap: at w 15 the right one starts at x + 5.
    const float xs[3] = {x, x + cw, x + w - cw};
    const float ws[3] = {cw, std::max(w - 2.0f * cw, 0.0f), cw};
    const float ys[3] = {y, y + ch, y + h - ch};
    const float hs[3] = {ch, std::max(h - 2.0f * ch, 0.0f), ch};
    const float sxs[3] = {0.0f, cw, iw - cw};
    const float sws[3] = {cw, iw - 2.0f * cw, cw};
    const float sys[3] = {0.0f, ch, ih - ch};
    const float shs[3] = {ch, ih - 2.0f * ch, ch};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            image->drawScaledSubsection(xs[c], ys[r], ws[c], hs[r], sxs[c], sys[r], sws[c], shs[r]);
}
