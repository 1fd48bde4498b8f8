#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

// The screen listener belongs to the original; the copy adds its own when it is enabled.
Canvas::Canvas(const Canvas& other)
    : Component(other), renderMode(other.renderMode), sortingOrder(other.sortingOrder),
      referenceResolution(other.referenceResolution), matchWidthOrHeight(other.matchWidthOrHeight) {}

glm::vec2 Canvas::ScreenSize() {
    const ScreenState& screen = World::Current().Service<ScreenState>();
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    return ScaleFor(ScreenSize(), referenceResolution, matchWidthOrHeight);
}

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (!(reference.x > 0) || !(reference.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1.0f;
    const float m = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

bool Canvas::isRootCanvas() const {
    const uint64_t hierarchy = transform()->hierarchyVersion();
    if (hierarchy != rootCheckedAt_ || canvasChanges_ != rootCheckedChanges_) {
        rootCheckedAt_ = hierarchy;
        rootCheckedChanges_ = canvasChanges_;
        root_ = true;
        for (Transform* t = transform()->parent(); t && root_; t = t->parent())
            if (t->gameObject()->GetComponent<Canvas>()) root_ = false;
    }
    return root_;
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (Transform* t = object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::Awake() {
    ++canvasChanges_;
    RectTransform& rt = RectTransform::Require(*gameObject());
    rt.canvasRoot_ = isRootCanvas();
    // The rect is right from the start, so children placed while the scene is built measure against it.
    if (rt.canvasRoot_ && renderMode == RenderMode::ScreenSpaceOverlay) {
        rt.pivot = {0.5f, 0.5f};
        rt.sizeDelta = ScreenSize() / scaleFactor();
    }
}

void Canvas::OnEnable() {
    ++canvasChanges_;
    RectTransform::Require(*gameObject()).canvasRoot_ = isRootCanvas();
    World& world = World::Current();
    screenListener_ = world.Service<ScreenState>().AddChangeListener([this] { OnScreenChanged(); });
    // Placed by the UI system's next refresh (or a rect query), not here: a scene builder sets the render
    // mode after adding the component, and a world-space canvas must keep the Transform it is given.
    world.Service<UISystem>().Register(*this);
}

void Canvas::OnDisable() {
    ++canvasChanges_;
    World* world = World::CurrentOrNull();
    if (!world) return;
    if (auto* screen = world->FindService<ScreenState>(); screen && screenListener_)
        screen->RemoveChangeListener(screenListener_);
    screenListener_ = 0;
    if (auto* ui = world->FindService<UISystem>()) ui->Unregister(*this);
}

void Canvas::OnScreenChanged() {
    ApplyScreen();
    // Children follow at once, so code reading positions right after a resize sees the new layout.
    if (auto* ui = World::Current().FindService<UISystem>()) ui->Refresh();
}

void Canvas::ApplyScreen() {
    RectTransform* rt = RectTransform::Of(*gameObject());
    if (!rt || !rt->canvasRoot_) return;
    if (renderMode == RenderMode::WorldSpace) return;
    const glm::vec2 size = ScreenSize();
    const float s = ScaleFor(size, referenceResolution, matchWidthOrHeight);
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size / s;
    Transform* t = transform();
    const glm::vec3 position(size * 0.5f, 0.0f);
    const glm::vec3 scale(s, s, 1.0f);
    if (t->localScale() != scale) t->SetLocalScale(scale);
    if (t->position() != position) t->SetPosition(position);
    if (t->rotation() != glm::quat(1, 0, 0, 0)) t->SetRotation(glm::quat(1, 0, 0, 0));
}

} // namespace engine
