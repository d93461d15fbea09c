#pragma once

#include "platform/Behaviour.h"

namespace dr {

/// The two leaderboards (tag "LeaderBoardManager").
class LeaderBoardManager : public Behaviour {
public:
    /// Reports the best-racer and richest-player scores.
    void ReportProgress() {}
};

}  // namespace dr
