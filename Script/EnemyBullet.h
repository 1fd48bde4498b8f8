#pragma once
// A shooting enemy's pooled bullet: flies straight for at most 8 s per activation; on a "Building" it leaves
// a hole, deals its damage and switches itself off.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class EnemyBullet : public engine::Component {
public:
    glm::vec3 direction{0, 0, 0};
    float speed = 0;
    float damage = 10;
    engine::Ref<engine::GameObject> holePrefab;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    engine::Routine AutoDisableBullet();

    void VisitRefs(engine::RefVisitor& visitor) override { visitor.optional("holePrefab", holePrefab); }
};
