/*
 * Keeps a second camera in step with the main one and blends projection matrices over time. Start
 * builds an orthographic and a perspective matrix and begins with the orthographic one; LateUpdate
 * then copies the main camera's pose and size when its position changes. BlendToMatrix drives
 * LerpFromTo, which writes a mixed matrix each frame to the camera on this same object.
 */
#include "Script/FollowMainCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace {

constexpr float kBlendSeconds = 2;

} // namespace

// The first one to awake keeps the shared slot; later ones leave it alone.
void FollowMainCamera::Awake() {
    if (!Instance) Instance = this;
}

void FollowMainCamera::Start() {
    // Taken once, so both matrices keep the screen shape found at start; a 1080 × 1920 screen
    // gives 0.5625.
    aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    ortho = engine::Camera::OrthographicMatrix(orthographicSize, aspect, near, far);
    perspective = engine::Camera::PerspectiveMatrix(fov, aspect, near, far);
    if (engine::Camera* camera = world3DCamera.get()) camera->SetProjectionMatrix(ortho);
    orthoOn = true;
    BlendToMatrix(ortho, 0.5f);
}

void FollowMainCamera::LateUpdate() {
    engine::Camera* main = mainCamera.get();
    if (!main) return;
    const glm::vec3 position = main->transform()->position();
    const glm::vec3 moved = currentCameraPosition - position;
    constexpr float kEpsilon = 0.00001f;
    // Compares squared lengths, which saves a square root. While the main camera stays in place,
    // nothing below is copied.
    if (glm::dot(moved, moved) < kEpsilon * kEpsilon) return;
    currentCameraPosition = position;
    if (engine::Camera* own = world3DCamera.get()) {
        // Setting the flag drops a hand-set projection (a blend in progress), so it is set only on a change.
        if (own->orthographic() != main->orthographic()) own->SetOrthographic(main->orthographic());
        own->SetOrthographicSize(main->orthographicSize());
    }
    transform()->SetRotation(main->transform()->rotation());
    transform()->SetPosition(currentCameraPosition);
}

engine::Coroutine FollowMainCamera::BlendToMatrix(glm::mat4 targetMatrix, float duration) {
    // Ends a blend still running, so that two do not write the projection in turn.
    StopAllCoroutines();
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return {};
    return StartCoroutine(LerpFromTo(camera->projectionMatrix(), targetMatrix, duration));
}

// Mixes element by element: 2 towards 4 at t = 0.25 gives 2.5.
glm::mat4 FollowMainCamera::MatrixLerp(const glm::mat4& from, const glm::mat4& to, float time) {
    const float t = std::clamp(time, 0.0f, 1.0f);
    glm::mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c][r] = from[c][r] + t * (to[c][r] - from[c][r]);
    return out;
}

engine::Routine FollowMainCamera::LerpFromTo(glm::mat4 src, glm::mat4 dest, float duration) {
    // Replaces the caller's value, so each blend lasts 2 s, including the one Start requests with
    // 0.5.
    duration = kBlendSeconds;
    const double start = engine::Time::timeAsDouble();
    for (double elapsed = 0; elapsed < duration; elapsed = engine::Time::timeAsDouble() - start) {
        if (engine::Camera* camera = GetComponent<engine::Camera>())
            camera->SetProjectionMatrix(MatrixLerp(src, dest, static_cast<float>(elapsed / duration)));
        co_await engine::NextFrame{};
    }
    // The loop ends before the fraction is known to have reached 1, so the exact target is set
    // here.
    if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->SetProjectionMatrix(dest);
}

void FollowMainCamera::VisitRefs(engine::RefVisitor& visitor) {
    visitor.required("mainCamera", mainCamera);
    visitor.required("world3DCamera", world3DCamera);
}
