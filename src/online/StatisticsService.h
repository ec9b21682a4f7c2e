#pragma once

// The statistics manager and its event listener.
class StatisticsService {
  public:
    virtual ~StatisticsService() = default;
    virtual void start() = 0;
    virtual void onFocusLost() = 0;
    virtual void onFocusRegained() = 0;
    // Each frame on the main thread, with the frame's time in milliseconds.
    virtual void update(double /*frameMs*/) {}
};
