#pragma once
// The game screen's booster buttons share one place: while the booster runs the player sees STOP, otherwise
// BOOST. The screen manager only starts and ends the booster; this follows its state every frame.
#include "Script/UIManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace content {

class BoosterButtonsLook : public engine::Component {
public:
    engine::Ref<Dunmarch::UIManager> screens;
    engine::Ref<engine::GameObject> startButton;
    engine::Ref<engine::GameObject> endButton;

    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;
};

} // namespace content
