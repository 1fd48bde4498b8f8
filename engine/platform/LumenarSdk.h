#pragma once
// Stand-in for the publisher's analytics SDK: the same calls the game makes on a device (initialise, a
// ready callback, level started / completed), recorded in memory, in the engine log and as JSON lines in
// `analytics.jsonl` in the data folder, so tests and play sessions can check what would have been sent.
// The API object belongs to the current world, so every test starts with a fresh, uninitialised SDK.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RecentRecord.h"
#include "engine/core/World.h"

namespace engine {

/// When the SDK reports ready after Initialize.
enum class ReadyMode {
    NextFrame, ///< at the start of the first frame after the Initialize call (the default)
    Immediate, ///< inside Initialize
    Never,     ///< not at all (an SDK that never comes up)
};

struct LumenarSettings {
    ReadyMode readyMode = ReadyMode::NextFrame;
};

/// One call as the SDK saw it. `event` is "Initialize", "Ready", "LevelStarted" or "LevelCompleted"; the
/// level fields are set only for the level calls.
struct LumenarCall {
    std::string event;
    int levelType = 0;
    int64_t level = 0;
    std::string custom;
    int64_t frame = 0;
};

class LumenarApi : public WorldService {
public:
    explicit LumenarApi(World& world) : world_(world) {}

    /// The listener is called once, when the SDK becomes ready. Added after that, it is called at once,
    /// inside this call. A listener that throws is logged and the others still run.
    void AddReadyListener(std::function<void()> listener);
    /// Starts the SDK; without settings it uses the default settings (SetDefaultSettings). Only the first
    /// call chooses when ready is reported; later calls are recorded and change nothing.
    void Initialize(const LumenarSettings* settings = nullptr);
    bool isInitialized() const { return initialized_; }
    bool isReady() const { return ready_; }

    /// Level notifications; `onComplete` is called once the call is recorded.
    void LevelStarted(int levelType, int64_t level, std::function<void()> onComplete = nullptr,
                      const std::string& custom = "");
    void LevelCompleted(int levelType, int64_t level, std::function<void()> onComplete = nullptr,
                        const std::string& custom = "");

    /// The settings Initialize uses when it is given none (the game passes none; tests pick the mode).
    void SetDefaultSettings(const LumenarSettings& settings) { defaults_ = settings; }
    /// The newest calls, oldest first (every call also goes to the file).
    const std::vector<LumenarCall>& calls() const { return calls_.items(); }
    void ClearCalls() { calls_.Clear(); }

    static constexpr const char* kFileName = "analytics.jsonl";

private:
    void LevelCall(const char* event, int levelType, int64_t level, const std::function<void()>& onComplete,
                   const std::string& custom);
    void BecomeReady();
    /// Keeps the call, logs it and appends it to the file. `arguments` are JSON members without braces.
    void Record(LumenarCall call, const std::string& arguments);
    void Append(const std::string& line);
    static void RunGuarded(const std::function<void()>& fn, const char* what);

    World& world_;
    LumenarSettings defaults_;
    std::vector<std::function<void()>> listeners_;
    RecentRecord<LumenarCall> calls_;
    bool initialized_ = false;
    bool ready_ = false;
    bool readyDue_ = false;
    bool hookAdded_ = false;
    bool writeFailureLogged_ = false;
    int64_t initializeFrame_ = 0;
};

class LumenarSdk {
public:
    /// The current world's SDK object.
    static LumenarApi& GetApi() { return World::Current().Service<LumenarApi>(); }
};

} // namespace engine
