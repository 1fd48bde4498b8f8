#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerMessages.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBindings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Contacts deeper than this count as touching; the narrow phase also reports near misses.
constexpr btScalar kTouch = 1e-4f;
constexpr float kMinSize = 1e-4f;
constexpr float kBoxMargin = 0.04f;

btTransform MakeTransform(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

ShapeKind KindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    return ShapeKind::Other;
}

/// The shape's world centre (rotation is the object's).
glm::vec3 ShapeCentre(const ColliderBinding& b) {
    const Collider& c = *b.collider;
    switch (b.kind) {
    case ShapeKind::Box:
        return c.transform()->TransformPoint(static_cast<const BoxCollider&>(c).center());
    case ShapeKind::Sphere:
        return static_cast<const SphereCollider&>(c).worldCenter();
    case ShapeKind::Capsule:
        return c.transform()->TransformPoint(static_cast<const CapsuleCollider&>(c).center());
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
    std::vector<Hit> hits;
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

using PairKey = std::pair<uint64_t, uint64_t>;
struct PairHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
};
struct Overlap {
    Ref<Collider> a, b;
    uint64_t seen = 0; ///< the last trigger pass that found it
    bool fresh = true; ///< begun in the pass that found it, not yet told
};
struct KeyedOverlap {
    PairKey key;
    Overlap overlap;
};

/// The trigger's binding when `object` is a trigger's own object.
ColliderBinding* TriggerOf(const btCollisionObject* object) {
    if (object->getUserIndex() != kOwnObjectTag) return nullptr;
    auto* c = static_cast<ColliderBinding*>(object->getUserPointer());
    return c->trigger ? c : nullptr;
}

/// Pairs with a trigger in them get no contact points: triggers are tested on their own after the step.
void SolidPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->hasContactResponse() && b->hasContactResponse())
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace

struct PhysicsWorld::Impl {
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
    std::unordered_map<PairKey, Overlap, PairHash> overlaps;
    uint64_t pass = 1; ///< trigger passes so far, counted from 1
    // Kept between passes so a step allocates nothing once the world has settled.
    TouchCollector touches{nullptr};
    std::vector<KeyedOverlap> begun, ended;

    Impl() {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        // Pairs are made the moment two boxes start to overlap, so the trigger pass can trust the pair list.
        broadphase.m_deferedcollide = false;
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
    }

    void AddOwnObject(ColliderBinding& c) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserPointer(&c);
        c.object->setUserIndex(kOwnObjectTag);
        c.position = ShapeCentre(c);
        c.rotation = c.collider->transform()->rotation();
        c.object->setWorldTransform(MakeTransform(c.position, c.rotation));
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
    }

    /// Rebuilds a body's compound shape and mass from its children and its settings, and (re)enters it.
    void RebuildBody(BodyBinding& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        const bool wasSleeping = b.inWorld && body.getActivationState() == ISLAND_SLEEPING;
        if (b.inWorld) dynamics.removeRigidBody(&body);
        b.inWorld = false;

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

        if (empty)
            dynamics.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, 0);
        else
            dynamics.addRigidBody(&body);
        b.inWorld = true;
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
        const Transform& bodyTransform = *c.body->rigidbody->transform();
        const glm::quat inverse = glm::inverse(bodyTransform.rotation());
        position = inverse * (ShapeCentre(c) - bodyTransform.position());
        rotation = inverse * c.collider->transform()->rotation();
    }

    // --- Keeping up with the objects -----------------------------------------------------------------

    /// `stepping`: a step follows at once, and it brings the boxes of awake bodies up to date itself.
    void Sync(bool stepping = false) {
        // Shapes whose trigger flag, settings or scale changed.
        std::vector<BodyBinding*> reshaped;
        for (auto& c : colliders)
            if (c->collider->isTrigger() != c->trigger) Place(*c, reshaped);
        for (auto& cp : colliders) {
            ColliderBinding& c = *cp;
            const glm::vec3 scale = c.collider->transform()->lossyScale();
            if (c.version == c.collider->shapeVersion() && c.scale == scale) continue;
            c.version = c.collider->shapeVersion();
            c.scale = scale;
            if (c.object) {
                RemoveOwnObject(c);
                c.shape = BuildShape(c);
                AddOwnObject(c);
            } else {
                c.shape = BuildShape(c);
                if (c.body) reshaped.push_back(c.body);
            }
        }
        Rebuild(reshaped);

        for (auto& b : bodies) SyncBody(*b, stepping);
        for (auto& c : colliders)
            if (c->object) SyncOwnObject(*c);
    }

    void SyncBody(BodyBinding& b, bool stepping) {
        const Transform& t = *b.rigidbody->transform();
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        bool moved = false;
        if (position != b.position || rotation != b.rotation) {
            // Kinematic bodies follow their Transform; a dynamic one moved by game code is put there.
            b.position = position;
            b.rotation = rotation;
            const btTransform pose = MakeTransform(position, rotation);
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            if (!b.rigidbody->isKinematic() && b.body->getActivationState() == ISLAND_SLEEPING)
                b.body->activate(true);
            moved = true;
        }
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderBinding& c = *b.children[i];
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

    void SyncOwnObject(ColliderBinding& c) {
        const glm::vec3 position = ShapeCentre(c);
        const glm::quat rotation = c.collider->transform()->rotation();
        if (position == c.position && rotation == c.rotation) return;
        c.position = position;
        c.rotation = rotation;
        c.object->setWorldTransform(MakeTransform(position, rotation));
        c.lastMoved = pass;
        dynamics.updateSingleAabb(c.object.get());
    }

    void WriteBack() {
        for (auto& b : bodies) {
            if (b->rigidbody->isKinematic() || !b->inWorld || !b->body->isActive()) continue;
            const btTransform& pose = b->body->getWorldTransform();
            Transform& t = *b->rigidbody->transform();
            t.SetPosition(ToGlm(pose.getOrigin()));
            t.SetRotation(ToGlm(pose.getRotation()));
            b->position = t.position();
            b->rotation = t.rotation();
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
            auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            ColliderBinding* ta = TriggerOf(a);
            ColliderBinding* tb = TriggerOf(b);
            if (!ta && !tb) continue;
            // Two triggers: the one earlier in the list tests (and is told first).
            if (!ta || (tb && tb->index < ta->index)) {
                std::swap(a, b);
                std::swap(ta, tb);
            }
            TestPair(*ta, b);
        }

        begun.clear();
        ended.clear();
        for (auto it = overlaps.begin(); it != overlaps.end();) {
            Overlap& o = it->second;
            if (o.seen != pass) {
                if (StillIn(o, it->first)) ended.push_back({it->first, std::move(o)});
                it = overlaps.erase(it);
                continue;
            }
            if (o.fresh) {
                o.fresh = false;
                begun.push_back({it->first, o});
            }
            ++it;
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
    void TestPair(ColliderBinding& t, btCollisionObject* other) {
        const bool moved = t.lastMoved >= pass;
        if (other->getUserIndex() == kOwnObjectTag) {
            auto* o = static_cast<ColliderBinding*>(other->getUserPointer());
            if (!moved && o->lastMoved < pass) {
                Found(t, *o, true);
                return;
            }
        } else if (other->getUserIndex() == kBodyTag) {
            auto* body = static_cast<BodyBinding*>(other->getUserPointer());
            if (body->children.empty()) return;
            if (!moved && body->lastMoved < pass) {
                for (ColliderBinding* o : body->children) Found(t, *o, true);
                return;
            }
        } else {
            return;
        }
        touches.self = t.object.get();
        touches.found.clear();
        dynamics.contactPairTest(t.object.get(), other, touches);
        for (ColliderBinding* o : touches.found) Found(t, *o, false);
    }

    /// Notes that `t` touches `o` in this pass; `known` keeps an overlap of the last pass without making one.
    void Found(ColliderBinding& t, ColliderBinding& o, bool known) {
        if (&o == &t || o.collider->gameObject() == t.collider->gameObject()) return;
        if (o.attached && o.attached == t.attached) return; // parts of one body
        const PairKey key = KeyOf(t, o);
        if (known) {
            auto it = overlaps.find(key);
            if (it != overlaps.end()) it->second.seen = pass;
            return;
        }
        auto [it, made] = overlaps.try_emplace(key);
        if (made) {
            it->second.a = Ref<Collider>(t.collider);
            it->second.b = Ref<Collider>(o.collider);
        }
        it->second.seen = pass;
    }

    static PairKey KeyOf(const ColliderBinding& a, const ColliderBinding& b) {
        return a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
    }

    static void Tell(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
        Collider* mine = self.get();
        if (!mine || !other.get()) return;
        GameObject* object = mine->gameObject();
        std::vector<Ref<Component>> components;
        components.reserve(object->componentCount());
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
    }

    static void Deliver(const Overlap& o, bool enter) {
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
    // Pointer presses hit the real shapes from now on.
    if (auto* pointer = world.FindService<PointerMessages>())
        pointer->SetPicker([this](const Ray& ray) -> GameObject* {
            RaycastHit hit;
            return Raycast(ray, hit) ? hit.collider->gameObject() : nullptr;
        });
}

PhysicsWorld::~PhysicsWorld() {
    if (auto* pointer = world_.FindService<PointerMessages>()) pointer->SetPicker({});
}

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
    impl_->Sync(true);
    impl_->dynamics.stepSimulation(seconds, 0);
    impl_->WriteBack();
    impl_->UpdateTriggers();
    lastStepSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void PhysicsWorld::Sync() { impl_->Sync(); }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance) {
    impl_->Sync();
    std::vector<RaycastHit> out;
    const float length = std::isfinite(maxDistance) ? maxDistance : impl_->Reach(ray.origin);
    const float directionLength = glm::length(ray.direction);
    if (!(length > 0) || !(directionLength > 0)) return out;
    const glm::vec3 direction = ray.direction / directionLength;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + direction * length);
    RayCollector collector;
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
    return out;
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
    const float length = std::isfinite(maxDistance) ? maxDistance : impl_->Reach(origin) + radius;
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
