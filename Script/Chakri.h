#pragma once
// The Chakri blade: spins on its building's gun mount and damages every enemy it touches.
#include "engine/core/Component.h"

class Chakri : public engine::Component {
public:
    /// Damage per touch; set by the building from its gun step.
    int damage = 0;
};
