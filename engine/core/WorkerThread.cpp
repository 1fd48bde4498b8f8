#include "engine/core/WorkerThread.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
// The longest either side spins before it sleeps, and how much longer than the recent lengths it allows
// (a short job's length varies by about that much from frame to frame).
constexpr int64_t kMostSpinNanos = 200'000;
constexpr int64_t kSpinSlackNanos = 20'000;

int64_t NanosSince(Clock::time_point from) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - from).count();
}

/// How long the caller spins for the job to end: a little past the recent jobs' length, at most the
/// longest spin (a longer job is slept through after that).
int64_t WaitBudget(int64_t jobNanos) {
    return std::min(jobNanos + jobNanos / 2 + kSpinSlackNanos, kMostSpinNanos);
}

/// How long the thread spins for the next job: a little past the recent gaps between jobs, or not at all
/// when they are longer than the longest spin (a paced frame: sleeping then costs less than spinning).
int64_t IdleBudget(int64_t gapNanos) {
    const int64_t budget = gapNanos + gapNanos / 2 + kSpinSlackNanos;
    return budget > kMostSpinNanos ? 0 : budget;
}

/// Smooths a new length into a recent one; a longer one counts at once, so a budget rarely falls short.
int64_t Blend(int64_t recent, int64_t now) { return now > recent ? now : recent + (now - recent) / 4; }

/// Tells the core this is a wait loop: a spinning thread otherwise takes half of a core it shares with
/// the thread it waits for (two hardware threads of one core), and slows that one down.
inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

template <class Ready> bool SpinFor(int64_t nanos, Ready ready) {
    if (ready()) return true;
    if (nanos <= 0) return false;
    const auto until = Clock::now() + std::chrono::nanoseconds(nanos);
    do {
        for (int i = 0; i < 16; ++i) {
            if (ready()) return true;
            Relax();
        }
    } while (Clock::now() < until);
    return ready();
}
} // namespace

WorkerThread::WorkerThread() : thread_([this] { Loop(); }) {}

WorkerThread::~WorkerThread() {
    Wait();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WorkerThread::Start(std::function<void()> job) {
    Wait();
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        finished_.store(false, std::memory_order_relaxed);
        pending_.store(true, std::memory_order_release);
    }
    wake_.notify_one();
    busy_ = true;
}

void WorkerThread::Wait() {
    if (!busy_) return;
    busy_ = false;
    if (!SpinFor(WaitBudget(jobNanos_.load(std::memory_order_relaxed)),
                 [this] { return finished_.load(std::memory_order_acquire); })) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return finished_.load(std::memory_order_acquire); });
    }
    // The log is the game thread's: a failure is told here, not on the worker.
    if (!failure_.empty()) {
        Debug::LogError("background job failed: " + failure_);
        failure_.clear();
    }
}

void WorkerThread::Loop() {
    for (;;) {
        const Clock::time_point idle = Clock::now();
        if (!SpinFor(IdleBudget(gapNanos_), [this] { return pending_.load(std::memory_order_acquire); })) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || pending_.load(std::memory_order_acquire); });
            if (stop_ && !pending_.load(std::memory_order_acquire)) return;
        }
        std::function<void()> job;
        {
            std::lock_guard lock(mutex_);
            job = std::move(job_);
            job_ = nullptr;
            pending_.store(false, std::memory_order_relaxed);
        }
        gapNanos_ = Blend(gapNanos_, NanosSince(idle));
        std::string failure;
        const Clock::time_point begin = Clock::now();
        try {
            if (job) job();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown exception";
        }
        jobNanos_.store(Blend(jobNanos_.load(std::memory_order_relaxed), NanosSince(begin)),
                        std::memory_order_relaxed);
        {
            std::lock_guard lock(mutex_);
            failure_ = std::move(failure);
            finished_.store(true, std::memory_order_release);
        }
        done_.notify_one();
    }
}

} // namespace engine
