#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

constexpr float kMinNear = 1e-5f;
constexpr float kMinDepthRange = 1e-4f;
constexpr float kMinSize = 1e-5f;

bool Usable(const Camera& camera) {
    return camera.enabled() && !camera.isDestroyPending() && camera.gameObject()->activeInHierarchy();
}

template <class F> void ForEachUsableCamera(F&& fn) {
    const World* world = World::CurrentOrNull();
    if (!world) return;
    world->ForEachObject(
        [&](GameObject& object) {
            for (size_t i = 0; i < object.componentCount(); ++i)
                if (auto* camera = dynamic_cast<Camera*>(object.componentAt(i)); camera && Usable(*camera))
                    fn(object, *camera);
        },
        false);
}

/// The last main camera found in a world. It is kept while it stays usable, tagged and in the live tree;
/// any camera that starts drawing clears it, since it may come first in hierarchy order.
struct MainCameraCache final : WorldService {
    explicit MainCameraCache(World&) {}
    Ref<Camera> camera;
    uint64_t tagChanges = 0; // GameObject::mainCameraTagChanges() when it was found
};

/// Not under a template or an object on its way out (the hierarchy walk skips those trees).
bool InLiveTree(const GameObject& object) {
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        const GameObject& o = *t->gameObject();
        if (o.isTemplate() || o.isDestroyPending()) return false;
    }
    return true;
}

} // namespace

void Camera::OnEnable() {
    if (World* world = World::CurrentOrNull())
        if (auto* cache = world->FindService<MainCameraCache>()) cache->camera = nullptr;
}

glm::mat4 Camera::PerspectiveMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    const float fov = std::clamp(fieldOfViewDegrees, 1e-3f, 179.0f);
    const float n = std::max(nearPlane, kMinNear);
    const float f = std::max(farPlane, n + kMinDepthRange);
    return glm::perspectiveRH_NO(glm::radians(fov), std::max(aspect, 1e-6f), n, f);
}

glm::mat4 Camera::OrthographicMatrix(float size, float aspect, float nearPlane, float farPlane) {
    const float h = std::max(std::abs(size), kMinSize);
    const float w = h * std::max(aspect, 1e-6f);
    const float f = std::max(farPlane, nearPlane + kMinDepthRange);
    return glm::orthoRH_NO(-w, w, -h, h, nearPlane, f);
}

void Camera::SetOrthographic(bool orthographic) {
    orthographic_ = orthographic;
    customProjection_.reset();
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::projectionMatrix() const {
    if (customProjection_) return *customProjection_;
    return orthographic_ ? OrthographicMatrix(orthographicSize_, aspect(), nearClipPlane_, farClipPlane_)
                         : PerspectiveMatrix(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    // Position and rotation only: a scaled parent must not stretch the view. The Z flip turns the camera's
    // forward (+Z) into the -Z that the projection looks along.
    const Transform* t = transform();
    return glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation()) *
           glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = projectionMatrix() * view;
    // A point on the eye plane has no projection; keep the sign so points behind stay mirrored, not NaN.
    float w = clip.w;
    if (std::abs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

namespace {

/// The points of camera space on the near and far planes that project to the viewport point.
void UnprojectLine(const glm::mat4& projection, glm::vec2 viewport, glm::vec3& nearPoint,
                   glm::vec3& farPoint) {
    const glm::mat4 inverse = glm::inverse(projection);
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    const glm::vec4 n = inverse * glm::vec4(ndc, -1, 1);
    const glm::vec4 f = inverse * glm::vec4(ndc, 1, 1);
    nearPoint = glm::vec3(n) / n.w;
    farPoint = glm::vec3(f) / f.w;
}

} // namespace

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    glm::vec3 n, f;
    UnprojectLine(projectionMatrix(), glm::vec2(viewport), n, f);
    // Walk the line through both points to the asked depth (it passes the eye for a perspective view).
    const float dn = -n.z, df = -f.z;
    const float t = std::abs(df - dn) > 1e-12f ? (viewport.z - dn) / (df - dn) : 0.0f;
    const glm::vec3 p = n + (f - n) * t;
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(p, 1));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    glm::vec3 n, f;
    UnprojectLine(projectionMatrix(), viewport, n, f);
    const glm::mat4 toWorld = cameraToWorldMatrix();
    const glm::vec3 origin(toWorld * glm::vec4(n, 1));
    const glm::vec3 direction = glm::vec3(toWorld * glm::vec4(f, 1)) - origin;
    if (!(glm::dot(direction, direction) > 1e-20f)) return Ray(origin, transform()->forward());
    return Ray(origin, direction);
}

Ray Camera::ScreenPointToRay(glm::vec2 pixels) const {
    return ViewportPointToRay(
        {pixels.x / static_cast<float>(pixelWidth()), pixels.y / static_cast<float>(pixelHeight())});
}

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    // Asked for by every screen-to-world query, many times a frame: walking every object each time was a
    // third of a busy frame.
    MainCameraCache& cache = world->Service<MainCameraCache>();
    // A retag anywhere may make another camera the first main one.
    if (Camera* cached = cache.camera.get();
        cached && cache.tagChanges == GameObject::mainCameraTagChanges() && Usable(*cached) &&
        cached->CompareTag("MainCamera") && InLiveTree(*cached->gameObject()))
        return cached;
    Camera* found = nullptr;
    ForEachUsableCamera([&](GameObject& object, Camera& camera) {
        if (!found && object.CompareTag("MainCamera")) found = &camera;
    });
    cache.camera = found;
    cache.tagChanges = GameObject::mainCameraTagChanges();
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    ForEachUsableCamera([&](GameObject&, Camera& camera) { out.push_back(&camera); });
}

} // namespace engine
