#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/StringStringProperty.h"
#include "game/ArtifactProgress.h"
#include "game/ProgressServices.h"

class FlowCommodity;

// One artifact of the title: the player assembles it from elements once they are all opened.
struct Artifact {
    enum State { kLocked = 0, kAvailable = 1, kOpened = 2 };

    std::string id;
    // Text keys of the name (the "Name" of the record) and of the description.
    std::string Name;
    std::string Desc;
    std::string image;
    // The package whose game opens the elements.
    std::string game;
    std::vector<std::string> elements;

    State state = kLocked;
    // The notice that the artifact can be assembled has been shown.
    bool noticeShown = false;
};

// The artifacts of the title, read from "artifacts/artifacts.xml" of the data folder, with the
// player's progress in the per-user "artifacts_save.txt": each artifact is locked until every one
// of its elements is opened in its game, then available, then opened once assembled. Main thread.
class ArtifactMng : public StringStringProperty, public ArtifactProgress {
  public:
    static constexpr const char* kDataFile = "artifacts/artifacts.xml";
    static constexpr const char* kSaveFile = "artifacts_save.txt";
    static constexpr const char* kNewArtifacts = "NEW_ARTIFACTS";
    // The notification-log text of artifacts that can be assembled.
    static constexpr const char* kNoticeKey = "ARTIFACT_NOTICE_AVAILABLE";

    // Whether an element is opened in the game of a package.
    using OpenedLookup = std::function<bool(const std::string& game, const std::string& element)>;

    // Reads the artifact data and the save. Services left empty take their defaults; the opened
    // elements are looked up in the process-wide game flow when no lookup is given.
    explicit ArtifactMng(const ProgressServices& services = {}, OpenedLookup opened = {});
    ~ArtifactMng() override;
    ArtifactMng(const ArtifactMng&) = delete;
    ArtifactMng& operator=(const ArtifactMng&) = delete;

    const std::vector<std::unique_ptr<Artifact>>& getArtifacts() const { return artifacts_; }
    Artifact* findArtifact(const std::string& id) const;

    // Makes every locked artifact whose elements are all opened available and saves when any
    // changed; posts "NEW_ARTIFACTS" with a pointer to their number when some became available.
    // The number of newly available artifacts.
    int32_t updateStates() override;
    // Updates the states, then adds once, for the artifacts available and not yet assembled whose
    // notice was not shown, the notice that leads to the artifacts menu. The number noticed.
    int32_t showLockNotices() override;
    // (assembled, available), where an assembled artifact also counts as available.
    std::pair<uint32_t, uint32_t> countOpenedAndAvailable() const;

    // The player submits elements to assemble an artifact: posts "event_artifact_creation_attempt";
    // when the artifact is available and the elements are exactly its own (in any order) it is
    // opened, saved and "event_artifact_creation" is posted. True when it was assembled.
    bool submit(const std::string& id, const std::vector<std::string>& elements);
    // Spends one of an artifact hint good and posts "event_hint_use" with it; false when the good
    // is null or has none left.
    bool useHint(FlowCommodity* good);

    // The save's text; readSave takes it back (false, changing nothing, when it is damaged).
    std::string saveText() const;
    bool readSave(const std::string& text);
    // False (and a log line) when the file could not be written.
    bool save();

  private:
    void readData();
    void loadSave();
    bool isOpened(const std::string& game, const std::string& element) const;

    ProgressServices services_;
    OpenedLookup opened_;
    std::vector<std::unique_ptr<Artifact>> artifacts_;
};

// The artifact manager of the running game; null while there is none. Setting it also sets (or
// clears) artifactProgress(); a manager that is destroyed while set clears both. Main thread.
ArtifactMng* artifactMng();
void setArtifactMng(ArtifactMng* manager);
