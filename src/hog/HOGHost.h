#pragma once

#include <string>
#include <vector>

class Config;
class DialogDelegate;
class ScalingImage;
class SchedulerTime;

// What the hidden-object model asks of the running program: paths, files, the configuration, the
// main game's opened elements, the play box and the screen switch. The program plugs in one that
// talks to the Application; tests plug in their own.
class HOGHost {
  public:
    virtual ~HOGHost() = default;
    // A data file under the data root ("data/hog/hog.xml").
    virtual std::string resourcePath(const std::string& name) const = 0;
    // A file of the current image set.
    virtual std::string resolutionPath(const std::string& name) const = 0;
    // The data root, with a trailing "/" (or empty).
    virtual std::string dataRoot() const = 0;
    // A file of the per-user folder.
    virtual std::string userFilePath(const std::string& name) const = 0;
    virtual bool readTextFile(const std::string& path, std::string& text) = 0;
    // The enciphered save files.
    virtual bool loadSave(const std::string& path, std::string& text) = 0;
    virtual bool writeSave(const std::string& path, const std::string& text) = 0;
    // Moves a save that cannot be read out of the way; the path it went to, empty when it stayed.
    virtual std::string setAsideSave(const std::string& /*path*/) { return std::string(); }
    // Null when there is none.
    virtual Config* config() = 0;
    virtual bool isMainElementOpened(const std::string& name) = 0;
    // A box with one centred button; the default box when layout is empty.
    virtual void showPlayBox(DialogDelegate* delegate, const std::string& layout, const std::string& message,
                             const std::string& button) = 0;
    // The navigation history becomes names, oldest first.
    virtual void replaceHistory(const std::vector<std::string>& names) = 0;
    virtual void changeScreen(const std::string& screen, const std::string& animation) = 0;
    // An image with its decoded pixels kept, with one more reference; null when there is none.
    virtual ScalingImage* takeImage(const std::string& name) = 0;
    virtual void giveBackImage(const std::string& name) = 0;
    // The program's interval timers; null when there are none.
    virtual SchedulerTime* timers() { return nullptr; }
};

// The host in use: the plugged one, else the one of the Application.
HOGHost& hogHost();
// Null puts back the Application's. Not owned.
void setHOGHost(HOGHost* host);
