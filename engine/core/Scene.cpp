/*
 * Passes scene queries and load requests, by name or build index, to the current world and returns
 * its answer; no scene state is held here, so the result depends on which world is current at the
 * call.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace engine {

Scene SceneManager::GetActiveScene() { return World::Current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return World::Current().sceneCountInBuildSettings(); }
bool SceneManager::LoadScene(std::string_view name) { return World::Current().RequestLoad(name); }
bool SceneManager::LoadScene(int buildIndex) { return World::Current().RequestLoad(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return World::Current().RequestLoadAsync(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return World::Current().RequestLoadAsync(buildIndex);
}

} // namespace engine
