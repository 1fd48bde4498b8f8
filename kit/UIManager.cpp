#include "kit/UIManager.h"

#include "engine/core/Engine.h"

namespace VarnelKit {

void UIManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

} // namespace VarnelKit
