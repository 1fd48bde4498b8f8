#include <string>

#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"

namespace Dunmarch {
namespace {

// The entry at `level` of `table`, or `fallback` (logged) when the scene's table does not reach it.
float DefenceValue(const std::shared_ptr<DefenceData>& table, int level, const char* name, float fallback) {
    if (table && level >= 0 && level < static_cast<int>(table->data.size())) return table->data[level].damage;
    engine::Debug::LogError(std::string("UIManager: the ") + name + " table has no entry for level " +
                            std::to_string(level));
    return fallback;
}

} // namespace

float UIManager::GetWallHealth() { return DefenceValue(wallData, PlayerDataPrefs::WallLevel(), "wall", 0); }

float UIManager::GetSandSlowRate() {
    const float rate = DefenceValue(sandData, PlayerDataPrefs::SandLevel(), "sand", 1);
    // A divisor of an enemy's speed: zero or less would stop or reverse it.
    return rate > 0 ? rate : 1;
}

float UIManager::GetLavaDamageRate() {
    return DefenceValue(lavaData, PlayerDataPrefs::LavaLevel(), "lava", 0);
}

float UIManager::GetSpikeDamageRate() {
    return DefenceValue(spikeData, PlayerDataPrefs::SpikeLevel(), "spike", 0);
}

} // namespace Dunmarch
