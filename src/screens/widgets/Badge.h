#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/JImage.h"

// A small picture over a button telling the player that something waits there: one picture of a
// list chosen by a count (the count n shows the n-th picture, larger counts the last one, counts
// below 1 none). The count arrives with the events the badge names, posted as CountEvent; events
// with any other payload are ignored. Listens from its refresh until its screen is left.
//
// XML: the common widget attributes, "events" (names separated by ";", "," or blanks) and
// repeated "File" children, each holding one picture name.
class Badge : public JImage, public EventListener {
  public:
    ~Badge() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    bool onEvent(Event* event) override;

    // Shows the picture for the count.
    void setCount(int32_t count);

    const std::vector<std::string>& getImages() const { return images_; }
    const std::vector<std::string>& getEvents() const { return events_; }
    // The index of the picture shown; -1 for none.
    int32_t getCurrent() const { return current_; }

  protected:
    // The refresh of every badge: shows nothing and listens to the named events.
    void init();

  private:
    void releaseShown();

    std::vector<std::string> images_;
    int32_t current_ = -1;
    std::vector<std::string> events_;
};

// The number of newly available artifacts, posted as "NEW_ARTIFACTS".
class ArtifactsBadge : public Badge {
  public:
    void refresh() override;
};

// The progress steps of ten percent gained in the current game since the player last viewed it
// (the game's property "last_viewed_progress"); hidden unless there is at least one.
class QuestProgressBadge : public Badge {
  public:
    void refresh() override;
};

// The number of new games (property "new" non-zero) of the game type "game_type".
class EpisodeBadge : public Badge {
  public:
    ~EpisodeBadge() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    bool onEvent(Event* event) override;

    const std::string& getGameType() const { return gameType_; }

  private:
    void recount();

    std::string gameType_;
};
