#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Guard.h"
#include "engine/core/Ray.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

/// parent · translate · rotate · scale of `t`, built column by column: most UI objects are not rotated,
/// and a full matrix product for each of hundreds of them every frame is most of the walk's cost.
glm::mat4 ChildMatrix(const glm::mat4& parent, const Transform& t) {
    const glm::quat q = t.localRotation();
    const glm::vec3 s = t.localScale();
    const glm::vec3 p = t.localPosition();
    glm::mat4 m;
    if (q == glm::quat(1, 0, 0, 0)) {
        m[0] = parent[0] * s.x;
        m[1] = parent[1] * s.y;
        m[2] = parent[2] * s.z;
    } else {
        const glm::mat3 r = glm::mat3_cast(q);
        for (int i = 0; i < 3; ++i)
            m[i] = parent[0] * (r[i].x * s[i]) + parent[1] * (r[i].y * s[i]) + parent[2] * (r[i].z * s[i]);
    }
    m[3] = parent[0] * p.x + parent[1] * p.y + parent[2] * p.z + parent[3];
    return m;
}

/// Where the line o + t·d crosses the element's rect: true inside it (edges included), with `t` set.
bool HitElement(const UISystem::Element& e, glm::vec3 o, glm::vec3 d, float& t) {
    // Solve corner + a·edgeX + b·edgeY = o + t·d by Cramer's rule.
    const glm::vec3 nd = -d;
    const glm::vec3 c = glm::cross(e.edgeY, nd);
    const float det = glm::dot(e.edgeX, c);
    const float scale = glm::length(e.edgeX) * glm::length(e.edgeY) * glm::length(d);
    // A rect squeezed to nothing (a zero scale) or seen edge-on takes no hits.
    if (!(std::abs(det) > 1e-6f * scale)) return false;
    const glm::vec3 r = o - e.corner;
    const float a = glm::dot(r, c) / det;
    const float b = glm::dot(e.edgeX, glm::cross(r, nd)) / det;
    t = glm::dot(e.edgeX, glm::cross(e.edgeY, r)) / det;
    return a >= 0.0f && a <= 1.0f && b >= 0.0f && b <= 1.0f;
}

/// The top-most raycast target of one canvas along the line, or null.
GameObject* TopHit(const UISystem::CanvasElements& list, glm::vec3 o, glm::vec3 d, bool forwardOnly,
                   float& distance) {
    for (auto it = list.elements.rbegin(); it != list.elements.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        float t = 0;
        if (HitElement(*it, o, d, t) && (!forwardOnly || t >= 0.0f)) {
            distance = t;
            return it->graphic->gameObject();
        }
    }
    return nullptr;
}

} // namespace

UISystem::UISystem(World& world) : world_(world) {
    // The input state's hook must run first, so this frame's events are applied when we look at them.
    world.Service<InputState>();
    world.AddPhaseHook(Phase::Input, [this] { ProcessInput(); });
}

void UISystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UISystem::Unregister(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UISystem::Refresh() { Walk(true); }

void UISystem::Walk(bool drawLists) {
    std::vector<Canvas*>& order = order_;
    order.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) order.push_back(c);
    // Back to front: world-space canvases under screen-space ones, each by sorting order. Canvases are
    // few: a stable insertion sort, which needs no buffer (std::stable_sort allocates one every frame).
    auto before = [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return bOverlay;
        return a->sortingOrder < b->sortingOrder;
    };
    for (size_t i = 1; i < order.size(); ++i)
        for (size_t j = i; j > 0 && before(order[j], order[j - 1]); --j) std::swap(order[j], order[j - 1]);
    // Lists dropped here keep their memory for the next walk that makes them (input walks make none).
    const size_t lists = drawLists ? order.size() : 0;
    for (size_t i = lists; i < drawLists_.size(); ++i)
        spareElements_.push_back(std::move(drawLists_[i].elements));
    const size_t had = std::min(lists, drawLists_.size());
    drawLists_.resize(lists);
    for (size_t i = had; i < lists && !spareElements_.empty(); ++i) {
        drawLists_[i].elements = std::move(spareElements_.back());
        spareElements_.pop_back();
    }
    for (size_t i = 0; i < order.size(); ++i) {
        Canvas* canvas = order[i];
        std::vector<Element>* out = nullptr;
        if (drawLists) {
            CanvasElements& list = drawLists_[i];
            list.canvas = canvas;
            list.elements.clear();
            out = &list.elements;
        }
        canvas->ApplyScreen();
        Transform* root = canvas->transform();
        // A world-space canvas (a panel beside a building) where nothing moved, came, went or switched has
        // its rects right already; without draw lists to make it need not be walked.
        if (!drawLists && canvas->renderMode == RenderMode::WorldSpace &&
            root->subtreeVersion() == canvas->walkedAt_)
            continue;
        RectTransform* rt = RectTransform::Of(*canvas->gameObject());
        if (!rt) continue;
        Visit(*canvas->gameObject(), rt, rt->rect(), drawLists ? root->localToWorldMatrix() : glm::mat4(1.0f),
              out);
        // After the walk's own writes, which are no change to look for next time.
        canvas->walkedAt_ = root->subtreeVersion();
    }
}

void UISystem::Visit(GameObject& object, RectTransform* rt, const Rect& own, const glm::mat4& world,
                     std::vector<Element>* out) {
    object.transform()->ReportChangesUp();
    if (rt) {
        if (LayoutGroup* layout = rt->layoutGroup(); layout && layout->isActiveAndEnabled())
            layout->SetLayout(own);
        if (Graphic* g = rt->graphic(); out && g && g->isActiveAndEnabled()) {
            const glm::vec3 corner(world[0] * own.x + world[1] * own.y + world[3]);
            const glm::vec3 edgeX(world[0] * own.width);
            const glm::vec3 edgeY(world[1] * own.height);
            out->push_back({g, rt, world, own, corner, edgeX, edgeY});
        }
    }
    const Rect parentRect = rt ? own : Rect{};
    Transform* t = object.transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        Transform* childTransform = t->GetChild(i);
        GameObject& child = *childTransform->gameObject();
        RectTransform* crt = RectTransform::Of(child);
        if (!child.activeSelf()) {
            if (crt) SyncInactive(*crt, parentRect);
            continue;
        }
        Rect childRect;
        if (crt) {
            crt->Sync(parentRect);
            childRect = crt->RectFor(parentRect.size());
            crt->childrenSyncedTo_ = childRect;
        }
        Visit(child, crt, childRect, out ? ChildMatrix(world, *childTransform) : world, out);
    }
}

// Hidden screens and templates under a canvas keep their Transforms right too: game code copies them and
// reads their positions while they are inactive. A hidden subtree whose rect is the one its children were
// last placed in, and where nothing changed since, has nothing to move; most of the UI is hidden most of
// the time. It is walked again once its rect changes (a new screen size, a new size of its own), something
// below it changes, or it is shown.
void UISystem::SyncInactive(RectTransform& rt, const Rect& parentRect) {
    Transform* t = rt.transform();
    t->ReportChangesUp();
    rt.Sync(parentRect);
    const Rect own = rt.RectFor(parentRect.size());
    if (own == rt.childrenSyncedTo_ && t->subtreeVersion() == rt.subtreeSyncedAt_) return;
    rt.childrenSyncedTo_ = own;
    for (size_t i = 0; i < t->childCount(); ++i)
        if (RectTransform* crt = RectTransform::Of(*t->GetChild(i)->gameObject())) SyncInactive(*crt, own);
    rt.subtreeSyncedAt_ = t->subtreeVersion(); // after the walk's own writes
}

GameObject* UISystem::Raycast(glm::vec2 screen) const {
    float distance = 0;
    size_t i = drawLists_.size();
    for (; i > 0 && drawLists_[i - 1].canvas->renderMode == RenderMode::ScreenSpaceOverlay; --i)
        if (GameObject* hit = TopHit(drawLists_[i - 1], glm::vec3(screen, 0.0f), {0, 0, 1}, false, distance))
            return hit;
    if (i == 0) return nullptr;
    Ray ray;
    if (!ScreenRay(screen, ray)) return nullptr;
    GameObject* best = nullptr;
    int bestOrder = 0;
    float bestDistance = 0;
    for (; i > 0; --i) {
        const CanvasElements& list = drawLists_[i - 1];
        if (best && list.canvas->sortingOrder < bestOrder) break;
        if (GameObject* hit = TopHit(list, ray.origin, ray.direction, true, distance);
            hit && (!best || distance < bestDistance)) {
            best = hit;
            bestOrder = list.canvas->sortingOrder;
            bestDistance = distance;
        }
    }
    return best;
}

GameObject* UISystem::RaycastTop(glm::vec2 screenPixels) {
    Refresh();
    return Raycast(screenPixels);
}

Selectable* UISystem::NearestSelectable(GameObject* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        const GameObject& object = *t->gameObject();
        for (size_t i = 1; i < object.componentCount(); ++i)
            if (auto* s = dynamic_cast<Selectable*>(object.componentAt(i));
                s && s->isActiveAndEnabled() && !s->isDestroyPending())
                return s;
    }
    return nullptr;
}

void UISystem::ProcessInput() {
    if (canvases_.empty() && !focused_) {
        pointerOver_ = false;
        pressed_ = nullptr;
        return;
    }
    const InputState& input = world_.Service<InputState>();
    // Hit tests need the draw lists; a frame without pointer news only keeps the rects right (game code
    // reads UI positions), and whether the pointer is over the UI is then found when someone asks.
    const bool pointerNews =
        input.wentDown() || input.wentUp() || input.held() || input.pointerPosition() != lastPointer_;
    lastPointer_ = input.pointerPosition();
    pointerOverFrame_ = -1;
    if (pointerNews)
        IsPointerOverGameObject(); // refreshes the draw lists the press and release below are tested on
    else
        Walk(false);

    if (input.wentDown()) {
        Selectable* target = NearestSelectable(Raycast(input.downPosition()));
        // A press on a control that is not interactable is no click later, whatever happens meanwhile.
        pressed_ = target && target->IsInteractable() ? target : nullptr;
        if (InputField* field = focused_.get(); field && target != field) SetFocus(nullptr);
    }
    if (input.wentUp()) {
        Selectable* target = NearestSelectable(Raycast(input.upPosition()));
        Selectable* pressed = pressed_.get();
        pressed_ = nullptr;
        if (pressed && pressed == target && pressed->IsInteractable())
            GuardCall(*pressed, "OnPointerClick", [&] { pressed->OnPointerClick(); });
    }
    if (InputField* field = focused_.get()) {
        if (!field->IsInteractable()) {
            focused_ = nullptr;
        } else {
            const std::string& typed = input.textThisFrame();
            const bool backspace = input.KeyWentDown(KeyCode::Backspace);
            const bool enter = input.KeyWentDown(KeyCode::Return);
            if (!typed.empty() || backspace || enter) field->ApplyTyping(typed, backspace, enter);
        }
    }
}

bool UISystem::ScreenCentre(const GameObject& object, glm::vec2& out) {
    RectTransform* rt = RectTransform::Of(object);
    if (!rt) return false;
    Refresh();
    const auto corners = rt->GetWorldCorners();
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const Canvas* canvas = Canvas::RootCanvasOf(object);
    if (canvas && canvas->renderMode == RenderMode::WorldSpace) return WorldToScreen(centre, out);
    out = glm::vec2(centre);
    return true;
}

bool UISystem::IsPointerOverGameObject() {
    if (pointerOverFrame_ != world_.frameCount()) {
        Refresh();
        pointerOver_ = Raycast(world_.Service<InputState>().pointerPosition()) != nullptr;
        pointerOverFrame_ = world_.frameCount();
    }
    return pointerOver_;
}

InputField* UISystem::focusedField() const { return focused_.get(); }

void UISystem::SetFocus(InputField* field) {
    InputField* previous = focused_.get();
    if (previous == field) return;
    focused_ = field;
    if (previous) previous->onEndEdit.Invoke(*previous, "onEndEdit", previous->text());
}

void UISystem::DropFocus(const InputField& field) {
    if (focused_.get() == &field) focused_ = nullptr;
}

bool UISystem::WorldToScreen(glm::vec3 world, glm::vec2& screen) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    if (!(p.z > 0.0f)) return false; // behind the camera there is no place on the screen
    screen = glm::vec2(p);
    return true;
}

bool UISystem::ScreenRay(glm::vec2 screen, Ray& ray) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    ray = camera->ScreenPointToRay(screen);
    return true;
}

} // namespace engine
