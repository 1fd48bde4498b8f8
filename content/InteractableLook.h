#pragma once
// Greys a button out while it is not interactable, so a press that would do nothing (BOOST below a fifth of
// the bar, the fill upgrade at its maximum) does not look like one that would. Follows the button every
// frame; its own colour comes back as soon as it can be pressed again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace content {

class InteractableLook : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;
    glm::vec4 onColor{1, 1, 1, 1};
    glm::vec4 offColor{0.36f, 0.38f, 0.42f, 1};

    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;
};

/// Adds the look to `button`, keeping the button image's present colour for when it can be pressed.
InteractableLook* AddInteractableLook(engine::Button& button);

} // namespace content
