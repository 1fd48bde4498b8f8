#pragma once
// The head thrown off an enemy killed by the Chakri: one random upward impulse, removed 2 s later.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

class ThrowHeadObject : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    float minForce = 7;
    float maxForce = 12;

    void Start() override;
    void ApplyRandomForce();

    void VisitRefs(engine::RefVisitor& visitor) override { visitor.optional("rb", rb); }
};
