#pragma once

#include <cstdint>
#include <string>

#include "app/SaveConverter.h"

class Game;
class LogicEpisode;

// Takes the settings and progress of the 1.6.x releases over: the old option keys under their new
// names, the old episode counters as unlocked and completed episodes, the found-element lists of
// the main episode and the quests, the recorded extras, and the two mini-games' state files.
class SaveConverterZA16xTo2x : public SaveConverter {
  public:
    explicit SaveConverterZA16xTo2x(const SaveConversionContext& context) : context_(context) {}

    std::string getVersion() override { return "1.0"; }
    bool convert(Config& configuration, Config& old) override;

    // Opens the elements listed in the user file in the package's game and completes the game when
    // then every element is found; false when there is no game, no file or no name in it.
    bool loadFoundElements(const std::string& fileName, const std::string& packageName);
    // Completes the game with every element of its episode and runs its finishing unlocks; false
    // when it was completed already.
    bool completeEpisode(Game* game);
    // Takes a mini-game's state file over into its game once; false when there is no game, it was
    // taken over before, or the file cannot be read.
    bool copyMiniGameSave(const std::string& fileName, SaveConverter& converter,
                          const std::string& packageName);
    void convertBejoinedSave();
    void convertMatchTrixSave();

  private:
    Game* game(const std::string& packageName) const;
    void addFree(const std::string& commodity, uint32_t amount);
    // The start actions of an episode: teasers, tutorials and elements to open, as if they had run.
    void passStart(const std::string& packageName);

    SaveConversionContext context_;
};
