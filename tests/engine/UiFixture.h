/*
 * Puts one canvas in the world before a test body runs and builds UI objects on it in layers: a
 * button is made from an image and an image from a rect, all on one object. Pointer helpers only
 * queue events, so nothing reacts until a frame runs. A position directly under the root lands at
 * pixel (270, 480) plus half its canvas units, so (-200, 0) is pixel (170, 480).
 */
#pragma once
// A screen-space canvas at the default 540 × 960 screen (scale 0.5 from the 1080 × 1920 reference) and small
// builders of UI objects, for the UI tests.
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/WorldFixture.h"

namespace ui_test {

class UiTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        canvas = MakeCanvas("Canvas", 0);
    }

    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* go = engine::GameObject::Create(name);
        go->SetTag("Canvas");
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    /// A point-anchored rect at the centre of its parent, at `position` (canvas units).
    static engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                           glm::vec2 position, glm::vec2 size) {
        auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(position);
        return rt;
    }
    static engine::Image* MakeImage(const std::string& name, engine::Transform* parent, glm::vec2 position,
                                    glm::vec2 size) {
        return MakeRect(name, parent, position, size)->gameObject()->AddComponent<engine::Image>();
    }
    static engine::Button* MakeButton(const std::string& name, engine::Transform* parent, glm::vec2 position,
                                      glm::vec2 size, int* clicks) {
        auto* button = MakeImage(name, parent, position, size)->gameObject()->AddComponent<engine::Button>();
        // The listener keeps the bare pointer, so the int must outlive the button's last click.
        // Pass null for a button that needs no counter.
        if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    engine::Transform* root() const { return canvas->transform(); }
    engine::UISystem& ui() { return world->Service<engine::UISystem>(); }
    engine::InputState& input() { return world->Service<engine::InputState>(); }

    void Down(glm::vec2 p) { input().QueuePointer(engine::PointerAction::Down, p); }
    void Up(glm::vec2 p) { input().QueuePointer(engine::PointerAction::Up, p); }
    void Move(glm::vec2 p) { input().QueuePointer(engine::PointerAction::Move, p); }
    /// Press and release over two frames.
    void Tap(glm::vec2 p) {
        // The frame in between lets the press be handled on its own before the release is queued.
        Down(p);
        world->Frame(kFrame);
        Up(p);
        world->Frame(kFrame);
    }

    // Points into the current world. A test that replaces the world must assign this again before
    // it calls root(), which dereferences it.
    engine::Canvas* canvas = nullptr;
};

} // namespace ui_test
