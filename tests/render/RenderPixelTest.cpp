// The 3D frame read back from an offscreen GL context, and the executable's screenshot option. Skipped
// where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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
    std::vector<uint8_t> Frame() {
        world->Frame(kFrame);
        return engine::Screenshot::ReadPixels(kWidth, kHeight);
    }
    /// x, y from the top left, as in the image.
    static glm::ivec4 At(const std::vector<uint8_t>& p, int x, int y) {
        const uint8_t* c = &p[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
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
