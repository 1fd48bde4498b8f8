#include "Script/Wall.h"

void Wall::OnEnable() {}
void Wall::DecreaseHealth(float health) { wallHealth -= health; }
