#pragma once
// A box collider: `center` and `size` in the object's local frame.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center) {
        center_ = center;
        Changed();
    }
    glm::vec3 size() const { return size_; }
    void SetSize(glm::vec3 size) {
        size_ = size;
        Changed();
    }

    Bounds bounds() const override;
    glm::vec3 ClosestPoint(glm::vec3 point) const override;

    /// Half sizes of the box in world units along its own (rotated) axes.
    glm::vec3 worldExtents() const;

private:
    glm::vec3 center_{0, 0, 0};
    glm::vec3 size_{1, 1, 1};
};

} // namespace engine
