#pragma once

#include <functional>
#include <map>
#include <string>

#include "foundation/EventDispatcher.h"

class StatisticsManager;

// What the listener asks of the running game.
struct StatisticsListenerServices {
    // The current game's progress in percent (done x 100 / total); 0 without a game or a total.
    std::function<uint32_t()> progressPercent;
    // The name of the current episode.
    std::function<std::string()> episode;
    // The device's analytics report (a name and its parameters); nothing when empty.
    std::function<void(const std::string&, const std::string&)> analytics;
};

// Turns game events into statistics records. Subscribes to its table's events at init and never
// consumes one. Free texts are percent-encoded before they enter a query.
class StatisticsEventListener : public EventListener {
  public:
    explicit StatisticsEventListener(StatisticsListenerServices services = {});
    ~StatisticsEventListener() override;

    // Stores the queue (null keeps the stored one) and subscribes to every event of the table.
    void init(StatisticsManager* queue);
    bool onEvent(Event* event) override;

    // The events of the table, in byte order.
    std::vector<std::string> eventNames() const;

  private:
    using Handler = std::function<void(const Event&, StatisticsManager&)>;
    void buildTable();

    StatisticsListenerServices services_;
    std::map<std::string, Handler, std::less<>> table_;
    StatisticsManager* queue_ = nullptr;
};
