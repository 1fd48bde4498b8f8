#pragma once
// The routines and the delayed calls (Invoke) of a world. Both run in the same phase of the frame, in the
// order they were started, and never in the frame that scheduled them.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    struct Clock {
        int64_t frame;
        double time;
        double unscaledTime;
    };

    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler() { Clear(); }

    /// Takes the routine over and runs its first step now.
    Coroutine Start(Component& owner, Routine routine);
    /// Stops the routine; with `owner`, only when that component started it.
    void Stop(Coroutine routine, const Component* owner = nullptr);
    void StopAllOf(const Component& owner);
    bool IsRunning(uint64_t id) const { return routines_.count(id) != 0; }
    /// True while a stopped routine is still running up to its next wait.
    bool IsStopping(uint64_t id) const {
        auto it = routines_.find(id);
        return it != routines_.end() && it->second.stopped;
    }
    size_t count() const { return routines_.size(); }

    void ScheduleInvoke(Component& target, std::string_view method, double due, double repeat, int64_t frame);
    bool IsInvoking(const Component& target, std::string_view method) const;
    /// An empty `method` cancels every delayed call of the target.
    void CancelInvokes(const Component& target, std::string_view method);

    /// Resumes the routines whose wait is over, then makes the delayed calls that are due.
    void RunDue(const Clock& clock);
    /// Destroys every routine frame without resuming it.
    void Clear();

private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner;
        Ref<Component> ownerRef;
        bool running = false;
        bool stopped = false;
    };
    struct Invocation {
        Ref<Component> target;
        std::string method;
        MethodTable::Method fn;
        double due;
        double repeat;
        int64_t frame;
        bool cancelled = false;
    };

    bool Due(const Routine::promise_type& p, const Clock& clock) const;
    void Resume(uint64_t id);
    void Finish(uint64_t id);
    void RunInvokes(const Clock& clock);

    std::unordered_map<uint64_t, Entry> routines_;
    std::vector<uint64_t> order_;
    uint64_t nextId_ = 1;
    std::vector<Invocation> invokes_;
};

} // namespace engine
