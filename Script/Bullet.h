#pragma once
// A pooled bullet of the Bullet gun: flies straight for at most 5 s per activation and hits the first
// "Enemy" it touches, then switches itself off (back to its building's pool).
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class Bullet : public engine::Component {
public:
    glm::vec3 direction{0, 0, 0};
    float speed = 0;
    float damage = 10;
    engine::Ref<engine::Transform> gun;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    engine::Routine AutoDisableBullet();

    void VisitRefs(engine::RefVisitor& visitor) override { visitor.optional("gun", gun); }
};
