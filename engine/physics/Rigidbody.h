#pragma once
// A rigid body: puts its object (and the solid colliders on it and its children) under the physics
// simulation. A dynamic body moves by forces and gravity and writes its pose back to the Transform after each
// step; a kinematic one is moved by its Transform (or MovePosition) and pushes dynamic bodies without being
// pushed.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

struct BodyBinding;

enum class ForceMode {
    Force,          ///< continuous, mass-dependent: applied over the next step
    Acceleration,   ///< continuous, mass-independent
    Impulse,        ///< instant change of momentum
    VelocityChange, ///< instant change of velocity, mass-independent
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    // A copy shares the settings and motion, not the original's body in the physics world.
    Rigidbody(const Rigidbody& other);

    float mass() const { return mass_; }
    /// Values below 1e-7 (and NaN) become 1e-7.
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Linear damping per second (0 = none); negative values become 0.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    /// A kinematic body's velocity is its pose change over the last step.
    glm::vec3 velocity() const;
    /// SetVelocity, SetAngularVelocity, AddForce, MovePosition and MoveRotation ignore input that is not
    /// finite (and MoveRotation a rotation of zero length), with one warning each time.
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(glm::vec3 velocity);
    /// The body's world pose (its object's position and rotation after the last step).
    glm::vec3 position() const;
    glm::quat rotation() const;

    /// Wakes the body first. Force and Acceleration act over the next physics step; Impulse and
    /// VelocityChange change the velocity at once. Ignored on kinematic bodies.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// A push away from `explosionPosition`: full `explosionForce` at the centre, falling off linearly to 0
    /// at `explosionRadius` (measured to the closest point of the body's colliders; nothing beyond it; a
    /// radius of 0 pushes fully at any distance). `upwardsModifier` lowers the apparent centre by that much,
    /// so the push also lifts.
    void AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
    /// Puts the body (and its Transform) at `position`; a kinematic body moves there through the next step.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    /// Pushes the settings to the simulated body, when there is one.
    void Apply();
    /// Logs one line and answers true when a setter's input is not sound (not finite).
    bool Refused(bool sound, const char* what) const;

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    // Motion kept here while the body is out of the world.
    glm::vec3 velocity_{0};
    glm::vec3 angularVelocity_{0};
    bool sleeping_ = false;
    BodyBinding* binding_ = nullptr;
};

} // namespace engine
