/*
 * Takes a chosen pair through a fixed series of checks and, if all pass, applies the reaction to
 * the game. Until flow->react is called, run only reads the game, so what must be known from
 * before the reaction is gathered ahead of that call. Afterwards it pays any reward, posts the
 * description and sends the achievement event. A pair without a result goes to fail, which gives
 * the feedback and spaces out the spoken comment through a stored counter.
 */
#include "screens/groups/ReactionAttempt.h"

#include <cstdio>
#include <utility>

#include "foundation/CSVParser.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/JsonDocument.h"
#include "foundation/Random.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "game/ArtifactProgress.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "platform/Device.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "screens/ScreenNames.h"

ReactionAttempt::ReactionAttempt(const void* sender, std::string aspect)
    : sender_(sender), aspect_(std::move(aspect)) {
    // The default callbacks fetch the sound manager and its switches at each call, so a setting
    // changed after construction still counts.
    playSound = [](const std::string& name) {
        SoundManager* sounds = uiHost().getSoundManager();
        if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
    };
    playVoice = [](const std::string& name) {
        SoundManager* sounds = uiHost().getSoundManager();
        if (sounds != nullptr && sounds->voiceOn) sounds->playVoice(name);
    };
}

std::string ReactionAttempt::jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

ReactionAttempt::Result ReactionAttempt::run(const ReactionPick& first, const ReactionPick& second) {
    GameFlow* flow = uiHost().getGameFlow();
    Game* game = flow != nullptr ? flow->currentGame() : nullptr;
    if (game == nullptr) return {};
    const ReactionSource sources(first.name, second.name);
    const auto made = game->allReactions.find(sources);
    // An entry alone is not enough: the pair counts as repeated only once its count is above zero.
    const bool repeated = made != game->allReactions.end() && made->count > 0;
    FlowCommodity* refusal = uiHost().findCommodity("disable_repetitions");
    const bool refusing = refusal != nullptr && refusal->count() != 0;
    if (repeated && refusing) {
        // The event carries a pointer to the string, and being static keeps that pointer valid
        // after this block ends.
        static std::string kGood = "disable_repetitions";
        Event flash("event_statusbar_item_flash", nullptr);
        flash.setPayload(&kGood);
        EventDispatcher::instance()->dispatch(&flash);
    }
    const std::string kind = game->getName();
    // In the three named kinds of game a repeated pair is still looked up, even though the item
    // has flashed. Elsewhere the skipped lookup leaves the results empty, so the pair ends in fail
    // like one without a reaction.
    const bool skipLookup =
        kind != "puzzle" && kind != "bejoined" && kind != "matchtrix" && repeated && refusing;
    ReactionResult results;
    if (!skipLookup) {
        if (beforeLookup) beforeLookup();
        results = game->findReaction(sources);
    }
    if (results.names.empty()) {
        fail(first.name, second.name);
        return {Outcome::kFailed, {}};
    }
    if (!game->hasEnoughSources(sources)) {
        CommandDispatcher::instance()->send(Command("msg_box", {"no_enough_ele"}, "cur_layout"));
        return {Outcome::kRefused, {}};
    }
    if (!game->hasRoomForReaction(sources, results, 10)) {
        CommandDispatcher::instance()->send(Command("msg_box", {"no_free_slot"}, "cur_layout"));
        return {Outcome::kRefused, {}};
    }
    JsonDocument document("{}");
    JsonNode root = document.rootNode();
    root.getOrAdd("game", JsonKind::String).setString(flow->getCurrentName());
    JsonNode elements = root.getOrAdd("elements", JsonKind::Array);
    for (const ReactionPick* pick : {&first, &second}) {
        JsonNode entry = elements.getOrAdd("", JsonKind::Object);
        entry.getOrAdd("name", JsonKind::String).setString(pick->name);
        entry.getOrAdd("rect", JsonKind::String).setString(rectToString(pick->rect));
    }
    JsonNode resultList = root.getOrAdd("results", JsonKind::Array);
    // Must be read before react, which applies the reaction: a result opened by it would no longer
    // count as new.
    const auto& opened = game->getOpenedElements();
    for (const std::string& result : results.names) {
        JsonNode entry = resultList.getOrAdd("", JsonKind::Object);
        entry.getOrAdd("name", JsonKind::String).setString(result);
        entry.getOrAdd("new", JsonKind::Bool).setBool(opened.count(result) == 0);
    }
    JsonNode sourceList = root.getOrAdd("sources", JsonKind::Array);
    for (const std::string& source : sources.names)
        sourceList.getOrAdd("", JsonKind::String).setString(source);
    const size_t groupsBefore = game->getOpenedGroups().size();
    // The step that changes the game. The cost is known only from its return value, so it joins
    // the description after the other fields.
    const int cost = flow->react(sources, results);
    root.getOrAdd("cost", JsonKind::Int).setInt(cost);
    // Compares group counts from before and after the reaction, so opening several groups at once
    // still pays a single reward. A missing config, a zero amount or a missing "mana" commodity
    // pays nothing.
    if (rewardNewGroups && game->getOpenedGroups().size() != groupsBefore && kind == "main") {
        Config* config = uiHost().getConfigStore();
        FlowCommodity* mana = uiHost().findCommodity("mana");
        const uint32_t reward = config != nullptr ? config->getUInt("initgame_params_new_group_reward") : 0;
        if (mana != nullptr && reward > 0) mana->add(reward, false);
    }
    Result result{Outcome::kMade, writeJsonCompact(root, "")};
    // One reaction at a time on the board: the "Reaction" screen shows the one it is switched to.
    SimpleMessageQueue& board = uiHost().getMessageBoard();
    board.clearMessages(message_names::kReactionElements);
    board.addMessage(message_names::kReactionElements, result.description);

    // One CSV line with the two picks, then the results, each followed by a comma: plain names
    // water and fire giving steam make "water,fire,steam," and a newline. The event points at this
    // local string, so it is valid only during the dispatch.
    std::string achievement = csvField(first.name) + "," + csvField(second.name) + ",";
    for (const std::string& name : results.names) achievement += csvField(name) + ",";
    achievement += "\n";
    Event check("event_check_achievement", sender_);
    check.setPayload(&achievement);
    EventDispatcher::instance()->dispatch(&check);
    if (gDevice != nullptr && gDevice->getGameID() == "ZentriAlto") {
        if (ArtifactProgress* artifacts = artifactProgress()) artifacts->showLockNotices();
    }
    return result;
}

// onFailure may be left empty, but playSound and playVoice are called unchecked, so a replacement
// for either must be callable.
void ReactionAttempt::fail(const std::string& first, const std::string& second) {
    if (onFailure) onFailure();
    const std::string payload = R"({"aspect":)" + jsonString(aspect_) + R"(,"element1":)" +
                                jsonString(first) + R"(,"element2":)" + jsonString(second) + "}";
    EventDispatcher::instance()->sendJsonEvent(payload, sender_);
    playSound(screen_sounds::kWrongClick);
    Config* config = uiHost().getConfigStore();
    // Counts failures left to pass without a voice and is kept in the config between attempts. At
    // 0 the voice plays and a new count is drawn: a remainder of 16384 gives 5 + 5 = 10, so the
    // next ten failures are silent and the eleventh speaks. Without a config the count is always 0
    // and the voice plays on each failure.
    uint32_t n = config != nullptr ? config->getUInt("voice_no_count") : 0;
    if (n == 0) {
        playVoice(screen_sounds::kMissVoice);
        n = 5 + static_cast<uint32_t>(10.0 * (zentriRand() % 32768) / 32768.0);
    } else {
        --n;
    }
    if (config != nullptr) config->setUInt("voice_no_count", n);
}
