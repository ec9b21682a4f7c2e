#pragma once

#include <memory>
#include <string>

#include "app/IApplicationCore.h"
#include "foundation/Config.h"

class ConfigFiles;
class MusicManager;
class SoundManager;

// The Application until the game's own is built: it keeps the configuration ("config.txt" in the
// resources and in the per-user folder), saves it when it changed and when the focus is lost, reads
// the sound and music lists and plays the menu music, paces the frames at 60 a second and clears
// each frame.
class StandInApplication : public IApplicationCore {
  public:
    // The colour each frame is cleared with (0 to 255).
    static constexpr unsigned char kClearRed = 24;
    static constexpr unsigned char kClearGreen = 40;
    static constexpr unsigned char kClearBlue = 64;

    StandInApplication();
    ~StandInApplication() override;

    void setResourceRoot(const std::string& root) override { resourceRoot = root; }
    void setUserFolder(const std::string& folder) override;
    std::string getUserFilePath(const std::string& name) const override { return userFolder + "/" + name; }
    void setup() override;
    void update(double& dt) override;
    void draw() override;

    void wheel(const ofPoint&) override {}
    void hover(const ofPoint&) override {}
    void touchDown(const ofPoint&) override {}
    void touchMove(const ofPoint&) override {}
    void touchUp(const ofPoint&) override {}
    void touchesBegan(const std::vector<ofPoint>&) override {}
    void keyPressed(int) override {}
    void keyReleased(int) override {}

    void onFocusLost() override;
    void onFocusGained() override {}

    Config* getConfig() override { return &config; }

  private:
    std::string resourceRoot;
    std::string userFolder;
    std::unique_ptr<ConfigFiles> files;
    Config config;
    std::unique_ptr<SoundManager> sounds;
    std::unique_ptr<MusicManager> music;
};
