// Share templates and element names of any bytes through the post builders: the text stays within
// its limit, is never cut inside a UTF-8 character, and nothing reads a value as a format.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "online/social/SocialPosts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t pos = 0;
    while (parts.size() < 6) {
        const size_t end = input.find('\n', pos);
        parts.push_back(input.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    while (parts.size() < 6) parts.emplace_back();
    std::map<std::string, std::string> texts = {
        {"SOCIAL_TEMPLATE_0", parts[0]}, {"SOCIAL_TEMPLATE_4", parts[0]}, {"SOCIAL_TWITTER_TEMPLATE", parts[1]},
        {"SOCIAL_USERNAME_DUMMY", parts[2]}, {"a", parts[3]}, {"b", parts[4]}, {"c", parts[5]},
    };
    SocialServices services;
    services.text = [&texts](const std::string& key) {
        auto found = texts.find(key);
        return found != texts.end() ? found->second : key;
    };
    services.random = [] { return 0u; };
    setSocialServices(services);
    Game::ReactionInfo reaction;
    reaction.sources.insert("a");
    reaction.sources.insert("b");
    reaction.results.insert("c");
    if (size > 0 && (data[0] & 1)) reaction.results.insert("d");
    for (const char* network : {"facebook", "twitter", "ms_share"}) {
        const SocialRequest request = buildReactionShare(network, reaction);
        if (request.message.size() > kSocialTextLimit) std::abort();
    }
    const std::string cut = cutText(input, 17);
    if (cut.size() > 17 || input.compare(0, cut.size(), cut) != 0) std::abort();
    // A cut text ends before a character's first byte.
    if (!cut.empty() && cut.size() < input.size() && (static_cast<unsigned char>(input[cut.size()]) & 0xC0) == 0x80)
        std::abort();
    fillNumberedPlaces(input, {parts[3], parts[4]});
    setSocialServices(SocialServices());
    return 0;
}
