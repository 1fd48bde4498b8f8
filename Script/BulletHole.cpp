#include "Script/BulletHole.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace {

constexpr double kShownSeconds = 3;
constexpr double kFadeSeconds = 1;

} // namespace

void BulletHole::Start() { StartCoroutine(HoleSpriteFadeOut()); }

engine::Routine BulletHole::HoleSpriteFadeOut() {
    co_await engine::WaitForSeconds(kShownSeconds);
    engine::SpriteRenderer* sprite = bulletHoleSpriteRenderer.get();
    if (!sprite) {
        // Nothing to fade: the hole still goes when the fade would have ended.
        engine::Destroy(gameObject(), kFadeSeconds);
        co_return;
    }
    const engine::Ref<engine::GameObject> self(gameObject());
    engine::Tween::Fade(*sprite, 0, kFadeSeconds).OnComplete([self] { engine::Destroy(self); });
}
