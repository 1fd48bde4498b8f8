// The 3D frame read back from an offscreen GL context: cameras and their culling masks, a game resolution
// below the window's, and the executable's screenshot option. Skipped where no GL context can be made.
#include "engine/render/Gl.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "support/Processes.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

constexpr int kWidth = 90, kHeight = 160;

class RenderPixelTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SdlBackend::Options options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        std::string error;
        backend_ = engine::SdlBackend::Open(options, error);
        if (!backend_) GTEST_SKIP() << error;
        world->Service<engine::ScreenState>().SetResolution(kWidth, kHeight, false);
        render().SetContextReady(true);
        render().SetClearColor({0, 0, 1, 1});
        render().SetOverlay([this](int w, int h) { overlaySize_ = {w, h}; });
    }
    void TearDown() override {
        world.reset(); // GL objects go while the context is current
        backend_.reset();
    }
    engine::RenderSystem& render() { return world->Service<engine::RenderSystem>(); }

    static engine::GameObject* Box(const char* name, glm::vec3 position, glm::vec4 color) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = "box";
        r->material().color = color;
        return go;
    }
    static engine::Camera* MakeCamera(const char* name, float depth) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({0, 0, -4});
        auto* camera = go->AddComponent<engine::Camera>();
        camera->SetDepth(depth);
        return camera;
    }
    /// The drawable after one frame, as the window shows it.
    std::vector<uint8_t> Frame() {
        world->Frame(kFrame);
        return engine::Screenshot::ReadPixels(kWidth, kHeight);
    }
    /// x, y from the top left, as in the image.
    static glm::ivec4 At(const std::vector<uint8_t>& p, int x, int y, int width = kWidth) {
        const uint8_t* c =
            &p[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {c[0], c[1], c[2], c[3]};
    }

    std::unique_ptr<engine::SdlBackend> backend_;
    glm::ivec2 overlaySize_{0, 0};
};

TEST_F(RenderPixelTest, RedBoxInFrontOfTheCameraOnBlue) {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 0, -4});
    Box("Box", {0, 0, 0}, {1, 0, 0, 1});

    const std::vector<uint8_t> p = Frame();
    const glm::ivec4 centre = At(p, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 10);
    EXPECT_LT(centre.b, 10);
    EXPECT_EQ(At(p, 1, 1), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(At(p, kWidth - 2, kHeight - 2), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(overlaySize_, glm::ivec2(kWidth, kHeight));
    EXPECT_GT(render().drawCalls(), 0);

    // A see-through green box nearer the camera tints the red behind it; hidden behind the red, it does not.
    auto* glass = Box("Glass", {0, 0, -1}, {0, 1, 0, 0.5f});
    glass->transform()->SetLocalScale({0.5f, 0.5f, 0.1f});
    glm::ivec4 mixed = At(Frame(), kWidth / 2, kHeight / 2);
    EXPECT_GT(mixed.r, 40);
    EXPECT_GT(mixed.g, 40);
    glass->transform()->SetPosition({0, 0, 1});
    mixed = At(Frame(), kWidth / 2, kHeight / 2);
    EXPECT_EQ(mixed, centre);

    // No enabled camera: the frame is only cleared.
    cam->GetComponent<engine::Camera>()->SetEnabled(false);
    EXPECT_EQ(At(Frame(), kWidth / 2, kHeight / 2), glm::ivec4(0, 0, 255, 255));
}

TEST_F(RenderPixelTest, ALowerResolutionFillsTheWindowAndThePointerLandsWhereItIsDrawn) {
    ASSERT_EQ(backend_->drawableSize(), glm::ivec2(kWidth, kHeight));
    auto* cam = MakeCamera("Main Camera", 0);
    cam->gameObject()->SetTag("MainCamera");
    Box("Box", {0, 0, 0}, {1, 0, 0, 1});
    const glm::ivec4 blue(0, 0, 255, 255), black(0, 0, 0, 255);
    struct Case {
        glm::ivec2 screen;
        glm::ivec4 picture; // where the frame lands in the window: x, y from the top left, width, height
    } cases[] = {
        {{45, 80}, {0, 0, 90, 160}},   // the same shape at half size: the whole window
        {{90, 80}, {0, 40, 90, 80}},   // wider: bars above and below
        {{30, 160}, {30, 0, 30, 160}}, // narrower: bars left and right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        engine::Screen::SetResolution(c.screen.x, c.screen.y, false);
        backend_->PumpEvents(*world);
        const std::vector<uint8_t> shown = Frame();
        EXPECT_EQ(backend_->drawableSize(), glm::ivec2(kWidth, kHeight)); // the window keeps its size
        EXPECT_EQ(overlaySize_, c.screen);

        // The box in the middle of the picture, the sky around it, bars beyond it.
        const glm::ivec2 middle(c.picture.x + c.picture.z / 2, c.picture.y + c.picture.w / 2);
        EXPECT_GT(At(shown, middle.x, middle.y).r, 120);
        EXPECT_EQ(At(shown, c.picture.x + 1, c.picture.y + 1), blue);
        EXPECT_EQ(At(shown, c.picture.x + c.picture.z - 2, c.picture.y + c.picture.w - 2), blue);
        int bars = 0, wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= c.picture.x && x < c.picture.x + c.picture.z && y >= c.picture.y &&
                                    y < c.picture.y + c.picture.w;
                if (inside) continue;
                ++bars;
                wrong += At(shown, x, y) != black;
            }
        EXPECT_EQ(wrong, 0) << "of " << bars << " bar pixels";

        // The screenshot is the frame at the game's resolution.
        const std::vector<uint8_t> frame = render().ReadFrame();
        EXPECT_EQ(render().frameSize(), c.screen);
        ASSERT_EQ(frame.size(), static_cast<size_t>(c.screen.x * c.screen.y * 4));
        EXPECT_GT(At(frame, c.screen.x / 2, c.screen.y / 2, c.screen.x).r, 120);
        EXPECT_EQ(At(frame, 0, 0, c.screen.x), blue);

        // The mouse at the window's middle is at the screen's middle; at the picture's top-left corner, at
        // the screen's.
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        for (const auto& [window, expected] :
             {std::pair{glm::ivec2(kWidth / 2, kHeight / 2), glm::vec2(c.screen) / 2.0f},
              std::pair{glm::ivec2(c.picture.x, c.picture.y), glm::vec2(0, c.screen.y)}}) {
            move.motion.x = window.x;
            move.motion.y = window.y;
            SDL_PushEvent(&move);
            backend_->PumpEvents(*world);
            world->Frame(kFrame);
            const glm::vec2 at = world->Service<engine::InputState>().pointerPosition();
            EXPECT_NEAR(at.x, expected.x, 1e-3f);
            EXPECT_NEAR(at.y, expected.y, 1e-3f);
        }
    }
}

TEST_F(RenderPixelTest, EachCameraDrawsOnlyTheLayersInItsMask) {
    // Two cameras in one place, the later one clearing depth only: a red box on layer 0 at the left, a
    // green one on layer 3 at the right.
    engine::Camera* first = MakeCamera("World Camera", 0);
    engine::Camera* second = MakeCamera("Overlay Camera", 1);
    Box("Left", {-1, 0, 0}, {1, 0, 0, 1})->GetComponent<engine::MeshRenderer>()->layer = 0;
    Box("Right", {1, 0, 0}, {0, 1, 0, 1})->GetComponent<engine::MeshRenderer>()->layer = 3;
    auto* stray = Box("Stray", {0, 1.5f, 0}, {1, 1, 1, 1});
    stray->transform()->SetLocalScale(glm::vec3(0.5f));
    stray->GetComponent<engine::MeshRenderer>()->layer = 40; // no such layer: never drawn

    const uint32_t everything = engine::Camera::kEverything, layer0 = 1u << 0, layer3 = 1u << 3;
    struct Case {
        uint32_t firstMask, secondMask;
        bool left, right;
        int drawCalls;
    } cases[] = {
        {layer0, layer3, true, true, 2},  // each box drawn once, by its camera
        {everything, 0, true, true, 1},   // both boxes in one instanced draw; the second camera draws nothing
        {layer3, layer3, false, true, 2}, // both draw the right box; nothing draws the left
        {0, 0, false, false, 0},
        {everything, everything, true, true, 2}, // the whole world twice: what masks are for
    };
    const glm::ivec2 left(kWidth / 2 - 22, kHeight / 2), right(kWidth / 2 + 22, kHeight / 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstMask << " / " << c.secondMask);
        first->SetCullingMask(c.firstMask);
        second->SetCullingMask(c.secondMask);
        const std::vector<uint8_t> p = Frame();
        EXPECT_EQ(At(p, left.x, left.y).r > 120, c.left);
        EXPECT_EQ(At(p, right.x, right.y).g > 120, c.right);
        EXPECT_EQ(At(p, kWidth / 2, kHeight / 2 - 30), glm::ivec4(0, 0, 255, 255)); // the stray box's place
        EXPECT_EQ(render().drawCalls(), c.drawCalls);
    }
    EXPECT_EQ(engine::Debug::Lines().size(), 1u); // the stray layer, named once
}

TEST_F(RenderPixelTest, TheOverlayComesOnceAfterTheLastCameraThatDrawsIt) {
    engine::Camera* first = MakeCamera("World Camera", 0);
    engine::Camera* second = MakeCamera("Overlay Camera", 1);
    first->SetCullingMask(1u << 0);
    second->SetCullingMask(1u << 3);
    Box("Right", {1, 0, 0}, {0, 1, 0, 1})->GetComponent<engine::MeshRenderer>()->layer = 3;
    // The overlay paints a white band across the middle of the frame.
    int overlays = 0;
    render().SetOverlay([&](int w, int h) {
        ++overlays;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, h / 2 - 5, w, 10);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    const glm::ivec2 band(kWidth / 2 - 30, kHeight / 2), box(kWidth / 2 + 22, kHeight / 2);
    const glm::ivec4 white(255, 255, 255, 255);
    struct Case {
        bool firstDraws, secondDraws;
        bool overBox; // the band over the green box, or under it
        int count;
    } cases[] = {
        {true, true, true, 1},   // after the last camera: over everything
        {true, false, false, 1}, // after the first: the second camera's box covers it
        {false, false, false, 0},
    };
    for (const Case& c : cases) {
        first->SetDrawsOverlay(c.firstDraws);
        second->SetDrawsOverlay(c.secondDraws);
        overlays = 0;
        const std::vector<uint8_t> p = Frame();
        EXPECT_EQ(overlays, c.count);
        EXPECT_EQ(At(p, band.x, band.y) == white, c.count > 0);
        EXPECT_EQ(At(p, box.x, box.y) == white, c.overBox);
        if (c.count > 0 && !c.overBox) {
            EXPECT_GT(At(p, box.x, box.y).g, 120);
        }
    }
}

TEST(ScreenshotOptionTest, HeadlessScreenshotWritesThePortraitFrame) {
    testing_support::TempDir dir;
    const std::string png = (dir / "shot.png").string();
    const testing_support::CommandResult r = testing_support::RunCommand(
        std::string(TOWER_BINARY_DIR "/tower --headless --screenshot ") + png +
        " --at 1 --scene Environment1 --data-dir " + dir.path().string() + " 2>&1");
    if (r.status != 0 && r.output.find("cannot open the window") != std::string::npos)
        GTEST_SKIP() << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(png, std::ios::binary);
    ASSERT_TRUE(in) << "no file " << png;
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_EQ(std::string(reinterpret_cast<char*>(header) + 12, 4), "IHDR");
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);

    // A picture time the run never reaches is an error, not a silent success.
    const testing_support::CommandResult late = testing_support::RunCommand(
        std::string(TOWER_BINARY_DIR "/tower --headless --seconds 0.5 --screenshot ") + png +
        "-late --at 2 --scene Environment1 --data-dir " + dir.path().string() + " 2>&1");
    EXPECT_EQ(late.status, 1) << late.output;
}

TEST(ScreenshotOptionTest, AWindowedRunWithoutTheOptionTakesNoPicture) {
    testing_support::TempDir dir;
    const testing_support::CommandResult r = testing_support::RunCommand(
        std::string("SDL_VIDEODRIVER=offscreen " TOWER_BINARY_DIR "/tower --seconds 0.5 --scene Environment1 "
                    "--data-dir ") +
        dir.path().string() + " 2>&1");
    if (r.status != 0 && r.output.find("cannot open the window") != std::string::npos)
        GTEST_SKIP() << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("screenshot"), std::string::npos) << r.output;

    const testing_support::CommandResult orphan =
        testing_support::RunCommand(std::string(TOWER_BINARY_DIR "/tower --headless --at 1 2>&1"));
    EXPECT_EQ(orphan.status, 2);
    EXPECT_NE(orphan.output.find("--at needs --screenshot"), std::string::npos) << orphan.output;
}

} // namespace
