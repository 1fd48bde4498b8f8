#pragma once
// Everything the game build registers with the engine: its scenes, and the data assets start-up checks.
namespace engine {
class World;
}

namespace content {

/// Name of the scene at build index 0.
inline constexpr const char* kBootScene = "Boot";

/// Checks the tuning data and registers every scene. False when the data cannot be used; the reader has
/// then logged one message naming the file, the field and the rule.
bool RegisterContent(engine::World& world);

} // namespace content
