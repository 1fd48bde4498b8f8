#include "engine/core/WorkerThread.h"

#include <chrono>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

namespace {
// About a frame's worth of the jobs this runs; after that the waiting side sleeps.
constexpr auto kSpin = std::chrono::microseconds(200);

/// Tells the core this is a wait loop: a spinning thread otherwise takes half of a core it shares with
/// the thread it waits for (two hardware threads of one core), and slows that one down.
inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

template <class Ready> bool SpinFor(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    do {
        for (int i = 0; i < 16; ++i) {
            if (ready()) return true;
            Relax();
        }
    } while (std::chrono::steady_clock::now() < until);
    return false;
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
    if (!SpinFor([this] { return finished_.load(std::memory_order_acquire); })) {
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
        if (!SpinFor([this] { return pending_.load(std::memory_order_acquire); })) {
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
        std::string failure;
        try {
            if (job) job();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown exception";
        }
        {
            std::lock_guard lock(mutex_);
            failure_ = std::move(failure);
            finished_.store(true, std::memory_order_release);
        }
        done_.notify_one();
    }
}

} // namespace engine
