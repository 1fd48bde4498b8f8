#include "Script/Bullet.h"

#include <cmath>

#include <glm/glm.hpp>

#include "Script/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace {

constexpr double kLifeSeconds = 5;

// Equal to zero by the engine's approximate vector equality.
bool IsZero(glm::vec3 v) { return glm::dot(v, v) < 9.9999994e-11f; }

// A pooled bullet is a child of its building; while that frame is squashed flat (the storey shrinking away)
// a world position cannot be given to it.
bool CanPlace(const engine::Transform& t) {
    const engine::Transform* parent = t.parent();
    return !parent || std::abs(glm::determinant(glm::mat3(parent->localToWorldMatrix()))) > 1e-12f;
}

} // namespace

// Each activation has its own life: switching the bullet off ends the wait with it, so an older
// activation's time-out never cuts a reused bullet short.
void Bullet::OnEnable() { StartCoroutine(AutoDisableBullet()); }

engine::Routine Bullet::AutoDisableBullet() {
    co_await engine::WaitForSeconds{kLifeSeconds};
    gameObject()->SetActive(false);
}

void Bullet::Update() {
    engine::Transform* t = transform();
    if (CanPlace(*t)) t->SetPosition(t->position() + direction * (speed * engine::Time::deltaTime()));
    if (!IsZero(direction)) t->SetRotation(engine::Transform::LookRotation(direction));
}

void Bullet::OnTriggerEnter(engine::Collider* other) {
    // Spent already by another contact of the same step.
    if (!other || !isActiveAndEnabled() || !other->CompareTag("Enemy")) return;
    HealthController* health = other->gameObject()->GetComponent<HealthController>();
    if (!health) return; // nothing to hit: it flies on
    health->TakeDamage(damage, false, true);
    gameObject()->SetActive(false); // back in its building's pool
}
