#pragma once
// Sits where the attack animation plays and relays its hit event to the enemy.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EnemyController;

class EnemyAttack : public engine::Component {
public:
    engine::Ref<EnemyController> controller;

    /// Bound to the attack clip's hit event; the event's text is ignored.
    void AttackOnBuild(const std::string& str);

    /// Offers AttackOnBuild to clip events by that name.
    static void RegisterMethods(engine::MethodTable& table);
    void VisitRefs(engine::RefVisitor& visitor) override { visitor.required("controller", controller); }

private:
    // Clip events carry no text here.
    void AttackOnBuildEvent() { AttackOnBuild(std::string()); }
};
