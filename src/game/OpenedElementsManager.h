#pragma once

#include <map>
#include <memory>
#include <string>

#include "foundation/EventDispatcher.h"
#include "game/Game.h"
#include "game/ProgressServices.h"

class TiXmlDocument;
class TiXmlElement;

// Every element the player has ever obtained in the main game and in each quest, beyond any single
// game's save, kept in two per-user files. Recognises elements that are new for the player as a
// whole and then posts "event_element_absolutely_new_discovered".
//
// Owned by the game flow and used by whichever thread runs it at the time: the first start may run
// on the splash's worker thread, everything after on the main thread; the splash's end orders the
// two. The records take no lock of their own.
class OpenedElementsManager : public EventListener {
  public:
    static constexpr const char* kMainFile = "opened_elements_save.xml";
    static constexpr const char* kQuestFile = "quest_opened_elements_save.xml";

    using Records = std::map<std::string, std::unique_ptr<Game::ElementInfo>>;
    using VisibleRecords = std::map<std::string, Game::ElementInfo*>;

    OpenedElementsManager();
    // Leaves the event bus; saves nothing (the owner saves while the records are whole).
    ~OpenedElementsManager() override;
    OpenedElementsManager(const OpenedElementsManager&) = delete;
    OpenedElementsManager& operator=(const OpenedElementsManager&) = delete;

    // Services left empty take their defaults (completeProgressServices).
    void setServices(const ProgressServices& services);

    // Never consumes an event.
    bool onEvent(Event* event) override;
    // One "Element" per main record under parent, in name order. True.
    virtual bool saveXml(TiXmlElement* parent);
    // Main records from the "Element" children of root. True.
    virtual bool loadXml(TiXmlElement* root);

    // Reads the kids-safe setting, loads both files and subscribes to the game's events.
    void start();
    // Leaves the event bus (while it exists).
    void stop();
    void load();
    // Writes both files when the records changed. They stay changed until both were written; false
    // (and a log line) when a file could not be written.
    bool save();
    // True when a record was added.
    bool registerElement(Game* game, const Game::ElementInfo* record);
    // Reads the kids-safe setting again and rebuilds the visible records.
    void refreshVisible();
    void clearMain();
    // Empties every record, main and quest.
    void clearAll();

    // The texts of both files as save writes them.
    std::string mainFileText();
    std::string questFileText();

    const Records& getMainElements() const { return mainElements; }
    const VisibleRecords& getVisibleElements() const { return visibleElements; }
    const std::map<std::string, Records>& getQuestElements() const { return questElements; }
    bool isDirty() const { return dirty; }

  protected:
    Records mainElements;
    VisibleRecords visibleElements;
    std::map<std::string, Records> questElements;
    bool dirty = false;
    bool kidsSafe = false;

  private:
    bool readKidsSafe() const;
    // Adds a copy of record under its name to records (and to the visible ones for the main
    // records); false for a ghost, an empty name or a name already there.
    bool add(Records& records, const Game::ElementInfo& record, bool main);
    // The "Element" children of list into records; empty and repeated names are skipped.
    void readRecords(TiXmlElement* list, Records& records, bool main);
    // The file's document, or false when it cannot be read or parsed.
    bool readFile(const std::string& name, TiXmlDocument& document);
    bool writeFile(const std::string& name, const std::string& text);

    ProgressServices services_;
    bool subscribed_ = false;
};
