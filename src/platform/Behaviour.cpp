/*
 * Passes a behaviour's routine calls to the engine's scheduler with the behaviour as their owner,
 * and tells the engine when `enabled_` flips so that it can run the matching hooks.
 */
#include "platform/Behaviour.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace dr {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!IsAlive() || !isActiveAndEnabled()) {
        Log::Debugf("routine not started: {} is inactive", object().name);
        return {};
    }
    return engine().scheduler().Start(std::move(routine), this, lifeBlock());
}

void Behaviour::StopAllRoutines() { engine().scheduler().StopAll(this); }

void Behaviour::StopRoutine(const RoutineHandle& handle) { engine().scheduler().Stop(handle); }

void Behaviour::SetEnabled(bool enabled) {
    // Setting the value it already has ends here, so the engine hears of real changes alone.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && object().activeInHierarchy(); }

}  // namespace dr
