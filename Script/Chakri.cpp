#include "Script/Chakri.h"

void Chakri::Update() {}
void Chakri::OnTriggerEnter(engine::Collider*) {}
