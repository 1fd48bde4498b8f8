#pragma once
// The flame patch the Fire gun drops under its target: lives 1.5 s and burns every "Enemy" that enters it.
#include "engine/core/Component.h"

class FireCollider : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};
