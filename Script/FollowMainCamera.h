#pragma once
// Sits on the second camera that draws the 3D world: after each frame it follows the main camera's
// position, orientation and orthographic settings (only in frames where the main camera moved), and it
// blends its own projection between orthographic and perspective like the camera manager does.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"

class FollowMainCamera : public engine::Component {
public:
    static inline engine::Ref<FollowMainCamera> Instance;
    /// The camera to follow (the one the camera manager sits on).
    engine::Ref<engine::Camera> mainCamera;
    /// The camera on this object.
    engine::Ref<engine::Camera> world3DCamera;
    /// Main camera position last copied.
    glm::vec3 currentCameraPosition{0, 0, 0};
    glm::mat4 ortho{1.0f};
    glm::mat4 perspective{1.0f};
    float fov = 60;
    float near = 0.3f;
    float far = 1000;
    float orthographicSize = 50;
    float aspect = 0;
    bool orthoOn = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    /// Cancels a running blend and starts one from this camera's current projection to `targetMatrix`;
    /// `duration` is not used, every blend lasts 2 s.
    engine::Coroutine BlendToMatrix(glm::mat4 targetMatrix, float duration);
    /// Element by element from `from` to `to`, `time` clamped to 0..1.
    static glm::mat4 MatrixLerp(const glm::mat4& from, const glm::mat4& to, float time);
    engine::Routine LerpFromTo(glm::mat4 src, glm::mat4 dest, float duration);

    void VisitRefs(engine::RefVisitor& visitor) override;
};
