#pragma once

// Something advanced once per frame by the frame time in milliseconds.
class IUpdatable {
  public:
    virtual ~IUpdatable() = default;
    virtual void update(double& dt) = 0;
};
