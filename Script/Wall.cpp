#include "Script/Wall.h"

#include "Script/UIManager.h"
#include "engine/core/Engine.h"

void Wall::OnEnable() {
    // Each switch-on starts from the full health of the wall level bought.
    if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get())
        wallHealth = screens->GetWallHealth();
}

void Wall::DecreaseHealth(float health) {
    wallHealth -= health;
    if (wallHealth <= 0) engine::Destroy(gameObject());
}
