#pragma once
// A capsule collider: a segment along one local axis (`direction` 0, 1, 2 = x, y, z) swept by `radius`;
// `height` is the whole length, caps included, so a height below twice the radius is a sphere.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center) {
        center_ = center;
        Changed();
    }
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        Changed();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        Changed();
    }
    int direction() const { return direction_; }
    /// Values outside 0..2 are ignored.
    void SetDirection(int direction) {
        if (direction < 0 || direction > 2) return;
        direction_ = direction;
        Changed();
    }

    Bounds bounds() const override;
    glm::vec3 ClosestPoint(glm::vec3 point) const override;

    /// The world ends of the capsule's inner segment and its world radius.
    void WorldSegment(glm::vec3& a, glm::vec3& b, float& radius) const;

private:
    glm::vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

} // namespace engine
