/*
 * Turns anchors, pivot and sizeDelta into a rect and a Transform position, and reads them back as
 * world or screen corners. A rect is measured from its parent's, so SyncChain works from the
 * canvas root down, and the corner queries run it first to get current positions. Each writer of
 * localPosition outside a canvas root also records it in written_, which is how Sync tells its own
 * writes from outside moves. On a canvas root the anchors are ignored and sizeDelta is the whole
 * size.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

// The sibling handles belong to the original's object; the copy's own components set them when they wake.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other), anchorMin(other.anchorMin), anchorMax(other.anchorMax), pivot(other.pivot),
      sizeDelta(other.sizeDelta), anchored_(other.anchored_), written_(other.written_),
      canvasRoot_(other.canvasRoot_) {}

// The Transform caches the component found; one pending destruction is passed over and the search
// looks for a live replacement. Comparing exact types is enough for the static_cast because
// RectTransform is final.
RectTransform* RectTransform::Of(const GameObject& object) {
    Transform* t = object.transform();
    if (t && t->rectTransform_ && !t->rectTransform_->isDestroyPending())
        return static_cast<RectTransform*>(t->rectTransform_);
    static const ComponentType* const type = &ComponentTypeOf<RectTransform>();
    for (size_t i = 1; i < object.componentCount(); ++i) {
        Component* c = object.componentAt(i);
        if (&c->componentType() == type && !c->isDestroyPending()) {
            if (t) t->rectTransform_ = c;
            return static_cast<RectTransform*>(c);
        }
    }
    return nullptr;
}

RectTransform& RectTransform::Require(GameObject& object) {
    if (RectTransform* rt = Of(object)) return *rt;
    return *object.AddComponent<RectTransform>();
}

Graphic* RectTransform::graphic() const { return graphic_.get(); }
LayoutGroup* RectTransform::layoutGroup() const { return layoutGroup_.get(); }

Rect RectTransform::ParentRect() const {
    Transform* parent = transform()->parent();
    RectTransform* prt = parent ? Of(*parent->gameObject()) : nullptr;
    return prt ? prt->rect() : Rect{};
}

// Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give a width of 180; pivot 0.5 then puts
// x at -90.
Rect RectTransform::RectFor(glm::vec2 parentSize) const {
    const glm::vec2 size = canvasRoot_ ? sizeDelta : (anchorMax - anchorMin) * parentSize + sizeDelta;
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

// Recurses through ParentRect up to a canvas root or an object without a rect, so the cost grows
// with depth.
Rect RectTransform::rect() const {
    if (canvasRoot_) return RectFor({0, 0});
    return RectFor(ParentRect().size());
}

// With anchors 0 and 0.5 and pivot 0.5 the anchor share is 0.25; in a parent spanning -100 to 100
// that is -50.
glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentRect.min() + anchor * parentRect.size();
}

void RectTransform::Sync(const Rect& parentRect) {
    if (canvasRoot_) return;
    Transform* t = transform();
    const glm::vec3 local = t->localPosition();
    const glm::vec2 reference = AnchorReference(parentRect);
    // NaN never equals written_, so without the Finite test a broken position would be adopted
    // into anchored_. Instead it falls through and is overwritten from the last good anchored
    // position, with z 0.
    if (local != written_ && Finite(local)) {
        anchored_ = glm::vec2(local) - reference;
        written_ = local;
        return;
    }
    const glm::vec3 wanted(reference + anchored_, Finite(local) ? local.z : 0.0f);
    if (wanted != local) t->SetLocalPosition(wanted);
    written_ = wanted;
}

void RectTransform::SyncChain() {
    std::vector<RectTransform*> chain;
    for (Transform* t = transform(); t; t = t->parent()) {
        RectTransform* rt = Of(*t->gameObject());
        if (!rt) break;
        chain.push_back(rt);
        if (rt->canvasRoot_) {
            // The canvas is placed before the loop below measures its descendants against it.
            if (Canvas* canvas = t->gameObject()->GetComponent<Canvas>()) canvas->ApplyScreen();
            break;
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync((*it)->ParentRect());
}

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3 local = transform()->localPosition();
    if (canvasRoot_) return glm::vec2(local);
    // An outside move that Sync has not adopted yet is converted on the fly below, without storing
    // it.
    if (local == written_ || !Finite(local)) return anchored_;
    return glm::vec2(local) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    Transform* t = transform();
    const glm::vec3 local = t->localPosition();
    if (canvasRoot_) { // a screen-space canvas puts its root back at its next update
        t->SetLocalPosition(glm::vec3(position, local.z));
        return;
    }
    anchored_ = position;
    // Recording the value in written_ keeps the next Sync from taking this write for an outside
    // move.
    written_ = glm::vec3(AnchorReference(ParentRect()) + anchored_, Finite(local) ? local.z : 0.0f);
    t->SetLocalPosition(written_);
}

void RectTransform::SetPivotPosition(const Rect& parentRect, glm::vec2 pivotInParent) {
    const glm::vec2 reference = AnchorReference(parentRect);
    const glm::vec2 wanted = pivotInParent - reference;
    const glm::vec3 local = transform()->localPosition();
    // Both tests are needed: after an outside move anchored_ can still equal the wanted value
    // while the Transform is elsewhere.
    if (wanted == anchored_ && local == written_) return;
    anchored_ = wanted;
    // Written as Sync would derive it, so the next sync finds nothing to change.
    written_ = glm::vec3(reference + anchored_, Finite(local) ? local.z : 0.0f);
    transform()->SetLocalPosition(written_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = canvasRoot_ ? 0.0f : ParentRect().size()[i];
    // For size 150 with anchors 0 and 1 in a parent of 200, sizeDelta becomes -50, which RectFor
    // turns back into 150.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parentSize;
    transform()->NoteChange();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    // Although const, this query can move Transforms and adopt outside moves along the whole
    // chain.
    const_cast<RectTransform*>(this)->SyncChain();
    const Rect r = rect();
    const glm::mat4 m = transform()->localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())};
}

// Returns the box enclosing all four corners, so a rotated rect gives a larger one. In a
// world-space canvas a single corner that fails to project makes the result empty.
Rect RectTransform::ScreenRect() const {
    const auto corners = GetWorldCorners();
    const Canvas* canvas = Canvas::RootCanvasOf(*gameObject());
    const bool worldSpace = canvas && canvas->renderMode == RenderMode::WorldSpace;
    glm::vec2 lo(0), hi(0);
    for (size_t i = 0; i < corners.size(); ++i) {
        glm::vec2 p(corners[i]);
        if (worldSpace && !UISystem::WorldToScreen(corners[i], p)) return Rect{};
        // The first corner seeds both bounds; starting from zero would stretch the box to the
        // screen origin.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

} // namespace engine
