#pragma once

#include <map>

#include "foundation/EventDispatcher.h"
#include "planet/PlanetControl.h"
#include "planet/PlanetShower.h"
#include "planet/PlanetWidget.h"
#include "screens/PlanetView.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"

// Two releases close in time and place.
struct PlanetDoubleTap {
    float maxDistance = 8.0f;
    float maxTime = 0.25f;  // seconds
    ofPoint lastPoint;
    double elapsed = 0.0;  // milliseconds since the last release
    bool isDoubleTap(const ofPoint& q) const;
};

// Follows a drag and turns its release into a fling that dies away.
struct PlanetDragTracker {
    static constexpr float kMaxSpeed = 2000.0f;
    static constexpr float kMinSpeed = 25.0f;

    ofPoint lastPoint;
    uint32_t lastTime = 0;
    ofPoint step;
    float speed = 0.0f;
    bool tracking = false;

    void begin(const ofPoint& p, uint32_t now);
    void move(const ofPoint& p, uint32_t now);
    void release(const ofPoint& p, uint32_t now);
    void setSpeed(float value);
    // The way travelled in dtMs by the decaying fling.
    ofPoint stepBy(double dtMs);
    void reset() { *this = PlanetDragTracker(); }
};

// The planet screen: the planet, its camera and appearances, the intro, the turn buttons, the
// parallax layers and the input that drags, flings, zooms and turns the planet. Its flag
// hasAppeared tells the main game's tutorials that the opening animation has finished.
class PlanetLayout : public Layout, public JButtonDelegate, public EventListener, public PlanetView {
  public:
    PlanetLayout();
    ~PlanetLayout() override;

    void refresh() override;
    void deactivate() override;
    // The screen's resources go: its events are dropped and waiting elements count as presented.
    void unloadResources() override;
    void update(double& dt) override;
    bool onEvent(Event* event) override;
    void buttonClicked(JButton*) override {}

    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    bool mouseWheel(const ofPoint& p) override;
    void touchCancel(const ofPoint& p) override;
    bool touchesBegan(const TouchMap& touches) override;
    void touchesMoved(const TouchMap& touches) override;
    void touchesEnded(const TouchMap& touches) override;

    bool hasAppeared() const override { return appeared_; }
    bool backStartsHiddenObjectGame() const override { return !firstWayBackGame().empty(); }

    bool hitPlanet(const ofPoint& p);
    void rotateBy(float step, double durationMs, bool decaying);
    void flingRotation();
    void resetElementImages();

    PlanetWidget* getPlanet() const { return planet_; }
    PlanetControl& getControl() { return control_; }
    PlanetShower& getShower() { return shower_; }
    PlanetDragTracker& getDragTracker() { return dragTracker_; }
    PlanetDoubleTap& getDoubleTap() { return doubleTap_; }
    bool isLocked() const { return locked_; }
    bool isDragging() const { return dragAnchor_.z == 1.0f; }
    bool isIntroShown() const { return showedIntro_; }
    float getSpinSpeed() const { return spinSpeed_; }

  private:
    void subscribe(bool on);
    void backNavigation();
    // The hidden-object game the first way back ever starts; empty once seen or without one.
    std::string firstWayBackGame() const;
    void startPresenting();
    void pinchMetrics(const TouchMap& touches, float& distance, float& angle) const;
    JButton* findButton(const char* name);

    bool appeared_ = false;
    // Deactivated since the last refresh: the screen is being left and presents nothing more.
    bool left_ = false;
    bool subscribed_ = false;
    PlanetWidget* planet_ = nullptr;
    ofPoint dragAnchor_;
    JButton* rotLeft_ = nullptr;
    JButton* rotRight_ = nullptr;
    PlanetDoubleTap doubleTap_;
    bool locked_ = false;
    PlanetShower shower_;
    PlanetControl control_;
    TouchMap touches_;
    PlanetParallax parallaxFar_;
    PlanetParallax parallaxNear_;
    int touchCount_ = 0;
    float prevStep_ = 0.0f;
    float lastStep_ = 0.0f;
    double lastTouchTime_ = 0.0;
    double touchClock_ = 0.0;
    bool showedIntro_ = false;
    float showedElementAngle_ = 30.0f;
    PlanetDragTracker dragTracker_;
    float spinSpeed_ = 0.0f;
    float spinDirection_ = 0.0f;
    float spinDecay_ = 0.015f;
};
