/*
 * Start builds the two projection matrices and the camera list that the other methods rely on, so
 * it has to run before them. Choosing a view changes virtual camera priorities and notes the
 * chosen lens in currentCameraFov. BlendToMatrix then hands the main camera's projection to the
 * LerpFromTo coroutine, which writes it frame by frame. A blend to perspective reads that noted
 * lens, so pick the view before starting the blend.
 */
#include "Script/CameraManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace {

constexpr float kBlendSeconds = 2;

// Matrices count as equal when every column differs by less than 0.00001 in length.
bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
    constexpr float kEpsilon = 0.00001f;
    for (int c = 0; c < 4; ++c) {
        const glm::vec4 d = a[c] - b[c];
        // Squared lengths are compared, which saves a root. Written as a negated "less than", the
        // test also treats a NaN column as different.
        if (!(glm::dot(d, d) < kEpsilon * kEpsilon)) return false;
    }
    return true;
}

} // namespace

void CameraManager::Awake() {
    // The first one to wake keeps the place; a later one leaves it alone.
    if (!instance) instance = this;
}

void CameraManager::Start() {
    // Both sides are cast before dividing, since whole numbers would turn 1080 / 1920 into 0
    // instead of 0.5625.
    aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    ortho = engine::Camera::OrthographicMatrix(orthographicSize, aspect, near, far);
    perspective = engine::Camera::PerspectiveMatrix(fov, aspect, near, far);
    if (engine::Camera* camera = GetComponent<engine::Camera>())
        camera->SetProjectionMatrix(ortho);
    else
        engine::Debug::LogError("CameraManager on '" + name() + "' has no camera on its object to blend");
    orthoOn = true;
    // The list must be filled before the priority call below, which lowers only the cameras found
    // in it.
    cameras.clear();
    for (engine::VirtualCamera* cam : engine::World::Current().FindObjectsOfType<engine::VirtualCamera>())
        cameras.emplace_back(cam);
    SetVirtualCameraPriority(homeScreenCamera, 10);
    BlendToMatrix(ortho, 0.5f);
}

void CameraManager::SetVirtualCameraPriority(engine::Ref<engine::VirtualCamera> cam, int priority) {
    for (const engine::Ref<engine::VirtualCamera>& other : cameras)
        if (engine::VirtualCamera* c = other.get(); c && c != cam.get()) c->SetPriority(0);
    // With an empty `cam` the listed cameras still drop to 0, and currentCameraFov keeps its
    // former value.
    if (engine::VirtualCamera* c = cam.get()) {
        c->SetPriority(priority);
        currentCameraFov = c->fieldOfView;
    }
}

void CameraManager::GameScreenCameraPriority(int n) {
    const int count = static_cast<int>(gameScreenVirtualCameras.size());
    // With 5 views, n = 3 picks index 2 and n = 8 picks index 4; n = 0 gives -1, which matches no
    // index.
    const int chosen = n <= 0 ? -1 : std::min(n, count) - 1;
    for (int i = 0; i < count; ++i) {
        engine::VirtualCamera* c = gameScreenVirtualCameras[i].get();
        if (!c) continue;
        if (i == chosen) {
            c->SetPriority(10);
            currentCameraFov = c->fieldOfView;
        } else {
            c->SetPriority(0);
        }
    }
}

engine::Coroutine CameraManager::BlendToMatrix(glm::mat4 targetMatrix, float duration) {
    // Two blends running together would both write the projection. This stops every coroutine of
    // the component, so one added for another purpose would end here too.
    StopAllCoroutines();
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return {};
    return StartCoroutine(LerpFromTo(camera->projectionMatrix(), targetMatrix, duration));
}

glm::mat4 CameraManager::MatrixLerp(const glm::mat4& from, const glm::mat4& to, float time) {
    const float t = std::clamp(time, 0.0f, 1.0f);
    glm::mat4 out;
    // An element going from 2 to 6 at t = 0.25 becomes 3.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c][r] = from[c][r] + t * (to[c][r] - from[c][r]);
    return out;
}

engine::Routine CameraManager::LerpFromTo(glm::mat4 src, glm::mat4 dest, float duration) {
    duration = kBlendSeconds;
    const double start = engine::Time::timeAsDouble();
    // The perspective ends at the lens of the view that got priority last.
    if (SameMatrix(dest, perspective))
        dest = engine::Camera::PerspectiveMatrix(currentCameraFov, aspect, near, far);
    // The loop ends without writing the full end value, so `dest` is set exactly after it.
    for (double elapsed = 0; elapsed < duration; elapsed = engine::Time::timeAsDouble() - start) {
        if (engine::Camera* camera = GetComponent<engine::Camera>())
            camera->SetProjectionMatrix(MatrixLerp(src, dest, static_cast<float>(elapsed / duration)));
        co_await engine::NextFrame{};
    }
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) co_return;
    camera->SetProjectionMatrix(dest);
    if (SameMatrix(dest, perspective)) {
        // Switching the flag hands the projection back to the camera's own perspective settings.
        camera->SetOrthographic(true);
        camera->SetOrthographic(false);
    }
}

void CameraManager::VisitRefs(engine::RefVisitor& visitor) {
    visitor.optional("cameras", cameras);
    visitor.required("homeScreenCamera", homeScreenCamera);
    visitor.required("homeScreenStartCamera", homeScreenStartCamera);
    visitor.optional("gameScreenCamera", gameScreenCamera);
    visitor.required("upgradeScreenCamera", upgradeScreenCamera);
    visitor.required("gameScreenVirtualCameras", gameScreenVirtualCameras);
}
