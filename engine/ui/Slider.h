#pragma once
// A bar with a value between a minimum and a maximum. The optional fill rect stretches to the value's share
// of the range (its anchorMax.x) and the optional handle rect sits there. Values are set by code.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider final : public Selectable {
public:
    Slider() = default;
    Slider(const Slider&) = default;

    float value() const { return value_; }
    /// Clamped to the range (and rounded with wholeNumbers); a change is reported to onValueChanged.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    /// Both re-clamp the value.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    /// The value's share of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    /// Puts the fill and the handle where the value says.
    void UpdateVisuals();
    void Start() override { UpdateVisuals(); }
    void OnEnable() override { UpdateVisuals(); }
    void VisitRefs(RefVisitor& visitor) override;

private:
    void Set(float value, bool notify);

    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
    bool wholeNumbers_ = false;
};

} // namespace engine
