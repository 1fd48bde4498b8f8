/*
 * Lays out the children in two passes: the first adds up their sizes to find the free space, the
 * second resizes each child and moves its pivot through its RectTransform. Rows and columns share
 * this code by indexing vectors with a main and a cross axis. Waking registers the group in its
 * object's RectTransform, whose layoutGroup() hands it out.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// children_ is left out: its pointers belong to the original's children, and SetLayout refills it
// before use.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Component(other), padding(other.padding), spacing(other.spacing), childAlignment(other.childAlignment),
      childControlWidth(other.childControlWidth), childControlHeight(other.childControlHeight),
      childForceExpandWidth(other.childForceExpandWidth),
      childForceExpandHeight(other.childForceExpandHeight), vertical_(other.vertical_) {}

void LayoutGroup::Awake() { RectTransform::Require(*gameObject()).layoutGroup_ = this; }

void LayoutGroup::SetLayout(const Rect& own) {
    children_.clear();
    Transform* self = transform();
    for (size_t i = 0; i < self->childCount(); ++i) {
        GameObject* child = self->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        if (RectTransform* rt = RectTransform::Of(*child)) children_.push_back(rt);
    }
    // Past this point n is at least 1, so free / n is defined.
    if (children_.empty()) return;

    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    // Shares of free space before the content: along the row, and across it. Rows run left to right,
    // columns top to bottom, so both are measured from the left or from the top.
    const float alignMain =
        vertical_ ? AnchorFractionFromTop(childAlignment) : AnchorFractionX(childAlignment);
    const float alignCross =
        vertical_ ? AnchorFractionX(childAlignment) : AnchorFractionFromTop(childAlignment);

    const glm::vec2 innerMin(own.x + padding.left, own.y + padding.bottom);
    const glm::vec2 inner(own.width - padding.left - padding.right,
                          own.height - padding.top - padding.bottom);
    const float n = static_cast<float>(children_.size());

    float content = spacing * (n - 1.0f);
    for (RectTransform* rt : children_) content += rt->RectFor(own.size()).size()[main];
    const float free = inner[main] - content;
    // Two children 100 wide with spacing 10 in an inner width of 300 leave 90 free, so each cell
    // grows by 45. Overflowing content makes free negative, which does not shrink the cells.
    const float extra = expandMain && free > 0 ? free / n : 0.0f;
    // Content of 340 in 300 with a share of 0.5 starts at -20, so both ends overflow equally.
    float cursor = (inner[main] - content - extra * n) * alignMain;

    for (RectTransform* rt : children_) {
        const glm::vec2 current = rt->RectFor(own.size()).size();
        const float cell = current[main] + extra;
        glm::vec2 size;
        size[main] = controlMain ? cell : current[main];
        size[cross] = controlCross && expandCross ? inner[cross] : current[cross];
        // A size that already fits is skipped, since each resize marks the child's Transform as
        // changed.
        for (int axis : {0, 1})
            if (size[axis] != current[axis])
                rt->SetSizeWithCurrentAnchors(
                    axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size[axis]);
        const float alongRow = cursor + (cell - size[main]) * alignMain;
        const float acrossRow = (inner[cross] - size[cross]) * alignCross;
        glm::vec2 lowerLeft;
        if (vertical_) {
            // y grows upwards but the cursor runs down from the top: in an inner height of 200, a
            // 50 high child at cursor 0 gets its lower edge at 150.
            lowerLeft = {innerMin.x + acrossRow, innerMin.y + inner.y - alongRow - size.y};
        } else {
            lowerLeft = {innerMin.x + alongRow, innerMin.y + inner.y - acrossRow - size.y};
        }
        rt->SetPivotPosition(own, lowerLeft + rt->pivot * size);
        cursor += cell + spacing;
    }
}

} // namespace engine
