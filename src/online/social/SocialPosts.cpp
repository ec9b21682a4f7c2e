/*
 * Composes what the game posts to the social networks and queues it: reactions, achievements, Open
 * Graph stories and the score. The build functions only assemble a request from game data, the
 * localised templates and the current social services; the share and post functions hand such
 * requests to a queue without a result callback. A reaction takes one of two routes, a numbered
 * template for Facebook and the system share, or a shorter three-value template for Twitter and
 * Google Plus. Post texts are cut to the common limit last, after all names are filled in.
 */
#include "online/social/SocialPosts.h"

#include <algorithm>

#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "foundation/StringUtils.h"
#include "foundation/TextTemplate.h"
#include "kit/ofUtils.h"

namespace {

// Without a text service the key itself is the text, so posts can still be built.
std::string localized(const std::string& key) {
    const SocialServices& services = socialServices();
    return services.text ? services.text(key) : key;
}

std::string withoutBars(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
    return text;
}

std::string blanksAsUnderscores(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

std::string shareLink() {
    const SocialServices& services = socialServices();
    return services.shareLink ? services.shareLink() : std::string();
}

// Steps 1 to 4 of the reaction post: the template filled with the values and the player's name.
std::string facebookText(const Game::ReactionInfo& reaction) {
    const std::vector<std::string> values = collectReactionShareValues(reaction);
    std::string key = "SOCIAL_TEMPLATE_4";
    // A single result picks one of templates 0 to 3, so a pick of 7 gives "SOCIAL_TEMPLATE_3";
    // without a random source it is template 0. No result, or several, uses template 4.
    if (reaction.results.names.size() == 1) {
        const SocialServices& services = socialServices();
        const uint32_t pick = services.random ? services.random() : 0;
        key = "SOCIAL_TEMPLATE_" + std::to_string(pick % 4);
    }
    // The player's name goes in before the element names, so no name is ever read as a template.
    const std::string named = formatTemplate(withoutBars(localized(key)), {localized("SOCIAL_USERNAME_DUMMY")});
    // The cut comes after the filling, since the names can make the text longer than its template.
    return cutText(fillNumberedPlaces(named, values), kSocialTextLimit);
}

}  // namespace

// The limit counts bytes, not characters, and the result can be a little shorter than it. For the
// three bytes of "aé" and a limit of 2, the byte at 2 continues the "é", so the end moves back to
// 1 and "a" is left.
std::string cutText(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    // Back off continuation bytes so the cut falls before a character's first byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Replaces "{1}", "{2}" and so on with the values, counted from 1. Values go straight to the
// output and are not scanned again, so braces inside a name stay as they are. A number without a
// value, such as "{0}" or "{5}" with three values, is dropped; braces in any other form are copied
// as text.
std::string fillNumberedPlaces(const std::string& tmpl, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(tmpl.size());
    size_t pos = 0;
    while (pos < tmpl.size()) {
        if (tmpl[pos] == '{') {
            size_t digits = pos + 1;
            // Reads at most three digits, so the number stays below 1000 and std::stoul cannot
            // overflow. "{1234}" is thus plain text.
            while (digits < tmpl.size() && digits - pos <= 3 && tmpl[digits] >= '0' && tmpl[digits] <= '9')
                ++digits;
            if (digits > pos + 1 && digits < tmpl.size() && tmpl[digits] == '}') {
                const size_t n = std::stoul(tmpl.substr(pos + 1, digits - pos - 1));
                if (n >= 1 && n <= values.size()) out += values[n - 1];
                pos = digits + 1;
                continue;
            }
        }
        out += tmpl[pos++];
    }
    return out;
}

// The file name is the element's key, not its localised name, in lower case with underscores: "Hot
// Water" in English ends in "/elements/en/hot_water.png". Without a language service "en" is used.
std::string buildElementPictureUrl(const std::string& element) {
    const SocialServices& services = socialServices();
    const std::string name = toLower(blanksAsUnderscores(element));
    const std::string language = toLower(services.language ? services.language() : std::string("en"));
    return services.picturesBaseUrl + "/" + services.shortGameId + "/elements/" + language + "/" + name + ".png";
}

// The first flagged result wins over the order of the names; without a flagged one the first name
// is taken, and without results the answer is empty.
std::string chooseShareElement(const Game::ReactionInfo& reaction) {
    for (const std::string& name : reaction.results.names)
        if (reaction.results.isFlagged(name)) return name;
    return reaction.results.names.empty() ? std::string() : *reaction.results.names.begin();
}

// One value per source, then one for all results together, joined by ", ". Two sources and the
// results Steam and Mud give three values, the last being "Steam, Mud". The results value is added
// even when it is empty, so the count is the number of sources plus one.
std::vector<std::string> collectReactionShareValues(const Game::ReactionInfo& reaction) {
    std::vector<std::string> values;
    for (const std::string& name : reaction.sources.names) values.push_back(withoutBars(localized(name)));
    std::string results;
    for (const std::string& name : reaction.results.names) {
        if (!results.empty()) results += ", ";
        results += withoutBars(localized(name));
    }
    values.push_back(results);
    return values;
}

SocialRequest buildFacebookReactionShare(const Game::ReactionInfo& reaction) {
    return SocialRequest::makeSharePost("facebook", facebookText(reaction),
                                        buildElementPictureUrl(chooseShareElement(reaction)), shareLink());
}

SocialRequest buildShortReactionShare(const std::string& network, const Game::ReactionInfo& reaction) {
    const std::vector<std::string> values = collectReactionShareValues(reaction);
    // Fewer than three values means fewer than two sources, and the template below reads values[0]
    // to values[2] without a further check.
    if (values.size() < 3) {
        ofLog(OF_LOG_ERROR, "reaction parsed wrong");
        return SocialRequest();
    }
    const std::string text =
        cutText(formatTemplate(localized("SOCIAL_TWITTER_TEMPLATE"), {values[0], values[1], values[2]}),
                kSocialTextLimit);
    return SocialRequest::makeSharePost(network, text, buildElementPictureUrl(chooseShareElement(reaction)),
                                        shareLink());
}

// Uses the same text and picture as the Facebook post but passes an empty link.
SocialRequest buildSystemReactionShare(const Game::ReactionInfo& reaction) {
    return SocialRequest::makeSharePost("ms_share", facebookText(reaction),
                                        buildElementPictureUrl(chooseShareElement(reaction)), "");
}

SocialRequest buildReactionShare(const std::string& network, const Game::ReactionInfo& reaction) {
    if (network == "twitter" || network == "googleplus") return buildShortReactionShare(network, reaction);
    if (network == "facebook") return buildFacebookReactionShare(reaction);
    if (network == "ms_share") return buildSystemReactionShare(reaction);
    // A network not named above gets a default request, as a reaction with too few values does in
    // the short form.
    return SocialRequest();
}

void shareReaction(const std::string& network, const Game::ReactionInfo& reaction, SocialRequestQueue& queue) {
    sendSocialRequest(queue, buildReactionShare(network, reaction), nullptr);
}

SocialRequest buildAchievementShareRequest(const Achievement& achievement, const std::string& network) {
    // One variant of the template at random; the key itself without a localisation.
    auto variant = [](const char* key) {
        return gLocalization != nullptr ? Localization::getRandomText(key) : std::string(key);
    };
    const std::string title = localized(achievement.name);
    // These two get text alone, from a shorter template; the other networks also get a picture and
    // the game's link.
    if (network == "twitter" || network == "googleplus") {
        const std::string text = formatTemplate(variant("SOCIAL_ACHIEVEMENT_TWITTER_TEMPLATE"), {title});
        return SocialRequest::makeShareText(network, cutText(text, kSocialTextLimit));
    }
    const SocialServices& services = socialServices();
    const std::string text = formatTemplate(variant("SOCIAL_ACHIEVEMENT_TEMPLATE"), {title});
    // The picture is named after openfeintid, while the title in the text comes from the localised
    // name.
    const std::string picture =
        services.picturesBaseUrl + "/" + services.shortGameId + "/achievements/" + achievement.openfeintid + ".png";
    return SocialRequest::makeSharePost(network, cutText(text, kSocialTextLimit), picture, shareLink());
}

// The story travels as JSON in the message field, shaped as {"action": ..., "params": {param:
// value}}, so the "opengraph" request needs no fields of its own.
SocialRequest buildOpenGraphRequest(const std::string& action, const std::string& param, const std::string& value) {
    JsonDocument document("{}");
    document.getOrAdd("action", JsonKind::String).setString(action);
    document.getOrAdd("params", JsonKind::Object).getOrAdd(param, JsonKind::String).setString(value);
    SocialRequest request;
    request.network = "facebook";
    request.action = "opengraph";
    request.message = document.toString();
    return request;
}

namespace {
// The query is appended to the page address as it stands. No "?" is added here, so the configured
// address must already end where a query can begin.
void queueOpenGraph(const std::string& action, const std::string& param, const std::string& query) {
    sendSocialRequest(SocialRequestQueue::instance(),
                      buildOpenGraphRequest(action, param, socialServices().openGraphPageUrl + query), nullptr);
}
}  // namespace

void postOpenGraphDiscoverElement(const std::string& element) {
    // Only blanks are replaced, and the case is kept: "Hot Water" becomes "id=Hot_Water", unlike
    // in the picture's file name.
    queueOpenGraph("zentri-alto:discover_elements", "element", "type=element&id=" + blanksAsUnderscores(element));
}

void postOpenGraphDiscoverArtifact(const std::string& artifact) {
    // Shares the elements' action; the parameter name and the type in the query tell the two
    // apart.
    queueOpenGraph("zentri-alto:discover_elements", "artifact",
                   "type=artifact&id=" + blanksAsUnderscores(artifact));
}

void postOpenGraphComplete(const std::string& type, const std::string& id) {
    // The type is used twice, as the parameter's name and inside the query, and the id goes in
    // unchanged.
    queueOpenGraph("zentri-alto:complete", type, "type=" + type + "&id=" + id);
}

void postOpenGraphAchievement(const std::string& id) {
    queueOpenGraph("achievements", "achievement", "type=game.achievement&id=" + blanksAsUnderscores(id));
}

// The score travels as decimal text in the value field, and the message stays empty. The 64-bit
// parameter takes the unsigned 32-bit count of the reaction screens without loss.
void postFacebookScore(int64_t score) {
    SocialRequest request;
    request.network = "facebook";
    request.action = "score";
    request.value = std::to_string(score);
    sendSocialRequest(SocialRequestQueue::instance(), request, nullptr);
}
