#include "kit/LoadingManager.h"

#include "kit/Singleton.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "kit/VarnelUtilities.h"

namespace VarnelKit {

void LoadingManager::Awake() {
    if (!ClaimSingleton(instance, *this)) return;
}

void LoadingManager::LoadScene(const std::string& sceneName) {
    StartCoroutine(LoadSceneAsync(sceneName, -1));
}

void LoadingManager::LoadScene(int sceneName) { StartCoroutine(LoadSceneAsync("", sceneName)); }

std::string LoadingManager::ProgressText(float progress) {
    const float percent = std::clamp(progress / 0.9f, 0.0f, 1.0f) * 100.0f;
    // Six significant digits with trailing zeros dropped: "0", "100", "55.5556".
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(percent));
    return std::string("Loading... ") + number + "%";
}

engine::Routine LoadingManager::LoadSceneAsync(std::string sceneName, int sceneIndex) {
    std::shared_ptr<engine::AsyncOperation> operation;
    if (sceneName.empty() && sceneIndex != -1)
        operation = engine::SceneManager::LoadSceneAsync(sceneIndex);
    else if (!sceneName.empty() && sceneIndex < 0)
        operation = engine::SceneManager::LoadSceneAsync(sceneName);
    if (!operation) co_return;
    operation->SetAllowSceneActivation(false);

    // The load is held from here on: a missing screen object must not end the routine before it lets
    // the scene in, or the game would wait on the loading screen for ever.
    while (!operation->isDone()) {
        if (engine::Text* text = loadingText.get()) text->SetText(ProgressText(operation->progress()));
        co_await engine::WaitForSeconds(0.5);
        if (operation->progress() >= 0.9f) {
            if (engine::Animator* fader = sceneFadder.get()) {
                fader->gameObject()->SetActive(true);
                fader->Play("SceneFadeIn");
            }
            co_await engine::WaitForSeconds(0.166);
            operation->SetAllowSceneActivation(true);
            if (engine::GameObject* screen = loadingScreen.get()) screen->SetActive(false);
            if (engine::Animator* fader = sceneFadder.get()) {
                fader->Play("SceneFadeOut");
                if (VarnelUtilities* utilities = VarnelUtilities::instance.get())
                    utilities->SetActive(fader->gameObject(), false, 0.16f);
            }
        }
        co_await engine::NextFrame{};
    }
}

void LoadingManager::RegisterMethods(engine::MethodTable& table) {
    // One name, two bindings: a scene name or a build index fixed in the editor data.
    table.Add<LoadingManager, static_cast<void (LoadingManager::*)(const std::string&)>(
                                  &LoadingManager::LoadScene)>("LoadScene");
    table.Add<LoadingManager, static_cast<void (LoadingManager::*)(int)>(&LoadingManager::LoadScene)>(
        "LoadScene");
}

void LoadingManager::VisitRefs(engine::RefVisitor& visitor) {
    visitor.required("loadingScreen", loadingScreen);
    visitor.required("sceneFadder", sceneFadder);
    visitor.required("loadingText", loadingText);
}

} // namespace VarnelKit
