#pragma once
// A thrown grenade: explodes 1.25 s after its first frame, damaging and pushing every "Enemy" in the
// column of its blast radius above it, then removes itself.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Grenade : public engine::Component {
public:
    float damage = 0;
    float explosionRadius = 0;
    engine::Ref<engine::GameObject> blastParticleSystem;

    void Start() override;
    engine::Routine BlastGrenade();

    void VisitRefs(engine::RefVisitor& visitor) override {
        visitor.optional("blastParticleSystem", blastParticleSystem);
    }
};
