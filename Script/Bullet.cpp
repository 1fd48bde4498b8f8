#include "Script/Bullet.h"

void Bullet::OnEnable() {}
void Bullet::Update() {}
void Bullet::OnTriggerEnter(engine::Collider*) {}
engine::Routine Bullet::AutoDisableBullet() { co_return; }
