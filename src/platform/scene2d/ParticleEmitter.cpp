/*
 * Runs a fixed pool of puffs. Each late frame ages and moves the live ones, frees those that reach
 * their lifetime, then turns the time passed into births that fill free slots; recording draws
 * what is alive without changing it. The live count must match the alive flags, because recording
 * and the render system skip an emitter whose count is zero.
 */
#include "platform/scene2d/ParticleEmitter.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace dr {

namespace {
Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

ParticleEmitter::ParticleEmitter(std::size_t capacity) : particles_(capacity), registered_(this) {
    // Each emitter has its own small generator, so smoke never moves the game's random numbers.
    randomState_ = static_cast<std::uint32_t>(registered_.serial() * 2654435761u) | 1u;
}

void ParticleEmitter::Play() { playing_ = true; }

void ParticleEmitter::Stop() {
    playing_ = false;
    emitDebt_ = 0;
}

void ParticleEmitter::Clear() {
    for (Particle& p : particles_) p.alive = false;
    alive_ = 0;
}

// A zero state would stay zero for ever, so the constructor sets the lowest bit of the seed.
// Dividing by 2147483647.5, half the 32-bit range, gives 0 to 2; taking off 1 gives -1 to 1.
float ParticleEmitter::NextRandom() {
    // xorshift32
    std::uint32_t x = randomState_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState_ = x;
    return static_cast<float>(x) / 2147483647.5f - 1.0f;
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= lifetime) {
            p.alive = false;
            --alive_;
            continue;
        }
        p.velocity = p.velocity + acceleration * dt;
        p.position = p.position + p.velocity * dt;
    }
    if (!playing_ || emitRate <= 0 || lifetime <= 0) return;

    // At 30 puffs a second and 1/60 s a frame the debt grows by 0.5, so a puff is born every
    // second frame.
    emitDebt_ += emitRate * dt;
    const Vec2 origin = object().position().xy();
    // Only moves forward: no slot becomes free during the loop, so all births of one call cost a
    // single pass over the pool.
    std::size_t slot = 0;
    while (emitDebt_ >= 1.0f) {
        emitDebt_ -= 1.0f;
        while (slot < particles_.size() && particles_[slot].alive) ++slot;
        if (slot == particles_.size()) {
            emitDebt_ = 0;   // the pool is full: these births are skipped, not saved up
            break;
        }
        Particle& p = particles_[slot];
        p.alive = true;
        p.age = 0;
        p.position = origin + Vec2{NextRandom() * emitRadius, NextRandom() * emitRadius};
        p.velocity = velocity + Vec2{NextRandom() * velocitySpread.x, NextRandom() * velocitySpread.y};
        ++alive_;
    }
}

void ParticleEmitter::Record(DrawList& list) const {
    if (alive_ == 0 || lifetime <= 0) return;
    for (const Particle& p : particles_) {
        if (!p.alive) continue;
        const float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
        const float diameter = startSize + (endSize - startSize) * t;
        if (diameter <= 0) continue;
        list.FillCircle(p.position, 0.5f * diameter, LerpColor(startColor, endColor, t));
    }
}

void ParticleEmitter::OnFirstFrame() {
    if (playOnAwake) Play();
}

void ParticleEmitter::OnLateFrame() { Simulate(engine().clock().frameTime); }

}  // namespace dr
