#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ATutorial;
class Dialog;
class JsonDocument;

// What the title controller asks of the hidden-object mode and the planet mode. Those modes plug
// their own implementations in with setTitleModes; until then the controller talks to stand-ins
// that do nothing and answer "none".

// The offer to unlock a hidden-object game for mana. The title controller owns it.
class HiddenObjectUnlockOffer {
  public:
    virtual ~HiddenObjectUnlockOffer() = default;
    // From here on it listens for "e_buy_hog_game" and "e_promo_hog_game".
    virtual void start() = 0;
};

class HiddenObjectMode {
  public:
    virtual ~HiddenObjectMode() = default;
    // The mode's screen and widget classes, registered with the object factory.
    virtual void registerClasses() = 0;
    // Forgets the games it reported as newly unlocked, loads the games, unlocks those that are
    // ready and listens for "e_layout_groups_will_appear".
    virtual void start() = 0;
    virtual void stopListening() = 0;
    virtual void saveGames() = 0;
    // Unlocks every locked game whose required elements are all open and remembers their ids.
    virtual void unlockReadyGames() = 0;
    // The elements a game needs, in order; none when there is no such game.
    virtual std::optional<std::vector<std::string>> requiredElements(const std::string& gameId) = 0;
    virtual bool isNewlyUnlocked(const std::string& gameId) = 0;
    // Forgets the id and runs that game's unlock presentation.
    virtual void takeNewlyUnlocked(const std::string& gameId) = 0;
    // Fills a box with the game's description.
    virtual void fillGameInfo(Dialog* dialog, const std::string& gameId) = 0;
    virtual std::unique_ptr<HiddenObjectUnlockOffer> makeUnlockOffer() = 0;
    // The mode's tutorial of that id on its screen ("tut_hog_1" on "HOGMenu"); the stand-in makes a
    // plain one, which keeps its saved completion flag.
    virtual std::unique_ptr<ATutorial> makeTutorial(const std::string& id, const std::string& screen);
};

class PlanetMode {
  public:
    // Called when a mission is completed, with the mission's id and the two context words given
    // with it.
    using MissionHandler = void (*)(const std::string& missionId, void* first, void* second);

    virtual ~PlanetMode() = default;
    // The mode's screen and widget classes, registered with the object factory.
    virtual void registerClasses() {}
    virtual bool hasPendingElement() = 0;
    virtual bool hasActiveMission() = 0;
    // Brings the planet's elements up to date; writes its save when something changed and saving
    // is allowed.
    virtual void refreshElements(bool allowSave) = 0;
    virtual void countReaction() = 0;
    // Takes the reset game's elements back from the planet (unless a quest screen is current).
    virtual void onGameReset(const void* game) = 0;
    // Builds the planet's elements for this start or the player just chosen: the description, the
    // games and this player's save.
    virtual void loadElements() {}
    // Writes the planet's save; the controller calls it when it is torn down.
    virtual void saveElements() {}
    // Missions: all deleted with their counters, loaded, saved.
    virtual void resetMissions() = 0;
    virtual void loadMissions() = 0;
    virtual void saveMissions() = 0;
    virtual void createMission(const std::string& element, bool countCreated) = 0;
    virtual bool hasMission(const std::string& id) = 0;
    virtual void setMissionHandler(const std::string& id, MissionHandler handler, void* first,
                                   void* second) = 0;
    virtual void removeMission(const std::string& id) = 0;
    // The mission data that the mission carries (one member per mission id), or null.
    virtual const JsonDocument* missionInfo(const std::string& id) = 0;
    // The mode's tutorial of that id on its screen ("tut_planet_1" on "Planet"); as above.
    virtual std::unique_ptr<ATutorial> makeTutorial(const std::string& id, const std::string& screen);
};

struct TitleModes {
    HiddenObjectMode* hiddenObjects = nullptr;
    PlanetMode* planet = nullptr;
};

// The modes in use: those set, the stand-ins in place of any left null.
TitleModes titleModes();
// Plugs modes in (null members fall back to the stand-ins); answers the previous ones.
TitleModes setTitleModes(TitleModes modes);
// The modes plugged in, null where a stand-in serves.
TitleModes pluggedTitleModes();
