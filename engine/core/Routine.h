#pragma once
// Timed routines: C++20 coroutines that a component starts and the world resumes once per frame or after a
// wait in scaled game time. A routine function returns `Routine` and suspends with
//     co_await WaitForSeconds(0.5);   co_await NextFrame();   co_await WaitUntil(pred);   co_await handle;
// where `handle` is the `Coroutine` another StartCoroutine returned (wait for that routine to end).
// Routines must be member functions of the component that starts them (or take everything by value): the
// frame is destroyed, never resumed, when the routine is stopped or its object goes inactive or away.
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

/// A handle to a started routine; empty when the start failed. Copyable; stopping twice is harmless.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};
/// Same as WaitForSeconds but in unscaled time: runs on while the time scale is 0.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
};
struct NextFrame {};
/// A lambda written inside the `co_await` expression is a temporary of it, and GCC destroys such a temporary
/// twice (a double free) when it owns something with a destructor, such as a captured string or shared
/// pointer. So a predicate that owns such state is taken only by name: `auto ready = [s] {...};
/// co_await WaitUntil(ready);`. Lambdas capturing `this`, references, Refs and plain values go as they are.
template <class F>
concept PredicateSafeInCoAwait = std::predicate<F> &&
    (std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
     std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>);

struct WaitUntil {
    template <PredicateSafeInCoAwait F> explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {}
    std::function<bool()> predicate;
};

enum class WaitKind : uint8_t { None, Frame, Seconds, RealSeconds, Until, Routine };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double deadline = 0;
        int64_t suspendFrame = 0;
        uint64_t waitFor = 0;
        uint64_t id = 0; // this routine's id in the world
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        /// Waiting for a routine that has already ended does not suspend.
        struct RoutineAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        RoutineAwaiter await_transform(Coroutine other);

    private:
        void SuspendAt(WaitKind kind);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine frame over (the world owns it from then on).
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

} // namespace engine
