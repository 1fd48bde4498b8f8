#pragma once
// Removes a spawned object after a time; the head variant fades its material first.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class AutoDestroy : public engine::Component {
public:
    float timeToDestroy = 2.5f;
    bool isHead = false;
    engine::Ref<engine::MeshRenderer> renderer;

    void Start() override;

    void VisitRefs(engine::RefVisitor& visitor) override { visitor.optional("renderer", renderer); }
};
