#include "Script/EnemyController.h"

#include "Script/Building.h"
#include "Script/HealthController.h"

void EnemyController::OnEnable() {}
void EnemyController::OnDisable() {}
void EnemyController::Start() {}
void EnemyController::Update() {}
void EnemyController::OnTriggerEnter(engine::Collider*) {}
void EnemyController::Attack() {}
void EnemyController::SetFireRate(float newFireRate) { properties.fireRate = newFireRate; }
bool EnemyController::IsTargetInRange() { return false; }
void EnemyController::WalkToTarget() {}
engine::Routine EnemyController::LavaCoroutine() { co_return; }
void EnemyController::OnTakeDamage(const std::string&) {}
void EnemyController::OnEnemyDeath(const std::string&, bool) {}
void EnemyController::SetWalkPose() {}
void EnemyController::SetAttackPose() {}
void EnemyController::SetIdlePose() {}
bool EnemyController::IsAnimationAlive() const { return false; }
void EnemyController::VisitRefs(engine::RefVisitor&) {}
