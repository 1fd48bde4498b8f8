#pragma once
// Engine-internal: how colliders and rigid bodies are mirrored in the physics engine. Only the physics
// sources include this (it brings in the physics engine's headers).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorld;
struct BodyBinding;

inline btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Tags in btCollisionObject::getUserIndex() saying what the user pointer is.
enum : int { kOwnObjectTag = 1, kBodyTag = 2 };

enum class ShapeKind { Box, Sphere, Capsule, Other };

struct ColliderBinding {
    Collider* collider = nullptr;
    ShapeKind kind = ShapeKind::Other;
    uint64_t id = 0;
    size_t index = 0; ///< place in the world's list
    std::unique_ptr<btCollisionShape> shape;
    /// The collider's own object: static colliders and triggers. Null while it is part of a body's shape.
    std::unique_ptr<btCollisionObject> object;
    BodyBinding* body = nullptr;   ///< the body whose shape holds it (solid colliders of a body)
    Rigidbody* attached = nullptr; ///< the body carrying it, triggers included
    bool trigger = false;
    uint32_t version = 0;
    glm::vec3 scale{1};
    // The last pose handed over: world pose for an own object, pose relative to the body otherwise.
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    /// The trigger pass at which its pose or shape last changed: unmoved pairs keep their last answer.
    uint64_t lastMoved = 0;
};

struct BodyBinding {
    PhysicsWorld* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    /// Stands in for the shape of a body without colliders, so it still falls.
    std::unique_ptr<btSphereShape> placeholder;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderBinding*> children;
    bool inWorld = false;
    // The Transform pose last read or written, to tell when game code moved the object.
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    uint64_t lastMoved = 0;
};

} // namespace engine
