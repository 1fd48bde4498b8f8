#include "Script/FireCollider.h"

void FireCollider::Start() {}
void FireCollider::OnTriggerEnter(engine::Collider*) {}
