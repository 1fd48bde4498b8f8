#pragma once
// The rectangle of a UI object, placed against its parent's rect by anchors and a pivot. The anchored
// position is the stored truth; the object's Transform localPosition is the pivot's place relative to the
// parent rect's pivot, written from it whenever the parent rect or the anchors change. Code that moves the
// Transform directly (tweens, game code) is adopted: the rect compares the localPosition with the value it
// last wrote and, when they differ, takes the new place as its anchored position.
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;
class LayoutGroup;
class Canvas;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;
    RectTransform(const RectTransform& other);

    /// Anchors as shares of the parent rect (0..1): equal for a point anchor, apart to stretch with it.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    /// The point of this rect that sits at the anchored position (0..1 of its size).
    glm::vec2 pivot{0.5f, 0.5f};
    /// The size beyond what the anchors give (the whole size for a point anchor).
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // The UI walk leaves alone a hidden subtree or a world-space canvas where nothing has changed. The four
    // fields above are plain data: code that writes one on an object that has been shown already calls
    // transform()->NoteChange() after it (the engine's own writers, such as the slider, do), or the new
    // value shows only at the next drawn frame or hit test.

    /// The pivot's offset from the anchor point (the anchors' rect point under the pivot), parent units.
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    /// This rect in its own local units, relative to its pivot.
    Rect rect() const;
    /// World positions of the corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    /// The rect on screen in pixels (origin bottom-left). For a world-space canvas it is seen through the
    /// main camera; without one it is empty.
    Rect ScreenRect() const;
    /// Sets sizeDelta so the rect has `size` along `axis` with its present anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rect transform of `object` (a type compare, no cast), or null.
    static RectTransform* Of(const GameObject& object);
    /// The rect transform of `object`, added when it has none (UI components call it when they wake).
    static RectTransform& Require(GameObject& object);

    // --- Used by the UI system's walk and the layout groups -------------------------------------------
    /// The parent's rect in the parent's local units (empty at the origin without a parent rect).
    Rect ParentRect() const;
    /// This rect for a parent of `parentSize`.
    Rect RectFor(glm::vec2 parentSize) const;
    /// Brings the Transform and the anchored position into agreement for a parent rect (see the header).
    void Sync(const Rect& parentRect);
    /// Syncs every rect from the canvas root down to this one.
    void SyncChain();
    /// Where the anchored position is measured from, in the parent's local units.
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    /// Places this rect so its pivot lands at `pivotInParent` (parent units), keeping the anchors.
    void SetPivotPosition(const Rect& parentRect, glm::vec2 pivotInParent);
    /// True on the root object of a canvas, whose Transform the canvas (or the scene) sets.
    bool isCanvasRoot() const { return canvasRoot_; }
    Graphic* graphic() const;
    LayoutGroup* layoutGroup() const;

private:
    friend class Graphic;
    friend class LayoutGroup;
    friend class Canvas;
    friend class UISystem;

    glm::vec2 anchored_{0.0f, 0.0f};
    glm::vec3 written_{0.0f}; // the localPosition this rect last wrote (objects start at the origin)
    bool canvasRoot_ = false;
    // The rect this one's children were last placed in by the UI walk; NaN until then, so a new or copied
    // rect is always walked.
    Rect childrenSyncedTo_{NAN, NAN, NAN, NAN};
    uint64_t subtreeSyncedAt_ = UINT64_MAX; // the transform's subtree version after that walk
    // Siblings that the walk needs every frame, found without casts; set when they wake.
    Ref<Graphic> graphic_;
    Ref<LayoutGroup> layoutGroup_;
};

} // namespace engine
