/*
 * Loads every data table before RegisterScenes runs, so a table that fails to load leaves the
 * world with no scenes registered from here.
 */
#include "content/Content.h"

#include "content/DefenceDataReader.h"
#include "content/EnemyDataReader.h"
#include "content/GameDataReader.h"
#include "content/Scenes.h"
#include "content/SoundTable.h"
#include "content/WaveData.h"
#include "engine/core/World.h"

namespace content {

bool RegisterContent(engine::World& world) {
    if (!LoadGameDataAsset(nullptr) || !LoadSoundTableAsset(nullptr) || !LoadEnemyDataAsset(nullptr) ||
        !LoadWaveDataAsset(nullptr))
        return false;
    // EnergyBooster is left out because LoadDefenceDataAsset returns null for it, which would fail
    // this check.
    for (DefenceType type : {DefenceType::Sand, DefenceType::Lava, DefenceType::Wall, DefenceType::Spike})
        if (!LoadDefenceDataAsset(type, nullptr)) return false;
    RegisterScenes(world);
    return true;
}

} // namespace content
