#pragma once

// The planet screen as the screens see it (the planet layout implements it): whether its
// appearance animation has finished since it was shown last.
class PlanetView {
  public:
    virtual ~PlanetView() = default;
    virtual bool hasAppeared() const = 0;
};
