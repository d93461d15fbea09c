#pragma once

#include "platform/Behaviour.h"

namespace dr {

/// The achievements (tag "AchievementManager"): levels reached from the statistics, claimed for
/// money, reported to the account.
class AchievementsManager : public Behaviour {
public:
    /// Level check at start-up and on every return to the menu, saved when something changed.
    void CheckAchToSave() {}
    /// Level check without saving; raises the menu's notices.
    void CheckAchievementData() {}
};

}  // namespace dr
