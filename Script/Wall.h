#pragma once
// The wall defence: holds enemies until its health is gone, then is removed from the scene.
#include "engine/core/Component.h"

/// Something enemies wear down at their attack events.
class DecreaseEnemyHealth {
public:
    virtual ~DecreaseEnemyHealth() = default;
    virtual void DecreaseHealth(float health) = 0;
};

class Wall : public engine::Component, public DecreaseEnemyHealth {
public:
    float wallHealth = 0;

    void OnEnable() override;
    void DecreaseHealth(float health) override;
};
