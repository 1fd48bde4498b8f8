/*
 * Each frame turns the blade and its optional hand about the y axis, while trigger contacts pass
 * damage to the enemy's HealthController and set off sparks.
 */
#include "Script/Chakri.h"

#include "Script/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace {

constexpr float kSpinDegreesPerSecond = 200;
constexpr int kHandDegreesPerSecond = 100;

} // namespace

void Chakri::Update() {
    const float dt = engine::Time::deltaTime();
    transform()->Rotate(glm::vec3(0, kSpinDegreesPerSecond * dt, 0));
    // Scaling by frame time keeps the speed independent of frame rate: multiplier 2 gives 200
    // degrees per second, or 4 degrees in a 0.02 s frame.
    if (engine::Transform* turning = hand.get())
        turning->Rotate(glm::vec3(0, static_cast<float>(multiplier * kHandDegreesPerSecond) * dt, 0));
}

void Chakri::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    if (HealthController* health = other->gameObject()->GetComponent<HealthController>())
        health->TakeDamage(damage, true, true);
    // The blade sparks on every enemy it meets, hurt or not.
    if (engine::FeedbackPlayer* sparks = sparkParticles.get())
        sparks->PlayFeedbacks(other->ClosestPoint(transform()->position()), 1);
}
