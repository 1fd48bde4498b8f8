#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: it scales from a reference resolution (the
// usual match of width and height, blended in log space) and puts its own Transform at the screen centre with
// that scale, so the world position of every UI object under it is its place in screen pixels. A
// world-space canvas keeps the Transform the scene gave it (a bar over a building) and its own rect size.
#include <cstddef>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas& other);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher canvases are drawn, and hit, over lower ones.
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 follows the screen width, 1 its height; in between blends the two.
    float matchWidthOrHeight = 0.5f;

    /// Screen pixels per canvas unit (1 for a world-space canvas).
    float scaleFactor() const;
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);
    /// Places a screen-space root canvas for the current screen size (the UI system also calls it each
    /// frame).
    void ApplyScreen();
    /// Not under another canvas (a nested canvas is laid out as a plain UI object of its parent's). Looked
    /// up again only after this canvas or a parent of it got a new parent, or a canvas came or went.
    bool isRootCanvas() const;
    /// The outermost canvas at or above `object`, or null.
    static Canvas* RootCanvasOf(const GameObject& object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnScreenChanged();
    static glm::vec2 ScreenSize();

    friend class UISystem;

    size_t screenListener_ = 0;
    uint64_t walkedAt_ = UINT64_MAX; // subtree version after the UI system last walked it
    mutable bool root_ = true;
    // The hierarchy version and the canvas changes at the last look: a canvas enabled on a parent later
    // makes this one nested too.
    mutable uint64_t rootCheckedAt_ = UINT64_MAX;
    mutable uint64_t rootCheckedChanges_ = 0;
    inline static uint64_t canvasChanges_ = 0;
};

} // namespace engine
