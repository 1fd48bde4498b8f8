#include "engine/platform/Haptics.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

void HapticsSystem::Play(HapticTypes type) {
    const int preset = static_cast<int>(type);
    if (preset < 0 || preset >= kPresetCount) {
        Debug::LogWarning("Haptics: unknown preset " + std::to_string(preset) + "; nothing played");
        return;
    }
    plays_.Add({type, world_.frameCount()});
    if (!backend_) return;
    try {
        backend_(type);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Haptics: rumble backend failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Haptics: rumble backend failed: unknown exception");
    }
}

// The enum's underlying type is int, so any number converts and the range check happens in one place.
void Haptics::Play(int preset) { System().Play(static_cast<HapticTypes>(preset)); }

} // namespace engine
