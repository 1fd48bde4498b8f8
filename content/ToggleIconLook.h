#pragma once
// The look of a settings toggle on the pause screen. The screen manager only swaps the icon's sprite; this
// follows that sprite every frame (also while the game is paused): bright with "On" for the on sprite,
// the whole button greyed and the icon struck through with "Off" for any other.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

class ToggleIconLook : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> stateText;
    engine::Ref<engine::GameObject> strike;
    /// The button's own image: its colour when on; greyed when off.
    engine::Ref<engine::Image> back;
    glm::vec4 onBackColor{1, 1, 1, 1};
    /// The sprite that means on.
    std::string onSprite;

    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;
};

} // namespace content
