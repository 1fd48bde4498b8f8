/*
 * Waking adds a RectTransform to the object if it has none and registers the graphic there.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(*gameObject()); }

void Graphic::Awake() { RectTransform::Require(*gameObject()).graphic_ = this; }

} // namespace engine
