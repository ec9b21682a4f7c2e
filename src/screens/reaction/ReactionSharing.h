#pragma once

#include <cstdint>
#include <string>

class LogicReactionInfo;

// What the result screen asks of the social side: the share box of a reaction and the posts made
// for new elements. The online services install theirs; without one nothing is shared or posted.
class ReactionSharing {
  public:
    virtual ~ReactionSharing() = default;
    // Shows the share box for the reaction; network names the target network, empty for the box's own.
    virtual void showShareBox(const LogicReactionInfo& reaction, const std::string& network) = 0;
    // Queues the post of a newly discovered element.
    virtual void discoverElement(const std::string& name) = 0;
    // Queues the post of the number of elements opened over the main games.
    virtual void postScore(uint32_t opened) = 0;
};

// The sharing in use; null while none is installed.
ReactionSharing* reactionSharing();
// Installs one (null removes it); returns the one installed before. Not owned.
ReactionSharing* setReactionSharing(ReactionSharing* sharing);
