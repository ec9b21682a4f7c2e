#pragma once

#include <string>
#include <vector>

#include "kit/ofPoint.h"

class Config;
class OnlineSettings;

// What the application object drives of the Application: its paths and set-up, the frame, the
// pointer at design coordinates, keys and focus, and the configuration it keeps.
class IApplicationCore {
  public:
    virtual ~IApplicationCore() = default;

    virtual void setResourceRoot(const std::string& root) = 0;
    // Trailing "/" characters are removed.
    virtual void setUserFolder(const std::string& folder) = 0;
    // The addresses and secrets of the online services, before the set-up; ignored by cores
    // without online services.
    virtual void setOnlineSettings(const OnlineSettings& /*settings*/) {}
    // The per-user folder followed by "/" and the name.
    virtual std::string getUserFilePath(const std::string& name) const = 0;
    virtual void setup() = 0;
    // dt: milliseconds since the previous update.
    virtual void update(double& dt) = 0;
    virtual void draw() = 0;

    // Points are in design coordinates; the wheel point's y is the converted wheel step.
    virtual void wheel(const ofPoint& point) = 0;
    virtual void hover(const ofPoint& point) = 0;
    virtual void touchDown(const ofPoint& point) = 0;
    virtual void touchMove(const ofPoint& point) = 0;
    virtual void touchUp(const ofPoint& point) = 0;
    virtual void touchesBegan(const std::vector<ofPoint>& touches) = 0;
    virtual void keyPressed(int key) = 0;
    virtual void keyReleased(int key) = 0;

    virtual void onFocusLost() = 0;
    virtual void onFocusGained() = 0;

    // The configuration store; null when there is none.
    virtual Config* getConfig() = 0;

    // The splash screen after set-up: beginSplash shows it (true when there is one); updateSplash
    // advances it and answers whether it still shows (it is let go when it has finished);
    // drawSplash draws it in place of the Application.
    virtual bool beginSplash() { return false; }
    virtual bool updateSplash(double& /*dt*/) { return false; }
    virtual void drawSplash() {}

    // Why nothing can be shown (the data folder, its screens or its shapes are missing or
    // unreadable), with the path; empty when set-up found what it needs.
    virtual std::string startProblem() const { return {}; }
    // The per-user folder could not be used: progress goes to folder for this run only.
    virtual void warnProgressNotKept(const std::string& /*folder*/) {}
};
