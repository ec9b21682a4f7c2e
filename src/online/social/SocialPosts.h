#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/AchievementsMng.h"
#include "game/Game.h"
#include "online/social/SocialRequest.h"

// The posts the game makes about reactions, discoveries, completed games, achievements and scores.

// The longest text of a post, in bytes; longer texts are cut at a character boundary.
constexpr size_t kSocialTextLimit = 511;

// picturesBaseUrl "/" short game id "/elements/" language "/" name ".png"; the name lower-cased
// with blanks as "_".
std::string buildElementPictureUrl(const std::string& element);
// The first new result, else the first result; empty without results.
std::string chooseShareElement(const Game::ReactionInfo& reaction);
// The localized names of the sources in order, then those of all results joined by ", ".
std::vector<std::string> collectReactionShareValues(const Game::ReactionInfo& reaction);
SocialRequest buildFacebookReactionShare(const Game::ReactionInfo& reaction);
// Empty (no network) when the reaction gives fewer than three values.
SocialRequest buildShortReactionShare(const std::string& network, const Game::ReactionInfo& reaction);
SocialRequest buildSystemReactionShare(const Game::ReactionInfo& reaction);
// The request of shareReaction, not queued.
SocialRequest buildReactionShare(const std::string& network, const Game::ReactionInfo& reaction);
void shareReaction(const std::string& network, const Game::ReactionInfo& reaction, SocialRequestQueue& queue);

// Open-graph action requests (network "facebook", action "opengraph", the JSON in message).
SocialRequest buildOpenGraphRequest(const std::string& action, const std::string& param, const std::string& value);
void postOpenGraphDiscoverElement(const std::string& element);
void postOpenGraphDiscoverArtifact(const std::string& artifact);
void postOpenGraphComplete(const std::string& type, const std::string& id);
void postOpenGraphAchievement(const std::string& id);
void postFacebookScore(int64_t score);

// The post of a completed achievement: on "twitter" and "googleplus" a text of a random variant of
// "SOCIAL_ACHIEVEMENT_TWITTER_TEMPLATE", elsewhere a post of a random variant of
// "SOCIAL_ACHIEVEMENT_TEMPLATE" with the achievement's picture (picturesBaseUrl "/" short game id
// "/achievements/" id ".png") and the game's share link; both with the achievement's title.
SocialRequest buildAchievementShareRequest(const Achievement& achievement, const std::string& network);

// Replaces "{1}", "{2}", ... by the values; a number without a value becomes empty.
std::string fillNumberedPlaces(const std::string& tmpl, const std::vector<std::string>& values);
// The text cut to at most limit bytes, never inside a UTF-8 character.
std::string cutText(const std::string& text, size_t limit);
