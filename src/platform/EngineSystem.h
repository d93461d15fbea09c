#pragma once

namespace dr {

class Engine;

/// A part of the engine that takes its turn in the frame: the interface and input, the
/// physics world, the audio output, the drawing. Each phase is optional.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Phase 1: input and interface events.
    virtual void ProcessInput(Engine&) {}
    /// Phase 2, once per physics step after every behaviour's physics hook: step the world,
    /// report trigger contacts, move the objects of the bodies.
    virtual void StepPhysics(Engine&) {}
    /// After the routines: update the audio output.
    virtual void UpdateAudio(Engine&) {}
    /// Phase 5: draw the frame.
    virtual void Draw(Engine&) {}
    /// The active scene is about to be unloaded (its objects are still there).
    virtual void OnSceneUnloading(Engine&) {}
};

}  // namespace dr
