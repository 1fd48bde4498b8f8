#pragma once
// Loads a scene in the background while the loading screen shows the progress as text, then fades over to
// the new scene. Its two LoadScene operations are meant for editor bindings; whoever starts a load shows
// the loading screen.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace VarnelKit {

class LoadingManager : public engine::Component {
public:
    static inline engine::Ref<LoadingManager> instance;
    /// Hidden once the new scene may activate.
    engine::Ref<engine::GameObject> loadingScreen;
    /// The fader, with the states "SceneFadeIn" and "SceneFadeOut"; its object is switched on and off here.
    engine::Ref<engine::Animator> sceneFadder;
    engine::Ref<engine::Text> loadingText;

    void Awake() override;

    /// Loads the scene of that name.
    void LoadScene(const std::string& sceneName);
    /// Loads the scene at that build index (the argument holds an index despite its name).
    void LoadScene(int sceneName);

    /// "Loading... " and the share of the load done as a percentage (0 to 100, shortest form) and "%".
    static std::string ProgressText(float progress);

    static void RegisterMethods(engine::MethodTable& table);
    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    engine::Routine LoadSceneAsync(std::string sceneName, int sceneIndex);
};

} // namespace VarnelKit
