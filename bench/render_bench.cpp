// Drawn frames under software rendering (Mesa's llvmpipe, offscreen, a 540 × 960 window), each waited for
// with glFinish so the figure is the whole frame:
// - a synthetic scene: 50 boxes, 20 capsules, a few lines and particle bursts, and a screen-space canvas of
//   images and texts;
// - the "test" scene once its 24 walkers are out: the whole frame (walking, physics and drawing) and the
//   drawing alone, at the window's size and at a resolution lowered by a tenth (drawn offscreen, then scaled
//   up to the window);
// - a level at 10 and 100 living enemies (six armed buildings, the game's own screens): the drawing alone
//   (render_ms, median), beside the same frame undrawn (frame_ms), with its draw calls and vertices.
// Prints nothing useful without a GL context (the run is skipped).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchLevel.h"
#include "bench/BenchStats.h"
#include "bench/BenchWindow.h"
#include "content/TestScene.h"
#include "engine/app/SdlBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int kWidth = bench::kWindowWidth, kHeight = bench::kWindowHeight;

void Shape(const std::string& mesh, glm::vec3 position, glm::vec4 color) {
    auto* go = GameObject::Create(mesh);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material().color = color;
}

void BuildScene() {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 14, -16});
    cam->transform()->LookAt({0, 0, 0});
    Shape("box", {0, -0.1f, 0}, {0.45f, 0.6f, 0.3f, 1});
    for (int i = 0; i < 49; ++i)
        Shape("box", {static_cast<float>(i % 7) * 2 - 6, 0.5f, static_cast<float>(i / 7) * 2 - 4},
              {0.6f, 0.4f, 0.25f, i % 5 == 0 ? 0.6f : 1.0f});
    for (int i = 0; i < 20; ++i)
        Shape("capsule", {static_cast<float>(i % 5) * 2 - 4, 1, static_cast<float>(i / 5) * 2 + 8},
              {0.8f, 0.2f, 0.2f, 1});
    for (int i = 0; i < 3; ++i) {
        auto* line = GameObject::Create("Aim")->AddComponent<LineRenderer>();
        line->SetPositions({{-3.0f + 3 * i, 1, 0}, {-3.0f + 3 * i, 1, 6}});
        auto* ps = GameObject::Create("Hit")->AddComponent<ParticleSystem>();
        ps->transform()->SetPosition({-3.0f + 3 * i, 1, 6});
        ps->emissionRate = 60;
        ps->startLifetime = 0.5f;
    }
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        auto* rt = GameObject::Create("Panel", canvasObject->transform())->AddComponent<RectTransform>();
        rt->sizeDelta = {300, 90};
        rt->SetAnchoredPosition(
            {static_cast<float>(i % 3) * 320 - 320, static_cast<float>(i / 3) * 120 + 400});
        rt->gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.7f};
        auto* text = GameObject::Create("Label", rt->transform())->AddComponent<RectTransform>();
        text->sizeDelta = {300, 90};
        text->gameObject()->AddComponent<Text>()->SetText("Coins 1200");
    }
}

using bench::OpenHiddenWindow;

void BM_RenderedFrame(benchmark::State& state) {
    std::unique_ptr<SdlBackend> backend;
    {
        World world;
        backend = OpenHiddenWindow(state);
        if (!backend) return;
        world.Service<ScreenState>().SetResolution(kWidth, kHeight, false);
        world.Service<RenderSystem>().SetContextReady(true);
        BuildScene();
        world.StepFrames(3); // shaders, meshes and the font atlas are made on the first frames
        glFinish();
        std::vector<double> times;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            world.Frame(1.0 / 60.0);
            glFinish();
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
        state.counters["draw_calls"] = world.Service<RenderSystem>().drawCalls();
        world.Service<RenderSystem>().ReleaseGl();
    }
}
BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double Median(const std::vector<double>& times) { return bench::Percentile(times, 0.5); }

/// Milliseconds of each timed frame, and of drawing it again alone afterwards.
struct FrameTimes {
    std::vector<double> frames, drawing;
};

/// Runs the benchmark's frames: each one (waited for, when it draws), then a Present of `screen` into
/// `window` pixels.
FrameTimes TimeFrames(benchmark::State& state, World& world, RenderSystem& render, glm::ivec2 screen,
                      glm::ivec2 window) {
    using Clock = std::chrono::steady_clock;
    FrameTimes times;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Frame(1.0 / 60.0);
        if (render.contextReady()) glFinish();
        const auto framed = Clock::now();
        render.Present(screen, window);
        glFinish();
        const auto drawn = Clock::now();
        times.frames.push_back(std::chrono::duration<double, std::milli>(framed - start).count());
        times.drawing.push_back(std::chrono::duration<double, std::milli>(drawn - framed).count());
    }
    return times;
}

/// range(0): the screen's size in percent of the window's.
void BM_TestSceneFrame(benchmark::State& state) {
    std::unique_ptr<SdlBackend> backend;
    {
        World world;
        world.Seed(1);
        backend = OpenHiddenWindow(state);
        if (!backend) return;
        const glm::ivec2 window = backend->drawableSize();
        const glm::ivec2 screen = window * static_cast<int>(state.range(0)) / 100;
        world.Service<ScreenState>().SetResolution(screen.x, screen.y, false);
        world.RegisterScene(content::kTestScene, 0, content::BuildTestScene);
        world.LoadSceneNow(content::kTestScene);
        world.StepFrames(13 * 60); // undrawn: every walker spawned and on its way
        RenderSystem& render = world.Service<RenderSystem>();
        render.SetContextReady(true);
        world.StepFrames(3); // shaders, meshes and the offscreen frame are made on the first frames
        glFinish();
        const FrameTimes times = TimeFrames(state, world, render, screen, window);
        state.counters["median_ms"] = Median(times.frames);
        state.counters["render_ms"] = Median(times.drawing);
        state.counters["draw_calls"] = render.drawCalls();
        render.ReleaseGl();
    }
}
BENCHMARK(BM_TestSceneFrame)->Arg(100)->Arg(90)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// range(0): living enemies.
void BM_LevelScene(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::DataDir dir;
    std::unique_ptr<SdlBackend> backend;
    {
        World world;
        backend = OpenHiddenWindow(state);
        if (!backend) return;
        world.Service<ScreenState>().SetResolution(kWidth, kHeight, false);
        bench::Level level;
        if (!bench::StartLevel(state, world, dir, count, &level)) return;
        // Undrawn until the field holds the crowd.
        while (10 * level.waves->enemies.size() < 9 * static_cast<size_t>(count) && world.time() < 60)
            world.Frame(bench::kFrame);
        RenderSystem& render = world.Service<RenderSystem>();
        const glm::ivec2 size(kWidth, kHeight);
        render.Present(size, size); // shaders, meshes and the font atlas are made on the first frames
        glFinish();
        const FrameTimes times = TimeFrames(state, world, render, size, size);
        state.counters["living"] = static_cast<double>(level.waves->enemies.size());
        state.counters["frame_ms"] = Median(times.frames);
        state.counters["render_ms"] = Median(times.drawing);
        state.counters["draw_calls"] = render.drawCalls();
        state.counters["vertices"] = static_cast<double>(render.verticesDrawn());
        render.ReleaseGl();
    }
}
BENCHMARK(BM_LevelScene)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
