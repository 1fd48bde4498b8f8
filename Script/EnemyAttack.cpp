#include "Script/EnemyAttack.h"

#include "Script/EnemyController.h"

void EnemyAttack::AttackOnBuild(const std::string&) {}
