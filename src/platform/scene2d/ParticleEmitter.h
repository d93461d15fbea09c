#pragma once

#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/render/DrawList.h"
#include "platform/scene2d/ComponentRegistry.h"

namespace dr {

/// A simple particle effect (wheelspin smoke): round puffs born at the object's position,
/// drifting, growing and fading over their life. The puffs live in the world, so a moving
/// car leaves its smoke behind. The pool has a fixed capacity chosen when the emitter is made;
/// a running effect allocates nothing.
class ParticleEmitter : public Behaviour {
public:
    /// `capacity`: the most puffs alive at once; further births wait for a free slot.
    explicit ParticleEmitter(std::size_t capacity = 128);

    // Tuning (scene data).
    /// Puffs born per second while playing.
    float emitRate = 30;
    /// Life of one puff, game seconds.
    float lifetime = 1.2f;
    /// Diameter at birth and at the end of life, world units.
    float startSize = 0.3f;
    float endSize = 1.6f;
    Color startColor{0.85f, 0.85f, 0.85f, 0.7f};
    Color endColor{0.95f, 0.95f, 0.95f, 0};
    /// Velocity at birth, world units per second, in world axes.
    Vec2 velocity{-1.0f, 0.6f};
    /// Each component of the birth velocity varies by up to this much either way.
    Vec2 velocitySpread{0.5f, 0.3f};
    /// Constant acceleration, world units per second squared (smoke rises: positive y).
    Vec2 acceleration{0, 0.4f};
    /// Birth positions spread over a circle of this radius around the object, world units.
    float emitRadius = 0.1f;
    /// Start emitting when the object first runs.
    bool playOnAwake = false;
    int sortingOrder = 0;

    /// Starts emitting (puffs already alive go on).
    void Play();
    /// Stops emitting; puffs alive finish their lives.
    void Stop();
    /// Removes every puff at once.
    void Clear();
    bool isPlaying() const { return playing_; }
    std::size_t particleCount() const { return alive_; }
    std::size_t capacity() const { return particles_.size(); }

    /// Moves the effect on by `dt` game seconds: ageing, moving, births (the engine calls it
    /// every frame after the frame hooks).
    void Simulate(float dt);
    /// Records the live puffs in world units.
    void Record(DrawList& list) const;

    std::uint64_t serial() const { return registered_.serial(); }

    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        bool alive = false;
    };
    float NextRandom();   // in [-1, 1]

    std::vector<Particle> particles_;
    std::size_t alive_ = 0;
    float emitDebt_ = 0;   // puffs owed by the emit rate, carried between frames
    std::uint32_t randomState_;
    bool playing_ = false;
    Registered<ParticleEmitter> registered_;
};

}  // namespace dr
