/*
 * Stands in for the application core and appends a line to the caller's log for the events it is
 * given. Points are formatted by text(), and note() does the appending. The two folder setters and
 * the two getters leave no line; the folders are kept in public fields for a test to read.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/IApplicationCore.h"
#include "foundation/Config.h"

// An Application that writes down what the application object hands it; points with one decimal.
class RecordingCore : public IApplicationCore {
  public:
    // Unlike RecordingApp there is no log to fall back on: the pointer must not be null and must
    // stay valid through the destructor's last entry.
    explicit RecordingCore(std::vector<std::string>* log) : log(log) {}
    ~RecordingCore() override { note("core destroyed"); }

    void setResourceRoot(const std::string& root) override { resourceRoot = root; }
    void setUserFolder(const std::string& folder) override { userFolder = folder; }
    std::string getUserFilePath(const std::string& name) const override { return userFolder + "/" + name; }
    void setup() override { note("setup"); }
    // The cast cuts the fraction off, so 16.7 is written as "update 16". dt is a reference, but it
    // is left unchanged.
    void update(double& dt) override { note("update " + std::to_string(static_cast<long long>(dt))); }
    void draw() override { note("draw"); }
    void wheel(const ofPoint& p) override {
        wheels.push_back(p);
        note("wheel " + text(p));
    }
    void hover(const ofPoint& p) override { note("hover " + text(p)); }
    void touchDown(const ofPoint& p) override { note("touchDown " + text(p)); }
    void touchMove(const ofPoint& p) override { note("touchMove " + text(p)); }
    void touchUp(const ofPoint& p) override { note("touchUp " + text(p)); }
    void touchesBegan(const std::vector<ofPoint>& touches) override {
        // All touches share one entry, as in "touchesBegan 1.0,2.0 3.0,4.0"; with no touches the
        // entry is the bare word.
        std::string entry = "touchesBegan";
        for (const auto& t : touches) entry += " " + text(t);
        note(entry);
    }
    void keyPressed(int key) override { note("keyPressed " + std::to_string(key)); }
    void keyReleased(int key) override { note("keyReleased " + std::to_string(key)); }
    void onFocusLost() override { note("focusLost"); }
    void onFocusGained() override { note("focusGained"); }
    Config* getConfig() override { return &config; }

    static std::string text(const ofPoint& p) {
        char buffer[64];
        // Rounds to one decimal, so 10.26 becomes "10.3"; snprintf cuts a text that would overrun
        // the buffer.
        std::snprintf(buffer, sizeof buffer, "%.1f,%.1f", p.x, p.y);
        return buffer;
    }

    std::vector<std::string>* log;
    std::string resourceRoot;
    std::string userFolder;
    Config config;
    // Every wheel point, unrounded.
    std::vector<ofPoint> wheels;

  private:
    void note(const std::string& entry) { log->push_back(entry); }
};
