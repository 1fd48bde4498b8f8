#pragma once
// A sphere collider: `center` in the object's local frame, `radius` scaled by the object's largest axis
// scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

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

    Bounds bounds() const override;
    glm::vec3 ClosestPoint(glm::vec3 point) const override;

    glm::vec3 worldCenter() const { return WorldPoint(center_); }
    float worldRadius() const;

private:
    glm::vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

} // namespace engine
