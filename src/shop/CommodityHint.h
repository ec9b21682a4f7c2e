#pragma once

#include <cstdint>

#include "game/GameFlowServices.h"

// A hint good that recharges: its count is the number of hints available, and while a recharge
// is possible a free hint comes every interval.
class CommodityHint : public FlowCommodity {
  public:
    // True when a free hint can come.
    virtual bool canRecharge() const = 0;
    // When the next free hint comes, in seconds since 1970.
    virtual int64_t rechargeStamp() const = 0;
    // Seconds between two free hints.
    virtual int64_t rechargeInterval() const = 0;
};
