/*
 * Turns SDK calls into records: Record sends each one to the engine log, the in-memory list and a
 * JSON line in the file. Initialize picks how BecomeReady is reached, either inside the call or
 * from an Input hook in a later frame, and BecomeReady then releases the waiting listeners. Level
 * calls do not depend on that state and are recorded before Initialize too. Callbacks from outside
 * run through RunGuarded, after the state change or record they belong to.
 */
#include "engine/platform/LumenarSdk.h"

#include <exception>
#include <fstream>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonRecord.h"

namespace engine {
namespace {

const char* ModeName(ReadyMode mode) {
    switch (mode) {
    case ReadyMode::NextFrame:
        return "NextFrame";
    case ReadyMode::Immediate:
        return "Immediate";
    case ReadyMode::Never:
        return "Never";
    }
    return "Unknown";
}

} // namespace

void LumenarApi::AddReadyListener(std::function<void()> listener) {
    if (!listener) return;
    if (ready_)
        RunGuarded(listener, "ready listener");
    else
        listeners_.push_back(std::move(listener));
}

void LumenarApi::Initialize(const LumenarSettings* settings) {
    const LumenarSettings chosen = settings ? *settings : defaults_;
    // Recorded before the initialized_ test, so a repeated call still shows up with the mode it
    // asked for.
    Record({"Initialize", 0, 0, "", world_.frameCount()},
           std::string("\"readyMode\":\"") + ModeName(chosen.readyMode) + "\"");
    if (initialized_) {
        Debug::LogWarning("Lumenar: already initialised; the call changes nothing");
        return;
    }
    initialized_ = true;
    initializeFrame_ = world_.frameCount();
    switch (chosen.readyMode) {
    case ReadyMode::Immediate:
        BecomeReady();
        break;
    case ReadyMode::NextFrame:
        readyDue_ = true;
        if (!hookAdded_) {
            hookAdded_ = true;
            // The service lives as long as the world that runs its hooks.
            world_.AddPhaseHook(Phase::Input, [this] {
                // With Initialize in frame 10, a hook run in frame 10 does nothing and the one in
                // frame 11 reports ready. The hook stays registered; BecomeReady clears readyDue_,
                // which makes later runs do nothing.
                if (readyDue_ && world_.frameCount() > initializeFrame_) BecomeReady();
            });
        }
        break;
    case ReadyMode::Never:
        break;
    }
}

void LumenarApi::BecomeReady() {
    readyDue_ = false;
    if (ready_) return;
    ready_ = true;
    Record({"Ready", 0, 0, "", world_.frameCount()}, "");
    // Listeners added while these run see ready_ set and are called at once.
    std::vector<std::function<void()>> listeners = std::move(listeners_);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    listeners_.clear();
    for (const auto& listener : listeners) RunGuarded(listener, "ready listener");
}

void LumenarApi::LevelStarted(int levelType, int64_t level, std::function<void()> onComplete,
                              const std::string& custom) {
    LevelCall("LevelStarted", levelType, level, onComplete, custom);
}

void LumenarApi::LevelCompleted(int levelType, int64_t level, std::function<void()> onComplete,
                                const std::string& custom) {
    LevelCall("LevelCompleted", levelType, level, onComplete, custom);
}

void LumenarApi::LevelCall(const char* event, int levelType, int64_t level,
                           const std::function<void()>& onComplete, const std::string& custom) {
    std::string arguments =
        "\"levelType\":" + std::to_string(levelType) + ",\"level\":" + std::to_string(level);
    if (!custom.empty()) {
        arguments += ",\"custom\":";
        json_record_detail::AppendString(arguments, custom);
    }
    // Recorded before the callback runs, so calls made inside onComplete come later in the record.
    Record({event, levelType, level, custom, world_.frameCount()}, arguments);
    if (onComplete) RunGuarded(onComplete, "completion callback");
}

void LumenarApi::Record(LumenarCall call, const std::string& arguments) {
    Debug::Log("Lumenar: " + call.event + " {" + arguments + "}");
    // The event name goes in unescaped, so it must be plain text such as the literals used here.
    // The line is built before `call` is moved into the list.
    std::string line =
        "{\"event\":\"" + call.event + "\",\"frame\":" + std::to_string(call.frame) + ",\"time\":";
    json_record_detail::AppendDouble(line, world_.time());
    if (!arguments.empty()) line += "," + arguments;
    line += "}\n";
    calls_.Add(std::move(call));
    Append(line);
}

void LumenarApi::Append(const std::string& line) {
    const auto path = DataFolder::Path() / kFileName;
    // Opened and closed for each line; binary mode keeps "\n" from being translated on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (file) file.write(line.data(), static_cast<std::streamsize>(line.size()));
    if (file) file.flush();
    // The stream state covers a failed open, write or flush alike. The flag is not reset, so one
    // object logs this once.
    if (!file && !writeFailureLogged_) {
        writeFailureLogged_ = true;
        Debug::LogError("Lumenar: cannot write " + path.string() +
                        "; analytics calls are kept in memory only");
    }
}

void LumenarApi::RunGuarded(const std::function<void()>& fn, const char* what) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Lumenar: a ") + what + " failed: " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Lumenar: a ") + what + " failed: unknown exception");
    }
}

} // namespace engine
