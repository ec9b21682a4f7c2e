#pragma once

#include <cstdint>

// A hint good as the hint screens read its recharge: the shop's hint goods implement it. Reached
// from a FlowCommodity with dynamic_cast.
class RechargingHint {
  public:
    virtual ~RechargingHint() = default;
    // Whether the good waits for a free hint now.
    virtual bool canRecharge() const = 0;
    // When the next free hint comes, in seconds since 1970; 0 when none is pending.
    virtual int64_t rechargeStamp() const = 0;
    // Seconds between two free hints.
    virtual int64_t rechargeInterval() const = 0;
};
