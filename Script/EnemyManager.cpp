#include "Script/EnemyManager.h"

void EnemyManager::Start() {}
void EnemyManager::StartToSpawnEnemy() {}
void EnemyManager::OnEnemyDie() {}
void EnemyManager::RemoveSpecificEnemy(engine::GameObject*) {}
void EnemyManager::RemoveEnemy(engine::GameObject*) {}
void EnemyManager::ScaleAndDestroyEnemies() {}
engine::GameObject* EnemyManager::FindNearestEnemy(float, engine::Transform*) { return nullptr; }
engine::Routine EnemyManager::SpawnFollower() { co_return; }
engine::Routine EnemyManager::SpawnType1Enemy(int, int) { co_return; }
engine::Routine EnemyManager::SpawnType2Enemy(int, int) { co_return; }
engine::Routine EnemyManager::SpawnType3Enemy(int, int) { co_return; }
engine::Routine EnemyManager::SpawnType4Enemy(int, int) { co_return; }
engine::Routine EnemyManager::SpawnType5Enemy(int, int) { co_return; }
engine::Routine EnemyManager::SpawnType6Enemy(int, int) { co_return; }
engine::Routine EnemyManager::SpawnBoss1Enemy(int, int) { co_return; }
engine::Routine EnemyManager::SpawnBoss2Enemy(int, int) { co_return; }
engine::Routine EnemyManager::SpawnBoss3Enemy(int, int) { co_return; }
engine::Routine EnemyManager::CheckPlayerWinCondition() { co_return; }
engine::Routine EnemyManager::ScaleAndDestroyRoutine() { co_return; }
void EnemyManager::VisitRefs(engine::RefVisitor&) {}
