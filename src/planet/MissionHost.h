#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/dialogs/Dialog.h"

class Config;
class Widget;

// One reaction of a game's table: its sources and its results, as the game spells them.
struct MissionReaction {
    std::vector<std::string> sources;
    std::vector<std::string> results;
};

// What the mission target search reads of the current game.
struct MissionGraph {
    // The available elements (adult ones left out while they are hidden).
    std::vector<std::string> available;
    std::set<std::string> opened;
    // The whole reaction table of the game's episode.
    std::vector<MissionReaction> reactions;
};

// What the missions ask of the running program: files, the configuration, the clock, the current
// game, the planet's layers and the bonus packs. The program plugs in one that talks to the
// Application; tests plug in their own.
class MissionHost {
  public:
    virtual ~MissionHost() = default;
    virtual std::string userFilePath(const std::string& name) const = 0;
    virtual std::string resourcePath(const std::string& name) const = 0;
    // The enciphered save files (plain files are read as they are).
    virtual bool loadSave(const std::string& path, std::string& text) = 0;
    virtual bool writeSave(const std::string& path, const std::string& text) = 0;
    // Moves a save that cannot be read out of the way; the path it went to, empty when it stayed.
    virtual std::string setAsideSave(const std::string& /*path*/) { return std::string(); }
    // Null when there is none.
    virtual Config* config() = 0;
    // Seconds since 1970, low 32 bits.
    virtual uint32_t now() = 0;
    // The current game's package; empty when there is none.
    virtual std::string currentPackage() = 0;
    // The current game's opened element names.
    virtual std::set<std::string> openedElements() = 0;
    // The current game, after switching to the main package when there is none; nothing when
    // there is still none.
    virtual std::optional<MissionGraph> currentGraph() = 0;
    // Whether the planet has a layer for the element of that lower-case name.
    virtual bool hasPlanetLayer(const std::string& lowerName) = 0;
    // Registers the pack text in place of a pack of the same name.
    virtual void addBonusPack(const std::string& json) = 0;
    // Grants the pack of that name to the free counters; false when there is no such pack.
    virtual bool grantBonusPack(const std::string& name) = 0;
    // Fills a pack container ("box" of the mission boxes) with the pack of that name.
    virtual void showBonusPack(Widget* box, const std::string& name) = 0;
    // A box from its layout file; an empty second button gives one centred button.
    virtual void showMessageBox(const std::string& layout, DialogDelegate* delegate, DialogTag tag,
                                const std::string& text, const std::string& first, const std::string& second) = 0;
    // The message board: set clears the entry and adds the text; pop takes the first text (empty
    // when there is none).
    virtual void setMessage(const std::string& name, const std::string& text) = 0;
    virtual std::string popMessage(const std::string& name) = 0;
    // The text of the key in the current language; empty when there is none.
    virtual std::string localizedText(const std::string& key) = 0;
    // Whether the planet is still presenting new elements.
    virtual bool planetShowerBusy() = 0;
};

// Answers "none" and keeps nothing: the default host, and a base for hosts that answer only some.
class NoMissionHost : public MissionHost {
  public:
    std::string userFilePath(const std::string&) const override { return std::string(); }
    std::string resourcePath(const std::string& name) const override { return name; }
    bool loadSave(const std::string&, std::string&) override { return false; }
    bool writeSave(const std::string&, const std::string&) override { return false; }
    Config* config() override { return nullptr; }
    uint32_t now() override { return 0; }
    std::string currentPackage() override { return std::string(); }
    std::set<std::string> openedElements() override { return {}; }
    std::optional<MissionGraph> currentGraph() override { return std::nullopt; }
    bool hasPlanetLayer(const std::string&) override { return false; }
    void addBonusPack(const std::string&) override {}
    bool grantBonusPack(const std::string&) override { return false; }
    void showBonusPack(Widget*, const std::string&) override {}
    void showMessageBox(const std::string&, DialogDelegate*, DialogTag, const std::string&, const std::string&,
                        const std::string&) override {}
    void setMessage(const std::string&, const std::string&) override {}
    std::string popMessage(const std::string&) override { return std::string(); }
    std::string localizedText(const std::string&) override { return std::string(); }
    bool planetShowerBusy() override { return false; }
};

// The host in use: the plugged one, else one that answers "none" and keeps nothing.
MissionHost& missionHost();
// Null puts back the default. Not owned.
void setMissionHost(MissionHost* host);
