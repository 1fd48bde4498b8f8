#pragma once
// The scene builders: each assembles a scene the way the editor would (objects, tags, components and their
// editor-set fields) and is registered under its name and build index.
namespace engine {
class World;
}

namespace content {

/// Name of the first game scene, at build index 1.
inline constexpr const char* kFirstGameScene = "Environment1";

/// Registers the boot scene (build index 0), the three environments (1 to 3) and the "test" scene (4).
void RegisterScenes(engine::World& world);

} // namespace content
