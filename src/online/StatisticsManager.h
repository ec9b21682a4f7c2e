#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "online/HttpUtils.h"
#include "online/Networking.h"

class Config;

// What the statistics queue takes of the running program.
struct StatisticsServices {
    // Signs the record and queues it on the HTTP client (Networking::sendSignedForm).
    std::function<void(const ofxHttpForm&)> send;
    // Makes sure no answer reaches the queue once it goes (the HTTP client's removeListener).
    std::function<void(ofxHttpEventListener*)> detach;
    std::function<ServerIdentity()> identity;
    std::function<std::string()> language;        // empty: no "lang" parameter
    std::function<int64_t()> clock;               // calendar seconds
    Config* config = nullptr;                     // the mana counters and the session number
    std::function<uint32_t()> openedElements;
    std::function<std::string()> episode;         // the current episode's name
    std::function<std::string()> extraParameters; // the device's further parameters, "a=1&b=2"
    std::function<std::string()> goodsCounts;     // {"good": count, ...}
    // The save file's text through the device (enciphered on the desktop).
    std::function<bool(const std::string&, std::string&)> readFile;
    std::function<bool(const std::string&, const std::string&)> writeFile;
    // Moves a save that cannot be read out of the way; the path it went to, empty when it stayed.
    std::function<std::string(const std::string&)> setAside;
    std::string filePath;  // "statistics.xml" in the user folder
};

// The statistics records on their way to the game server: one in flight at a time, oldest first,
// the next 300 ms after a 200, the head again 15 s after any other outcome; at most 100 kept,
// never dropping the one in flight; written to the file at every change while the window has no
// focus and read back at the start.
class StatisticsManager : public ofxHttpEventListener {
  public:
    static constexpr size_t kMaxRecords = 100;
    static constexpr double kNextDelayMs = 300;
    static constexpr double kRetryDelayMs = 15000;

    explicit StatisticsManager(StatisticsServices services);
    ~StatisticsManager() override;
    StatisticsManager(const StatisticsManager&) = delete;
    StatisticsManager& operator=(const StatisticsManager&) = delete;

    // A plain GET record.
    void addEvent(const std::string& event, const std::string& amount);
    // Completes the record (its query, method and listener) and queues it.
    void addRecord(const std::string& event, const std::string& amount, ofxHttpForm record);
    // Main thread, each frame: sends the head when it is due; skips the frame while an answer is
    // being handled.
    void update(double frameMs);
    void onApplicationClose();
    void onResume();

    void onResponse(const ofxHttpResponse& response) override;
    void onError(const ofxHttpResponse& response) override;

    bool save();
    std::vector<ofxHttpForm> records() const;
    bool isSending() const;

    // The query from "?cmd=stat" to the amount.
    std::string buildParameters(const std::string& event, const std::string& amount) const;
    // The file's document, head first, and its reading; unreadable forms are skipped.
    static std::string toXml(const std::deque<ofxHttpForm>& records);
    static std::deque<ofxHttpForm> fromXml(const std::string& text);

  private:
    void load();
    void answered(bool accepted);

    StatisticsServices services_;
    mutable std::mutex lock_;
    std::deque<ofxHttpForm> queue_;
    bool sending_ = false;
    double delay_ = 0;
    bool closing_ = false;
};
