/*
 * Runs a state machine whose states are timed animations. Step, called every late frame, enters
 * the starting state if none was entered yet, takes at most one transition, then moves stateTime_
 * on and fires the events it passes. Handlers may call Play in the middle of this, which is why
 * current_ is compared again after they have run.
 */
#include "platform/ui/Animator.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/Handlers.h"

namespace dr::ui {

namespace {
// currentState() returns a reference, so the answer for "no state" needs an object that outlives
// the call.
const std::string kNoState;
/// A looping state over a long frame wraps at most this often, so a tiny length cannot stall.
constexpr int kMaxWrapsPerStep = 8;
}  // namespace

// The returned reference holds only until another state is added, since growth may move the
// vector. The first state becomes current here but is entered by the first Step, so its handlers
// can still be set.
AnimatorState& Animator::AddState(std::string name) {
    for (AnimatorState& s : states_)
        if (s.name == name) return s;
    // Keep the current state across the vector's growth: it is an index.
    states_.push_back(AnimatorState{});
    states_.back().name = std::move(name);
    if (current_ == static_cast<std::size_t>(-1)) current_ = 0;
    return states_.back();
}

void Animator::AddTransition(std::string from, std::string to, std::string parameter, bool value) {
    // AddParameter overwrites an existing value, so a parameter that is already known must not be
    // declared again here.
    if (!HasParameter(parameter)) AddParameter(parameter, false);
    transitions_.push_back({std::move(from), std::move(to), std::move(parameter), value});
}

void Animator::AddParameter(std::string name, bool initial) {
    for (Parameter& p : parameters_)
        if (p.name == name) {
            p.value = initial;
            return;
        }
    parameters_.push_back({std::move(name), initial});
}

bool Animator::HasParameter(std::string_view parameter) const {
    for (const Parameter& p : parameters_)
        if (p.name == parameter) return true;
    return false;
}

bool Animator::GetBool(std::string_view parameter) const {
    for (const Parameter& p : parameters_)
        if (p.name == parameter) return p.value;
    return false;
}

void Animator::SetBool(std::string_view parameter, bool value) {
    for (Parameter& p : parameters_)
        if (p.name == parameter) {
            p.value = value;
            return;
        }
    parameters_.push_back({std::string(parameter), value});
}

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const AnimatorState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const std::string& Animator::currentState() const {
    return current_ < states_.size() ? states_[current_].name : kNoState;
}

bool Animator::Play(std::string_view state) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == state) {
            Enter(i);
            return true;
        }
    }
    return false;
}

void Animator::Enter(std::size_t state) {
    current_ = state;
    stateTime_ = 0;
    entered_ = true;
    // Copies: a handler may add states and move the vector.
    const std::string name = states_[state].name;
    for (AnimationEvent& e : states_[state].events)
        if (e.time <= 0 && e.handler) {
            std::function<void()> handler = e.handler;
            handler();
            // A handler that played another state has already completed that entry; going on would
            // update and announce a state that was left.
            if (!IsAlive() || current_ != state) return;
        }
    if (states_[state].onUpdate) states_[state].onUpdate(0);
    if (!IsAlive()) return;
    RunHandlers(onStateEntered, *this, name);
}

void Animator::FireEvents(const AnimatorState& s, float from, float to) {
    // Events in (from, to]; an event at 0 fired on entry.
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        const AnimationEvent& e = s.events[i];
        if (e.time > from && e.time <= to && e.handler) e.handler();
    }
}

void Animator::Step(float dt) {
    if (states_.empty()) return;
    if (current_ >= states_.size()) current_ = 0;
    if (!entered_) Enter(current_);

    for (const AnimatorTransition& t : transitions_) {
        if (!t.from.empty() && t.from != states_[current_].name) continue;
        // Skipping the current state keeps a parameter that stays set from restarting its target
        // every frame.
        if (t.to == states_[current_].name || GetBool(t.parameter) != t.value) continue;
        if (Play(t.to)) break;
    }
    // A zero step, as in a paused game, still takes transitions but moves no time.
    if (!IsAlive() || dt <= 0) return;

    const std::size_t state = current_;
    AnimatorState& s = states_[state];
    float from = stateTime_;
    float to = stateTime_ + dt;
    if (s.length <= 0) {
        FireEvents(s, from, to);
        stateTime_ = to;
    } else if (s.loop) {
        int wraps = 0;
        // With length 1, from 0.9 and dt 0.3, `to` is 1.2: events in (0.9, 1] fire, then those at
        // 0, and after the loop those in (0, 0.2].
        while (to >= s.length && wraps < kMaxWrapsPerStep) {
            FireEvents(s, from, s.length);
            if (current_ != state || !IsAlive()) return;
            ++wraps;
            from = 0;
            to -= s.length;
            // Events at the very start come round again with each loop.
            for (std::size_t i = 0; i < s.events.size(); ++i)
                if (s.events[i].time <= 0 && s.events[i].handler) s.events[i].handler();
            if (current_ != state || !IsAlive()) return;
        }
        // Loops beyond the cap are dropped without their events: length 0.25 and dt 3 from 0 leave
        // 1.0 after eight wraps, which becomes 0.
        if (to >= s.length) to = std::fmod(to, s.length);
        FireEvents(s, from, to);
        stateTime_ = to;
    } else {
        // Time is clamped to the length, so a state resting at its end has an empty interval and
        // does not fire its last events again.
        const float end = to < s.length ? to : s.length;
        FireEvents(s, from, end);
        if (current_ != state) return;
        stateTime_ = end;
        // A state that names itself as `next` holds its end. Time left over is not carried on: the
        // next state starts at 0.
        if (to >= s.length && !s.next.empty() && s.next != s.name) {
            // Copy the name: entering may add states and move the vector.
            const std::string next = s.next;
            if (s.onUpdate) s.onUpdate(stateTime_);
            Play(next);
            return;
        }
    }
    if (current_ == state && states_[state].onUpdate) states_[state].onUpdate(stateTime_);
}

void Animator::OnLateFrame() { Step(engine().clock().frameTime); }

}  // namespace dr::ui
