#pragma once

#include <memory>

#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"

// Blocks the current screen while something slow runs. At most one is current: the host's
// wait-screen slot owns it. Main thread only.
class WaitScreen {
  public:
    virtual ~WaitScreen() = default;
    virtual void show() = 0;
    // Takes the screen off and deletes the current wait screen (normally this one); nothing of the
    // object may be used afterwards.
    virtual void hide() = 0;

    // Deletes the current wait screen, makes screen current and shows it.
    static void makeCurrent(std::unique_ptr<WaitScreen> screen);
    // The current wait screen of the host in use; null when there is none.
    static WaitScreen* current();
};

// A dark veil over the whole window, which takes every touch that reaches it, and a spinner in its
// centre, both put on top of the current layout.
class VeiledWaitScreen : public WaitScreen {
  public:
    static constexpr char kVeilImage[] = "message_box/semiblack.png";
    static constexpr char kSpinnerImage[] = "interface/waiting.png";
    static constexpr int kZOrder = 10000;
    static constexpr float kVeilAlpha = 0.7f;

    // Gives back the pictures still held: a screen replaced by another is never hidden.
    ~VeiledWaitScreen() override;

    // Nothing without a current layout.
    void show() override;
    void hide() override;

    JButton& getVeil() { return veil_; }
    JImage& getSpinner() { return spinner_; }

  protected:
    VeiledWaitScreen();

  private:
    void releaseImages();

    JButton veil_;
    JImage spinner_;
    bool veilHeld_ = false;
    bool spinnerHeld_ = false;
};

// Shown while the language is switched.
class ChangeLangWaitScreen : public VeiledWaitScreen {};

// Shown while a cloud save is uploaded or downloaded.
class CloudSaveWaitScreen : public VeiledWaitScreen {};
