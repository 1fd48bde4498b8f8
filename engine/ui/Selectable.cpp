/*
 * Waking makes sure the control's object has a RectTransform.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() { RectTransform::Require(*gameObject()); }

} // namespace engine
