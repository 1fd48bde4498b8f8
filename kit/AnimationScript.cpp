#include "kit/AnimationScript.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace VarnelKit {

using engine::Time;
using engine::Transform;
using engine::Tween;

AnimationScript::AnimationScript() : goingUp(true), scalingUp(true) {}

void AnimationScript::Start() { StartCoroutine(MoveBetweenPoints()); }

void AnimationScript::Update() {
    if (!isAnimated) return;
    const float dt = Time::deltaTime();
    Transform& t = *transform();

    if (isRotating) t.Rotate(rotationAngle * rotationSpeed * dt);

    // The bob is a fixed step per frame; while paused no game time passes, so its phase could never end
    // and the prop would drift away for as long as the pause lasts.
    if (isFloating && dt > 0) {
        floatTimer += dt;
        t.Translate(t.TransformDirection(glm::vec3(0, 0, floatSpeed)));
        if (floatTimer >= floatRate) {
            // The speed flips only when a forward phase ends, so after the first phase the bob runs two
            // phases each way.
            if (goingUp) {
                goingUp = false;
                floatTimer = 0;
                floatSpeed = -floatSpeed;
            } else {
                goingUp = true;
                floatTimer = 0;
            }
        }
    }

    if (isScaling) {
        scaleTimer += dt;
        const glm::vec3 aimed = scalingUp ? endScale : startScale;
        const float share = std::clamp(scaleSpeed * dt, 0.0f, 1.0f);
        const glm::vec3 scale = t.localScale();
        t.SetLocalScale(scale + (aimed - scale) * share);
        if (scaleTimer >= scaleRate) {
            scaleTimer = 0;
            scalingUp = !scalingUp;
        }
    }
}

engine::Routine AnimationScript::MoveBetweenPoints() {
    if (!ShouldUseTween || !TweenMove) co_return;
    const engine::Ref<AnimationScript> self(this);
    while (Loop) {
        Tween::LocalMove(*transform(), TweenMoveEndPos, TimeDurationOfTweenMove).OnComplete([self] {
            if (AnimationScript* script = self.get())
                Tween::LocalMove(*script->transform(), script->TweenMoveStartPos,
                                 script->TimeDurationOfTweenMove);
        });
        co_await engine::WaitForSeconds(2.0 * TimeDurationOfTweenMove);
    }
}

} // namespace VarnelKit
