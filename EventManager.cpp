#include "EventManager.h"

#include "engine/core/Scene.h"
#include "engine/platform/LumenarSdk.h"

void EventManager::Awake() {
    engine::LumenarApi& api = engine::LumenarSdk::GetApi();
    // The SDK may report ready long after this component is gone (a scene load, a destroy); the handle
    // turns the late call into nothing instead of a call into a dead object.
    engine::Ref<EventManager> self(this);
    api.AddReadyListener([self] {
        if (EventManager* manager = self.get()) manager->OnLumenarReady();
    });
    engine::LumenarSdk::GetApi().Initialize(nullptr);
}

void EventManager::OnLumenarReady() { engine::SceneManager::LoadScene(1); }

void EventManager::RegisterMethods(engine::MethodTable& table) {
    table.Add<EventManager, &EventManager::OnLumenarReady>("OnLumenarReady");
}
