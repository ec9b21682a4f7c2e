#pragma once

// An object that advances with the frames. The frame time is in milliseconds.
class IUpdatable {
  public:
    virtual ~IUpdatable() = default;
    virtual void update(double& frameTime) = 0;
};
