#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"

namespace dr::ui {

/// Something an animation does at a moment of its state (the countdown's tick, its end).
struct AnimationEvent {
    /// Seconds after the state was entered.
    float time = 0;
    std::function<void()> handler;
};

/// One named state of an animation controller. What it looks like is the game's: `onUpdate`
/// moves, tints or scales the widgets for the time spent in the state.
struct AnimatorState {
    std::string name;
    /// Game seconds; 0 = the state holds until a transition leaves it.
    float length = 0;
    /// Starts over at the end (otherwise it holds its last moment, or goes on to `next`).
    bool loop = false;
    /// Entered when a state that does not loop reaches its end; empty = stay.
    std::string next;
    /// Called on entry (with 0) and after each step, with the seconds spent in the state (within
    /// the length when it has one).
    std::function<void(float seconds)> onUpdate;
    std::vector<AnimationEvent> events;
};

/// A change of state when a boolean parameter takes a value.
struct AnimatorTransition {
    /// The state it leaves; empty = from any state.
    std::string from;
    std::string to;
    std::string parameter;
    bool value = true;
};

/// An animation controller with boolean parameters and named states. Every frame, after the
/// behaviours' frame hooks, it takes the first transition whose parameter holds its value,
/// then moves the current state on by the frame time (firing its events, looping or going on
/// to the next state). The first state added is the one it starts in.
class Animator : public dr::Behaviour {
public:
    /// Adds (or returns) the state of that name.
    AnimatorState& AddState(std::string name);
    void AddTransition(std::string from, std::string to, std::string parameter, bool value = true);
    /// Declares a parameter with its starting value (SetBool also makes unknown ones).
    void AddParameter(std::string name, bool initial = false);

    bool GetBool(std::string_view parameter) const;
    void SetBool(std::string_view parameter, bool value);
    bool HasParameter(std::string_view parameter) const;

    /// Enters a state now, from its start (also when it is the current one); false if there
    /// is no such state.
    bool Play(std::string_view state);
    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return currentState() == state; }
    /// Seconds since the current state was entered.
    float stateTime() const { return stateTime_; }
    const AnimatorState* FindState(std::string_view name) const;

    /// Called with the state's name each time a state is entered.
    std::vector<std::function<void(const std::string&)>> onStateEntered;

    /// One step: transitions, then the state's time moves on by `dt` game seconds.
    void Step(float dt);

    void OnLateFrame() override;

private:
    struct Parameter {
        std::string name;
        bool value = false;
    };
    void Enter(std::size_t state);
    void FireEvents(const AnimatorState& s, float from, float to);

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<Parameter> parameters_;
    std::size_t current_ = static_cast<std::size_t>(-1);
    float stateTime_ = 0;
    bool entered_ = false;
};

}  // namespace dr::ui
