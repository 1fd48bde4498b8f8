#include "Script/HealthController.h"

void HealthController::Init(const std::string& id, float value) {
    uId = id;
    maxHealth = value;
    health = value;
}

void HealthController::TakeDamage(float, bool, bool) {}

void HealthController::Die(bool) { isDead = true; }

void HealthController::VisitRefs(engine::RefVisitor& visitor) {
    visitor.optional("healthSlider", healthSlider);
    visitor.optional("floatDamageFeedback", floatDamageFeedback);
}
