#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/IApplicationCore.h"
#include "kit/ofBaseApp.h"

class ScreenScaler;

// The application object of desktops: turns the window's callbacks into calls on the Application,
// with every window point converted to design coordinates, and measures the frame time.
class SteamApp : public ofBaseApp, public ofFocusListener {
  public:
    using Clock = std::function<uint32_t()>;

    // scaler null: the process-wide screen scaler.
    explicit SteamApp(std::unique_ptr<IApplicationCore> application, ScreenScaler* scaler = nullptr);
    ~SteamApp() override;

    void setup() override;
    void update() override;
    void draw() override;
    void exit() override {}
    void windowResized(int width, int height) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseWheel(int x, int step) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    void mouseReleased() override {}

    void focusLost() override;
    void focusRegained() override;

    virtual void createDevice() {}
    virtual std::string getGameId() { return {}; }
    virtual void onStoreSetup() {}

    // Builds the per-user folder and hands it to the Application.
    void setupUserFolder();

    IApplicationCore& core() { return *application; }
    bool isSplashShowing() const { return splashShowing; }
    // The program's exit code: not 0 when set-up found nothing to show.
    static int exitStatus;
    // The millisecond clock of the frame time (the system's by default).
    void setClock(Clock clock);

    int gameType = 4;
    int windowWidth = 0;
    int windowHeight = 0;
    double lastUpdateTime = 0.0;

  protected:
    // Serves at most one message that another thread handed to the main thread.
    virtual void serveThreadMessage() {}
    ofPoint toDesign(int x, int y) const;

    std::unique_ptr<IApplicationCore> application;
    ScreenScaler* scaler;
    // Set in setup: from then on focus changes reach the Application.
    bool applicationActive = false;
    // From set-up until the splash has finished: it is drawn in place of the Application.
    bool splashShowing = false;
    Clock clock;
};

// Gives the scaler the window size as the screen size and posts "event_screen_resized", unless the
// scaler skips this notification.
void announceScreenSize(ScreenScaler& scaler, int width, int height);
