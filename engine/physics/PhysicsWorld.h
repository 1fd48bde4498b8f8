#pragma once
// The world's physics: every enabled collider on an active object and every rigid body, mirrored in a
// physics engine world. Stepped after each fixed step by the fixed delta; after each step dynamic bodies
// write their poses back and trigger contacts are delivered (OnTriggerEnter / OnTriggerExit to every enabled
// component of both objects, once per overlap begun or ended). A collider leaving the world (disabled,
// inactive or destroyed) ends its overlaps without calls. Made on first use, when the first collider or body
// is enabled.
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ray.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public WorldService {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;
    void SetGravity(glm::vec3 gravity);

    /// One simulation step of `seconds`: shapes and poses taken from the objects, the step, poses written
    /// back, trigger contacts delivered. The world calls it after each fixed step.
    void Step(float seconds);
    /// Brings the physics shapes and poses up to date with the objects (queries do it themselves). Only
    /// objects whose Transform or collider settings changed since are read, so it costs next to nothing
    /// when nothing moved.
    void Sync();

    /// The nearest collider the ray enters within `maxDistance` (triggers included; one the ray starts
    /// inside is not hit).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
    /// Every collider the ray enters, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity);
    /// Every collider a sphere touches as it moves from `origin` along `direction`, nearest first; those
    /// overlapping it at the start come first with distance 0 and their point nearest `origin`.
    std::vector<RaycastHit> SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                          float maxDistance = kInfinity);
    /// Every collider overlapping the sphere (triggers included).
    std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius);

    size_t colliderCount() const;
    size_t bodyCount() const;
    /// Wall-clock cost of the last Step, in seconds (for the frame-cost figures).
    double lastStepSeconds() const { return lastStepSeconds_; }

    // Called by the components as they enter and leave the world.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    /// Takes a body's changed settings (mass, kinematic, gravity, drag).
    void Refresh(Rigidbody& body);

    struct Impl;

private:
    /// The hits of `ray` into `out` (emptied first), nearest first, one per collider.
    void RaycastInto(const Ray& ray, float maxDistance, std::vector<RaycastHit>& out);
    World& world_;
    std::unique_ptr<Impl> impl_;
    double lastStepSeconds_ = 0;
};

} // namespace engine
