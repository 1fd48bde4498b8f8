#pragma once
// The UI's event system, one per world. At the input phase (after the input state took this frame's
// events) it brings every canvas's rects up to date, runs the layout groups, rebuilds the draw lists and hit
// tests the pointer: a press picks the nearest interactable control over the top-most hit, a release over
// that same control clicks it, and the focused input field takes the typed text.
//
// Hit order: screen-space canvases over world-space ones, then higher sortingOrder over lower (equal orders:
// the canvas enabled later on top; between world-space canvases of one order, the nearer hit); within a
// canvas, later in hierarchy order over earlier (children over parents, later siblings over earlier).
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class InputField;
class RectTransform;
class Selectable;
struct Ray;

class UISystem final : public WorldService {
public:
    explicit UISystem(World& world);

    /// One drawn graphic: its rect in local units and where that lies in the world (for a screen-space
    /// canvas, world units are screen pixels). `corner` is the rect's lower-left corner, `edgeX`/`edgeY` its
    /// edges.
    struct Element {
        Graphic* graphic;
        RectTransform* rect;
        glm::mat4 localToWorld;
        Rect localRect;
        glm::vec3 corner, edgeX, edgeY;
    };
    struct CanvasElements {
        Canvas* canvas;
        std::vector<Element> elements; ///< draw order: parents before children, earlier siblings first
    };

    /// Syncs every canvas's rects, runs the layout groups and rebuilds the draw lists.
    void Refresh();
    /// Canvases back to front with their graphics, as of the last Refresh. The pointers hold until the end of
    /// the frame (destruction); call Refresh in the same frame before reading them.
    const std::vector<CanvasElements>& drawLists() const { return drawLists_; }

    /// The top-most raycast-target graphic's object under a screen point (refreshes first), or null.
    GameObject* RaycastTop(glm::vec2 screenPixels);
    /// The pointer is over a raycast-target graphic: as hit tested at this frame's input phase when the
    /// pointer moved, pressed or was held, else as hit tested at the first question this frame.
    bool IsPointerOverGameObject();
    /// The centre of the object's rect in screen pixels; false without a rect transform, or in a world-space
    /// canvas while there is no main camera.
    bool ScreenCentre(const GameObject& object, glm::vec2& out);

    InputField* focusedField() const;
    /// Moves the focus (null clears it); the field that loses it ends its edit.
    void SetFocus(InputField* field);
    /// Forgets the focus of a field going away, without ending its edit.
    void DropFocus(const InputField& field);

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    /// Through the main camera: a world point to screen pixels, and a screen point to a ray. False without
    /// a main camera.
    static bool WorldToScreen(glm::vec3 world, glm::vec2& screen);
    static bool ScreenRay(glm::vec2 screen, Ray& ray);

private:
    void ProcessInput();
    /// Syncs the rects and runs the layout groups; with `drawLists` rebuilds those too (else empties them).
    void Walk(bool drawLists);
    /// One object and what lies below it; `out` null for the rects alone.
    void Visit(GameObject& object, RectTransform* rt, const Rect& own, const glm::mat4& world,
               std::vector<Element>* out);
    void SyncInactive(RectTransform& rt, const Rect& parentRect);
    GameObject* Raycast(glm::vec2 screen) const;
    static Selectable* NearestSelectable(GameObject* hit);

    World& world_;
    std::vector<Canvas*> canvases_; // enabled canvases in the order they were enabled
    std::vector<Canvas*> order_;    // scratch of Refresh
    std::vector<CanvasElements> drawLists_;
    std::vector<std::vector<Element>> spareElements_; // memory of dropped lists
    Ref<Selectable> pressed_;
    Ref<InputField> focused_;
    bool pointerOver_ = false;
    int64_t pointerOverFrame_ = -1; // the frame pointerOver_ was hit tested in
    glm::vec2 lastPointer_{0.0f};
};

} // namespace engine
