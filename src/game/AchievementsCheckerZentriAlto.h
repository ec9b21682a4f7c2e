#pragma once

#include <set>
#include <string>

#include "game/AchievementsMng.h"

// The title's achievement rules, registered with the object factory as "achievements_checker".
// Every check evaluates all rules; the payload feeds only those that read its fields.
class AchievementsCheckerZentriAlto : public IAchievementsChecker {
  public:
    void check(AchievementsMng& keeper, const std::string& payload, const Game::ElementMap& opened,
               const std::set<std::string>& groups) override;
};
