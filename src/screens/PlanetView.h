#pragma once

// The planet screen as the screens see it (the planet layout implements it): whether its
// appearance animation has finished since it was shown last, and whether its way back starts a
// hidden-object game (the first way back ever) instead of going back.
class PlanetView {
  public:
    virtual ~PlanetView() = default;
    virtual bool hasAppeared() const = 0;
    virtual bool backStartsHiddenObjectGame() const { return false; }
};
