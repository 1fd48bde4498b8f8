#pragma once
// Haptic presets. Every play is recorded per world (tests and scenarios read the record); a device backend
// (a game controller's rumble on the desktop) can be plugged in to feel them.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/RecentRecord.h"
#include "engine/core/World.h"

namespace engine {

/// The preset numbers 0..8 that sound tables store.
enum class HapticTypes {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

struct HapticRecord {
    HapticTypes type;
    int64_t frame;
};

class HapticsSystem : public WorldService {
public:
    explicit HapticsSystem(World& world) : world_(world) {}

    static constexpr int kPresetCount = 9;

    /// Records the play and hands it to the backend. A value outside the presets logs a warning instead.
    void Play(HapticTypes type);
    /// The newest plays, oldest first.
    const std::vector<HapticRecord>& plays() const { return plays_.items(); }
    void ClearPlays() { plays_.Clear(); }
    /// Called for every play from now on; an empty function removes it. A backend that throws is logged.
    void SetRumbleBackend(std::function<void(HapticTypes)> backend) { backend_ = std::move(backend); }

private:
    World& world_;
    RecentRecord<HapticRecord> plays_;
    std::function<void(HapticTypes)> backend_;
};

class Haptics {
public:
    static void Play(HapticTypes type) { System().Play(type); }
    /// A preset number; one outside 0..8 logs a warning and plays nothing.
    static void Play(int preset);
    static HapticsSystem& System() { return World::Current().Service<HapticsSystem>(); }
};

} // namespace engine
