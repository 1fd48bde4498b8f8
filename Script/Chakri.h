#pragma once
// The Chakri blade: spins on its building's gun mount and damages every "Enemy" it touches.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/platform/FeedbackPlayer.h"

class Chakri : public engine::Component {
public:
    /// Damage per touch; set by the building from its gun step.
    float damage = 10;
    engine::Ref<engine::Transform> hand;
    engine::Ref<engine::FeedbackPlayer> sparkParticles;
    /// 2 while the Energy Booster runs: the hand turns twice as fast.
    int multiplier = 1;

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void VisitRefs(engine::RefVisitor& visitor) override {
        visitor.optional("hand", hand);
        visitor.optional("sparkParticles", sparkParticles);
    }
};
