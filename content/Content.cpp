#include "content/Content.h"

#include "content/GameDataReader.h"
#include "engine/core/World.h"

namespace content {

bool RegisterContent(engine::World& world) {
    if (!LoadGameDataAsset(nullptr)) return false;
    world.RegisterScene(kBootScene, 0, [] {});
    return true;
}

} // namespace content
