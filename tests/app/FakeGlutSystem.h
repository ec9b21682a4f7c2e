/*
 * Takes the place of GLUT for the window runner without opening a window. Window calls append a
 * text to one ordered log or change the stored size and position, and queries answer from public
 * fields that a test can set beforehand. Time is kept as whole milliseconds plus a microsecond
 * remainder, and moves through the two sleep methods or a test's own writes.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/GlutSystem.h"

// Records what the window runner asks of GLUT and the clock; the clock moves only when told.
class FakeGlutSystem : public GlutSystem {
  public:
    void init(const char*) override { calls.push_back("init"); }
    void initDisplay(const std::string&) override {}
    // The mode string is kept even when the answer is no, so a test can check what was asked for,
    // such as "800x600:32@60".
    bool gameModePossible(const std::string& mode) override {
        gameModeString = mode;
        return gameModeAvailable;
    }
    void enterGameMode() override { calls.push_back("gameMode"); }
    void createWindow(int width, int height) override {
        size = ofPoint(static_cast<float>(width), static_cast<float>(height));
        calls.push_back("create");
    }
    void registerCallbacks() override {}
    void mainLoop() override { calls.push_back("mainLoop"); }
    void leaveMainLoop() override { calls.push_back("leave"); }

    ofPoint windowPosition() override { return position; }
    ofPoint windowSize() override { return size; }
    ofPoint screenSize() override { return screen; }
    void setCursor(int cursor) override { calls.push_back("cursor " + std::to_string(cursor)); }
    void positionWindow(int x, int y) override {
        position = ofPoint(static_cast<float>(x), static_cast<float>(y));
        calls.push_back("position " + std::to_string(x) + " " + std::to_string(y));
    }
    void reshapeWindow(int width, int height) override {
        size = ofPoint(static_cast<float>(width), static_cast<float>(height));
        calls.push_back("reshape " + std::to_string(width) + " " + std::to_string(height));
    }
    // The old size and position are overwritten, not saved: a return to a window restores them
    // only if the caller read them first.
    void enterFullscreen() override {
        size = screen;
        position = ofPoint();
        calls.push_back("fullscreen");
    }
    void setWindowTitle(const std::string& title) override { calls.push_back("title " + title); }
    void setWindowClass(const std::string& name) override { calls.push_back("class " + name); }
    void iconifyWindow() override { calls.push_back("iconify"); }
    void showWindow() override { calls.push_back("show"); }
    bool hasInputFocus() override { return inputFocus; }

    void postRedisplay() override { ++redisplays; }
    void swapBuffers() override { ++swaps; }
    void flush() override {}
    void viewport(int, int) override {}
    void drawToFrontBuffer() override {}
    void clear(const float*) override { ++clears; }
    void setupScreen(int, int) override {}

    uint32_t elapsedMillis() override { return millis; }
    // Leaves out extraMicros: at millis 1016 and extraMicros 667 this gives 1.016.
    float elapsedSeconds() override { return static_cast<float>(millis / 1000.0); }
    // Every request is recorded, zero and negative ones too, but only a positive one moves the
    // clock; a negative value cast to unsigned would throw it far ahead.
    void sleepMillis(int milliseconds) override {
        sleeps.push_back(milliseconds);
        if (milliseconds > 0) millis += static_cast<uint32_t>(milliseconds);
    }

    // The microsecond clock runs with the millisecond one, finer.
    uint64_t elapsedMicros() override { return static_cast<uint64_t>(millis) * 1000u + extraMicros; }
    // From 1005000 until 1016667 this records 11667 and leaves millis at 1016 and extraMicros at
    // 667. A time already reached records 0 and leaves the clock alone.
    void sleepUntilMicros(uint64_t until) override {
        const uint64_t now = elapsedMicros();
        microSleeps.push_back(until > now ? static_cast<int64_t>(until - now) : 0);
        if (until <= now) return;
        millis = static_cast<uint32_t>(until / 1000u);
        extraMicros = static_cast<uint32_t>(until % 1000u);
    }
    int backBufferAge() override { return bufferAge; }
    bool canCopyToScreen() override { return copyAvailable; }
    // The rectangle is recorded before the answer, so a refused copy appears in copies as well.
    bool copyToScreen(int x, int y, int width, int height) override {
        copies.push_back({x, y, width, height});
        return copyWorks;
    }
    bool waitForDisplayOnSwap() override {
        ++swapWaitRequests;
        return swapControl;
    }

    // Compares whole entries: "reshape" does not find "reshape 800 600".
    bool contains(const std::string& call) const {
        for (const auto& c : calls) {
            if (c == call) return true;
        }
        return false;
    }

    // Swaps, clears, sleeps and copies are kept in their own fields, so they never show up in this
    // log.
    std::vector<std::string> calls;
    std::vector<int> sleeps;
    std::vector<int64_t> microSleeps;
    // The part of the clock below one millisecond; a test that sets an exact time writes this and
    // millis together.
    uint32_t extraMicros = 0;
    bool swapControl = false;
    int bufferAge = 0;
    bool copyAvailable = false;
    bool copyWorks = true;
    std::vector<std::vector<int>> copies;
    int swapWaitRequests = 0;
    uint32_t millis = 0;
    bool inputFocus = true;
    bool gameModeAvailable = true;
    std::string gameModeString;
    ofPoint position{40.0f, 30.0f};
    // Entering game mode does not set this; creating, reshaping or going full screen does.
    ofPoint size;
    ofPoint screen{1366.0f, 768.0f};
    int redisplays = 0;
    int swaps = 0;
    int clears = 0;
};
