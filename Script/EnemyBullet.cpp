#include "Script/EnemyBullet.h"

void EnemyBullet::OnEnable() {}
void EnemyBullet::Update() {}
void EnemyBullet::OnTriggerEnter(engine::Collider*) {}
engine::Routine EnemyBullet::AutoDisableBullet() { co_return; }
