#pragma once
// An environment scene, assembled the way the editor would: the camera rig, the ground and its props, the
// field's defence objects, the level's wave sets (the nine enemy templates, the spawn points along the far
// edge of the field, each level's waves), the tower manager with the building template, the canvas with
// every screen, the screen manager with all its references, and the kit's objects. The three environments
// differ in their look and the front their enemies come from.
#include <functional>
#include <string>

#include <glm/vec4.hpp>

namespace content {

/// What makes one environment look like itself.
struct EnvironmentLook {
    /// The scene's name ("Environment1" ...): the wave sets it holds follow from it.
    std::string sceneName;
    glm::vec4 groundColor;
    /// The strip the enemies come along, in front of the tower.
    glm::vec4 pathColor;
    /// Adds the props (scene roots) that set the mood.
    std::function<void()> buildProps;
};

/// Band lengths of the three environments, the tower manager's editor data in every environment scene.
inline constexpr int kFirstSceneLevelNo = 10;
inline constexpr int kSecondSceneLevelNo = 10;
inline constexpr int kThirdSceneLevelNo = 10;

/// Builds the scene of `look` (called by the scene registry while the scene is being built).
void BuildEnvironment(const EnvironmentLook& look);

} // namespace content
