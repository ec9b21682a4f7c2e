#pragma once

#include <functional>
#include <set>
#include <string>

#include "foundation/ObjectFactory.h"

class Config;
class FlowGoods;
class Game;
class GameFlow;

// What the conversions of older saves work on. Every member may be missing; what needs it is then
// skipped.
struct SaveConversionContext {
    Config* config = nullptr;
    GameFlow* flow = nullptr;
    // The shop's goods, for the extras that older releases recorded.
    FlowGoods* goods = nullptr;
    // Reads a file of the per-user folder by its name (deciphered); false when it cannot be read.
    std::function<bool(const std::string& name, std::string& text)> loadUserFile;
    // Switches the running game's sound effects, voices and music.
    std::function<void(bool sound, bool voice, bool music)> applySound;
    // Waits until the saves handed to the background writer are on disk.
    std::function<void()> finishWrites;
};

// True when the store (read from the per-user file alone) holds the settings of the 1.6.x
// releases: no "version", but "max_episode", "has_save_princess" and "passed_save_princess".
bool isZA16xConfig(const Config* config);
// The configuration store's question at loading, for the title of that game id.
bool needsSaveConversion(const std::string& gameId, const Config& userOnly);

// needsSaveConversion for the running title (the device's game id), as the configuration store
// asks it.
std::function<bool(const Config&)> saveConversionCheck();

// Takes the settings and progress of an older release over from its configuration text.
class SaveConverter {
  public:
    virtual ~SaveConverter() = default;
    virtual std::string getVersion() { return std::string(); }
    // True after a conversion; false when the old configuration is not of its release.
    virtual bool convert(Config& configuration, Config& old) = 0;
};

// Runs the converter over the per-user text that the store held back; on success the text is
// dropped, so the conversion never runs again. False when nothing was held back.
bool runTitleConverter(Config* config, SaveConverter& converter);

// Brings every game save to save version 2: a save of an older release (0, or none written by this
// release) gets its start elements and the elements of the game it inherits from, marked as given;
// then it is saved once more at version 2. Saves at version 2 are left alone.
class SaveConverterCommon : public im::FactoryObject {
  public:
    void setContext(const SaveConversionContext& context) { context_ = context; }
    const SaveConversionContext& context() const { return context_; }

    // One step of one game; true when the game must be asked again.
    virtual bool convertGame(int saveVersion, const std::string& packageName, Game* game);
    // Told that the saves were just restored from an archive.
    virtual void onRestore() {}
    // Runs after the pass over the games.
    virtual void finish() {}

    // Every game of the game flow in name order.
    void convertGameSaves();

  private:
    void bringUpToDate(const std::string& packageName, Game* game);

    SaveConversionContext context_;
    // The games being brought up to date, so that a loop of inheriting packages ends.
    std::set<std::string> converting_;
};

// The title's common converter (factory name "ZentriAltoSaveConverter"): after the pass, the
// seasonal content is handed to players who completed the main episodes, once.
class ZASaveConverter : public SaveConverterCommon {
  public:
    static constexpr const char* kDoneFlag = "convert_xmas_ok";

    void onRestore() override;
    void finish() override;
};

// The whole conversion: the title's converter of 1.6.x settings, then the common converter made
// by the name of the game id followed by "SaveConverter" (a plain one when none is registered),
// then the repair of a kids-safe switch without a PIN.
void convertSaves(const SaveConversionContext& context, const std::string& gameId, bool restore);
