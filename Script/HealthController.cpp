#include "Script/HealthController.h"

#include <algorithm>
#include <charconv>

#include "Script/Actions.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace {

constexpr double kSliderSeconds = 0.3;

// The floating number shows the hit as the player reads it: "12", "12.5".
std::string DamageText(float damage) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, damage);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

} // namespace

std::vector<engine::Ref<HealthController>>& HealthController::outOfHealth() {
    static std::vector<engine::Ref<HealthController>> owners;
    return owners;
}

void HealthController::NoteHealth() {
    if (health > 0 || isBuilding) return;
    auto& owners = outOfHealth();
    const engine::Ref<HealthController> self(this);
    const auto same = [&](const engine::RefBase& r) { return r.index == self.index && r.gen == self.gen; };
    if (std::none_of(owners.begin(), owners.end(), same)) owners.push_back(self);
}

void HealthController::Init(const std::string& id, float value) {
    uId = id;
    maxHealth = value;
    health = value;
    NoteHealth();
}

void HealthController::TakeDamage(float damage, bool isChakri, bool isEnemy) {
    // A hit on an owner already at zero announces the death again (its handlers tolerate repeats) and
    // lands nowhere.
    if (health <= 0) Die(isChakri);
    if (isDead) return;

    health -= damage;
    NoteHealth();
    Actions::OnTakeDamage.Raise(uId);

    if (isEnemy) {
        if (engine::FeedbackPlayer* feedback = floatDamageFeedback.get()) {
            feedback->text = DamageText(damage);
            feedback->PlayFeedbacks(transform()->position() + glm::vec3(0, 1, 0), damage);
        }
    }
    // The slider's own range limits what it shows; earlier tweens run on beside this one.
    if (engine::Slider* slider = healthSlider.get())
        engine::Tween::Value(*slider, health / maxHealth, kSliderSeconds);

    if (health <= 0) Die(isChakri);
}

void HealthController::Die(bool isChakri) {
    isDead = true;
    if (isBuilding)
        Actions::OnBuildingDestroy.Raise(uId);
    else
        Actions::OnDeath.Raise(uId, isChakri);
}

void HealthController::VisitRefs(engine::RefVisitor& visitor) {
    visitor.optional("healthSlider", healthSlider);
    visitor.optional("floatDamageFeedback", floatDamageFeedback);
}
