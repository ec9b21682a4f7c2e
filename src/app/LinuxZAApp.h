#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/SteamApp.h"
#include "graphics/GraphicsServices.h"
#include "platform/DeviceServices.h"
#include "platform/MainThreadMailbox.h"

class Config;
class LinuxDevice;
class TrialpayMng;
class WebStore;

// The application object that the entry routine creates: the desktop application object with the
// Linux device, the title's game id and its key handling (Alt+F4 ends the program, right Alt+Enter
// switches full screen).
class LinuxZAApp : public SteamApp {
  public:
    static constexpr int kKeyEnter = 13;
    static constexpr int kKeyF4 = 260;
    static constexpr int kKeyLeftAlt = 372;
    static constexpr int kKeyLeftAltOther = 1281;
    static constexpr int kKeyRightAlt = 373;
    static constexpr int kKeyRightAltOther = 1282;

    // application null: the stand-in Application.
    explicit LinuxZAApp(std::unique_ptr<IApplicationCore> application = nullptr,
                        ScreenScaler* scaler = nullptr);
    ~LinuxZAApp() override;

    void setup() override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void createDevice() override;
    std::string getGameId() override;
    // The web store's threads and the offer wall's poller start once the user folder is known.
    void onStoreSetup() override;

    LinuxDevice* device() { return ownDevice.get(); }
    // The desktop store; null when the online settings name no payment provider.
    WebStore* webStore() { return ownWebStore.get(); }
    // The offer wall's poller; null when the online settings name no game server.
    TrialpayMng* offerWall() { return ownOfferWall.get(); }

    // Whether a start in full screen chooses the screen shape and the image set for the screen's
    // size rather than the first window's (off where a test fixes the window's size).
    bool choosesForScreen = true;

    bool rightAltHeld = false;
    bool enterHeld = false;
    bool f4Held = false;
    bool leftAltHeld = false;

  protected:
    void serveThreadMessage() override;

  private:
    // Flag of a key of the key table, or null.
    bool* flagOf(int key);

    class Settings : public DeviceSettings {
      public:
        explicit Settings(LinuxZAApp& owner) : owner(owner) {}
        std::string getString(const std::string& key, const std::string& fallback) const override;
        bool getBool(const std::string& key, bool fallback) const override;
        void setBool(const std::string& key, bool value) override;

      private:
        LinuxZAApp& owner;
    };

    class Focus : public DeviceFocusHandler {
      public:
        explicit Focus(LinuxZAApp& owner) : owner(owner) {}
        void onFocusLost() override { owner.focusLost(); }
        void onFocusGained() override { owner.focusRegained(); }

      private:
        LinuxZAApp& owner;
    };

    // The device's boxes, shown by the Application.
    class Notices : public DeviceNotices {
      public:
        explicit Notices(LinuxZAApp& owner) : owner(owner) {}
        void tell(const std::string& textKey) override;

      private:
        LinuxZAApp& owner;
    };

    Settings settings{*this};
    // The data folder's settings, read when the device is made: the player's settings are read
    // through the device, so what the device needs at its making (the save key) comes from here.
    std::unique_ptr<Config> dataSettings;
    Focus focus{*this};
    Notices notices{*this};
    GraphicsServices graphics;
    std::unique_ptr<WebStore> ownWebStore;
    std::unique_ptr<TrialpayMng> ownOfferWall;
    // The offer wall's grants, run on the main thread once the game has started.
    MainThreadMailbox<std::function<void()>> offerWallGrants;
    std::unique_ptr<LinuxDevice> ownDevice;
    // Written before the web store's threads start, read by them.
    std::map<std::string, std::string> pollIdentity;
    std::string storeUserId;
    // Addresses the web store asks to open, opened on the main thread.
    MainThreadMailbox<std::string> linksToOpen;
};
