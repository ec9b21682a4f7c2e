// The Application's player profiles.
#include <filesystem>
#include <system_error>

#include "app/Application.h"
#include "app/ProfileController.h"
#include "app/ProfileStore.h"
#include "foundation/Config.h"
#include "game/GameServices.h"
#include "platform/Device.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"
#include "ui/layouts/LayoutManager.h"

namespace {

// The Application and the device as the profiles see them.
class ApplicationProfileHost : public ProfileHost {
  public:
    explicit ApplicationProfileHost(Application& app) : app_(app) {}
    std::string getUserFolder() const override { return app_.getUserFolder(); }
    void setUserFolder(const std::string& folder) override { app_.setUserFolder(folder); }
    bool loadFile(const std::string& path, std::string& text) override { return files_.loadFile(path, text); }
    bool saveFile(const std::string& path, const std::string& text) override {
        return files_.saveFile(path, text);
    }
    bool createDirectory(const std::string& path) override {
        // The device makes the folder when there is one. The fallback answers true only when it
        // has just made the folder: create_directory gives false without an error for a folder
        // that already exists.
        if (gDevice != nullptr) return gDevice->createDirectory(path);
        std::error_code ec;
        return std::filesystem::create_directory(path, ec) && !ec;
    }
    bool removeDirectory(const std::string& path) override {
        if (gDevice != nullptr) return gDevice->removeDirectory(path);
        std::error_code ec;
        // symlink_status looks at the path itself and does not follow a link, so a link to a
        // folder is refused along with plain files and missing paths. Only a real folder reaches
        // remove_all, which deletes it with everything inside.
        if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::directory)
            return false;
        std::filesystem::remove_all(path, ec);
        return !ec;
    }
    void beforeProfileLeaves() override { app_.closeKeptScreens(); }
    void onProfileActivated() override { app_.onProfileActivated(); }
    void finishWrites() override {
        if (gDevice != nullptr) gDevice->finishWrites();
    }
    std::string setAside(const std::string& path) override { return files_.setAside(path); }

  private:
    Application& app_;
    DeviceSaveFileStore files_;
};

}  // namespace

void Application::createProfiles() {
    // The old store was built on the old host, so it goes first. Assigning the new host while the
    // old store still existed would destroy the host underneath it.
    profiles_.reset();
    profileHost_ = std::make_unique<ApplicationProfileHost>(*this);
    profiles_ = std::make_unique<ProfileStore>(*profileHost_);
}

void Application::closeKeptScreens() {
    // Preloaded screens are dropped before the layouts, so that unloadUnused runs when the
    // navigation no longer keeps them.
    navigation_.clearPreloaded();
    if (layoutManager_) layoutManager_->unloadUnused();
}

// Reached through ApplicationProfileHost. The options of the profile's configuration are copied
// into the sound and music managers, and any manager that does not exist is skipped.
void Application::onProfileActivated() {
    if (Config* config = getConfig()) {
        if (SoundManager* sounds = getSoundManager()) {
            sounds->soundOn = config->getBool("options_sound");
            sounds->voiceOn = config->getBool("options_voice");
        }
        if (MusicManager* music = getMusicManager()) music->appState() = config->getBool("options_music");
        // The time is written only while the key is empty, so later activations keep the first
        // value.
        if (config->getString("notify_first_run_time").empty())
            config->setUInt("notify_first_run_time", static_cast<uint32_t>(calendarTime()));
        // This goes the other way from the sound options: the window's present state overwrites
        // the profile's setting, and switching profiles leaves the window as it is.
        if (gDevice != nullptr) config->setBool("Windowed", !gDevice->isFullscreen());
    }
    // Every profile's saves of older releases are brought to the current form, not just the first's.
    if (isGameStarted()) convertSaves(false);
    // The title controller is told last, when the options are applied and any save conversion has
    // run.
    if (titleController_) titleController_->onProfileActivated();
}

namespace {

// The Application's profiles and boxes for the profile screens.
class ApplicationProfileScreenHost : public ProfileScreenHost {
  public:
    ProfileStore* getProfileStore() override {
        // Null without an Application, so callers must check the result.
        return gApplication != nullptr ? gApplication->getProfiles() : nullptr;
    }
    JMessageBox* showProfileBox(const std::string& layout, DialogDelegate* delegate, DialogTag tag,
                                const std::string& message, const std::string& first,
                                const std::string& second) override {
        if (gApplication == nullptr) return nullptr;
        return gApplication->showMessageBoxFromLayout(layout, delegate, tag, message, first, second);
    }
};

}  // namespace

ProfileScreenHost* applicationProfileScreenHost() {
    // Built at the first call and shared by all callers, who must not delete it. It keeps no state
    // and looks up gApplication each time, so it may be fetched before the Application exists.
    static ApplicationProfileScreenHost host;
    return &host;
}
