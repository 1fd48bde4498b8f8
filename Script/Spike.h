#pragma once
// The spike trap: while switched on, its set moves down to world y 0 and back up to y 1 without end (one
// cycle every 2.5 s of game time), so that its collider meets the enemies passing over it again and again.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Spike : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine SpikeUpDownAnimation();
};
