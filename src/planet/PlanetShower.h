#pragma once

#include <list>

#include "ui/widgets/Widget.h"

class EffectorGroup;
class IPlanetControl;
class PlanetImage;

// Mirrors the shower's busy state after every start of an appearance.
extern bool planetShowerBusy;

float pulseOnce(float t);
float pulseThrice(float t);

// Presents the planet's new elements one after another: particles, a fade-in and a glow, with the
// camera flying to each. Posts "e_shower_finish" when nothing is left to present.
class PlanetShower {
  public:
    PlanetShower() = default;
    ~PlanetShower();
    PlanetShower(const PlanetShower&) = delete;
    PlanetShower& operator=(const PlanetShower&) = delete;

    void showNext(bool resetParticles);
    void restart(bool particles);
    void update(double dtMs);
    bool isBusy() const;
    void clear(bool makeTransparent);
    void focusOnElement(PlanetImage* image);

    IPlanetControl* control = nullptr;
    bool withParticles = false;
    double timer = 0.0;
    size_t runningCount() const { return groups_.size(); }

  private:
    struct Running {
        EffectorGroup* group;
        WidgetRef image;
    };
    std::list<Running> groups_;
};
