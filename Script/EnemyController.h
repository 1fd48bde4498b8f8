#pragma once
// One enemy: walks over the navigation mesh to the bottom building, takes its attack pose once that building
// is in range and hits it (melee) or fires a pooled bullet at each attack event of its animation; reacts to
// "Wall", "Spike", "Sand" and "Lava"; shows its health bar for 2 s after each hit; at death pays its reward,
// leaves the scheduler's lists, turns white, loses its head to the Chakri, fades and is destroyed.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/MeshAnimator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

class Building;
class HealthController;

enum class EnemyShootingType : int32_t { ShootingEnemy = 0, MilliEnemy };
enum class RewardType : int32_t { Coin = 0, Diamond };

/// An enemy template's stats; each enemy holds its own copy.
struct EnemyProperties {
    enum class EnemyState : int32_t { Walking = 0, Attacking, Dead };

    float health{};
    float speed{};
    float damage{};
    float fireRate = 1;
    /// Stopping distance, and the horizontal distance under which the bottom building is in range.
    float range{};
    int reward{};
    EnemyState state = EnemyState::Walking;
};

class EnemyController : public engine::Component {
public:
    RewardType rewardType{};
    EnemyShootingType enemyShootType{};
    engine::Ref<engine::GameObject> bulletPrefab;
    std::vector<engine::Ref<engine::GameObject>> bulletPool;
    int bulletPoolSize = 0;
    engine::Ref<engine::GameObject> bulletSpawnPosition;
    std::string uId;
    EnemyProperties properties;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    bool isUseMeshAnimator = false;
    engine::Ref<engine::MeshAnimator> meshAnimator;
    engine::Ref<Building> target;
    engine::Ref<HealthController> healthController;
    /// The building that last fired at this enemy.
    engine::Ref<Building> buildingReference;
    bool isDie = false;
    engine::Ref<engine::Transform> healthBar;
    float timeSinceLastDamage = 0;
    bool canWeShowHealthBar = false;
    engine::Ref<engine::GameObject> headTransform;
    engine::Ref<engine::GameObject> headPrefab;
    engine::Ref<engine::ParticleSystem> fireParticle;
    engine::Ref<engine::MeshRenderer> enemySkinnedMeshRenderer;
    engine::Ref<engine::MeshRenderer> weaponRenderer;
    std::shared_ptr<engine::Material> whiteMaterial;
    engine::Ref<engine::GameObject> wallReference;
    bool isWallAttack = false;
    engine::Ref<engine::GameObject> meshAnimatorObject;
    engine::Ref<engine::GameObject> ragdollObject;
    engine::Ref<engine::Collider> maincollider;
    bool isLavaCoroutineOn = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    /// One hit (melee) or one bullet (shooter); called by the attack event.
    void Attack();
    void SetFireRate(float newFireRate);
    bool IsTargetInRange();
    void WalkToTarget();
    engine::Routine LavaCoroutine();

    void OnTakeDamage(const std::string& id);
    void OnEnemyDeath(const std::string& s, bool isChakri);
    /// Hears every death event for the enabled enemies: the ones out of health check their own.
    static void HearDeath(const std::string& s, bool isChakri);

    // Poses.
    void SetWalkPose();
    void SetAttackPose();
    void SetIdlePose();

    /// True while the enemy's animation component (the mesh animator or the controller) is enabled.
    bool IsAnimationAlive() const;

    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    /// Every active mesh renderer of `figure` but `body` and `weapon` (which fade by themselves) takes
    /// `white` when it is set, and fades out with the body.
    static void FadeFigure(engine::GameObject& figure, const engine::MeshRenderer* body,
                           const engine::MeshRenderer* weapon,
                           const std::shared_ptr<engine::Material>& white);
    /// The tower's bottom building, or null when the tower is empty or there is no tower manager.
    static Building* BottomBuilding();
    /// Plays the mesh-animation clip at `index` by its name, unless it is already the one playing.
    void PlayClip(int index);

    // Enabled enemies; the death event is heard once for all of them while there is one.
    static inline int enabledCount_ = 0;
    static inline int hearingDepth_ = 0;
};
