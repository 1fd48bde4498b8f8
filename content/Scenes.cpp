/*
 * Gives the world its five scenes, each as a name, a build index from 0 to 4 and a builder
 * function.
 */
#include "content/Scenes.h"

#include "EventManager.h"
#include "content/Content.h"
#include "content/EnvironmentLooks.h"
#include "content/TestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace content {
namespace {

// The boot scene's builder creates a single object, the one carrying the EventManager.
void BuildBoot() { engine::GameObject::Create("EventManager")->AddComponent<EventManager>(); }

} // namespace

void RegisterScenes(engine::World& world) {
    world.RegisterScene(kBootScene, 0, BuildBoot);
    world.RegisterScene(kEnvironment1, 1, BuildEnvironment1);
    world.RegisterScene(kEnvironment2, 2, BuildEnvironment2);
    world.RegisterScene(kEnvironment3, 3, BuildEnvironment3);
    world.RegisterScene(kTestScene, 4, BuildTestScene);
}

} // namespace content
