/*
 * Runs coroutines across frames by recording in each promise what it waits for and resuming it
 * once that is due. Start runs a routine to its first wait and RunDue resumes it later, both
 * through ResumeAndSettle, which destroys an ended routine and continues the parent that awaited
 * it. The scheduler owns the coroutine frames through the handles in routines_. Slots there are
 * set to null first and erased later by Compact, because loops further up the call stack may still
 * hold indices. A routine listed in running_ is only flagged for killing until it suspends.
 */
#include "platform/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace dr {

namespace {
// Waits are compared with a little slack so that, say, six frames of 1/60 s satisfy a 0.1 s
// wait even though their float sum lands a hair below it.
constexpr double kWaitSlack = 1e-6;
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::GameTime;
    // At game time 12.0 a wait of 0.5 is due at 12.5; even a wait of 0 lasts until a later frame,
    // because IsDue demands one.
    until = scheduler->clock().gameTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForRealSeconds w) {
    wait = Wait::RealTime;
    until = scheduler->clock().realTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::NextFrame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(const WaitUntil& w) {
    wait = Wait::Condition;
    condition = w.condition;
    return {};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    // Release passes the frame on, so the Routine's destructor finds a null handle and does not
    // destroy it.
    return ChildAwaiter{child.Release()};
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    auto& pp = parent.promise();
    Scheduler& s = *pp.scheduler;
    auto& cp = child.promise();
    // The child takes over the parent's owner, so StopAll and the owner's death reach it too.
    cp.owner = pp.owner;
    cp.ownerLife = pp.ownerLife;
    cp.parent = parent;
    pp.wait = Wait::Child;
    s.Register(child);

    s.running_.push_back(child);
    child.resume();
    s.running_.pop_back();
    cp.frameIssued = s.clock_.frameCount;

    if (child.done() || cp.killRequested) {
        auto it = std::find(s.routines_.begin(), s.routines_.end(), child);
        // The child ended inside this call, so it is settled here; ResumeAndSettle never sees it.
        if (it != s.routines_.end()) *it = {};
        s.compactPending_ = true;
        const bool finished = child.done();
        child.destroy();
        pp.wait = Wait::None;
        // A child stopped with its owner takes the parent with it; a finished one lets it go on.
        return !finished && pp.killRequested;
    }
    // The child is waiting. The parent stays suspended on Wait::Child, which IsDue never reports
    // as due; the child's end resumes it.
    return true;
}

bool RoutineHandle::IsRunning() const { return scheduler_ && scheduler_->IsRunning(id_); }

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
    routines_.reserve(64);
    running_.reserve(16);
}

Scheduler::~Scheduler() { KillAll(); }

void Scheduler::KillAll() {
    std::vector<Handle> all;
    // The list is emptied first, so destructors of a routine's locals that call back into the
    // scheduler do not disturb the loop.
    all.swap(routines_);
    for (Handle h : all)
        if (h) h.destroy();
    routines_.reserve(64);
}

void Scheduler::Register(Handle h) {
    auto& p = h.promise();
    p.scheduler = this;
    if (p.selfObject && !p.selfLife && lifeOfBehaviourAt) p.selfLife = lifeOfBehaviourAt(p.selfObject);
    // Ids start at 1, so a default RoutineHandle with id 0 matches no routine.
    p.id = nextId_++;
    routines_.push_back(h);
}

RoutineHandle Scheduler::Start(Routine routine, const void* owner, std::shared_ptr<LifeBlock> ownerLife) {
    Handle h = routine.Release();
    if (!h) return {};
    auto& p = h.promise();
    p.owner = owner;
    p.ownerLife = std::move(ownerLife);
    Register(h);
    // Copied now because the routine may finish and be destroyed before ResumeAndSettle returns.
    const std::uint64_t id = p.id;
    ResumeAndSettle(h);
    return RoutineHandle(this, id);
}

void Scheduler::ResumeAndSettle(Handle h) {
    running_.push_back(h);
    h.resume();
    running_.pop_back();
    auto& p = h.promise();
    p.frameIssued = clock_.frameCount;
    if (!h.done() && !p.killRequested) return;

    const bool finished = h.done();
    Handle parent = p.parent;
    auto it = std::find(routines_.begin(), routines_.end(), h);
    if (it != routines_.end()) {
        *it = {};
        compactPending_ = true;
    }
    // A routine flagged while it began to await a child can still have that child; it goes first,
    // without resuming the parent being removed.
    for (std::size_t j = 0; j < routines_.size(); ++j)
        if (routines_[j] && routines_[j].promise().parent == h) Kill(j, false);
    h.destroy();

    if (!parent) return;
    auto& pp = parent.promise();
    // Destroying the frame can run destructors that stop the parent as well, so it must still be
    // listed before its fields are read. If C finishes under B, and B then finishes under A, this
    // recursion continues both in the same frame.
    const bool parentRegistered = std::find(routines_.begin(), routines_.end(), parent) != routines_.end();
    if (parentRegistered && !pp.killRequested && pp.wait == Routine::Wait::Child && (finished || !IsOrphaned(pp))) {
        pp.wait = Routine::Wait::None;
        ResumeAndSettle(parent);
    }
}

bool Scheduler::IsOrphaned(const Routine::promise_type& p) const {
    // A null life means no tie, so a plain task without a behaviour is never orphaned.
    return (p.ownerLife && !p.ownerLife->alive) || (p.selfLife && !p.selfLife->alive);
}

bool Scheduler::IsDue(const Routine::promise_type& p) const {
    // A routine suspended in frame 10 is due in frame 11 at the earliest, which also keeps one
    // started during RunDue from being resumed again in the same pass.
    const bool laterFrame = clock_.frameCount > p.frameIssued;
    switch (p.wait) {
        case Routine::Wait::None: return true;
        case Routine::Wait::NextFrame: return laterFrame;
        case Routine::Wait::GameTime: return laterFrame && clock_.gameTime + kWaitSlack >= p.until;
        case Routine::Wait::RealTime: return laterFrame && clock_.realTime + kWaitSlack >= p.until;
        case Routine::Wait::Condition: return laterFrame && (!p.condition || p.condition());
        case Routine::Wait::Child: return false;
    }
    return false;
}

void Scheduler::Kill(std::size_t index, bool resumeParent) {
    Handle h = routines_[index];
    if (!h) return;
    auto& p = h.promise();
    // A coroutine may only be destroyed while suspended, so a running one is flagged and destroyed
    // by whoever resumed it.
    if (std::find(running_.begin(), running_.end(), h) != running_.end()) {
        p.killRequested = true;
        return;
    }
    // Cleared before anything is destroyed, so nested calls skip this slot.
    routines_[index] = {};
    compactPending_ = true;
    Handle parent = p.parent;
    for (std::size_t j = 0; j < routines_.size(); ++j)
        if (routines_[j] && routines_[j].promise().parent == h) Kill(j, false);
    h.destroy();

    if (!resumeParent || !parent) return;
    if (std::find(routines_.begin(), routines_.end(), parent) == routines_.end()) return;
    auto& pp = parent.promise();
    if (pp.killRequested || pp.wait != Routine::Wait::Child || IsOrphaned(pp)) return;
    // Stopping a child counts as its end for a parent that is still wanted, which goes on at once.
    pp.wait = Routine::Wait::None;
    ResumeAndSettle(parent);
}

void Scheduler::StopAll(const void* owner) {
    // Tasks have a null owner, so without this check a null argument would stop all of them.
    if (!owner) return;
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i] && routines_[i].promise().owner == owner) Kill(i, false);
    Compact();
}

void Scheduler::Stop(const RoutineHandle& handle) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i] && routines_[i].promise().id == handle.id()) {
            Kill(i, true);
            break;
        }
    Compact();
}

bool Scheduler::IsRunning(std::uint64_t id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [id](Handle h) { return h && h.promise().id == id && !h.promise().killRequested; });
}

void Scheduler::RunDue() {
    // The size is read again on each pass and the handle is copied, because a resumed routine can
    // start others and make the vector reallocate.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        Handle h = routines_[i];
        if (!h) continue;
        auto& p = h.promise();
        // Checked before the wait, so a routine whose owner has died does not run again.
        if (IsOrphaned(p)) {
            Kill(i, true);
            continue;
        }
        if (!IsDue(p)) continue;
        ResumeAndSettle(h);
    }
    Compact();
}

void Scheduler::Compact() {
    // Erasing shifts indices, so it waits until no routine is being resumed.
    if (!compactPending_ || !running_.empty()) return;
    routines_.erase(std::remove(routines_.begin(), routines_.end(), Handle{}), routines_.end());
    compactPending_ = false;
}

std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](Handle h) {
        return h && !h.promise().killRequested;
    }));
}

std::size_t Scheduler::CountOwnedBy(const void* owner) const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [owner](Handle h) {
        return h && h.promise().owner == owner && !h.promise().killRequested;
    }));
}

}  // namespace dr
