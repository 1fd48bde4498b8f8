#pragma once
// One level's wave set: an object of the environment scene, switched on by the tower manager when its level
// is played.
#include "engine/core/Component.h"

class EnemyManager : public engine::Component {
public:
    /// Shrinks away every enemy still in the field (the level is lost).
    void ScaleAndDestroyEnemies();
};
