#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <utility>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairMap.h"
#include "engine/physics/PhysicsBindings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Contacts deeper than this count as touching; the narrow phase also reports near misses.
constexpr btScalar kTouch = 1e-4f;
constexpr float kMinSize = 1e-4f;
constexpr float kBoxMargin = 0.04f;
/// How far ahead of a moving box the broad phase stretches it, as a share of its size.
constexpr btScalar kBoxPrediction = 0.75f;

btTransform MakeTransform(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

ShapeKind KindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    return ShapeKind::Other;
}

/// The world point of a point in `t`'s frame; a root (most moving objects) needs no matrices.
glm::vec3 WorldPointOf(const Transform& t, glm::vec3 local) {
    if (t.parent()) return t.TransformPoint(local);
    return t.localPosition() + t.localRotation() * (t.localScale() * local);
}

/// The shape's world centre (rotation is the object's).
glm::vec3 ShapeCentre(const ColliderBinding& b) {
    const Collider& c = *b.collider;
    switch (b.kind) {
    case ShapeKind::Box:
        return WorldPointOf(*b.transform, static_cast<const BoxCollider&>(c).center());
    case ShapeKind::Sphere:
        return WorldPointOf(*b.transform, static_cast<const SphereCollider&>(c).center());
    case ShapeKind::Capsule:
        return WorldPointOf(*b.transform, static_cast<const CapsuleCollider&>(c).center());
    case ShapeKind::Other:
        break;
    }
    return c.bounds().center;
}

std::unique_ptr<btCollisionShape> BuildShape(const ColliderBinding& b) {
    const Collider& c = *b.collider;
    switch (b.kind) {
    case ShapeKind::Box: {
        const glm::vec3 e = glm::max(static_cast<const BoxCollider&>(c).worldExtents(), glm::vec3(kMinSize));
        auto box = std::make_unique<btBoxShape>(ToBt(e));
        // The margin rounds the corners; keep it within the box.
        box->setMargin(std::min(kBoxMargin, 0.5f * std::min({e.x, e.y, e.z})));
        return box;
    }
    case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(
            std::max(static_cast<const SphereCollider&>(c).worldRadius(), kMinSize));
    case ShapeKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        glm::vec3 a, e;
        float radius = 0;
        capsule.WorldSegment(a, e, radius);
        radius = std::max(radius, kMinSize);
        const float length = glm::length(e - a);
        switch (capsule.direction()) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, length);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, length);
        default:
            return std::make_unique<btCapsuleShape>(radius, length);
        }
    }
    case ShapeKind::Other:
        break;
    }
    // An unknown shape takes part as its world box.
    const Bounds bounds = c.bounds();
    return std::make_unique<btBoxShape>(ToBt(glm::max(bounds.extents, glm::vec3(kMinSize))));
}

/// Which binding an object found by a query stands for (a body's shape child picks its collider).
ColliderBinding* BindingOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kOwnObjectTag)
        return static_cast<ColliderBinding*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    auto* body = static_cast<BodyBinding*>(object->getUserPointer());
    if (body->children.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size()))
        return body->children.front();
    return body->children[static_cast<size_t>(childIndex)];
}

/// Collects every object touching the tested one (not just the nearest contact).
struct TouchCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<ColliderBinding*> found;
    explicit TouchCollector(const btCollisionObject* s) : self(s) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > kTouch) return 0;
        const bool firstIsSelf = w0->getCollisionObject() == self;
        const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        if (ColliderBinding* b = BindingOf(other, firstIsSelf ? index1 : index0))
            if (std::find(found.begin(), found.end(), b) == found.end()) found.push_back(b);
        return 0;
    }
};

struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderBinding* binding;
        btScalar fraction;
        btVector3 normal;
    };
    explicit RayCollector(std::vector<Hit>& kept) : hits(kept) { hits.clear(); }
    std::vector<Hit>& hits; // the world's kept memory: a ray test allocates nothing once it has grown
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (ColliderBinding* b = BindingOf(r.m_collisionObject, child)) {
            const btVector3 n =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.push_back({b, r.m_hitFraction, n});
        }
        return m_closestHitFraction; // keep looking: every hit is wanted
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    struct Hit {
        ColliderBinding* binding;
        btScalar fraction;
        btVector3 point, normal;
    };
    std::vector<Hit> hits;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (ColliderBinding* b = BindingOf(r.m_hitCollisionObject, child)) {
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            hits.push_back({b, r.m_hitFraction, r.m_hitPointLocal, n});
        }
        return m_closestHitFraction;
    }
};

struct Overlap {
    Ref<Collider> a, b;
    uint64_t seen = 0; ///< the last trigger pass that found it
    bool fresh = true; ///< begun in the pass that found it, not yet told
};
using OverlapMap = PairMap<Overlap>;
using PairKey = OverlapMap::Key;
struct KeyedOverlap {
    PairKey key;
    Overlap overlap;
};

/// The binding when `object` is a collider's own object, else null.
ColliderBinding* OwnBindingOf(const btCollisionObject* object) {
    return object->getUserIndex() == kOwnObjectTag ? static_cast<ColliderBinding*>(object->getUserPointer())
                                                   : nullptr;
}

/// Pairs with a trigger in them get no contact points: triggers are tested on their own after the step. Nor
/// do pairs where neither side is moved by the simulation: their contacts would push nothing.
void SolidPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return;
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    // The pair list works with loose boxes: a pair whose close boxes have not met yet needs no narrow phase
    // (one that has keeps it, so its contact points are dropped once apart).
    const btBroadphaseProxy& p0 = *pair.m_pProxy0;
    const btBroadphaseProxy& p1 = *pair.m_pProxy1;
    if (!pair.m_algorithm && !TestAabbAgainstAabb2(p0.m_aabbMin, p0.m_aabbMax, p1.m_aabbMin, p1.m_aabbMax))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

/// Squared distance between the segments p1-q1 and p2-q2 (either may be a point).
float SegmentDistanceSquared(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    constexpr float kTiny = 1e-12f;
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kTiny) {
        t = e <= kTiny ? 0.0f : std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            // Parallel segments may start anywhere on the first; the clamps below find the nearest pair.
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 gap = p1 + d1 * s - (p2 + d2 * t);
    return glm::dot(gap, gap);
}

/// Squared distance between the segment a-b and the box of half sizes `half` around the origin.
float SegmentBoxDistanceSquared(glm::vec3 a, glm::vec3 b, glm::vec3 half) {
    const glm::vec3 d = b - a;
    auto at = [&](float t) {
        const glm::vec3 p = a + d * t, gap = p - glm::clamp(p, -half, half);
        return glm::dot(gap, gap);
    };
    // Along the segment the squared distance is convex, and quadratic between the points where the segment
    // crosses a face plane: the least of the minima of those stretches is the minimum.
    float cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (const float face : {-half[i], half[i]}) {
            const float t = (face - a[i]) / d[i];
            if (!(t > 0 && t < 1)) continue;
            int k = n++;
            for (; k > 0 && cuts[k - 1] > t; --k) cuts[k] = cuts[k - 1];
            cuts[k] = t;
        }
    }
    cuts[n++] = 1;
    float best = std::min(at(0), at(1));
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        const glm::vec3 mid = a + d * (0.5f * (t0 + t1));
        // On this stretch each axis lies within its slab or beyond one face: sum of (a + t d - face)^2.
        float quadratic = 0, linear = 0;
        for (int i = 0; i < 3; ++i) {
            float face;
            if (mid[i] > half[i])
                face = half[i];
            else if (mid[i] < -half[i])
                face = -half[i];
            else
                continue;
            quadratic += d[i] * d[i];
            linear += 2 * d[i] * (a[i] - face);
        }
        const float t = quadratic > 0 ? std::clamp(-linear / (2 * quadratic), t0, t1) : t0;
        best = std::min(best, at(t));
    }
    return best;
}

/// A sphere or capsule at `pose` as its inner segment and radius, as the engine sees it; false for other
/// shapes.
bool RoundShape(const btCollisionShape& shape, const btTransform& pose, glm::vec3& a, glm::vec3& b,
                float& radius) {
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        a = b = ToGlm(pose.getOrigin());
        radius = static_cast<const btSphereShape&>(shape).getRadius();
        return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const btVector3 along = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        a = ToGlm(pose.getOrigin() - along);
        b = ToGlm(pose.getOrigin() + along);
        radius = capsule.getRadius();
        return true;
    }
    default:
        return false;
    }
}

/// Whether a sphere or capsule touches a box at `pose` (both as the engine sees them: the box is an inner box
/// with its margin around it, which rounds its edges).
bool RoundTouchesBox(glm::vec3 a, glm::vec3 b, float radius, const btCollisionShape& shape,
                     const btTransform& pose) {
    const auto& box = static_cast<const btBoxShape&>(shape);
    const btTransform inverse = pose.inverse();
    const glm::vec3 la = ToGlm(inverse(ToBt(a))), lb = ToGlm(inverse(ToBt(b)));
    const float reach = radius + box.getMargin() + kTouch;
    return SegmentBoxDistanceSquared(la, lb, ToGlm(box.getHalfExtentsWithoutMargin())) <= reach * reach;
}

bool IsBox(const btCollisionShape& shape) { return shape.getShapeType() == BOX_SHAPE_PROXYTYPE; }

/// Whether an own object touches a shape at `pose`, when the two can be measured directly: 1 touching,
/// 0 apart, -1 left to the engine's narrow phase. `round` and `a`, `b`, `radius`: the shape as a sphere or
/// capsule, when it is one.
int TouchDirectly(const ColliderBinding& x, const btCollisionShape& shape, const btTransform& pose,
                  bool round, glm::vec3 a, glm::vec3 b, float radius) {
    if (x.round && round) {
        const float reach = x.radius + radius + kTouch;
        return SegmentDistanceSquared(x.segmentA, x.segmentB, a, b) <= reach * reach ? 1 : 0;
    }
    if (x.round && IsBox(shape))
        return RoundTouchesBox(x.segmentA, x.segmentB, x.radius, shape, pose) ? 1 : 0;
    if (round && IsBox(*x.shape))
        return RoundTouchesBox(a, b, radius, *x.shape, x.object->getWorldTransform()) ? 1 : 0;
    return -1;
}

int TouchDirectly(const ColliderBinding& x, const ColliderBinding& y) {
    return TouchDirectly(x, *y.shape, y.object->getWorldTransform(), y.round, y.segmentA, y.segmentB,
                         y.radius);
}

} // namespace

struct PhysicsWorld::Impl {
    // Kept between ray tests so that a query in every frame allocates nothing.
    std::vector<RayCollector::Hit> rayHits;
    std::vector<RaycastHit> rayFound;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    glm::vec3 gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<ColliderBinding>> colliders;
    std::vector<std::unique_ptr<BodyBinding>> bodies;
    uint64_t nextId = 1;
    OverlapMap overlaps;
    uint64_t pass = 1; ///< trigger passes so far, counted from 1
    size_t dynamicBodies = 0;
    // The marks of the last full look at the objects: while neither has grown, nothing needs a look.
    uint64_t syncedPoses = 0, syncedShapes = 0;
    bool synced = false;
    // Kept between passes so a step allocates nothing once the world has settled.
    TouchCollector touches{nullptr};
    std::vector<KeyedOverlap> begun, ended;
    std::vector<BodyBinding*> reshaped;
    std::vector<Ref<Component>> listeners;

    Impl() {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        // Pairs are made the moment two boxes start to overlap, so the trigger pass can trust the pair list.
        broadphase.m_deferedcollide = false;
        // A moving box is held stretched ahead along its motion, so a walker needs a new place in the
        // broad phase only every few steps rather than every step.
        broadphase.m_prediction = kBoxPrediction;
        dispatcher.setNearCallback(SolidPairsOnly);
        dynamics.setGravity(ToBt(gravity));
        // Only moving objects need new boxes each step; moved static ones are updated as they move.
        dynamics.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // Components have all left by now (services outlive objects); whatever remains is only unhooked.
        for (auto& c : colliders) RemoveOwnObject(*c);
        for (auto& b : bodies)
            if (b->inWorld) dynamics.removeRigidBody(b->body.get());
    }

    // --- Own objects and bodies ----------------------------------------------------------------------

    void RemoveOwnObject(ColliderBinding& c) {
        if (!c.object) return;
        dynamics.removeCollisionObject(c.object.get());
        c.object.reset();
        c.round = false;
    }

    void AddOwnObject(ColliderBinding& c) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserPointer(&c);
        c.object->setUserIndex(kOwnObjectTag);
        c.position = ShapeCentre(c);
        c.rotation = c.transform->rotation();
        c.poseSeen = c.transform->poseVersion();
        c.object->setWorldTransform(MakeTransform(c.position, c.rotation));
        NoteRoundShape(c);
        c.lastMoved = pass;
        if (c.trigger) {
            // Triggers never push; their broad-phase pairs only say which shapes the trigger pass tests.
            c.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                        btCollisionObject::CF_STATIC_OBJECT);
            dynamics.addCollisionObject(c.object.get(), btBroadphaseProxy::SensorTrigger,
                                        btBroadphaseProxy::AllFilter);
        } else {
            c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            dynamics.addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        // Like the engine's own static bodies: asleep, so a step does not refresh their boxes (we do as they
        // move) and they never keep a resting body's contacts busy.
        c.object->setActivationState(ISLAND_SLEEPING);
        if (c.round) PlaceBox(c);
    }

    /// Gives an own object its new shape (a scale or settings change) where it stands in the world: taking
    /// it out and putting it back would cost a broad-phase removal and insertion, every frame of a
    /// spawn's grow-in. Its pairs stay; only their cached narrow-phase algorithms, made for the old
    /// shape, are dropped.
    void ReshapeOwnObject(ColliderBinding& c) {
        std::unique_ptr<btCollisionShape> shape = BuildShape(c);
        c.object->setCollisionShape(shape.get());
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(c.object->getBroadphaseHandle(),
                                                                  &dispatcher);
        c.shape = std::move(shape);
        c.position = ShapeCentre(c);
        c.rotation = c.transform->rotation();
        c.object->setWorldTransform(MakeTransform(c.position, c.rotation));
        NoteRoundShape(c);
        c.lastMoved = pass;
        PlaceBox(c);
    }

    /// Rebuilds a body's compound shape and mass from its children and its settings, and (re)enters it.
    void RebuildBody(BodyBinding& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        const bool wasSleeping = b.inWorld && body.getActivationState() == ISLAND_SLEEPING;
        const bool wasIn = b.inWorld;
        if (b.inWorld) dynamics.removeRigidBody(&body);
        b.inWorld = false;
        if (b.dynamic) --dynamicBodies;
        b.dynamic = false;

        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (ColliderBinding* c : b.children)
            b.compound->addChildShape(MakeTransform(c->position, c->rotation), c->shape.get());
        const bool empty = b.children.empty();
        if (empty) b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
        body.setCollisionShape(b.compound.get());
        b.lastMoved = pass;

        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (rb.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (empty) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(flags);

        if (rb.isKinematic()) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            b.positionBefore = b.positionAfter = b.position;
            b.rotationBefore = b.rotationAfter = b.rotation;
            b.velocitySteps = 0;
        } else {
            btVector3 inertia(0, 0, 0);
            b.compound->calculateLocalInertia(rb.mass(), inertia);
            body.setMassProps(rb.mass(), inertia);
        }
        body.updateInertiaTensor();
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
        // Per-second damping as the fraction of speed kept per second.
        body.setDamping(1.0f - std::exp(-rb.drag()), 1.0f - std::exp(-rb.angularDrag()));

        if (!wasIn || rb.isKinematic()) {
            // Out of the world a kinematic body's pose is not handed over: it starts from where it is.
            const btTransform pose = MakeTransform(b.position, b.rotation);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
        }
        if (rb.isKinematic() && empty) {
            // Nothing can touch it; it only follows its Transform (and keeps a velocity from that).
        } else if (empty) {
            dynamics.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, 0);
            b.inWorld = true;
        } else {
            dynamics.addRigidBody(&body);
            b.inWorld = true;
        }
        b.dynamic = b.inWorld && !rb.isKinematic();
        if (b.dynamic) ++dynamicBodies;
        if (rb.isKinematic())
            body.forceActivationState(DISABLE_DEACTIVATION);
        else if (wasSleeping || rb.sleeping_)
            body.forceActivationState(ISLAND_SLEEPING);
        else
            body.forceActivationState(ACTIVE_TAG);
        rb.sleeping_ = false;
    }

    void Detach(ColliderBinding& c) {
        if (!c.body) return;
        auto& kids = c.body->children;
        kids.erase(std::remove(kids.begin(), kids.end(), &c), kids.end());
        BodyBinding* body = c.body;
        c.body = nullptr;
        RebuildBody(*body);
    }

    /// Puts a collider where it belongs now: in its body's shape (a solid collider under a rigid body) or as
    /// an object of its own. Bodies whose shape changed are added to `changed`.
    void Place(ColliderBinding& c, std::vector<BodyBinding*>& changed) {
        const bool trigger = c.collider->isTrigger();
        Rigidbody* attached = c.collider->attachedRigidbody();
        if (attached && !attached->binding_) attached = nullptr;
        c.attached = attached;
        BodyBinding* want = attached && !trigger ? attached->binding_ : nullptr;
        if (want == c.body && trigger == c.trigger && (want || c.object)) return;
        c.trigger = trigger;
        if (c.body) {
            auto& kids = c.body->children;
            kids.erase(std::remove(kids.begin(), kids.end(), &c), kids.end());
            changed.push_back(c.body);
            c.body = nullptr;
        }
        RemoveOwnObject(c);
        if (want) {
            c.body = want;
            want->children.push_back(&c);
            LocalPose(c, c.position, c.rotation);
            changed.push_back(want);
        } else {
            AddOwnObject(c);
        }
    }

    void Rebuild(std::vector<BodyBinding*>& changed) {
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        for (BodyBinding* b : changed) RebuildBody(*b);
    }

    /// Places the colliders on `root` and below it (after a body there came or went).
    void PlaceTree(GameObject& root) {
        std::vector<BodyBinding*> changed;
        for (Collider* collider : root.GetComponentsInChildren<Collider>(true))
            if (collider->binding_) Place(*collider->binding_, changed);
        Rebuild(changed);
    }

    /// A body child's pose relative to its body's object.
    static void LocalPose(const ColliderBinding& c, glm::vec3& position, glm::quat& rotation) {
        const Transform& bodyTransform = *c.body->transform;
        const glm::quat inverse = glm::inverse(bodyTransform.rotation());
        position = inverse * (ShapeCentre(c) - bodyTransform.position());
        rotation = inverse * c.transform->rotation();
    }

    // --- Keeping up with the objects -----------------------------------------------------------------

    /// `stepping`: a simulation step follows at once, and it brings the boxes of awake bodies up to date
    /// itself. Only objects whose Transform or collider settings changed since the last look are read.
    void Sync(bool stepping = false) {
        const uint64_t poses = Transform::latestVersion(), shapes = Collider::latestShapeChange();
        if (synced && poses == syncedPoses && shapes == syncedShapes) return;
        // Places and shapes first: a collider whose trigger flag, parents, settings or scale changed.
        reshaped.clear();
        for (auto& cp : colliders) {
            ColliderBinding& c = *cp;
            const Transform& t = *c.transform;
            const uint64_t pose = t.poseVersion();
            const bool settings = c.version != c.collider->shapeVersion();
            if (pose == c.poseSeen && !settings) continue;
            bool rebuild = settings;
            if (pose != c.poseSeen) {
                c.poseSeen = pose;
                c.moved = true;
                const uint64_t hierarchy = t.hierarchyVersion();
                // Moved under another parent: it may belong to another body now.
                if (hierarchy != c.hierarchySeen) {
                    c.hierarchySeen = hierarchy;
                    Place(c, reshaped);
                }
                rebuild = rebuild || t.lossyScale() != c.scale;
            }
            if (settings && c.collider->isTrigger() != c.trigger) Place(c, reshaped);
            if (!rebuild) continue;
            c.version = c.collider->shapeVersion();
            c.scale = t.lossyScale();
            if (c.object) {
                ReshapeOwnObject(c);
            } else {
                c.shape = BuildShape(c);
                if (c.body) reshaped.push_back(c.body);
            }
        }
        Rebuild(reshaped);

        for (auto& b : bodies) SyncBody(*b, stepping);
        for (auto& c : colliders)
            if (c->moved && c->object) SyncOwnObject(*c);
        synced = true;
        syncedPoses = poses;
        syncedShapes = shapes;
    }

    void SyncBody(BodyBinding& b, bool stepping) {
        const Transform& t = *b.transform;
        const uint64_t pose = t.poseVersion();
        const bool bodyMoved = pose != b.poseSeen;
        bool moved = false;
        if (bodyMoved) {
            b.poseSeen = pose;
            const glm::vec3 position = t.position();
            const glm::quat rotation = t.rotation();
            if (position != b.position || rotation != b.rotation) {
                b.position = position;
                b.rotation = rotation;
                if (b.rigidbody->isKinematic()) {
                    // The last pose stays the interpolation pose, so the step takes the body's velocity from
                    // the move and it pushes what it meets rather than appearing inside it. Out of the
                    // world, the pose is handed over when it enters.
                    b.velocitySteps = 2;
                    if (b.inWorld) b.body->setWorldTransform(MakeTransform(position, rotation));
                } else {
                    const btTransform worldPose = MakeTransform(position, rotation);
                    b.body->setWorldTransform(worldPose);
                    // A dynamic one moved by game code is put there.
                    b.body->setInterpolationWorldTransform(worldPose);
                    if (b.body->getActivationState() == ISLAND_SLEEPING) b.body->activate(true);
                }
                moved = true;
            }
        }
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderBinding& c = *b.children[i];
            if (!bodyMoved && !c.moved) continue;
            c.moved = false;
            glm::vec3 p;
            glm::quat r;
            LocalPose(c, p, r);
            if (p == c.position && r == c.rotation) continue;
            c.position = p;
            c.rotation = r;
            b.compound->updateChildTransform(static_cast<int>(i), MakeTransform(p, r), true);
            moved = true;
        }
        if (!moved) return;
        b.lastMoved = pass;
        if (b.inWorld && !(stepping && b.body->isActive())) dynamics.updateSingleAabb(b.body.get());
    }

    static void NoteRoundShape(ColliderBinding& c) {
        c.round = RoundShape(*c.shape, c.object->getWorldTransform(), c.segmentA, c.segmentB, c.radius);
    }

    void SyncOwnObject(ColliderBinding& c) {
        c.moved = false;
        const Transform& t = *c.transform;
        c.poseSeen = t.poseVersion();
        const glm::vec3 position = ShapeCentre(c);
        const glm::quat rotation = t.rotation();
        if (position == c.position && rotation == c.rotation) return;
        c.position = position;
        c.rotation = rotation;
        c.object->setWorldTransform(MakeTransform(position, rotation));
        NoteRoundShape(c);
        c.lastMoved = pass;
        PlaceBox(c);
    }

    /// Hands an own object's box to the broad phase. A sphere's or capsule's is taken from its segment: the
    /// engine's own box of a turned capsule is up to 40% wider, which in a crowd means many more pairs.
    void PlaceBox(ColliderBinding& c) {
        if (!c.round) {
            dynamics.updateSingleAabb(c.object.get());
            return;
        }
        const btScalar reach = c.radius + gContactBreakingThreshold;
        const glm::vec3 lo = glm::min(c.segmentA, c.segmentB) - glm::vec3(reach);
        const glm::vec3 hi = glm::max(c.segmentA, c.segmentB) + glm::vec3(reach);
        broadphase.setAabb(c.object->getBroadphaseHandle(), ToBt(lo), ToBt(hi), &dispatcher);
    }

    /// Notes the poses of moving kinematic bodies at this step (for their velocity), and keeps the last pose
    /// of those the engine did not step, so its velocity is right once it does.
    void KinematicSteps(float seconds, bool simulated) {
        for (auto& bp : bodies) {
            BodyBinding& b = *bp;
            if (b.velocitySteps == 0) continue;
            --b.velocitySteps;
            b.positionBefore = b.positionAfter;
            b.rotationBefore = b.rotationAfter;
            b.positionAfter = b.position;
            b.rotationAfter = b.rotation;
            b.stepSeconds = seconds;
            if (b.inWorld && (!simulated || b.body->getActivationState() == ISLAND_SLEEPING))
                b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        }
    }

    void WriteBack() {
        for (auto& b : bodies) {
            if (b->rigidbody->isKinematic() || !b->inWorld || !b->body->isActive()) continue;
            const btTransform& pose = b->body->getWorldTransform();
            Transform& t = *b->transform;
            t.SetPosition(ToGlm(pose.getOrigin()));
            t.SetRotation(ToGlm(pose.getRotation()));
            b->position = t.position();
            b->rotation = t.rotation();
            b->poseSeen = t.poseVersion();
            // Its colliders moved with it and keep their place in its shape.
            for (ColliderBinding* c : b->children) c->poseSeen = c->transform->poseVersion();
            b->lastMoved = pass;
            // The step moved it after it took the boxes; the trigger pass needs the new one.
            dynamics.updateSingleAabb(b->body.get());
        }
        // Triggers carried by dynamic bodies follow them.
        for (auto& c : colliders)
            if (c->object && c->attached && !c->attached->isKinematic()) SyncOwnObject(*c);
    }

    // --- Trigger contacts ----------------------------------------------------------------------------

    void UpdateTriggers() {
        // The broad phase keeps a pair for every two boxes that overlap (and drops stale ones lazily), so
        // every touching pair with a trigger in it is among them; each is tested once.
        btOverlappingPairCache& cache = *broadphase.getOverlappingPairCache();
        const int pairCount = cache.getNumOverlappingPairs();
        btBroadphasePair* pairs = pairCount > 0 ? cache.getOverlappingPairArrayPtr() : nullptr;
        for (int i = 0; i < pairCount; ++i) {
            const btBroadphaseProxy& p0 = *pairs[i].m_pProxy0;
            const btBroadphaseProxy& p1 = *pairs[i].m_pProxy1;
            // Only pairs with a trigger in them, and only those whose close boxes overlap: the pair list
            // works with looser boxes, so most of its pairs in a crowd do not touch.
            if (!((p0.m_collisionFilterGroup | p1.m_collisionFilterGroup) & btBroadphaseProxy::SensorTrigger))
                continue;
            if (!TestAabbAgainstAabb2(p0.m_aabbMin, p0.m_aabbMax, p1.m_aabbMin, p1.m_aabbMax)) continue;
            auto* a = static_cast<btCollisionObject*>(p0.m_clientObject);
            auto* b = static_cast<btCollisionObject*>(p1.m_clientObject);
            ColliderBinding* ca = OwnBindingOf(a);
            ColliderBinding* cb = OwnBindingOf(b);
            const bool ta = ca && ca->trigger, tb = cb && cb->trigger;
            if (!ta && !tb) continue;
            // Two triggers: the older one tests (and is told first).
            if (!ta || (tb && cb->id < ca->id)) {
                std::swap(a, b);
                std::swap(ca, cb);
            }
            TestPair(*ca, b, cb);
        }

        begun.clear();
        ended.clear();
        for (size_t i = 0; i < overlaps.size();) {
            auto& [key, o] = overlaps.at(i);
            if (o.seen != pass) {
                if (StillIn(o, key)) ended.push_back({key, o});
                overlaps.EraseAt(i);
                continue;
            }
            if (o.fresh) {
                o.fresh = false;
                begun.push_back({key, o});
            }
            ++i;
        }
        ++pass;
        // Calls go out in a fixed order, whatever the order of the pair list.
        auto byKey = [](const KeyedOverlap& x, const KeyedOverlap& y) { return x.key < y.key; };
        std::sort(ended.begin(), ended.end(), byKey);
        std::sort(begun.begin(), begun.end(), byKey);
        for (const KeyedOverlap& o : ended) Deliver(o.overlap, false);
        for (const KeyedOverlap& o : begun) Deliver(o.overlap, true);
    }

    /// Trigger `t` against one other object: pairs where neither side moved since the last pass keep their
    /// answer (static triggers on static ground would otherwise be tested every step).
    /// `own`: the other object's collider when it is an own object.
    void TestPair(ColliderBinding& t, btCollisionObject* other, ColliderBinding* own) {
        const bool moved = t.lastMoved >= pass;
        if (own) {
            ColliderBinding* o = own;
            if (!moved && o->lastMoved < pass) {
                Found(t, *o, true);
                return;
            }
            if (Apart(t, *o)) return;
            // Spheres and capsules (most triggers and walkers), also against boxes, are measured directly.
            const int touch = TouchDirectly(t, *o);
            if (touch >= 0) {
                if (touch > 0) Found(t, *o, false);
                return;
            }
        } else if (other->getUserIndex() == kBodyTag) {
            auto* body = static_cast<BodyBinding*>(other->getUserPointer());
            if (body->children.empty() || body->rigidbody == t.attached) return;
            if (!moved && body->lastMoved < pass) {
                for (ColliderBinding* o : body->children) Found(t, *o, true);
                return;
            }
            if (TouchBodyDirectly(t, *body)) return;
        } else {
            return;
        }
        touches.self = t.object.get();
        touches.found.clear();
        dynamics.contactPairTest(t.object.get(), other, touches);
        for (ColliderBinding* o : touches.found) Found(t, *o, false);
    }

    /// Tests `t` against each collider of a body directly; false when one of them needs the engine's narrow
    /// phase (then the whole body goes to it; what was found stays found).
    bool TouchBodyDirectly(ColliderBinding& t, BodyBinding& body) {
        const btTransform& pose = body.body->getWorldTransform();
        for (size_t i = 0; i < body.children.size(); ++i) {
            ColliderBinding& o = *body.children[i];
            if (Apart(t, o)) continue;
            const btTransform part = pose * body.compound->getChildTransform(static_cast<int>(i));
            glm::vec3 a, b;
            float radius = 0;
            const bool round = RoundShape(*o.shape, part, a, b, radius);
            const int touch = TouchDirectly(t, *o.shape, part, round, a, b, radius);
            if (touch < 0) return false;
            if (touch > 0) Found(t, o, false);
        }
        return true;
    }

    /// Parts of one object or one body never touch each other.
    static bool Apart(const ColliderBinding& t, const ColliderBinding& o) {
        return &o == &t || o.owner == t.owner || (o.attached && o.attached == t.attached);
    }

    /// Notes that `t` touches `o` in this pass; `known` keeps an overlap of the last pass without making one.
    void Found(ColliderBinding& t, ColliderBinding& o, bool known) {
        if (Apart(t, o)) return;
        const PairKey key = KeyOf(t, o);
        if (known) {
            if (Overlap* kept = overlaps.Find(key)) kept->seen = pass;
            return;
        }
        bool made = false;
        Overlap& overlap = overlaps.Insert(key, made);
        if (made) {
            overlap.a = Ref<Collider>(t.collider);
            overlap.b = Ref<Collider>(o.collider);
        }
        overlap.seen = pass;
    }

    static PairKey KeyOf(const ColliderBinding& a, const ColliderBinding& b) {
        return a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
    }

    void Tell(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
        Collider* mine = self.get();
        if (!mine || !other.get()) return;
        GameObject* object = mine->gameObject();
        // Handles first: a handler may destroy or add components. The list is reused (a nested call, if a
        // handler ever made one, finds it taken and makes its own).
        std::vector<Ref<Component>> components = std::move(listeners);
        components.clear();
        for (size_t i = 0; i < object->componentCount(); ++i) components.emplace_back(object->componentAt(i));
        for (const auto& ref : components) {
            Component* c = ref.get();
            Collider* o = other.get();
            if (!c || !o || !c->isActiveAndEnabled() || c->isDestroyPending()) continue;
            if (enter)
                GuardCall(*c, "OnTriggerEnter", [c, o] { c->OnTriggerEnter(o); });
            else
                GuardCall(*c, "OnTriggerExit", [c, o] { c->OnTriggerExit(o); });
        }
        components.clear();
        listeners = std::move(components);
    }

    void Deliver(const Overlap& o, bool enter) {
        Tell(o.a, o.b, enter);
        Tell(o.b, o.a, enter);
    }

    /// Whether both colliders of an overlap are still the ones in the world that made it; one that left
    /// (even if back since, under a new id) ends its overlaps without calls.
    static bool StillIn(const Overlap& o, const PairKey& key) {
        const Collider* a = o.a.get();
        const Collider* b = o.b.get();
        if (!a || !b || !a->binding_ || !b->binding_) return false;
        return KeyOf(*a->binding_, *b->binding_) == key;
    }

    // --- Queries -------------------------------------------------------------------------------------

    /// A length that reaches past everything in the world from `origin`, so an endless query stays precise.
    float Reach(glm::vec3 origin) {
        if (colliders.empty()) return 0;
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        const glm::vec3 l = ToGlm(lo), h = ToGlm(hi);
        const glm::vec3 far = glm::max(glm::abs(l - origin), glm::abs(h - origin));
        return glm::length(far) + 1.0f;
    }

    std::vector<Collider*> Overlapping(glm::vec3 centre, float radius) {
        btSphereShape sphere(std::max(radius, kMinSize));
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(MakeTransform(centre, glm::quat(1, 0, 0, 0)));
        TouchCollector touches(&probe);
        dynamics.contactTest(&probe, touches);
        std::vector<Collider*> out;
        out.reserve(touches.found.size());
        for (ColliderBinding* b : touches.found) out.push_back(b->collider);
        return out;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    world.AddPhaseHook(Phase::Physics, [this] { Step(static_cast<float>(world_.fixedDeltaTime())); });
}

PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    impl_->gravity = gravity;
    impl_->dynamics.setGravity(ToBt(gravity));
    for (auto& b : impl_->bodies) {
        if (b->rigidbody->useGravity()) b->body->setGravity(ToBt(gravity));
        if (b->inWorld) b->body->activate(true);
    }
}

void PhysicsWorld::Step(float seconds) {
    lastStepSeconds_ = 0;
    if (!(seconds > 0)) return;
    const auto begin = std::chrono::steady_clock::now();
    // Without a body the simulation moves, a step would only find contacts that push nothing; the pair
    // list is still kept up to date for the trigger pass.
    const bool simulate = impl_->dynamicBodies > 0;
    impl_->Sync(simulate);
    if (simulate)
        impl_->dynamics.stepSimulation(seconds, 0);
    else
        impl_->dynamics.computeOverlappingPairs();
    impl_->KinematicSteps(seconds, simulate);
    if (simulate) impl_->WriteBack();
    impl_->UpdateTriggers();
    lastStepSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void PhysicsWorld::Sync() { impl_->Sync(); }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    std::vector<RaycastHit>& found = impl_->rayFound;
    RaycastInto(ray, maxDistance, found);
    if (found.empty()) return false;
    hit = found.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> out;
    RaycastInto(ray, maxDistance, out);
    return out;
}

void PhysicsWorld::RaycastInto(const Ray& ray, float maxDistance, std::vector<RaycastHit>& out) {
    impl_->Sync();
    out.clear();
    // Beyond the reach there is nothing to hit, and a finite but huge length would lose all precision.
    const float length = std::min(maxDistance, impl_->Reach(ray.origin));
    const float directionLength = glm::length(ray.direction);
    if (!(length > 0) || !(directionLength > 0)) return;
    const glm::vec3 direction = ray.direction / directionLength;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + direction * length);
    RayCollector collector(impl_->rayHits);
    impl_->dynamics.rayTest(from, to, collector);
    for (const auto& h : collector.hits) {
        Collider* c = h.binding->collider;
        // As with the shapes' own maths: a collider holding the origin is not entered.
        if (glm::length(c->ClosestPoint(ray.origin) - ray.origin) < 1e-5f) continue;
        RaycastHit hit;
        hit.collider = c;
        hit.distance = h.fraction * length;
        hit.point = ray.origin + direction * hit.distance;
        hit.normal = glm::normalize(ToGlm(h.normal));
        auto same =
            std::find_if(out.begin(), out.end(), [c](const RaycastHit& x) { return x.collider == c; });
        if (same == out.end())
            out.push_back(hit);
        else if (hit.distance < same->distance)
            *same = hit;
    }
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                                    float maxDistance) {
    impl_->Sync();
    std::vector<RaycastHit> out;
    const float directionLength = glm::length(direction);
    const glm::vec3 dir = directionLength > 0 ? direction / directionLength : glm::vec3(0);
    for (Collider* c : impl_->Overlapping(origin, radius)) {
        RaycastHit hit;
        hit.collider = c;
        hit.point = c->ClosestPoint(origin);
        hit.normal = -dir;
        out.push_back(hit);
    }
    const size_t starting = out.size();
    const float length = std::min(maxDistance, impl_->Reach(origin) + radius);
    if (!(length > 0) || !(directionLength > 0)) return out;
    btSphereShape sphere(std::max(radius, kMinSize));
    SweepCollector collector;
    impl_->dynamics.convexSweepTest(&sphere, MakeTransform(origin, glm::quat(1, 0, 0, 0)),
                                    MakeTransform(origin + dir * length, glm::quat(1, 0, 0, 0)), collector);
    for (const auto& h : collector.hits) {
        Collider* c = h.binding->collider;
        auto same =
            std::find_if(out.begin(), out.end(), [c](const RaycastHit& x) { return x.collider == c; });
        const float distance = h.fraction * length;
        if (same != out.end()) {
            if (static_cast<size_t>(same - out.begin()) >= starting && distance < same->distance) {
                same->distance = distance;
                same->point = ToGlm(h.point);
                same->normal = glm::normalize(ToGlm(h.normal));
            }
            continue;
        }
        RaycastHit hit;
        hit.collider = c;
        hit.distance = distance;
        hit.point = ToGlm(h.point);
        hit.normal = glm::normalize(ToGlm(h.normal));
        out.push_back(hit);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius) {
    impl_->Sync();
    return impl_->Overlapping(centre, radius);
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::Add(Collider& collider) {
    if (collider.binding_) return;
    auto binding = std::make_unique<ColliderBinding>();
    ColliderBinding& c = *binding;
    c.collider = &collider;
    c.owner = collider.gameObject();
    c.transform = collider.transform();
    c.kind = KindOf(collider);
    c.id = impl_->nextId++;
    c.index = impl_->colliders.size();
    c.version = collider.shapeVersion();
    c.scale = collider.transform()->lossyScale();
    c.shape = BuildShape(c);
    collider.binding_ = &c;
    impl_->colliders.push_back(std::move(binding));
    // Its place (own object or part of a body) is settled now, so queries made at once see it.
    std::vector<BodyBinding*> changed;
    impl_->Place(c, changed);
    impl_->Rebuild(changed);
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderBinding* c = collider.binding_;
    if (!c) return;
    impl_->Detach(*c);
    impl_->RemoveOwnObject(*c);
    collider.binding_ = nullptr;
    auto& list = impl_->colliders;
    const size_t index = c->index;
    std::swap(list[index], list.back());
    list[index]->index = index;
    list.pop_back();
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.binding_) return;
    auto binding = std::make_unique<BodyBinding>();
    BodyBinding& b = *binding;
    b.world = this;
    b.rigidbody = &rb;
    b.transform = rb.transform();
    b.index = impl_->bodies.size();
    b.placeholder = std::make_unique<btSphereShape>(0.01f);
    b.compound = std::make_unique<btCompoundShape>();
    b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    const Transform& t = *rb.transform();
    b.position = t.position();
    b.rotation = t.rotation();
    btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic() ? 0 : rb.mass(), nullptr,
                                                  b.compound.get());
    info.m_startWorldTransform = MakeTransform(b.position, b.rotation);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyTag);
    if (!rb.isKinematic()) {
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    rb.binding_ = &b;
    impl_->bodies.push_back(std::move(binding));
    impl_->RebuildBody(b);
    impl_->PlaceTree(*rb.gameObject());
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    BodyBinding* b = rb.binding_;
    if (!b) return;
    rb.velocity_ = ToGlm(b->body->getLinearVelocity());
    rb.angularVelocity_ = ToGlm(b->body->getAngularVelocity());
    if (b->inWorld) impl_->dynamics.removeRigidBody(b->body.get());
    for (ColliderBinding* c : b->children) c->body = nullptr;
    rb.binding_ = nullptr;
    auto& list = impl_->bodies;
    const size_t index = b->index;
    std::swap(list[index], list.back());
    list[index]->index = index;
    list.pop_back();
    // Its colliders become static ones again (or join a body further up).
    std::vector<BodyBinding*> changed;
    for (auto& c : impl_->colliders)
        if (c->attached == &rb) impl_->Place(*c, changed);
    impl_->Rebuild(changed);
}

void PhysicsWorld::Refresh(Rigidbody& rb) {
    if (rb.binding_) impl_->RebuildBody(*rb.binding_);
}

} // namespace engine
