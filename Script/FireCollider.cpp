#include "Script/FireCollider.h"

#include "Script/EnemyController.h"
#include "Script/HealthController.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace {

constexpr double kLifeSeconds = 1.5;
// The same at every Fire gun level and with or without the booster.
constexpr float kDamage = 10;

} // namespace

void FireCollider::Start() { engine::Destroy(gameObject(), kLifeSeconds); }

void FireCollider::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    engine::GameObject* object = other->gameObject();
    const EnemyController* enemy = object->GetComponent<EnemyController>();
    if (!enemy) return;
    // Only the living catch fire; the dead are still hurt.
    if (enemy->IsAnimationAlive()) {
        if (engine::ParticleSystem* burning = enemy->fireParticle.get()) {
            burning->Play();
            burning->gameObject()->SetActive(true);
        }
    }
    if (HealthController* health = object->GetComponent<HealthController>())
        health->TakeDamage(kDamage, false, true);
}
