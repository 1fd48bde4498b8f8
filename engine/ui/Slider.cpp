#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void Slider::Set(float value, bool notify) {
    if (!std::isfinite(value)) return;
    // A minimum above the maximum still makes a range (the two ends swap roles).
    float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers_) v = std::clamp(std::round(v), std::min(min_, max_), std::max(min_, max_));
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(*this, "onValueChanged", value_);
}

void Slider::SetMinValue(float value) {
    if (!std::isfinite(value)) return;
    min_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (!std::isfinite(value)) return;
    max_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
    const float share = normalizedValue();
    // The fill and handle move by their anchors, which the UI walk does not watch by itself.
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMax.x = share;
        fill->transform()->NoteChange();
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = handle->anchorMax.x = share;
        handle->transform()->NoteChange();
    }
}

void Slider::VisitRefs(RefVisitor& visitor) {
    visitor.optional("fillRect", fillRect);
    visitor.optional("handleRect", handleRect);
    onValueChanged.VisitRefs(visitor, "onValueChanged");
}

} // namespace engine
