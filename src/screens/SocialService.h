#pragma once

#include <string>

class Achievement;

// Social networks, as the Application and the encyclopedia's share box ask them.
class SocialService {
  public:
    virtual ~SocialService() = default;
    // Starts the log-in of that network.
    virtual void connect(const std::string& network) = 0;
    // Whether the player is logged in to that network.
    virtual bool isConnected(const std::string& /*network*/) { return false; }
    // Queues a share post of an element on that network ("facebook", "twitter", "googleplus",
    // "ms_share"): the message, the element's share data (its social text and picture) and the game's
    // share link. False, with nothing posted, when no handler serves the network.
    virtual bool shareElement(const std::string& /*network*/, const std::string& /*message*/,
                              const std::string& /*element*/) {
        return false;
    }
    // Queues the post of a completed achievement on that network; false, with nothing posted, when
    // no handler serves the network.
    virtual bool shareAchievement(const std::string& /*network*/, const Achievement& /*achievement*/) {
        return false;
    }
};
