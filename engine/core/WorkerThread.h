#pragma once
// One background thread that runs one job at a time, for work the frame can overlap with its own (the
// crowd's step). Start hands it a job; Wait returns once that job has finished, and everything the job
// wrote is then visible to the caller. Between the two the caller must not touch what the job uses.
//
// Each side spins a little before it sleeps, since a sleeping thread takes longer to wake than a short
// job takes, but never much longer than what it waits for is likely to take: the caller about as long as
// the recent jobs ran (200 µs at most), the thread about as long as the recent gaps between jobs, and not
// at all when those are longer than that. A paced frame (a job every 16 ms) thus puts the thread to
// sleep at once rather than have it burn a core each frame.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Runs `job` on the thread. A job still running is waited for first.
    void Start(std::function<void()> job);
    /// Blocks until the job last started has finished; returns at once when there is none.
    void Wait();
    /// A job has been started and not yet waited for.
    bool busy() const { return busy_; }

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::function<void()> job_;
    std::atomic<bool> pending_{false}; // a job waits for the thread
    std::atomic<bool> finished_{true}; // the last job has finished
    // Recent job lengths and gaps between jobs (the thread's view), in nanoseconds: the spin budgets.
    std::atomic<int64_t> jobNanos_{0};
    int64_t gapNanos_ = 0;
    bool busy_ = false; // caller side: started, not yet waited for
    bool stop_ = false;
    std::string failure_; // what the last job threw, told by Wait
    std::thread thread_;
};

} // namespace engine
