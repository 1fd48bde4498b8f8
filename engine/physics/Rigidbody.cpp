/*
 * Applies a rigid body's settings, motion and forces either to a simulated Bullet body or to plain
 * fields. binding_ decides which: while it is set, velocity, pose and sleep state come from the
 * bound body; while it is null, the stored fields and the Transform stand in. Settings land in the
 * fields first, and Apply then has the physics world refresh the bound body. Velocity and force
 * calls drop kinematic bodies and non-finite input before they wake anything.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBindings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Keeps the mass above zero, because AddForce divides an impulse by it.
constexpr float kMinMass = 1e-7f;
// NaN fails the comparison too, so it becomes 0 like a negative value.
float NonNegative(float v) { return v > 0 ? v : 0; }
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A quaternion near zero length describes no rotation, so its squared length must exceed 1e-12 (a
// length of about 1e-6).
bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           glm::dot(q, q) > 1e-12f;
}
} // namespace

bool Rigidbody::Refused(bool sound, const char* what) const {
    if (sound) return false;
    // A NaN let through would spread to the Transform and the physics engine's broad phase.
    Debug::LogWarning("Rigidbody on '" + gameObject()->name() + "': " + what +
                      " ignores a value that is not a finite number");
    return true;
}

// Reads the motion through the getters, because a bound original keeps its live velocity and sleep
// state in the Bullet body, not in its fields. binding_ is left at null, so the copy starts
// unbound.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), mass_(other.mass_), isKinematic_(other.isKinematic_), useGravity_(other.useGravity_),
      drag_(other.drag_), angularDrag_(other.angularDrag_), velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()), sleeping_(other.IsSleeping()) {}

void Rigidbody::Apply() {
    if (binding_) binding_->world->Refresh(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass > kMinMass ? mass : kMinMass;
    Apply();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    if (kinematic) {
        // A kinematic body refuses SetVelocity, so stored motion could not be cleared later and
        // would return once the body is dynamic again.
        velocity_ = glm::vec3(0);
        angularVelocity_ = glm::vec3(0);
    }
    isKinematic_ = kinematic;
    Apply();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Apply();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = NonNegative(drag);
    Apply();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = NonNegative(drag);
    Apply();
}

glm::vec3 Rigidbody::velocity() const {
    if (!binding_) return velocity_;
    if (!isKinematic_) return ToGlm(binding_->body->getLinearVelocity());
    const BodyBinding& b = *binding_;
    // Moving 0.1 units in a step of 0.02 s reads as 5 units per second. A step length of 0 gives
    // zero velocity instead of a division by zero.
    return b.stepSeconds > 0 ? (b.positionAfter - b.positionBefore) / b.stepSeconds : glm::vec3(0);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (isKinematic_ || Refused(Finite(velocity), "SetVelocity")) return;
    WakeUp();
    if (binding_)
        binding_->body->setLinearVelocity(ToBt(velocity));
    else
        velocity_ = velocity;
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (!binding_) return angularVelocity_;
    if (!isKinematic_) return ToGlm(binding_->body->getAngularVelocity());
    const BodyBinding& b = *binding_;
    if (!(b.stepSeconds > 0)) return glm::vec3(0);
    // The turn from the pose before to the pose after, the short way round.
    glm::quat turn = b.rotationAfter * glm::inverse(b.rotationBefore);
    // q and -q are the same rotation. A 270 degree turn has w = -0.71; negated, it reads as 90
    // degrees the other way.
    if (turn.w < 0) turn = -turn;
    const glm::vec3 axis(turn.x, turn.y, turn.z);
    const float sine = glm::length(axis);
    // With almost no turn the axis has no usable direction, and dividing by its length would blow
    // up.
    if (!(sine > 1e-7f)) return glm::vec3(0);
    // The vector part has length sin(angle/2) and w is cos(angle/2), so atan2 gives half the
    // angle. For 90 degrees both are 0.71, which yields pi/4, doubled to pi/2; over 0.02 s that is
    // about 78.5 radians per second.
    return axis / sine * (2.0f * std::atan2(sine, turn.w) / b.stepSeconds);
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (isKinematic_ || Refused(Finite(velocity), "SetAngularVelocity")) return;
    WakeUp();
    if (binding_)
        binding_->body->setAngularVelocity(ToBt(velocity));
    else
        angularVelocity_ = velocity;
}

glm::vec3 Rigidbody::position() const {
    if (!binding_) return transform()->position();
    // A kinematic body is where it was last handed over (it may be out of the engine's world).
    return isKinematic_ ? binding_->position : ToGlm(binding_->body->getWorldTransform().getOrigin());
}

glm::quat Rigidbody::rotation() const {
    if (!binding_) return transform()->rotation();
    return isKinematic_ ? binding_->rotation : ToGlm(binding_->body->getWorldTransform().getRotation());
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic_ || Refused(Finite(force), "AddForce")) return;
    WakeUp();
    if (!binding_) {
        // Out of the world no step comes, so only the instant changes are kept.
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        // Force and Acceleration match neither test and are dropped. An impulse of 10 on a mass of
        // 2 adds 5 to the stored velocity.
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    btRigidBody& body = *binding_->body;
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying first cancels it: acceleration 2 on
        // mass 3 is applied as force 6.
        body.applyCentralForce(ToBt(force * mass_));
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
        break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    // Strength depends on the nearest collider point, but direction runs from the explosion to the
    // body's position. Kinematic bodies are turned away at the end, by AddForce.
    const glm::vec3 centre = position();
    // Distance to the nearest point of the body's colliders (its centre when it has none).
    glm::vec3 nearest = centre;
    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) {
        // A child collider can be attached to another Rigidbody, so only those attached to this
        // one count.
        if (!c->isActiveAndEnabled() || c->attachedRigidbody() != this) continue;
        const glm::vec3 p = c->ClosestPoint(explosionPosition);
        const float d = glm::length(p - explosionPosition);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    const float distance = glm::length(nearest - explosionPosition);
    float falloff = 1;
    if (explosionRadius > 0) {
        if (distance > explosionRadius) return;
        // Force 100 with radius 10 and distance 4 gives a falloff of 0.6, so a push of 60. The
        // radius test above also keeps this from dividing by zero.
        falloff = 1 - distance / explosionRadius;
    }
    // Lowering the apparent centre tilts the push upwards.
    const glm::vec3 from = explosionPosition - glm::vec3(0, upwardsModifier, 0);
    // For an explosion at the origin, a body at (2, 0, 0) and a modifier of 2, this is (2, 2, 0),
    // a push 45 degrees upwards.
    glm::vec3 direction = centre - from;
    const float length = glm::length(direction);
    // A body right on the apparent centre has no direction away from it, so it is pushed straight
    // up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0, 1, 0);
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(glm::vec3 position) {
    if (Refused(Finite(position), "MovePosition")) return;
    transform()->SetPosition(position);
    WakeUp();
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    if (Refused(Finite(rotation), "MoveRotation")) return;
    transform()->SetRotation(rotation);
    WakeUp();
}

void Rigidbody::Sleep() {
    if (!binding_) {
        sleeping_ = true;
        velocity_ = angularVelocity_ = glm::vec3(0);
        return;
    }
    btRigidBody& body = *binding_->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Forces still waiting for a step would otherwise act once the body wakes.
    body.clearForces();
    // The plain setter leaves a body in DISABLE_DEACTIVATION as it is, and WakeUp puts kinematic
    // bodies in that state, so the change is forced.
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!binding_) {
        sleeping_ = false;
        return;
    }
    btRigidBody& body = *binding_->body;
    if (body.getActivationState() != ISLAND_SLEEPING) return;
    body.forceActivationState(isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Restarts the idle timer, so time counted before the sleep does not soon send the body back
    // to it.
    body.setDeactivationTime(0);
}

bool Rigidbody::IsSleeping() const {
    return binding_ ? binding_->body->getActivationState() == ISLAND_SLEEPING : sleeping_;
}

void Rigidbody::OnEnable() {
    // With no current world the body stays unbound and goes on using its stored fields.
    if (World* world = World::CurrentOrNull()) world->Service<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (!binding_) return;
    if (World* world = World::CurrentOrNull())
        if (auto* physics = world->FindService<PhysicsWorld>()) physics->Remove(*this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

} // namespace engine
