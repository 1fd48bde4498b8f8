#pragma once
// The defence pop-up's icon in the colour of the defence it shows. The screen manager only sets the icon's
// sprite from the table; this follows the pop-up's current defence every frame.
#include <array>

#include "Script/UIManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace content {

class DefenceIconLook : public engine::Component {
public:
    engine::Ref<Dunmarch::UIManager> screens;
    engine::Ref<engine::Image> icon;
    /// By DefenceType value: Sand, Lava, Wall, Spike, EnergyBooster.
    std::array<glm::vec4, 5> colors{};

    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;
};

} // namespace content
