/*
 * Moves a pooled bullet along its set direction and ends the flight by switching the object off,
 * on a timeout or on hitting a building. EnemyController picks inactive bullets for its next shot,
 * so switching off is what returns one to the pool.
 */
#include "Script/EnemyBullet.h"

#include <glm/geometric.hpp>

#include "Script/HealthController.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace {

constexpr double kLifeSeconds = 8;
// The hole lands near the contact point: spread over the face, barely off it in depth.
constexpr float kHoleSpread = 0.35f;
constexpr float kHoleDepth = 0.075f;

} // namespace

void EnemyBullet::OnEnable() { StartCoroutine(AutoDisableBullet()); }

engine::Routine EnemyBullet::AutoDisableBullet() {
    co_await engine::WaitForSeconds(kLifeSeconds);
    gameObject()->SetActive(false);
}

void EnemyBullet::Update() {
    engine::Transform* t = transform();
    t->SetPosition(t->position() + direction * (speed * engine::Time::deltaTime()));
    // The dot product is the squared length, so directions shorter than about 0.00001 keep the old
    // rotation: they give no heading to look along.
    if (glm::dot(direction, direction) >= 1e-10f) t->SetRotation(engine::Transform::LookRotation(direction));
}

void EnemyBullet::OnTriggerEnter(engine::Collider* other) {
    // Anything not tagged "Building" is ignored and the bullet flies on.
    if (!other || !other->CompareTag("Building")) return;
    const glm::vec3 contact = other->ClosestPoint(transform()->position());
    // Drawn in this order: across, up, then depth.
    const float a = engine::Random::Range(-kHoleSpread, kHoleSpread);
    const float b = engine::Random::Range(-kHoleSpread, kHoleSpread);
    const float c = engine::Random::Range(-kHoleDepth, kHoleDepth);
    engine::Instantiate(holePrefab.get(), contact + glm::vec3(a, b, c), glm::quat(1, 0, 0, 0));
    if (HealthController* health = other->GetComponent<HealthController>())
        health->TakeDamage(damage, false, true);
    gameObject()->SetActive(false);
}
