#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/StringStringProperty.h"

class HOGItemObject;
class HOGLayer;
class HOGObject;
class HOGScenario;
class HOGTask;
class TiXmlElement;

// A game of the mode as the unlock offer and the manager see it.
class IGame {
  public:
    virtual ~IGame() = default;
    virtual const std::string& getId() const = 0;
    virtual bool isUnlocked() const = 0;
    virtual void setUnlocked(bool unlocked) = 0;
    virtual bool getFlag() const = 0;
    virtual void setFlag(bool flag) = 0;
    virtual void save() = 0;
    virtual void load() = 0;
    virtual bool isAdult() const = 0;
};

// One of a game's two boxes: its layout file (empty: the default box), its message key and whether
// finishing the game grants mana.
struct HOGMessageBoxInfo {
    std::string file;
    std::string msg;
    bool reward = true;
};

// One hidden-object game: its description, its scene content, its unlocked state and counters, and
// its enciphered save file.
class HOGGame : public IGame, public StringStringProperty {
  public:
    using ObjectMap = std::map<std::string, HOGObject*>;

    HOGGame();
    ~HOGGame() override;
    HOGGame(const HOGGame&) = delete;
    HOGGame& operator=(const HOGGame&) = delete;

    // Null when the file cannot be read, is empty or is not well-formed.
    static HOGGame* createFromFile(const std::string& path);
    // The number the next description without an id is given after; the manager resets it to 0 at
    // each reading of the list, so a reread names every game as before.
    static void resetDefaultIds();

    void readDescription(TiXmlElement* element);
    static void readMessageBox(const TiXmlElement* element, HOGMessageBoxInfo& box);
    void readLayers(TiXmlElement* element);
    void readObjects(TiXmlElement* element);
    void readScenarios(TiXmlElement* element);

    const std::string& getId() const override { return id_; }
    bool isUnlocked() const override { return unlocked_; }
    void setUnlocked(bool unlocked) override;
    bool getFlag() const override { return flag_; }
    void setFlag(bool flag) override;
    void save() override;
    void load() override;
    bool isAdult() const override { return false; }
    virtual void onUnlockChanged();
    virtual void onFlagChanged() {}

    // The save file's text as save writes it.
    std::string saveText();
    // Reads a save file's text; false (and nothing changed) when it is not well-formed.
    bool loadText(const std::string& text);

    bool tryUnlock();
    void markNew();
    bool isNew() const;
    void resetNew();
    std::string getSavePath() const;
    const std::vector<std::string>& getRequiredElements() const { return requiredElements_; }

    static HOGObject* findObject(const ObjectMap& map, const std::string& name);
    HOGLayer* findLayer(const std::string& name) const;
    HOGScenario* findScenario(const std::string& id) const;
    HOGScenario* getNextScenario(const std::string& id) const;
    HOGScenario* getCurrentScenario() const;

    const std::string& getName() const { return name_; }
    const std::string& getDescription() const { return description_; }
    const std::string& getVisualFile() const { return visualFile_; }
    const std::string& getLogicFile() const { return logicFile_; }
    const std::string& getSaveFile() const { return saveFile_; }
    const HOGMessageBoxInfo& getNoticeBox() const { return noticeBox_; }
    const HOGMessageBoxInfo& getCompletionBox() const { return completionBox_; }
    HOGTask* getTask() const { return task_.get(); }
    int32_t getPlayedCount() const { return playedCount_; }
    int32_t getVisitedCount() const { return visitedCount_; }
    void setVisitedCount(int32_t count) { visitedCount_ = count; }
    const ObjectMap& getPlainObjects() const { return plainObjects_; }
    const ObjectMap& getTappableObjects() const { return tappableObjects_; }
    const std::vector<HOGLayer*>& getLayers() const { return layers_; }
    const std::vector<HOGScenario*>& getScenarios() const { return scenarios_; }

    // The base path of a visual file: the part below the image set's folder, or below the data root
    // when the path names no image set.
    static std::string layerBasePath(const std::string& visualFile, const std::string& dataRoot);

  private:
    void clearContent();

    std::string id_;
    bool unlocked_ = true;
    bool flag_ = false;
    std::string name_;
    std::string description_;
    std::string visualFile_;
    std::string logicFile_;
    std::vector<HOGScenario*> scenarios_;
    ObjectMap plainObjects_;
    ObjectMap tappableObjects_;
    std::vector<HOGLayer*> layers_;
    std::string saveFile_;
    std::unique_ptr<HOGTask> task_;
    std::vector<std::string> requiredElements_;
    HOGMessageBoxInfo noticeBox_;
    HOGMessageBoxInfo completionBox_;
    int32_t playedCount_ = 0;
    int32_t visitedCount_ = 0;
};
