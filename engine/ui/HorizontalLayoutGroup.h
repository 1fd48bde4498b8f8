#pragma once
// Lays out the active children in a row, first child on the left.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

} // namespace engine
