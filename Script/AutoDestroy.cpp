#include "Script/AutoDestroy.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace {

constexpr double kHeadFadeDelay = 1.5;
constexpr double kHeadFadeSeconds = 1;

} // namespace

void AutoDestroy::Start() {
    if (!isHead) {
        engine::Destroy(gameObject(), timeToDestroy);
        return;
    }
    engine::MeshRenderer* fading = renderer.get();
    if (!fading) {
        // Nothing to fade: the head still goes when the fade would have ended.
        engine::Destroy(gameObject(), kHeadFadeDelay + kHeadFadeSeconds);
        return;
    }
    const engine::Ref<engine::GameObject> self(gameObject());
    engine::Tween::Fade(*fading, 0, kHeadFadeSeconds).SetDelay(kHeadFadeDelay).OnComplete([self] {
        engine::Destroy(self);
    });
}
