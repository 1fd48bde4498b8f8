#include "Script/EnemyController.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vec2.hpp>

#include "Script/Actions.h"
#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/EnemyBullet.h"
#include "Script/EnemyManager.h"
#include "Script/HealthController.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Guid.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace {

// A shooter stops this close to the bottom building, a melee enemy closer than kMeleeStop.
constexpr float kShooterStop = 4.5f;
constexpr float kMeleeStop = 2.0f;
constexpr float kHealthBarSeconds = 2.0f;
constexpr double kLavaTickSeconds = 0.2;
// Aim a little low, so a bullet meets the building's face rather than passing over a short storey.
constexpr float kAimDrop = 0.0075f;
// The death: the head shrinks, the body fades after a pause, and the fade's end removes the enemy.
constexpr double kHeadShrinkSeconds = 0.2;
constexpr float kHeadLift = 0.75f;
constexpr double kFadeDelay = 1.5;
constexpr double kFadeSeconds = 1.0;

enum Clip { kWalkClip = 0, kAttackClip = 1, kDeathClip = 2, kIdleClip = 3 };

glm::vec3 PositionOf(const engine::Component& c) { return c.transform()->position(); }

// Unit vector along `v`; a vector too short to have a direction gives zero.
glm::vec3 Direction(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The animation controller's three pose flags, with only `on` set.
void SetPoseFlags(engine::Animator& controller, std::string_view on) {
    for (const char* flag : {"isAttack", "isIdel", "isWalking"}) controller.SetBool(flag, flag == on);
}

} // namespace

void EnemyController::OnEnable() {
    if (enabledCount_++ == 0) Actions::OnDeath.Subscribe(&EnemyController::HearDeath);
    Actions::OnTakeDamage.Subscribe(this, &EnemyController::OnTakeDamage);
}

void EnemyController::OnDisable() {
    if (--enabledCount_ == 0) Actions::OnDeath.Unsubscribe(&EnemyController::HearDeath);
    Actions::OnTakeDamage.Unsubscribe(this, &EnemyController::OnTakeDamage);
}

void EnemyController::HearDeath(const std::string& s, bool isChakri) {
    // Only an enemy out of health can die of a death, so only those are asked, not the whole field. A
    // death may end in another hit and death: the list is walked by index, and tidied by the outermost.
    std::vector<engine::Ref<HealthController>>& owners = HealthController::outOfHealth();
    struct Hearing {
        Hearing() { ++hearingDepth_; }
        ~Hearing() { --hearingDepth_; }
    } hearing;
    for (size_t i = 0; i < owners.size(); ++i) {
        HealthController* health = owners[i].get();
        EnemyController* enemy = health ? health->GetComponent<EnemyController>() : nullptr;
        if (enemy && enemy->isActiveAndEnabled()) enemy->OnEnemyDeath(s, isChakri);
    }
    if (hearingDepth_ > 1) return;
    std::erase_if(owners, [](const engine::Ref<HealthController>& owner) {
        const HealthController* health = owner.get();
        if (!health || health->health > 0) return true;
        const EnemyController* enemy = health->GetComponent<EnemyController>();
        return enemy && enemy->isDie;
    });
}

void EnemyController::Start() {
    if (engine::NavMeshAgent* a = agent.get()) {
        a->SetStoppingDistance(properties.range);
        a->SetSpeed(properties.speed);
    }
    if (!target) target = BottomBuilding();

    uId = engine::Guid::NewGuid().ToString();
    if (HealthController* health = healthController.get()) health->Init(uId, properties.health);

    if (enemyShootType != EnemyShootingType::ShootingEnemy) return;
    engine::GameObject* muzzle = bulletSpawnPosition.get();
    // The wave scheduler grows a new enemy from no size at all: no point can be placed under it then, and
    // each shot places its bullet anyway.
    const bool sized = std::fabs(glm::determinant(transform()->localToWorldMatrix())) > 1e-12f;
    for (int i = 0; i < bulletPoolSize; ++i) {
        engine::GameObject* bullet = engine::Instantiate(bulletPrefab.get(), transform());
        if (!bullet) break; // no template: the scene check names it
        bulletPool.emplace_back(bullet);
        bullet->SetActive(false);
        if (muzzle && sized) bullet->transform()->SetPosition(muzzle->transform()->position());
    }
}

void EnemyController::Update() {
    if (properties.state != EnemyProperties::EnemyState::Dead && IsTargetInRange()) SetAttackPose();

    if (!canWeShowHealthBar) return;
    engine::Transform* bar = healthBar.get();
    if (!bar) return;
    if (timeSinceLastDamage < kHealthBarSeconds)
        timeSinceLastDamage += engine::Time::deltaTime();
    else
        bar->gameObject()->SetActive(false);
}

void EnemyController::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* touched = other->gameObject();
    Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get();

    if (touched->CompareTag("Wall")) {
        wallReference = touched;
        isWallAttack = true;
        if (engine::NavMeshAgent* a = agent.get()) a->SetIsStopped(true);
        SetAttackPose();
    } else if (touched->CompareTag("Spike")) {
        if (!screens) return; // the defences live on the screen manager
        if (HealthController* health = healthController.get())
            health->TakeDamage(screens->GetSpikeDamageRate(), false, true);
    } else if (touched->CompareTag("Sand")) {
        if (!screens) return;
        // Always from the base speed, so a second patch does not slow the enemy further.
        if (engine::NavMeshAgent* a = agent.get()) a->SetSpeed(properties.speed / screens->GetSandSlowRate());
    } else if (touched->CompareTag("Lava")) {
        if (!screens || isLavaCoroutineOn) return;
        StartCoroutine(LavaCoroutine());
        isLavaCoroutineOn = true;
    }
}

void EnemyController::Attack() {
    if (!IsTargetInRange()) {
        SetIdlePose();
        return;
    }
    if (!animator && !meshAnimator) return;

    if (!target) target = BottomBuilding();
    Building* building = target.get();

    if (enemyShootType == EnemyShootingType::MilliEnemy) {
        if (!building) return;
        if (HealthController* health = building->healthController.get())
            health->TakeDamage(properties.damage, false, true);
        return;
    }

    SetAttackPose();
    engine::GameObject* bullet = nullptr;
    for (const auto& pooled : bulletPool) {
        engine::GameObject* candidate = pooled.get();
        if (candidate && !candidate->activeSelf()) {
            bullet = candidate;
            break;
        }
    }
    if (!bullet) return; // every bullet is still in flight

    bullet->SetActive(true);
    if (engine::GameObject* muzzle = bulletSpawnPosition.get())
        bullet->transform()->SetPosition(muzzle->transform()->position());
    if (!building) return;
    glm::vec3 aim = Direction(PositionOf(*building) - PositionOf(*this));
    aim.y -= kAimDrop;
    if (EnemyBullet* shot = bullet->GetComponent<EnemyBullet>()) {
        shot->direction = aim;
        shot->damage = properties.damage;
    }
}

void EnemyController::SetFireRate(float newFireRate) { properties.fireRate = newFireRate; }

bool EnemyController::IsTargetInRange() {
    target = BottomBuilding();
    Building* building = target.get();
    if (!building) return false;
    const glm::vec3 offset = PositionOf(*building) - PositionOf(*this);
    if (glm::length(glm::vec2(offset.x, offset.z)) < properties.range) return true;
    WalkToTarget();
    return false;
}

void EnemyController::WalkToTarget() {
    Building* building = target.get();
    if (!building) return;
    engine::NavMeshAgent* a = agent.get();
    const glm::vec3 goal = PositionOf(*building);
    const float distance = glm::distance(goal, PositionOf(*this));
    if (distance > properties.range) {
        if (a && a->isActiveAndEnabled()) a->SetDestination(goal);
        return;
    }
    const bool close =
        enemyShootType == EnemyShootingType::ShootingEnemy ? distance <= kShooterStop : distance < kMeleeStop;
    if (close && a) a->SetIsStopped(true);
}

engine::Routine EnemyController::LavaCoroutine() {
    // The rate of the lava level bought when the enemy first stepped in holds for the rest of its life.
    Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get();
    const float damage = screens ? screens->GetLavaDamageRate() : 0;
    for (;;) {
        if (HealthController* health = healthController.get()) health->TakeDamage(damage, false, true);
        co_await engine::WaitForSeconds(kLavaTickSeconds);
    }
}

void EnemyController::OnTakeDamage(const std::string& id) {
    if (id != uId) return;
    timeSinceLastDamage = 0;
    if (!canWeShowHealthBar) return;
    if (engine::Transform* bar = healthBar.get()) bar->gameObject()->SetActive(true);
}

void EnemyController::OnEnemyDeath(const std::string&, bool isChakri) {
    // Any death is this enemy's cue to check its own health.
    HealthController* health = healthController.get();
    if (!health || health->health > 0 || isDie) return;
    isDie = true;

    if (rewardType == RewardType::Diamond) {
        if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get())
            screens->winRewardDiamondValue += properties.reward;
    } else {
        engine::Debug::Log("Add Coin " + std::to_string(properties.reward));
        if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get())
            screens->winRewardCoinValue += properties.reward;
    }

    BuildingManager* tower = BuildingManager::instance.get();
    EnemyManager* waves = tower ? tower->currentLevelEnemyManager.get() : nullptr;
    if (waves) {
        waves->RemoveSpecificEnemy(gameObject());
        waves->RemoveEnemy(gameObject());
    }
    if (Building* shooter = buildingReference.get()) shooter->targetEnemy = nullptr;

    if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(false);
    if (engine::Collider* body = maincollider.get()) body->SetEnabled(false);

    engine::MeshRenderer* bodyRenderer = enemySkinnedMeshRenderer.get();
    engine::MeshRenderer* weapon = weaponRenderer.get();
    if (engine::MeshAnimator* player = meshAnimator.get()) {
        SetShown(meshAnimatorObject.get(), false);
        SetShown(ragdollObject.get(), true);
        if (weapon) weapon->SetMaterial(whiteMaterial);
        player->SetEnabled(false);
        if (engine::ParticleSystem* fire = fireParticle.get()) {
            fire->Stop();
            fire->gameObject()->SetActive(false);
        }
        // The spawn growth or the game-over shrink must not finish on a dead body.
        engine::Tween::Kill(*transform());
        if (kDeathClip < static_cast<int>(player->clips.size()))
            player->Play(player->clips[kDeathClip].name);
        else
            player->Play(kDeathClip);
    }
    if (engine::Animator* controller = animator.get()) {
        if (bodyRenderer) bodyRenderer->SetMaterial(whiteMaterial);
        if (weapon) weapon->SetMaterial(whiteMaterial);
        controller->SetEnabled(false);
    }

    if (waves) waves->OnEnemyDie();

    if (isChakri) {
        if (engine::GameObject* head = headTransform.get()) {
            engine::Tween::Scale(*head->transform(), 0.0f, kHeadShrinkSeconds);
            if (engine::GameObject* thrown = headPrefab.get())
                engine::Instantiate(thrown, head->transform()->position() + glm::vec3(0, kHeadLift, 0),
                                    glm::quat(1, 0, 0, 0));
        }
    }

    // The figure is built of parts, the body renderer only one of them: the others turn white and fade
    // with it, so the whole figure goes as one (the figure is what the animation controller moves; pooled
    // shots in flight stay as they are). A ragdoll shown in place of the body fades the same way.
    if (engine::Animator* controller = animator.get(); controller && bodyRenderer)
        FadeFigure(*controller->gameObject(), bodyRenderer, weapon, whiteMaterial);
    if (engine::GameObject* ragdoll = ragdollObject.get(); meshAnimator && ragdoll && ragdoll->activeSelf())
        FadeFigure(*ragdoll, nullptr, nullptr, nullptr);

    const engine::Ref<engine::GameObject> self(gameObject());
    if (bodyRenderer) {
        engine::Tween::Fade(*bodyRenderer, 0, kFadeSeconds).SetDelay(kFadeDelay).OnComplete([self] {
            engine::Destroy(self);
        });
    } else {
        // Without a body to fade the enemy still goes when the fade would have ended.
        engine::Destroy(gameObject(), kFadeDelay + kFadeSeconds);
    }
    if (weapon) engine::Tween::Fade(*weapon, 0, kFadeSeconds).SetDelay(kFadeDelay);
}

void EnemyController::FadeFigure(engine::GameObject& figure, const engine::MeshRenderer* body,
                                 const engine::MeshRenderer* weapon,
                                 const std::shared_ptr<engine::Material>& white) {
    for (engine::MeshRenderer* part : figure.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (part == body || part == weapon) continue;
        if (white) part->SetMaterial(white);
        engine::Tween::Fade(*part, 0, kFadeSeconds).SetDelay(kFadeDelay);
    }
}

void EnemyController::SetWalkPose() {
    if (isUseMeshAnimator) {
        PlayClip(kWalkClip);
    } else if (engine::Animator* controller = animator.get()) {
        SetPoseFlags(*controller, "isWalking");
        controller->applyRootMotion = false;
    }
}

void EnemyController::SetAttackPose() {
    if (isUseMeshAnimator) {
        PlayClip(kAttackClip);
    } else if (engine::Animator* controller = animator.get()) {
        SetPoseFlags(*controller, "isAttack");
        controller->applyRootMotion = true;
    }
}

void EnemyController::SetIdlePose() {
    if (isUseMeshAnimator) {
        PlayClip(kIdleClip);
    } else if (engine::Animator* controller = animator.get()) {
        SetPoseFlags(*controller, "isIdel");
    }
}

void EnemyController::PlayClip(int index) {
    engine::MeshAnimator* player = meshAnimator.get();
    if (!player) return;
    // The attack pose is set every frame in range: starting the clip over each time would never let it
    // reach its hit.
    if (player->currentClipIndex() == index && player->isPlaying()) return;
    if (index >= 0 && index < static_cast<int>(player->clips.size()))
        player->Play(player->clips[static_cast<size_t>(index)].name);
    else
        player->Play(index); // logs the missing clip
}

bool EnemyController::IsAnimationAlive() const {
    if (isUseMeshAnimator) {
        const engine::MeshAnimator* player = meshAnimator.get();
        return player && player->enabled();
    }
    const engine::Animator* controller = animator.get();
    return controller && controller->enabled();
}

Building* EnemyController::BottomBuilding() {
    BuildingManager* tower = BuildingManager::instance.get();
    return tower ? tower->GetTargetForEnemy() : nullptr;
}

void EnemyController::VisitRefs(engine::RefVisitor& visitor) {
    visitor.optional("bulletPrefab", bulletPrefab);
    visitor.optional("bulletPool", bulletPool);
    visitor.optional("bulletSpawnPosition", bulletSpawnPosition);
    visitor.required("agent", agent);
    visitor.optional("animator", animator);
    visitor.optional("meshAnimator", meshAnimator);
    visitor.optional("target", target);
    visitor.required("healthController", healthController);
    visitor.optional("buildingReference", buildingReference);
    visitor.optional("healthBar", healthBar);
    visitor.required("headTransform", headTransform);
    visitor.optional("headPrefab", headPrefab);
    visitor.optional("fireParticle", fireParticle);
    visitor.optional("enemySkinnedMeshRenderer", enemySkinnedMeshRenderer);
    visitor.optional("weaponRenderer", weaponRenderer);
    visitor.optional("wallReference", wallReference);
    visitor.optional("meshAnimatorObject", meshAnimatorObject);
    visitor.optional("ragdollObject", ragdollObject);
    visitor.required("maincollider", maincollider);
}
