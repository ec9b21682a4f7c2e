/*
 * Turns the window's callbacks into lines of text in one list, so that a test can compare the
 * order and the arguments of calls with plain strings. The callbacks format their arguments and
 * hand the line to note(), which appends it to the vector behind log, either the caller's or the
 * object's own. Several recorders given the same vector produce one common sequence.
 */
#pragma once

#include <string>
#include <vector>

#include "kit/ofBaseApp.h"

// An application that writes down every call the window makes.
class RecordingApp : public ofBaseApp, public ofFocusListener {
  public:
    // Inside the initializer, log means the parameter, so the null test looks at the argument.
    // ownLog is not constructed yet at this point, but only its address is taken.
    explicit RecordingApp(std::vector<std::string>* log = nullptr) : log(log ? log : &ownLog) {}
    // Writes to the log one last time, so a vector passed in must outlive this object.
    ~RecordingApp() override { note("destroyed"); }

    void setup() override { note("setup"); }
    void update() override {
        ++updates;
        note("update");
    }
    void draw() override {
        ++draws;
        note("draw");
    }
    void exit() override { note("exit"); }
    void windowResized(int w, int h) override { note("resized " + pair(w, h)); }
    void keyPressed(int key) override { note("keyPressed " + std::to_string(key)); }
    void keyReleased(int key) override { note("keyReleased " + std::to_string(key)); }
    void mouseWheel(int x, int step) override { note("wheel " + pair(x, step)); }
    void mouseMoved(int x, int y) override { note("moved " + pair(x, y)); }
    void mouseDragged(int x, int y, int b) override {
        note("dragged " + pair(x, y) + " " + std::to_string(b));
    }
    void mousePressed(int x, int y, int b) override {
        note("pressed " + pair(x, y) + " " + std::to_string(b));
    }
    void mouseReleased(int x, int y, int b) override {
        note("released " + pair(x, y) + " " + std::to_string(b));
    }
    void mouseReleased() override { note("released"); }
    void focusLost() override { note("focusLost"); }
    void focusRegained() override { note("focusRegained"); }

    // Compares whole entries: "resized 800 600" is counted for a resize to 800 by 600, while
    // "resized" alone is not.
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : *log) n += e == entry ? 1 : 0;
        return n;
    }

    std::vector<std::string>* log;
    int updates = 0;
    int draws = 0;

  private:
    static std::string pair(int a, int b) { return std::to_string(a) + " " + std::to_string(b); }
    void note(const std::string& entry) { log->push_back(entry); }

    std::vector<std::string> ownLog;
};
