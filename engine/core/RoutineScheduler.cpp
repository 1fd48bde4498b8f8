/*
 * Drives the routines and delayed calls of components. Start puts a routine in the id table and
 * the order list and runs its first step; RunDue later walks that list, resumes what is due, drops
 * ended ids and then makes the delayed calls. Game code run from here may start, stop or schedule
 * more, so the passes work by id or index up to a count fixed beforehand. While an entry is marked
 * running its frame is in use: Stop then only sets a flag, and the frame is destroyed afterwards.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"

namespace engine {

Coroutine RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const uint64_t id = nextId_++;
    handle.promise().id = id;
    routines_.emplace(id, Entry{handle, &owner, Ref<Component>(&owner)});
    // Listed before the first step runs, so a routine started by that step comes later in the
    // order.
    order_.push_back(id);
    Resume(id);
    return Coroutine{id};
}

void RoutineScheduler::Resume(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    it->second.running = true;
    Routine::Handle handle = it->second.handle;
    handle.promise().wait = WaitKind::None;
    handle.resume();
    it = routines_.find(id); // starting other routines may have rehashed the table
    it->second.running = false;
    auto& promise = handle.promise();
    // An exception leaving the routine body is kept by the promise and brings the coroutine to its
    // final suspend, so it is logged here and the routine finished below.
    if (promise.error) {
        std::string message = "unknown exception";
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
        }
        promise.error = nullptr;
        // The step may have destroyed its own owner; then nothing is logged.
        if (Component* owner = it->second.ownerRef.get())
            LogCallbackFailure(*owner, "routine", message.c_str());
    }
    if (handle.done() || it->second.stopped) Finish(id);
}

void RoutineScheduler::Finish(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Routine::Handle handle = it->second.handle;
    // The entry goes first: destroying the frame runs the destructors of its locals, and a call
    // back into the scheduler must find this id already gone.
    routines_.erase(it);
    handle.destroy();
}

void RoutineScheduler::Stop(Coroutine routine, const Component* owner) {
    auto it = routines_.find(routine.id);
    // A handle copied along with its component (Instantiate of a live object) must not stop the original's.
    if (it == routines_.end() || (owner && it->second.owner != owner)) return;
    // A coroutine that is executing must not be destroyed; Resume or RunDue finishes it once
    // control is back.
    if (it->second.running)
        it->second.stopped = true;
    else
        Finish(routine.id);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    if (routines_.empty()) return;
    // Stop erases from the table, which would break a loop over it, so the ids are gathered first.
    std::vector<uint64_t> ids;
    for (auto& [id, entry] : routines_)
        if (entry.owner == &owner) ids.push_back(id);
    for (uint64_t id : ids) Stop(Coroutine{id});
}

// nextId_ is not reset, so a handle from before the call cannot match a later routine.
void RoutineScheduler::Clear() {
    for (auto& [id, entry] : routines_) entry.handle.destroy();
    routines_.clear();
    order_.clear();
    invokes_.clear();
}

bool RoutineScheduler::Due(const Routine::promise_type& p, const Clock& clock) const {
    // A wait begun in frame 10 can end in frame 11 at the earliest, even WaitForSeconds(0).
    if (p.suspendFrame >= clock.frame) return false;
    switch (p.wait) {
    case WaitKind::None:
    case WaitKind::Frame:
        return true;
    case WaitKind::Seconds:
        return clock.time + World::kTimeEpsilon >= p.deadline;
    case WaitKind::RealSeconds:
        return clock.unscaledTime + World::kTimeEpsilon >= p.deadline;
    case WaitKind::Until:
        try {
            return !p.until || p.until();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("WaitUntil condition failed: ") + e.what());
            // A condition that throws counts as met, so the routine goes on instead of failing
            // again each frame.
            return true;
        } catch (...) {
            Debug::LogError("WaitUntil condition failed: unknown exception");
            return true;
        }
    case WaitKind::Routine:
        // Ended and stopped look the same here. If routine 2 waits for 1 and 1 ends in this pass,
        // 2 can go on in the same pass; if 1 waits for 2, it goes on in the next.
        return routines_.count(p.waitFor) == 0;
    }
    return true;
}

void RoutineScheduler::RunDue(const Clock& clock) {
    // Routines started during the pass land beyond this count; Start has already run their first
    // step.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint64_t id = order_[i];
        auto it = routines_.find(id);
        if (it == routines_.end() || it->second.running) continue;
        if (it->second.handle.promise().wait != WaitKind::Until) {
            if (Due(it->second.handle.promise(), clock)) Resume(id);
            continue;
        }
        // A condition is game code: it may stop its own routine (or switch its object off), which must not
        // free the frame holding the condition while it runs.
        it->second.running = true;
        const bool due = Due(it->second.handle.promise(), clock);
        it = routines_.find(id);
        it->second.running = false;
        if (it->second.stopped)
            Finish(id);
        else if (due)
            Resume(id);
    }
    // Ids are removed only after the loop, which relies on stable indices; until then the table
    // lookup skips ended ones.
    order_.erase(
        std::remove_if(order_.begin(), order_.end(), [&](uint64_t id) { return routines_.count(id) == 0; }),
        order_.end());
    RunInvokes(clock);
}

void RoutineScheduler::RunInvokes(const Clock& clock) {
    const size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled) continue;
        Component* target = invokes_[i].target.get();
        if (!target) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (clock.time + World::kTimeEpsilon < invokes_[i].due || clock.frame <= invokes_[i].frame) continue;
        MethodTable::Method fn = invokes_[i].fn;
        // The entry is brought up to date before the call, so a cancel made inside the call holds.
        if (invokes_[i].repeat > 0) {
            // Counted from the previous due time, so lateness does not add up: due 1.0, repeat
            // 0.5, called at 1.1, next due 1.5. After a long frame the missed calls are made one
            // per frame.
            invokes_[i].due += invokes_[i].repeat;
            invokes_[i].frame = clock.frame;
        } else {
            invokes_[i].cancelled = true;
        }
        // The call may schedule more, which can move the list: keep what is needed out of it.
        const std::string method = invokes_[i].method;
        GuardCall(*target, method.c_str(), [&] { fn(*target); });
    }
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& e) { return e.cancelled; }),
        invokes_.end());
}

void RoutineScheduler::ScheduleInvoke(Component& target, std::string_view method, double due, double repeat,
                                      int64_t frame) {
    MethodTable::Method fn = target.componentType().methods.Find(method);
    if (!fn) {
        Debug::LogError("Trying to Invoke method: " + target.componentType().name + "." +
                        std::string(method) + " couldn't be called.");
        return;
    }
    invokes_.push_back({Ref<Component>(&target), std::string(method), fn, due, repeat, frame});
}

// A one-shot call no longer counts while it runs, as RunInvokes has already marked it cancelled.
bool RoutineScheduler::IsInvoking(const Component& target, std::string_view method) const {
    for (const Invocation& e : invokes_)
        if (!e.cancelled && e.target.get() == &target && (method.empty() || e.method == method)) return true;
    return false;
}

// Only marks the entries: the caller may be a delayed call inside RunInvokes, which erases them at
// its end.
void RoutineScheduler::CancelInvokes(const Component& target, std::string_view method) {
    for (Invocation& e : invokes_)
        if (e.target.get() == &target && (method.empty() || e.method == method)) e.cancelled = true;
}

} // namespace engine
