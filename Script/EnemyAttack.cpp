/*
 * Turns the attack clip's hit event into a blow on the tower or on the wall in the way, and sends
 * the enemy walking again once that wall is gone.
 */
#include "Script/EnemyAttack.h"

#include "Script/EnemyController.h"
#include "Script/Wall.h"
#include "engine/nav/NavMeshAgent.h"

void EnemyAttack::RegisterMethods(engine::MethodTable& table) {
    table.Add<EnemyAttack, &EnemyAttack::AttackOnBuildEvent>("AttackOnBuild");
}

void EnemyAttack::AttackOnBuild(const std::string&) {
    EnemyController* enemy = controller.get();
    if (!enemy) return;
    if (!enemy->isWallAttack) {
        enemy->Attack();
        return;
    }
    if (engine::GameObject* wallObject = enemy->wallReference.get()) {
        if (Wall* wall = wallObject->GetComponent<Wall>()) wall->DecreaseHealth(enemy->properties.damage);
        return;
    }
    // The wall is down: back to the tower.
    enemy->isWallAttack = false;
    // EnemyController stopped the agent on touching the wall, so it must be released here.
    if (engine::NavMeshAgent* agent = enemy->agent.get()) agent->SetIsStopped(false);
    enemy->SetWalkPose();
}
