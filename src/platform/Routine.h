#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Ref.h"

namespace dr {

class Scheduler;

/// Wait in game seconds (the game clock of the frames).
struct WaitForSeconds {
    float seconds = 0;
};
/// Wait in real seconds (the real-time clock; the headless runner steps it with the frames).
struct WaitForRealSeconds {
    double seconds = 0;
};
/// Wait until the next frame.
struct NextFrame {};
/// Wait until a condition holds; checked once per frame. Await a named one
/// (`const WaitUntil answered{...}; co_await answered;`): g++ 12 mishandles a lambda made inside
/// a co_await expression, so awaiting a temporary does not compile.
struct WaitUntil {
    std::function<bool()> condition;
};

/// A routine: a coroutine that spans frames, written like the numbered steps of its algorithm.
/// It is lazy: nothing runs until it is started on a behaviour (`StartRoutine`), as an engine
/// task (`Engine::StartTask`), or awaited by another routine (which then waits for it to end).
/// A routine written as a member function of a behaviour also ends when that behaviour is
/// destroyed, whoever runs it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait : std::uint8_t { None, GameTime, RealTime, NextFrame, Child, Condition };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        promise_type() = default;
        // A member function's routine learns its object here; the scheduler later finds out
        // whether that object is a behaviour (g++ 12 builds a routine written inside its class
        // body while the class is still incomplete, so no type trait can tell it here).
        template <class Self, class... Args>
        explicit promise_type(Self& self, Args&...)
            : selfObject(static_cast<const void*>(std::addressof(self))) {}

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForRealSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(const WaitUntil& w);
        std::suspend_always await_transform(WaitUntil&& w) = delete;
        ChildAwaiter await_transform(Routine&& child);
        ChildAwaiter await_transform(Routine& child) { return await_transform(std::move(child)); }

        Scheduler* scheduler = nullptr;
        const void* owner = nullptr;               // behaviour that runs it, null for a task
        std::shared_ptr<LifeBlock> ownerLife;      // its life, when there is an owner
        std::shared_ptr<LifeBlock> selfLife;       // the behaviour whose member function it is
        const void* selfObject = nullptr;          // the object of a member function, if any
        Handle parent;                             // the routine waiting for this one
        Wait wait = Wait::None;
        double until = 0;                          // seconds on the clock of `wait`
        std::uint64_t frameIssued = 0;             // frame of the last suspension
        std::function<bool()> condition;
        std::uint64_t id = 0;
        bool killRequested = false;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Names one started routine; reads as not running once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(Scheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}
    bool IsRunning() const;
    std::uint64_t id() const { return id_; }

private:
    Scheduler* scheduler_ = nullptr;
    std::uint64_t id_ = 0;
};

/// Runs every started routine: resumes those whose waits are due once per frame, and destroys
/// routines at their waits when their owner stops them or dies.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts a routine and runs it at once up to its first wait. `owner` is the behaviour it
    /// belongs to (its life ends the routine), or null for a task that belongs to nobody.
    RoutineHandle Start(Routine routine, const void* owner, std::shared_ptr<LifeBlock> ownerLife);
    /// Destroys every routine of `owner` at its wait (a routine that is running right now is
    /// destroyed as soon as it reaches its next wait and is not resumed again).
    void StopAll(const void* owner);
    void Stop(const RoutineHandle& handle);
    bool IsRunning(std::uint64_t id) const;
    /// Resumes every routine whose wait is due. Called once per frame by the engine.
    void RunDue();
    /// Routines alive now (tasks included).
    std::size_t Count() const;
    /// Destroys every routine and task (the engine's end).
    void KillAll();
    std::size_t CountOwnedBy(const void* owner) const;

    const Clock& clock() const { return clock_; }
    /// Tells the life of a behaviour by its address (set by the engine); null for other objects.
    std::function<std::shared_ptr<LifeBlock>(const void*)> lifeOfBehaviourAt;

private:
    friend class Routine;
    friend struct Routine::ChildAwaiter;
    using Handle = Routine::Handle;

    void Register(Handle h);
    void ResumeAndSettle(Handle h);
    bool IsDue(const Routine::promise_type& p) const;
    bool IsOrphaned(const Routine::promise_type& p) const;
    void Kill(std::size_t index, bool resumeParent);
    void Compact();

    const Clock& clock_;
    std::vector<Handle> routines_;   // empty slots are null until compacted
    std::vector<Handle> running_;    // the resume stack right now
    std::uint64_t nextId_ = 1;
    bool compactPending_ = false;
};

}  // namespace dr
