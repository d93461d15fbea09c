#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace dr {

class Collider2D;

/// The base of every game class attached to a scene object. The engine calls the hooks; a
/// behaviour never calls another one's hooks and never runs its own loop.
class Behaviour : public Component {
public:
    /// The object was made (loaded with its scene, copied from a template, or added later).
    virtual void OnCreated() {}
    /// The behaviour became active (its object active in the hierarchy, itself enabled).
    virtual void OnEnabled() {}
    /// Once, before its first `OnFrame` (and before its first physics step).
    virtual void OnFirstFrame() {}
    /// Every frame.
    virtual void OnFrame() {}
    /// Every frame, after every behaviour's `OnFrame` (cameras follow what moved).
    virtual void OnLateFrame() {}
    /// Every physics step of 0.02 s, before the physics world steps.
    virtual void OnPhysicsStep() {}
    /// A trigger area on this object was entered by another body.
    virtual void OnTriggerEntered(Collider2D& other) {}
    /// The behaviour became inactive (object hidden, behaviour disabled, or about to be destroyed).
    virtual void OnDisabled() {}
    /// The object is being destroyed.
    virtual void OnDestroyed() {}

    /// Starts a routine on this behaviour: it runs at once up to its first wait and ends when the
    /// behaviour's object becomes inactive or is destroyed. Refused (empty handle) while inactive.
    RoutineHandle StartRoutine(Routine routine);
    /// Destroys every routine running on this behaviour at its wait.
    void StopAllRoutines();
    void StopRoutine(const RoutineHandle& handle);

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Active in the hierarchy and enabled: the hooks run.
    bool isActiveAndEnabled() const;

private:
    friend class Engine;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
};

}  // namespace dr
