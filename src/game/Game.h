#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/IUpdatable.h"
#include "foundation/ObjectFactory.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringStringProperty.h"
#include "game/GameServices.h"
#include "game/LogicEpisode.h"
#include "game/LogicReactionInfo.h"

struct Command;
class TiXmlElement;

// Counters of the new elements that the reaction result screen announced, per group. Not saved.
class NewElementMng {
  public:
    virtual ~NewElementMng() = default;
    virtual uint32_t getNewCount(const std::string& group) const;
    void addNew(const std::string& group);
    void eraseNew(const std::string& group);
    void clearNew();

  protected:
    std::map<std::string, uint32_t> newCounts;
};

// One playable game of the element puzzle, built on one episode: which elements, groups and
// reactions are available, what the player opened and made, hints, progress and completion, and
// the game's save file. Main thread only; every event is delivered before the posting call goes on.
class Game : public im::FactoryObject,
             public SimpleMessageQueue,
             public IUpdatable,
             public StringStringProperty,
             public NewElementMng {
  public:
    // An element of the episode with the game's state.
    struct ElementInfo : public LogicElementInfo {
        ElementInfo() = default;
        explicit ElementInfo(const LogicElementInfo& info) : LogicElementInfo(info) {}

        // 0: usable; otherwise a ghost element, opened but not usable, ready at this time (seconds
        // since 1970).
        int64_t ghost_time = 0;
        // 1 when the element was given rather than made.
        uint32_t initial = 0;
        // Opened and the source of no available reaction.
        bool Final = false;
        // Opened and the source of an available reaction whose sources are all opened.
        bool HasPair = false;

        // The save file's "Element" entry.
        bool saveXml(TiXmlElement* element) override;
        bool loadXml(TiXmlElement* element) override;

        bool isOpened() const { return opened_; }

      private:
        friend class Game;
        bool opened_ = false;
    };

    // A reaction made, with how often it was made.
    struct ReactionInfo : public LogicReactionInfo {
        ReactionInfo() = default;
        explicit ReactionInfo(const LogicReactionInfo& info) : LogicReactionInfo(info) {}
        uint32_t count = 0;
    };

    using ElementMap = std::map<std::string, ElementInfo*>;
    using GroupMap = std::map<std::string, GroupInfo>;
    using ElementsByGroup = std::map<std::string, ElementMap>;
    // Orders reactions by their sources and finds them by sources alone.
    struct BySources {
        using is_transparent = void;
        bool operator()(const LogicReactionInfo& a, const LogicReactionInfo& b) const {
            return a.sources < b.sources;
        }
        bool operator()(const ReactionSource& a, const LogicReactionInfo& b) const { return a < b.sources; }
        bool operator()(const LogicReactionInfo& a, const ReactionSource& b) const { return a.sources < b; }
    };
    using ReactionSet = std::set<LogicReactionInfo, BySources>;
    using CountedReactionSet = std::set<ReactionInfo, BySources>;

    // The most reactions kept in the list of latest reactions.
    static constexpr size_t kLastReactionsLimit = 100;

    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    virtual void init(LogicEpisode* episode);
    // 0 start (load the save or begin), 1 the player's restart, 2 reload from the save.
    virtual void reset(int mode);
    virtual void convertEpisodeVersion();
    virtual void getGroupElements(const std::string& group, bool onlyCounted, std::vector<ElementInfo*>& out);
    virtual void react(const ReactionSource& sources);
    virtual void addLastReaction(const LogicReactionInfo& reaction);
    // (opened, total).
    virtual std::pair<uint32_t, uint32_t> getProgress(bool includeStart, bool includeReset);
    // A helpful reaction not given as a hint lately; an empty one when there is none.
    virtual LogicReactionInfo chooseHintReaction();
    // As chooseHintReaction, also with ghost sources.
    virtual LogicReactionInfo chooseAnyHintReaction();
    virtual bool isMainGame();
    virtual bool hasRoomForReaction(const ReactionSource& sources, const ReactionResult& results, int slots);
    virtual bool hasEnoughSources(const ReactionSource& sources);
    // The episode's game type: "main", "quest", "puzzle", ...
    virtual std::string getName();
    // Reads a save document's text into the game; false when the text is no save document
    // (nothing then changes).
    virtual bool load(const std::string& text);

    void update(double& frameTime) override;

    ElementInfo* findElement(const std::string& name);
    const ElementMap& getAvailableElements();
    const ElementMap& getOpenedElements();
    const GroupMap& getAvailableGroups();
    const GroupMap& getOpenedGroups();
    const ElementsByGroup& getOpenedElementsByGroup();
    const ReactionSet& getAvailableReactions();
    // The results of the available reaction of these sources; a shared empty result when none.
    const ReactionResult& findReaction(const ReactionSource& sources);
    void openElement(const std::string& name, int64_t ghostTime, bool countRepeat);
    void updateFinalFlags();
    bool isElementReady(const std::string& name);
    void makeElementReady(const std::string& name);
    void markInitial(const std::string& name);
    void setHideAdult(bool hide);
    bool getHideAdult() const { return hideAdult; }
    void unlock();
    bool isUnlocked() const;
    void setCompleted(bool flag);
    bool isMain();
    // The first action not yet done of the episode's ready condition; null when none.
    Command* getPendingAction();
    // The "score" of the packed text in the property "userData"; 0 for a null game.
    static int getUserDataScore(Game* game);

    // Writes the save file; false (and a log line) when it could not be written. While saves are
    // held it only notes that one is due.
    bool save();
    // Saves asked for between a hold and its release are written once, at the last release.
    void holdSaves();
    void releaseSaves();
    // Fills the "Save" root element.
    bool saveXml(TiXmlElement* root) override;
    // The whole save document as text.
    std::string saveText();
    int getSaveVersion();
    void openStartElements(bool force);
    void openResetElements();
    void inheritOpenedElements(Game* other);

    void setServices(const GameServices& services);
    const GameServices& getServices() const { return services; }
    void setGameLookup(GameLookup* lookup) { gameLookup = lookup; }

    LogicEpisode* getEpisode() const { return episode; }

    LogicEpisode* episode = nullptr;
    std::string saveFileName;
    bool hideAdult = false;
    ElementMap allElements;
    ElementMap openedMap;
    GroupMap openedGroups;
    CountedReactionSet allReactions;
    std::multimap<int64_t, std::string> ghostQueue;
    std::set<std::string> newElements;
    std::deque<LogicReactionInfo> lastReactions;
    bool unlocked = false;
    bool completed = false;
    ReactionSet givenHints;
    std::string rememberedElement;
    bool canOpened = false;
    int32_t saveVersion = -1;
    int32_t episodeVersion = 0;

  protected:
    // Empties the availability caches.
    void clearCaches();
    // Reads the save file: true when a save document was read into the game. A file that exists
    // but is no save document is set aside and logged; the game then stays as it is. fileRead (when
    // given) says whether the device handed over the file's text, a save document or not.
    bool loadSaveFile(bool* fileRead = nullptr);

  private:
    // An available reaction with its elements, for the marks and the hints.
    struct ReactionLink {
        const LogicReactionInfo* reaction;
        uint32_t first;    // index of the first source in linkElements
        uint16_t sources;  // count of sources, then results follow
        uint16_t results;
    };

    bool isAvailable(const ElementInfo& element) const { return !(hideAdult && element.Adult); }
    bool isReady(const ElementInfo& element) const;
    void fillAvailableElements();
    void fillOpenedElements();
    void fillAvailableGroups();
    void fillOpenedGroups();
    void fillOpenedByGroup();
    void fillAvailableReactions();
    // The available reaction of these sources, or null.
    const LogicReactionInfo* findAvailable(const ReactionSource& sources);
    LogicReactionInfo chooseHint(bool needReady);
    // Posts with the game as sender and the payload with its type.
    template <typename T>
    void post(const char* name, T* payload) {
        EventDispatcher::instance()->post(name, static_cast<const Game*>(this), payload);
    }
    void post(const char* name, std::nullptr_t) {
        EventDispatcher::instance()->post(name, static_cast<const Game*>(this), nullptr);
    }
    void readElementEntry(TiXmlElement* entry);

    GameServices services;
    GameLookup* gameLookup = nullptr;
    int32_t saveHolds_ = 0;
    bool saveDue_ = false;

    ElementMap availableElements_;
    bool availableElementsValid_ = false;
    ElementMap openedAvailable_;
    bool openedAvailableValid_ = false;
    GroupMap availableGroups_;
    bool availableGroupsValid_ = false;
    GroupMap openedAvailableGroups_;
    bool openedAvailableGroupsValid_ = false;
    ElementsByGroup openedByGroup_;
    bool openedByGroupValid_ = false;
    ReactionSet availableReactions_;
    std::vector<ReactionLink> reactionLinks_;
    std::vector<ElementInfo*> linkElements_;
    // The available reactions by the key of their source names.
    std::unordered_map<std::string, const LogicReactionInfo*> reactionIndex_;
    bool availableReactionsValid_ = false;
};

// Converts the state of a game one episode version up. The default converter gives the game the
// Start elements that its save predates.
class EpisodeConverter : public im::FactoryObject {
  public:
    ~EpisodeConverter() override = default;
    virtual void convert(Game* game);

    // The registered converter "episode_converter_<package>_<version>", else
    // "episode_converter_<package>", else a default one. The caller owns it.
    static EpisodeConverter* create(const std::string& packageName, int version);
    static void addStartElements(Game* game);
};

// Registers "Game" and "main" for Game with the object factory.
void registerGameClasses();

// Copies of the element records of an episode, with the game's fields zero.
void makeElementInfoTable(const std::map<std::string, LogicElementInfo>& elements,
                          std::map<std::string, Game::ElementInfo>& table);
void indexElementInfoTable(std::map<std::string, Game::ElementInfo>& table,
                           std::map<std::string, Game::ElementInfo*>& index);
