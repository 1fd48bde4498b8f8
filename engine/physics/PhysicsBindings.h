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
class GameObject;
class Rigidbody;
class Transform;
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
    GameObject* owner = nullptr;    ///< the collider's object
    Transform* transform = nullptr; ///< and its Transform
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
    // The Transform's marks when its pose and its parents were last read; `moved`: read, not handed over.
    uint64_t poseSeen = 0;
    uint64_t hierarchySeen = 0;
    bool moved = false;
    /// An own object that is a sphere or capsule: its world segment and radius, for the trigger pass.
    bool round = false;
    glm::vec3 segmentA{0}, segmentB{0};
    float radius = 0;
};

struct BodyBinding {
    PhysicsWorld* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr; ///< the body's object's
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    /// Stands in for the shape of a body without colliders, so it still falls.
    std::unique_ptr<btSphereShape> placeholder;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderBinding*> children;
    /// In the engine's world. A kinematic body without solid colliders touches nothing and stays out.
    bool inWorld = false;
    bool dynamic = false; ///< in the world and not kinematic (counted for the step)
    // The Transform pose last read or written, to tell when game code moved the object.
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    uint64_t poseSeen = 0;
    uint64_t lastMoved = 0;
    // A kinematic body's velocity is its pose change over the last step: the poses at the last two steps.
    // They are kept only while it moves (2 steps after a move, so the step after the last move brings
    // the velocity back to 0) and the velocity is worked out when asked for.
    int velocitySteps = 0;
    float stepSeconds = 0;
    glm::vec3 positionBefore{0}, positionAfter{0};
    glm::quat rotationBefore{1, 0, 0, 0}, rotationAfter{1, 0, 0, 0};
};

} // namespace engine
