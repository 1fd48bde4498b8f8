// The firing half of Building: the per-frame step, the fire gate, the claim and hold of a target, the turn
// of the gun hand, what each gun releases when its turn completes, the three timed effects (beam, flame,
// arc) and the Energy Booster handlers.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/geometric.hpp>

#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/Bullet.h"
#include "Script/Chakri.h"
#include "Script/EnemyController.h"
#include "Script/EnemyManager.h"
#include "Script/Grenade.h"
#include "Script/HealthController.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "kit/AudioManager.h"

namespace {

constexpr float kHealthBarSeconds = 2;
constexpr double kTurnSeconds = 0.1;
constexpr float kTickSeconds = 0.25f; // beam and flame damage period
constexpr float kBeamSeconds = 1;
constexpr float kBeamReach = 20;
constexpr float kFlameSeconds = 0.75f;
constexpr float kArcSeconds = 1;
constexpr float kArcJitterX = 0.1f;
constexpr float kArcJitterY = 0.125f;
constexpr float kFlamePatchHeight = 1;
constexpr float kGrenadeImpulse = 5;
constexpr int kBoosterMultiplier = 2;

// The unit vector of v; too short a vector has no direction and gives zero.
glm::vec3 Unit(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0);
}

glm::quat LookAlong(glm::vec3 v) { return engine::Transform::LookRotation(v); }

// Equal to zero by the engine's approximate vector equality.
bool IsZero(glm::vec3 v) { return glm::dot(v, v) < 9.9999994e-11f; }

glm::vec3 PositionOr(const engine::Ref<engine::Transform>& point, const engine::Component& fallback) {
    const engine::Transform* t = point.get();
    return t ? t->position() : fallback.transform()->position();
}

// A world position can be given to `t` only while its parent's frame is not squashed flat (a storey still
// growing from zero scale): the way back into that frame would make no numbers.
bool CanPlace(const engine::Transform& t) {
    const engine::Transform* parent = t.parent();
    return !parent || std::abs(glm::determinant(glm::mat3(parent->localToWorldMatrix()))) > 1e-12f;
}

int Doubled(int value) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{kBoosterMultiplier} * value, INT_MIN, INT_MAX));
}

void Damage(engine::GameObject& enemy, float damage) {
    if (HealthController* health = enemy.GetComponent<HealthController>())
        health->TakeDamage(damage, false, false);
}

// One frame of a beam's or flame's damage over time: `timer` gathers the frame's time and, once it reaches
// `interval`, the enemy takes `damage` and the count starts over.
void DamageTick(engine::GameObject& enemy, float damage, float interval, float& timer) {
    timer += engine::Time::deltaTime();
    if (timer >= interval) {
        Damage(enemy, damage);
        timer = 0;
    }
}

Chakri* BladeOf(const engine::Ref<engine::GameObject>& chakriObject) {
    engine::GameObject* blade = chakriObject.get();
    return blade ? blade->GetComponent<Chakri>() : nullptr;
}

} // namespace

void Building::Update() {
    if (engine::GameObject* bar = healthBar.get()) {
        if (timeSinceLastDamage < kHealthBarSeconds)
            timeSinceLastDamage += engine::Time::deltaTime();
        else
            bar->SetActive(false);
    }
    DetectEnemies();
}

void Building::DetectEnemies() {
    timeSinceLastAttack += engine::Time::deltaTime();
    // A rate of 0 (or below, or not a number) never opens the gate.
    if (!(fireRate > 0) || timeSinceLastAttack < 1.0f / fireRate) return;

    if (!targetEnemy) {
        targetEnemy = nullptr; // a destroyed target counts as none from here on
        const int gun = buildData ? buildData->gunIndex : static_cast<int>(BuildingType::None);
        if (gun != static_cast<int>(BuildingType::ChakriBuilding) &&
            gun != static_cast<int>(BuildingType::None)) {
            const BuildingManager* tower = BuildingManager::instance.get();
            if (EnemyManager* waves = tower ? tower->currentLevelEnemyManager.get() : nullptr)
                targetEnemy = waves->FindNearestEnemy(thresholdDistanceToDetectEnemy, transform());
        }
        if (!targetEnemy) {
            timeSinceLastAttack = 0;
            return;
        }
    }

    // A held target is never tested against the range again: it is fired on wherever it walks.
    engine::GameObject* target = targetEnemy.get();
    const glm::vec3 at = target->transform()->position();
    ShotRecord record;
    record.building = this;
    record.directionToEnemy = Unit(at - PositionOr(centerTransform, *this));
    const glm::vec3 d = record.directionToEnemy;
    // Level, and with the hand's forward axis pointing away from the target.
    const glm::quat aim = LookAlong(glm::vec3(-d.x, 0, -d.z));
    if (EnemyController* enemy = target->GetComponent<EnemyController>()) enemy->buildingReference = this;

    switch (buildingType) {
    case BuildingType::BulletBuilding:
        record.directionToEnemy = Unit(at - PositionOr(bulletSpawnPosition, *this));
        Turn(aim, Release::Bullet, record);
        break;
    case BuildingType::LaserBuilding:
        if (IsBeamRunning()) break;
        Turn(aim, Release::None, record);
        laserCoroutine = StartCoroutine(UpdateLaserLineRendererPositions(target, kTickSeconds));
        // A beam that ended inside its first step has already emptied the slot, before its handle came back.
        if (!IsBeamRunning()) laserCoroutine = {};
        break;
    case BuildingType::FireBuilding:
        Turn(aim, Release::Flame, record);
        break;
    case BuildingType::TeslaBuilding:
        Turn(aim, Release::Tesla, record);
        break;
    case BuildingType::GrenadeBuilding:
        Turn(aim, Release::Grenade, record);
        break;
    default:
        break;
    }
    timeSinceLastAttack = 0; // the time past the gate is dropped
}

void Building::Turn(glm::quat aim, Release release, const ShotRecord& record) {
    engine::TweenHandle turn;
    if (engine::GameObject* hand = handParent.get())
        turn = engine::Tween::Rotate(*hand->transform(), aim, kTurnSeconds);
    else // nothing to turn: the shot still waits for the turn's time
        turn = engine::Tween::To(
            *this, [] { return 0.0f; }, [](float) {}, 1.0f, kTurnSeconds);
    if (release == Release::None) return;
    const uint8_t slot = nextTurnRecord_;
    nextTurnRecord_ = static_cast<uint8_t>((slot + 1) % kTurnSlots);
    turnRecords_[slot] = record;
    const engine::Ref<Building> self = record.building;
    const auto release_ = [self, slot, release] {
        Building* building = self.get();
        if (!building || !building->isActiveAndEnabled()) return; // gone, or switched off, meanwhile
        building->ReleaseShot(release, building->turnRecords_[slot]);
    };
    // Small and plain enough for the completion to hold it in place rather than on the heap.
    static_assert(sizeof(release_) <= 2 * sizeof(void*) && std::is_trivially_copyable_v<decltype(release_)>);
    turn.OnComplete(release_);
}

void Building::ReleaseShot(Release release, const ShotRecord& record) {
    switch (release) {
    case Release::Bullet:
        FireBullet(record.directionToEnemy);
        break;
    case Release::Grenade:
        ThrowGrenade(record.directionToEnemy);
        break;
    case Release::Flame:
        StartFlame();
        break;
    case Release::Tesla:
        TeslaStrike();
        break;
    case Release::None:
        break;
    }
}

void Building::FireBullet(glm::vec3 directionToEnemy) {
    if (engine::Transform* barrel = gunParentTransform.get())
        barrel->SetRotation(LookAlong(-directionToEnemy));
    engine::GameObject* bullet = GetBullet();
    if (!bullet || !CanPlace(*bullet->transform())) return;
    PlaySound("BulletAttack");
    bullet->transform()->SetPosition(PositionOr(bulletSpawnPosition, *this));
    if (!IsZero(directionToEnemy)) bullet->transform()->SetRotation(LookAlong(directionToEnemy));
    bullet->SetActive(true); // starts its life
    if (Bullet* shot = bullet->GetComponent<Bullet>()) {
        shot->direction = directionToEnemy;
        shot->damage = static_cast<float>(mainDamage);
    }
}

void Building::ThrowGrenade(glm::vec3 directionToEnemy) {
    engine::GameObject* grenade =
        engine::Instantiate(grenadePrefab.get(), PositionOr(grenadeSpawnPoint, *this), glm::quat(1, 0, 0, 0));
    if (!grenade) return;
    if (Grenade* fuse = grenade->GetComponent<Grenade>()) fuse->damage = static_cast<float>(mainDamage);
    if (engine::Rigidbody* body = grenade->GetComponent<engine::Rigidbody>())
        body->AddForce(kGrenadeImpulse * Unit(directionToEnemy), engine::ForceMode::Impulse);
}

void Building::StartFlame() {
    engine::GameObject* target = targetEnemy.get();
    if (!target) return;
    StartCoroutine(DamageEnemyHealth(target, kTickSeconds));
    // On the ground under the target, whatever its height.
    const glm::vec3 at = target->transform()->position();
    engine::Instantiate(fireCollidePrefab.get(), glm::vec3(at.x, kFlamePatchHeight, at.z),
                        glm::quat(1, 0, 0, 0));
}

void Building::TeslaStrike() {
    engine::GameObject* target = targetEnemy.get();
    if (!target) return;
    StartCoroutine(UpdateTeslaLineRendererPositions(target->transform()));
    Damage(*target, static_cast<float>(mainDamage));
}

engine::GameObject* Building::GetBullet() {
    for (const engine::Ref<engine::GameObject>& pooled : bulletPool) {
        engine::GameObject* bullet = pooled.get();
        if (bullet && !bullet->activeSelf()) return bullet;
    }
    return nullptr;
}

bool Building::IsBeamRunning() const {
    return laserCoroutine && engine::World::Current().IsRoutineRunning(laserCoroutine.id);
}

void Building::PlaySound(const char* name) const {
    if (VarnelKit::AudioManager* audio = VarnelKit::AudioManager::instance.get()) audio->Play(name);
}

// --- Timed effects -----------------------------------------------------------------------------------

engine::Routine Building::UpdateLaserLineRendererPositions(engine::GameObject* obj, float damageInterval) {
    const engine::Ref<engine::GameObject> target(obj);
    PlaySound("LaserAttack");
    const float duration = kBeamSeconds;
    float timer = 0;
    float damageTimer = 0;
    // The enemy's animation component, taken once: its death switches it off.
    const engine::Ref<EnemyController> enemyController(obj ? obj->GetComponent<EnemyController>() : nullptr);
    const bool usesMeshAnimator = enemyController && enemyController->isUseMeshAnimator;
    engine::Ref<engine::MeshAnimator> meshanimator;
    engine::Ref<engine::Animator> animator;
    if (const EnemyController* enemy = enemyController.get()) {
        if (usesMeshAnimator)
            meshanimator = enemy->meshAnimator;
        else
            animator = enemy->animator;
    }

    for (;;) {
        engine::LineRenderer* line = laserShooterLineRenderer.get();
        if (line) line->SetEnabled(true);
        engine::GameObject* enemy = target.get();
        if (!enemy) break;
        const bool alive =
            usesMeshAnimator ? meshanimator && meshanimator->enabled() : animator && animator->enabled();
        if (!alive) break;

        const glm::vec3 dir = Unit(enemy->transform()->position() - PositionOr(laserStartPoint, *this));
        if (engine::Transform* barrel = gunParentTransform.get()) barrel->SetRotation(LookAlong(-dir));
        // The ray leaves from where the start point is after the turn; it draws the beam only to an enemy.
        const glm::vec3 from = PositionOr(laserStartPoint, *this);
        engine::RaycastHit hit;
        if (!IsZero(dir) && engine::Physics::Raycast(engine::Ray(from, dir), hit, kBeamReach) &&
            hit.collider && hit.collider->CompareTag("Enemy")) {
            if (line) {
                line->SetPosition(0, from);
                line->SetPosition(1, hit.point);
            }
            if (engine::FeedbackPlayer* end = laserEndPointParticle.get()) end->PlayFeedbacks(hit.point, 1);
        }

        // The tick goes to the beam's own target whatever the ray met, and comes before the duration test.
        DamageTick(*enemy, static_cast<float>(mainDamage), damageInterval, damageTimer);
        timer += engine::Time::deltaTime();
        if (timer >= duration) break;
        co_await engine::NextFrame{};
    }
    if (engine::LineRenderer* line = laserShooterLineRenderer.get()) line->SetEnabled(false);
    laserCoroutine = {};
}

engine::Routine Building::DamageEnemyHealth(engine::GameObject* obj, float damageInterval) {
    const engine::Ref<engine::GameObject> target(obj);
    // Aimed once; the flame does not follow its target.
    engine::Transform* barrel = gunParentTransform.get();
    if (obj && barrel)
        barrel->SetRotation(
            LookAlong(-(obj->transform()->position() - PositionOr(fireStartSpawnPosition, *this))));
    if (engine::ParticleSystem* flame = fireEffect.get()) {
        flame->gameObject()->SetActive(true);
        flame->Play();
    }
    float damageTimer = 0;
    const float duration = kFlameSeconds;
    float timer = 0;

    for (;;) {
        // A target that has gone only ends the ticks and the burning; the flame lasts its time.
        if (engine::GameObject* enemy = target.get()) {
            const EnemyController* controller = enemy->GetComponent<EnemyController>();
            if (controller && controller->IsAnimationAlive()) {
                if (engine::ParticleSystem* burning = controller->fireParticle.get()) {
                    burning->Play();
                    burning->gameObject()->SetActive(true);
                }
            }
            DamageTick(*enemy, static_cast<float>(mainDamage), damageInterval, damageTimer);
        }
        timer += engine::Time::deltaTime();
        if (timer >= duration) break;
        co_await engine::NextFrame{};
    }
    if (engine::ParticleSystem* flame = fireEffect.get()) {
        flame->gameObject()->SetActive(false);
        flame->Stop();
    }
}

engine::Routine Building::UpdateTeslaLineRendererPositions(engine::Transform* enemy) {
    const engine::Ref<engine::Transform> target(enemy);
    PlaySound("TeslaAttack");
    float elapsedTime = 0;
    if (engine::LineRenderer* line = teslaLineRenderer.get()) line->gameObject()->SetActive(true);

    for (;;) {
        engine::LineRenderer* line = teslaLineRenderer.get();
        const engine::Transform* at = target.get();
        if (elapsedTime >= kArcSeconds || !at) {
            // Arcs share the one line: the first to end hides it while the others go on moving its points.
            if (line) line->gameObject()->SetActive(false);
            co_return;
        }
        const glm::vec3 v = at->position() - PositionOr(teslaStartSpawnPosition, *this);
        if (engine::Transform* barrel = gunParentTransform.get()) barrel->SetRotation(LookAlong(-v));
        const float d = glm::length(v);
        numberOfSegments = d < 1 ? 2 : d < 3 ? 4 : 6;
        if (line) {
            line->SetPositionCount(numberOfSegments + 1);
            const float stepLength = d / static_cast<float>(numberOfSegments);
            const glm::vec3 u = Unit(v);
            const glm::vec3 start = PositionOr(teslaStartSpawnPosition, *this); // after the barrel's turn
            for (int i = 0; i <= numberOfSegments; ++i) {
                const float rx = engine::Random::Range(-kArcJitterX, kArcJitterX);
                const float ry = engine::Random::Range(-kArcJitterY, kArcJitterY);
                line->SetPosition(i, start + u * stepLength * static_cast<float>(i) + glm::vec3(rx, ry, 0));
            }
        }
        elapsedTime += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

// --- Energy Booster ----------------------------------------------------------------------------------

void Building::OnBoosterModeActive() {
    if (buildingType == BuildingType::ChakriBuilding) {
        // The blade's hand turns faster; its damage stays.
        if (Chakri* blade = BladeOf(chakriObject)) blade->multiplier = kBoosterMultiplier;
        return;
    }
    // Applied as it comes: a second raise without an end between doubles again.
    beforeBoostFireRate = fireRate;
    beforeBoostDamage = mainDamage;
    mainDamage = Doubled(mainDamage);
    fireRate = kBoosterMultiplier * fireRate;
}

void Building::OnBoosterModeInactive() {
    if (buildingType == BuildingType::ChakriBuilding) {
        if (Chakri* blade = BladeOf(chakriObject)) blade->multiplier = 1;
        return;
    }
    const auto restoreRemembered = [this] {
        fireRate = beforeBoostFireRate;
        mainDamage = beforeBoostDamage;
    };
    if (!buildData || buildData->gunIndex == static_cast<int>(BuildingType::None)) {
        restoreRemembered();
        return;
    }
    // The gun's values come back from its table at the current step, not from what was remembered.
    const BuildingUIData& record = *buildData;
    const char* consequence = "its damage and fire rate go back to those before the booster";
    const weaponData* weapon = Weapon(record.gunIndex, consequence);
    if (!weapon) {
        restoreRemembered();
        return;
    }
    const int L = record.gunLevel;
    const int S = record.gunUpgradeValue;
    const std::string table = "weapons[" + std::to_string(record.gunIndex) + "].levelData";
    if (L < 0 || static_cast<size_t>(L) >= weapon->levelData.size()) {
        LogDataError(table + " has " + std::to_string(weapon->levelData.size()) +
                     " gun levels, none for gun level " + std::to_string(L) + "; " + consequence);
        restoreRemembered();
        return;
    }
    const std::vector<weaponDetailLevelData>& steps = weapon->levelData[L].weaponLevelDetailData;
    if (S < 0 || static_cast<size_t>(S) >= steps.size()) {
        LogDataError(table + "[" + std::to_string(L) + "].weaponLevelDetailData has " +
                     std::to_string(steps.size()) + " steps, none for step " + std::to_string(S) + "; " +
                     consequence);
        restoreRemembered();
        return;
    }
    const weaponDetailLevelData& step = steps[S];
    beforeBoostDamage = step.damage;
    beforeBoostFireRate = step.fireRate;
    mainDamage = step.damage;
    fireRate = step.fireRate;
}
