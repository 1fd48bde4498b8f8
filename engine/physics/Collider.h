#pragma once
// Base of the collider shapes. A collider takes part (picking, contacts) while the component is enabled and
// its object active. Shapes follow their object's position, rotation and scale; like the physics engine,
// they see the scale as one scale per axis of the object's own frame (the lossy scale), so a box stays a
// box under a rotated, non-uniformly scaled parent.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;
struct ColliderBinding;

class Collider : public Component {
public:
    /// A trigger reports contacts but does not push.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) {
        isTrigger_ = trigger;
        Changed();
    }

    /// The world-space box around the shape.
    virtual Bounds bounds() const = 0;
    /// The point of the shape nearest `point` (`point` itself when inside).
    virtual glm::vec3 ClosestPoint(glm::vec3 point) const { return bounds().ClosestPoint(point); }

    /// Changes with every setter, so a physics world mirroring the shape knows when to rebuild it.
    uint32_t shapeVersion() const { return shapeVersion_; }
    /// Grows with every setter of any collider: while it reads the same, no shape has changed.
    static uint64_t latestShapeChange() { return latestShapeChange_; }

    /// The rigid body that carries this collider: the nearest one on its object or a parent (null when
    /// none).
    Rigidbody* attachedRigidbody() const;

    // While enabled and active, the collider is part of its world's physics.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;
    // A copy is a new collider: it shares the settings, not the original's place in the physics world.
    Collider(const Collider& other)
        : Component(other), isTrigger_(other.isTrigger_), shapeVersion_(other.shapeVersion_) {}

    void Changed() {
        ++shapeVersion_;
        ++latestShapeChange_;
    }
    /// The shape's frame: the world point of a local point, the world rotation and the size of one local
    /// unit along each local axis.
    glm::vec3 WorldPoint(glm::vec3 local) const;
    glm::quat WorldRotation() const;
    glm::vec3 WorldScale() const;

private:
    friend class PhysicsWorld;
    inline static uint64_t latestShapeChange_ = 0;
    bool isTrigger_ = false;
    uint32_t shapeVersion_ = 0;
    ColliderBinding* binding_ = nullptr;
};

} // namespace engine
