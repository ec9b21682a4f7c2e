#pragma once

#include <cstdint>
#include <string>

#include "ui/UiHost.h"

// A host whose game flow (getGameFlow) answers what the framework's own widgets ask of the game:
// the current game's properties, resets and the opened elements of the main games. Without a
// game flow the answers are the stand-in's.
class GameUiHost : public UiHost {
  public:
    std::string getCurrentGameString(const std::string& key, const std::string& fallback) const override;
    void resetCurrentGame(const std::string& name) override;
    uint32_t countMainOpenedElements() const override;
};
