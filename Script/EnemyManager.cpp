#include "Script/EnemyManager.h"

void EnemyManager::ScaleAndDestroyEnemies() {}
