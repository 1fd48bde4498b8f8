// Cost of the UI system's per-frame work on a tree of 500 UI objects (nested panels with layout groups,
// images, texts and buttons): rect sync, layout and hit testing with the pointer moving every frame and a
// press and release now and then.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

constexpr int kPanels = 10;
constexpr int kRowsPerPanel = 7;

RectTransform* Make(const std::string& name, Transform* parent, glm::vec2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    return rt;
}

Text* MakeText(const std::string& name, Transform* parent, glm::vec2 size, const std::string& text) {
    auto* t = Make(name, parent, size)->gameObject()->AddComponent<Text>();
    t->SetText(text);
    return t;
}

/// 10 panels of 7 rows, each row an image with an icon, a text, a button with its label and a badge with its
/// text: 50 objects a panel, 500 in all under the canvas.
size_t BuildTree(int* clicks) {
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    size_t count = 0;
    for (int p = 0; p < kPanels; ++p) {
        RectTransform* panel = Make("Panel" + std::to_string(p), canvasObject->transform(), {1000, 700});
        panel->SetAnchoredPosition({0, -900.0f + 180.0f * static_cast<float>(p)});
        panel->gameObject()->AddComponent<Image>();
        auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
        column->spacing = 4;
        column->childForceExpandHeight = false;
        ++count;
        for (int r = 0; r < kRowsPerPanel; ++r) {
            RectTransform* row = Make("Row", panel->transform(), {1000, 90});
            row->gameObject()->AddComponent<Image>();
            auto* line = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
            line->childControlWidth = line->childControlHeight = false;
            line->childAlignment = TextAnchor::MiddleLeft;
            Make("Icon", row->transform(), {80, 80})->gameObject()->AddComponent<Image>()->sprite = "Coin";
            MakeText("Name", row->transform(), {400, 80}, "Machine gun");
            RectTransform* button = Make("UpgradeBtn", row->transform(), {200, 80});
            button->gameObject()->AddComponent<Image>();
            button->gameObject()->AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
            MakeText("Label", button->transform(), {200, 80}, "Upgrade");
            RectTransform* badge = Make("Badge", row->transform(), {80, 80});
            badge->gameObject()->AddComponent<Image>();
            MakeText("Count", badge->transform(), {80, 80}, "3");
            count += 7;
        }
    }
    return count;
}

/// Whole frames: the UI system's input-phase work is all a frame holds here.
void BM_UIFrameWithPointer(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    int clicks = 0;
    const size_t elements = BuildTree(&clicks);
    InputState& input = world.Service<InputState>();
    world.Frame(1.0 / 60.0);
    int frame = 0;
    glm::vec2 pressed(0, 0);
    for (auto _ : state) {
        const glm::vec2 p(static_cast<float>(frame * 7 % 540), static_cast<float>(frame * 13 % 960));
        input.QueuePointer(PointerAction::Move, p);
        // A press every half second, released two frames later where it went down.
        if (frame % 30 == 0) input.QueuePointer(PointerAction::Down, pressed = p);
        if (frame % 30 == 2) input.QueuePointer(PointerAction::Up, pressed);
        world.Frame(1.0 / 60.0);
        ++frame;
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["clicks"] = clicks;
}
BENCHMARK(BM_UIFrameWithPointer)->Unit(benchmark::kMicrosecond);

/// The same frames with no canvas: what the world costs without the UI.
void BM_FrameWithoutUI(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    InputState& input = world.Service<InputState>();
    world.Frame(1.0 / 60.0);
    int frame = 0;
    for (auto _ : state) {
        input.QueuePointer(PointerAction::Move, glm::vec2(static_cast<float>(frame++ % 540), 100.0f));
        world.Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameWithoutUI)->Unit(benchmark::kMicrosecond);

/// Sync and layout of every rect and the rebuild of the draw lists, alone.
void BM_UIRefresh(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    int clicks = 0;
    BuildTree(&clicks);
    UISystem& ui = world.Service<UISystem>();
    world.Frame(1.0 / 60.0);
    for (auto _ : state) ui.Refresh();
}
BENCHMARK(BM_UIRefresh)->Unit(benchmark::kMicrosecond);

/// One RaycastTop as the scenario runner and tests call it: a refresh, then the hit test.
void BM_UIRaycastTop(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    int clicks = 0;
    BuildTree(&clicks);
    UISystem& ui = world.Service<UISystem>();
    world.Frame(1.0 / 60.0);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ui.RaycastTop({static_cast<float>(i * 7 % 540), static_cast<float>(i % 960)}));
        ++i;
    }
}
BENCHMARK(BM_UIRaycastTop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
