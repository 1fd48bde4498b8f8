#pragma once
// Decoration: makes a prop turn, bob and pulse every frame, or shuttle between two local positions with
// tweens. Every setting is editor data; no game code reads or drives it.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace VarnelKit {

class AnimationScript : public engine::Component {
public:
    AnimationScript();

    /// Master switch of the per-frame turning, bobbing and pulsing (not of the two-point move).
    bool isAnimated = false;
    bool isRotating = false;
    bool isFloating = false;
    bool isScaling = false;
    /// Euler degrees per second per unit of rotationSpeed, about the object's own axes.
    glm::vec3 rotationAngle{0.0f};
    float rotationSpeed = 0;
    /// Distance along the object's own z axis per frame (not per second); its sign flips while bobbing.
    float floatSpeed = 0;
    bool goingUp;
    /// Seconds of one bobbing phase.
    float floatRate = 0;
    float floatTimer = 0;
    /// Local scale aimed at while shrinking.
    glm::vec3 startScale{0.0f};
    /// Local scale aimed at while growing.
    glm::vec3 endScale{0.0f};
    bool scalingUp;
    /// Share of the remaining way to the aimed scale covered per second.
    float scaleSpeed = 0;
    /// Seconds of one pulse phase.
    float scaleRate = 0;
    float scaleTimer = 0;
    bool ShouldUseTween = false;
    bool TweenMove = false;
    glm::vec3 TweenMoveStartPos{0.0f};
    glm::vec3 TweenMoveEndPos{0.0f};
    /// Seconds of each leg of the two-point move.
    float TimeDurationOfTweenMove = 0;
    /// The two-point move starts another cycle only while this is true.
    bool Loop = false;

    void Start() override;
    void Update() override;

private:
    engine::Routine MoveBetweenPoints();
};

} // namespace VarnelKit
