#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/IReload.h"
#include "foundation/Singleton.h"

class SaveFileStore;
class TiXmlElement;

// A tutorial remembered across runs: whether the player has completed it, and the screens on which
// it is switched on. The hidden-object and planet modes derive their tutorials from it.
class ATutorial {
  public:
    // layoutName: the registered screen name it belongs to; an empty name adds no screen.
    ATutorial(const std::string& tutorialId, const std::string& layoutName);
    virtual ~ATutorial() = default;
    ATutorial(const ATutorial&) = delete;
    ATutorial& operator=(const ATutorial&) = delete;

    // One of its screens has become current; the flag is already set.
    virtual void activate() {}
    // The current screen is none of its screens any more; the flag is already cleared.
    virtual void deactivate() {}
    virtual void onTimer(double* /*firedAt*/) {}
    // Attributes "id", then "complete" as 0 or 1.
    virtual void writeState(TiXmlElement* element);
    // complete = the integer attribute "complete" (0 when absent) is not 0.
    virtual void readState(const TiXmlElement* element);
    // Not complete, not active; answers false.
    virtual bool reset();

    // Adds a screen name unless it is empty or already there.
    void addLayout(const std::string& layoutName);
    bool belongsTo(const std::string& layoutName) const;

    bool complete = false;
    bool active = false;
    std::string id;
    std::vector<std::string> layouts;
};

// The one registry of the persistent tutorials, in registration order; it owns them. It switches
// them on and off as screens change, passes timer ticks on, and keeps their completion flags in the
// per-user "tutorials_save.xml". Main thread only.
class TurorialMng : public Singleton<TurorialMng>, public IReload {
  public:
    static constexpr const char* kSaveFile = "tutorials_save.xml";
    static constexpr const char* kRootElement = "Tutoruals";
    static constexpr const char* kTutorialElement = "Tutorial";
    // The full path of a per-user file.
    using UserFilePath = std::function<std::string(const std::string& name)>;

    // Null is ignored, and so is a tutorial already registered.
    void addTutorial(ATutorial* tutorial);
    // The first registered tutorial with exactly that id; null when none.
    ATutorial* findTutorial(const std::string& tutorialId) const;
    void onLayoutChanged(const std::string& layoutName);
    void broadcastTimer(double* firedAt);
    // Writes every tutorial's state; false when the file could not be written.
    bool save();
    // Reads the saved states; a file that cannot be read is set aside and every tutorial starts over.
    void load();
    // Deletes every tutorial.
    void clear();
    void resetAll();
    // resetAll, then load.
    void reload() override;
    std::string getSavePath() const;

    const std::vector<ATutorial*>& getTutorials() const { return tutorials_; }
    // The number of switched-on tutorials; the planet mode guides the player only while it is 0.
    static int getActiveCount() { return activeCount_; }

    // Where the file goes: null and empty take the Application's save files and user folder.
    void setStorage(SaveFileStore* files, UserFilePath userFilePath);

  private:
    friend class Singleton<TurorialMng>;
    TurorialMng();
    ~TurorialMng() override;

    SaveFileStore& files() const;

    std::vector<ATutorial*> tutorials_;
    SaveFileStore* files_ = nullptr;
    UserFilePath userFilePath_;
    static int activeCount_;
};
