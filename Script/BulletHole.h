#pragma once
// A bullet-hole decal: visible 3 s, fades in 1 s, then removes itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"

class BulletHole : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> bulletHoleSpriteRenderer;

    void Start() override;
    engine::Routine HoleSpriteFadeOut();

    void VisitRefs(engine::RefVisitor& visitor) override {
        visitor.optional("bulletHoleSpriteRenderer", bulletHoleSpriteRenderer);
    }
};
