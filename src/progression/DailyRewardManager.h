#pragma once

#include "platform/Behaviour.h"

namespace dr {

/// The daily reward (tag "DailyRewardManager").
class DailyRewardManager : public Behaviour {
public:
    void CheckDailyReward() {}
};

}  // namespace dr
