#pragma once
// Places the active children of a UI object in a row or a column (the horizontal and vertical groups derive
// from it). Each child takes a cell of its own size along the row; with force-expand the free space is shared
// out equally among the cells, and with child control the child is sized to its cell (across the row: to the
// inner height, when force-expand is on for that axis too). A child smaller than its cell, and the whole
// row when nothing expands, is placed by childAlignment. The UI system runs it every frame before it hit
// tests; it only writes what changed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

/// Space kept clear inside the edges of a rect, in its units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    bool isVertical() const { return vertical_; }
    /// Lays out the children for this object's rect `own` (its local units, relative to its pivot).
    void SetLayout(const Rect& own);

    void Awake() override;

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}
    LayoutGroup(const LayoutGroup& other);

private:
    bool vertical_;
    std::vector<RectTransform*> children_; // scratch, refilled by every layout
};

} // namespace engine
