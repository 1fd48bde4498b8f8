#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

void Routine::promise_type::SuspendAt(WaitKind kind) {
    wait = kind;
    suspendFrame = World::Current().frameCount();
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    SuspendAt(WaitKind::Seconds);
    deadline = World::Current().time() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    SuspendAt(WaitKind::RealSeconds);
    deadline = World::Current().unscaledTime() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    SuspendAt(WaitKind::Frame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    SuspendAt(WaitKind::Until);
    until = std::move(w.predicate);
    return {};
}

Routine::promise_type::RoutineAwaiter Routine::promise_type::await_transform(Coroutine other) {
    // A routine stopped meanwhile (the other one's first step switched the object off) must not run on
    // past an end that came at once: it suspends, and the world ends it.
    if (World::Current().IsRoutineStopping(id)) {
        SuspendAt(WaitKind::Frame);
        return {false};
    }
    if (!other || !World::Current().IsRoutineRunning(other.id)) return {true};
    SuspendAt(WaitKind::Routine);
    waitFor = other.id;
    return {false};
}

} // namespace engine
