#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace dr {

/// What the player car and its engine tell the race tutorial (the behaviour on the object
/// tagged "Tutorial" implements it).
class TutorialEvents {
public:
    virtual ~TutorialEvents() = default;
    /// The engine start sequence has ended.
    virtual void EngineStarted() = 0;
    /// A shift up was accepted while the engine's `tutorial` flag was set.
    virtual void GearChanged() = 0;
    /// The gas pedal was pressed while the engine's `tutorial` flag was set.
    virtual void GasPedalPressed() = 0;
};

/// What the player car tells the race flow (the game controller implements it). Every live
/// implementation is known, so the car finds the race flow of its engine without searching the
/// scene (and without allocating, since it does so at the finish line, in a racing frame).
class RaceFlowEvents {
public:
    RaceFlowEvents() { All().push_back(this); }
    RaceFlowEvents(const RaceFlowEvents&) = delete;
    RaceFlowEvents& operator=(const RaceFlowEvents&) = delete;
    virtual ~RaceFlowEvents() { std::erase(All(), this); }

    /// The quick race's engine start has ended with no tutorial running: start the countdown.
    virtual void QuickRaceCountDown() = 0;
    /// The player's car crossed the line of a local race: race time (s) and top speed (km/h).
    virtual void LocalPlayerFinishRace(float time, float speed) = 0;

    /// Every live implementation, in the order they were made. Main thread only.
    static std::vector<RaceFlowEvents*>& All() {
        static std::vector<RaceFlowEvents*> all;
        return all;
    }
};

/// The first live behaviour on `object` that implements the interface T, or null.
template <class T>
T* FindEventsOn(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

/// The tutorial of the scene (the object tagged "Tutorial"), or null.
inline TutorialEvents* FindTutorial(const Engine& engine) {
    const SceneObject* o = engine.FindWithTag("Tutorial");
    return o ? FindEventsOn<TutorialEvents>(*o) : nullptr;
}

/// The race flow of an engine: the first live behaviour of that engine that implements
/// RaceFlowEvents (kept across scenes or not), or null.
inline RaceFlowEvents* FindRaceFlow(const Engine& engine) {
    for (RaceFlowEvents* flow : RaceFlowEvents::All())
        if (const auto* b = dynamic_cast<const Behaviour*>(flow); b && b->IsAlive() && &b->engine() == &engine)
            return flow;
    return nullptr;
}

}  // namespace dr
