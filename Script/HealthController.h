#pragma once
// The one health component of the battlefield: every building and every enemy carries one. All damage goes
// through TakeDamage, which shows the loss on the optional slider and floating number, and tells the hub of
// the hit and of the owner's death (repeated for every later hit on a dead owner).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/ui/Slider.h"

class HealthController : public engine::Component {
public:
    float health = 0;

private:
    bool isDead = false;

public:
    /// The building template sets it: death raises OnBuildingDestroy instead of OnDeath.
    bool isBuilding = false;
    engine::Ref<engine::Slider> healthSlider;

private:
    float maxHealth = 0;
    std::string uId;

public:
    engine::Ref<engine::FeedbackPlayer> floatDamageFeedback;

    /// Full health at `health`; the dead state is not cleared.
    void Init(const std::string& uId, float health);
    void TakeDamage(float damage, bool isChakri, bool isEnemy);
    void Die(bool isChakri);

    bool dead() const { return isDead; }
    const std::string& ownerId() const { return uId; }

    /// Owners other than buildings whose health has gone to 0 or less through Init or TakeDamage, oldest
    /// first; only these can die of a death event, so it needs to reach no one else. Entries may have gone
    /// (null) or have health again; whoever walks the list may drop them.
    static std::vector<engine::Ref<HealthController>>& outOfHealth();

    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    void NoteHealth();
};
