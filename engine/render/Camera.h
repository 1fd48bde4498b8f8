#pragma once
// A camera: where the world is seen from and how it is projected. It looks along its transform's +Z with
// +X to the right and +Y up; screen points are pixels with the origin at the bottom left and z the distance
// in front of the camera along its view axis. The projection is built from the camera's own settings
// unless a matrix was set by hand (camera blends do that), which then stays until ResetProjectionMatrix or
// SetOrthographic. Each camera draws the renderers whose layer is in its culling mask, so a second camera
// (a copy that follows the main one, say) can show a few layers without drawing the world again.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace engine {

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    /// Vertical field of view in degrees (perspective only).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
    /// Half the height of the view in world units (orthographic only).
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    bool orthographic() const { return orthographic_; }
    /// Every call rebuilds the projection from the camera's settings, dropping a hand-set matrix.
    void SetOrthographic(bool orthographic);
    /// Drawing order: cameras with a lower depth draw first.
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    /// The renderer layers this camera draws: bit n for layer n. Every layer by default.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    /// Whether `layer` is in the culling mask; layers outside 0..31 are in no camera's mask.
    bool Sees(int layer) const {
        return layer >= 0 && layer < kLayerCount && ((cullingMask_ >> layer) & 1u) != 0;
    }
    /// Whether the UI overlay (the canvases) may be drawn after this camera. It is drawn once a frame, right
    /// after the last camera in depth order that allows it: by default the last camera, over everything.
    bool drawsOverlay() const { return drawsOverlay_; }
    void SetDrawsOverlay(bool draws) { drawsOverlay_ = draws; }

    /// The screen's width over its height.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    glm::mat4 projectionMatrix() const;
    /// Used as the projection until ResetProjectionMatrix or SetOrthographic.
    void SetProjectionMatrix(const glm::mat4& matrix) { customProjection_ = matrix; }
    void ResetProjectionMatrix() { customProjection_.reset(); }
    bool hasCustomProjection() const { return customProjection_.has_value(); }
    /// World to camera space; camera space looks along -Z (the usual GL form), so it pairs with the
    /// projection matrices below.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;

    /// x, y in pixels (origin bottom left), z the distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    /// The inverse: z is the distance in front of the camera along its forward axis.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    /// Like the screen forms with x, y in 0..1 across the view.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    /// A ray from the near plane through the pixel.
    Ray ScreenPointToRay(glm::vec2 pixels) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;

    /// The projections the camera builds, for code that blends between them. Degenerate settings (near
    /// plane at or behind the eye, far plane not beyond it, zero size) are raised to the smallest sound ones.
    static glm::mat4 PerspectiveMatrix(float fieldOfViewDegrees, float aspect, float nearPlane,
                                       float farPlane);
    static glm::mat4 OrthographicMatrix(float size, float aspect, float nearPlane, float farPlane);

    /// The first enabled camera on an active object tagged "MainCamera", in hierarchy order; null when none.
    /// The answer is kept while that camera stays usable and tagged, and dropped when any camera is enabled;
    /// until then another object newly tagged "MainCamera", or moved ahead of it in the hierarchy, does
    /// not take over.
    static Camera* main();
    /// Every enabled camera on an active object, in hierarchy order.
    static std::vector<Camera*> allCameras();
    /// The same into `out`, reusing its memory.
    static void AllCameras(std::vector<Camera*>& out);

    void OnEnable() override;

private:
    float fieldOfView_ = 60;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float depth_ = 0;
    uint32_t cullingMask_ = kEverything;
    bool drawsOverlay_ = true;
    std::optional<glm::mat4> customProjection_;
};

} // namespace engine
