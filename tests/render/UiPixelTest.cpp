// UI drawing read back from an offscreen GL context: images land on their rects, text lights only its
// own box. Skipped where no GL context can be made.
#include "engine/render/Gl.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

class UiPixelTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("ui", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) GTEST_SKIP() << "no GL context: " << SDL_GetError();
    }
    void TearDown() override {
        world.reset(); // GL objects go while the context is current
        for (SDL_GLContext old : oldContexts_) SDL_GL_DeleteContext(old);
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// One frame drawn by the world's render system on black; the pixels, rows from the bottom, RGBA.
    std::vector<unsigned char> Render() {
        auto& render = world->Service<engine::RenderSystem>();
        render.SetContextReady(true);
        render.SetClearColor({0, 0, 0, 1});
        world->Frame(kFrame);
        glFinish();
        std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return pixels;
    }
    static glm::ivec4 At(const std::vector<unsigned char>& p, int x, int y) {
        const unsigned char* c = &p[(size_t(y) * kWidth + size_t(x)) * 4];
        return {c[0], c[1], c[2], c[3]};
    }

    int CountGreen(const std::vector<unsigned char>& p, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = x0; x < x1; ++x) n += At(p, x, y).g > 128 && At(p, x, y).r < 64;
        return n;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::vector<SDL_GLContext> oldContexts_;
};

TEST_F(UiPixelTest, ImagesCoverTheirRectsInOrder) {
    // 200 × 100 canvas units at the centre: 100 × 50 pixels around (270, 480) at the 0.5 scale.
    MakeImage("White", root(), {0, 0}, {200, 100});
    // A later sibling draws on top; a half-filled one covers its left half only.
    auto* red = MakeImage("Red", root(), {0, 400}, {200, 100});
    red->color = {1, 0, 0, 1};
    red->type = engine::ImageType::Filled;
    red->fillAmount = 0.5f;
    const auto p = Render();
    EXPECT_EQ(At(p, 270, 480), glm::ivec4(255, 255, 255, 255));
    EXPECT_EQ(At(p, 222, 457), glm::ivec4(255, 255, 255, 255));
    EXPECT_EQ(At(p, 317, 502), glm::ivec4(255, 255, 255, 255));
    for (glm::ivec2 out : {glm::ivec2(217, 480), glm::ivec2(323, 480), glm::ivec2(270, 452),
                           glm::ivec2(270, 508), glm::ivec2(5, 5)})
        EXPECT_EQ(At(p, out.x, out.y).r, 0) << out.x << "," << out.y;
    // The red bar: 100 × 50 pixels around (270, 680), drawn from x 220 to 270.
    EXPECT_EQ(At(p, 240, 680), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(At(p, 290, 680).r, 0);
}

TEST_F(UiPixelTest, TextLightsOnlyItsOwnBox) {
    auto* rt = MakeRect("Label", root(), {0, 0}, {600, 200});
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetText("HH");
    text->fontSize = 120;
    text->color = {0, 1, 0, 1};
    const auto p = Render();
    if (!world->Service<engine::UiRenderer>().font()) GTEST_SKIP() << "no font";
    // The label's rect is 300 × 100 pixels around the centre; the letters sit in its middle.
    int lit = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const glm::ivec4 c = At(p, x, y);
            if (c.g < 128) continue;
            EXPECT_EQ(c.r, 0);
            const bool inRect = x >= 120 && x < 420 && y >= 430 && y < 530;
            (inRect ? lit : outside)++;
        }
    EXPECT_EQ(outside, 0);
    // Two capital H's at 60 pixels: their stems and bars, far more than a few stray texels, far less than
    // a filled rect.
    EXPECT_GT(lit, 600);
    EXPECT_LT(lit, 300 * 100 / 3);
    // The middle of the left H's bar is lit; the gap between its stems above the bar is not.
    const float width = world->Service<engine::UiRenderer>().font()->Measure("HH", 60).x;
    const int left = 270 - int(width / 2);
    int barLit = 0;
    for (int y = 470; y < 490; ++y) barLit += At(p, left + int(width / 4), y).g > 128;
    EXPECT_GT(barLit, 2);
}

TEST_F(UiPixelTest, WorldTextIsHiddenBehindNearerGeometry) {
    auto* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::TextMesh>();
    label->transform()->SetPosition({0, 0, 5});
    label->text = "HHHH";
    label->size = 1.0f;
    label->color = {0, 1, 0, 1};
    const auto open = Render();
    if (!world->Service<engine::UiRenderer>().font()) GTEST_SKIP() << "no font";
    const int leftOpen = CountGreen(open, 0, kWidth / 2), rightOpen = CountGreen(open, kWidth / 2, kWidth);
    EXPECT_GT(leftOpen, 200);
    EXPECT_GT(rightOpen, 200);
    // A wall nearer the camera over the left half of the view hides the text there, and only there.
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform()->SetPosition({-5, 0, 3});
    wall->transform()->SetLocalScale({10, 10, 0.2f});
    wall->AddComponent<engine::MeshRenderer>()->mesh = "box";
    const auto hidden = Render();
    EXPECT_EQ(CountGreen(hidden, 0, kWidth / 2 - 2), 0);
    EXPECT_NEAR(CountGreen(hidden, kWidth / 2 + 2, kWidth), rightOpen, rightOpen / 10);
}

TEST_F(UiPixelTest, ReleasedLostOrReplacedGlObjectsAreMadeAgainForTheSamePicture) {
    auto* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    auto* box = engine::GameObject::Create("Box");
    box->transform()->SetPosition({0, 0, 6});
    auto* renderer = box->AddComponent<engine::MeshRenderer>();
    renderer->mesh = "box";
    renderer->material().color = {0, 0, 1, 1};
    MakeImage("Panel", root(), {0, -600}, {400, 200})->color = {1, 0, 0, 1};
    auto* text = MakeRect("Label", root(), {0, 600}, {600, 200})->gameObject()->AddComponent<engine::Text>();
    text->SetText("HH");
    text->fontSize = 120;
    text->color = {0, 1, 0, 1};
    const auto before = Render();
    ASSERT_GT(At(before, 270, 480).b, 120);
    ASSERT_EQ(At(before, 270, 180), glm::ivec4(255, 0, 0, 255));

    auto& render = world->Service<engine::RenderSystem>();
    enum class Way { Released, Lost, Replaced };
    for (Way way : {Way::Released, Way::Lost, Way::Replaced}) {
        SCOPED_TRACE(static_cast<int>(way));
        if (way == Way::Released) {
            render.ReleaseGl(); // the ordinary way: before the context goes
        } else {
            if (way == Way::Lost) {
                // The context went first (a phone lost it): releasing must not touch GL.
                SDL_GL_MakeCurrent(window_, nullptr);
                render.ReleaseGl();
            }
            // Drawing goes on in a new context, where none of the old names exist.
            oldContexts_.push_back(context_);
            context_ = SDL_GL_CreateContext(window_);
            ASSERT_NE(context_, nullptr) << SDL_GetError();
        }
        EXPECT_EQ(Render(), before);
    }
}

} // namespace
