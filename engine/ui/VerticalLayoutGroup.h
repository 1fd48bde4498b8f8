#pragma once
// Lays out the active children in a column, first child at the top.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

} // namespace engine
