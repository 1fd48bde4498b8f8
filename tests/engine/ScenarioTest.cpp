/*
 * Tests scripted runs: a text is parsed into steps, one to a line, and the steps are then played
 * against a world. The parse tests look at the fields each step receives and at errors that name
 * the file and line. ScenarioRun's tests go through its Run helper, whose callback advances the
 * fixture's world, so the frame count tells how long a step took. A run gives 0 when it finishes
 * or quits and 1 when a step fails. Dump steps write the scene as JSON, which the tests read back
 * and compare.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/Scenario.h"
#include "engine/app/SceneDump.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using engine::Scenario;
using Kind = engine::ScenarioStep::Kind;

TEST(ScenarioParse, ReadsEveryStep) {
    const char* text = "# a comment\n"
                       "wait 1.5\n"
                       "\n"
                       "frames 3   # trailing comment\n"
                       "key F9\n"
                       "key p\n"
                       "type hello world\n"
                       "tap Canvas/HomeScreen/PlayBtn\n"
                       "down 10 20\nmove 11.5 21\nup 12 22\n"
                       "hold PlayBtn 5\n"
                       "waitfor Canvas/Win Screen 12.5\n"
                       "dump out.json\n"
                       "quit\n";
    Scenario s;
    std::string error;
    ASSERT_TRUE(Scenario::Parse(text, "s.txt", s, error)) << error;
    const std::vector<Kind> kinds = {Kind::Wait,    Kind::Frames, Kind::Key,  Kind::Key, Kind::Type,
                                     Kind::Tap,     Kind::Down,   Kind::Move, Kind::Up,  Kind::Hold,
                                     Kind::WaitFor, Kind::Dump,   Kind::Quit};
    // Fatal on a mismatch, because the checks below index into steps().
    ASSERT_EQ(s.steps().size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(s.steps()[i].kind, kinds[i]) << i;
    EXPECT_EQ(s.steps()[0].seconds, 1.5);
    EXPECT_EQ(s.steps()[0].line, 2);
    EXPECT_EQ(s.steps()[1].frames, 3);
    EXPECT_EQ(s.steps()[2].key, engine::KeyCode::F9);
    // The script has a lower-case "p": a letter key is found whatever its case.
    EXPECT_EQ(s.steps()[3].key, engine::KeyCode::P);
    EXPECT_EQ(s.steps()[4].text, "hello world");
    EXPECT_EQ(s.steps()[5].text, "Canvas/HomeScreen/PlayBtn");
    EXPECT_EQ(s.steps()[7].point, glm::vec2(11.5f, 21));
    EXPECT_EQ(s.steps()[9].seconds, 5);
    // For hold and waitfor, the last word goes to seconds and what stands before it to text.
    EXPECT_EQ(s.steps()[10].text, "Canvas/Win Screen");
    EXPECT_EQ(s.steps()[10].seconds, 12.5);
}

TEST(ScenarioParse, BadLinesNameTheirLine) {
    // The reason is only a fragment of the expected message. "wait nan" has its own case because
    // common number parsers accept "nan" and a test such as "less than 0" is false for it, so a
    // simple range check would let it through.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"wait", "wait wants"},
        {"wait -1", "wait wants"},
        {"wait abc", "wait wants"},
        {"frames 1.5", "frames"},
        {"key Banana", "key wants"},
        {"key", "key wants"},
        {"tap", "tap wants"},
        {"down 1", "down wants"},
        {"up x y", "up wants"},
        {"hold PlayBtn", "hold"},
        {"dump", "dump wants"},
        {"quit now", "quit takes"},
        {"jump 3", "unknown step"},
        {"wait nan", "wait wants"},
        {"type", "type wants"},
        {"waitfor PlayBtn", "waitfor wants"},
        {"waitfor PlayBtn -2", "waitfor wants"},
    };
    for (const auto& c : cases) {
        Scenario s;
        std::string error;
        // The bad line comes third, after a valid step and a comment, so the expected "bad.txt:3:
        // " also proves that comment lines are counted.
        const std::string text = std::string("frames 1\n# fine\n") + c.line + "\nquit\n";
        EXPECT_FALSE(Scenario::Parse(text, "bad.txt", s, error)) << c.line;
        EXPECT_NE(error.find("bad.txt:3: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ScenarioParse, PathsMayHoldSpaces) {
    Scenario s;
    std::string error;
    // The second line has two spaces before 2.5; they must not end up in the name, or no object
    // would match it.
    ASSERT_TRUE(
        Scenario::Parse("tap Canvas/Pause Panel/Resume Button\nhold Resume Button  2.5\n", "s.txt", s, error))
        << error;
    EXPECT_EQ(s.steps()[0].text, "Canvas/Pause Panel/Resume Button");
    EXPECT_EQ(s.steps()[1].text, "Resume Button");
    EXPECT_EQ(s.steps()[1].seconds, 2.5);
}

class ScenarioRun : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::DataFolder::SetPath(dataDir.path()); // dumps list the data folder's files
    }
    // Returns the scenario's result code. The scenario picks the length of each frame and the
    // callback only passes it on to the world.
    int Run(const std::string& text) {
        Scenario s;
        std::string error;
        EXPECT_TRUE(Scenario::Parse(text, "run.txt", s, error)) << error;
        return s.Run(*world, [this](double dt) { world->Frame(dt); });
    }
    void TearDown() override {
        // The quit request is held outside the world, so without this it would carry over into the
        // next test.
        engine::Application::ClearQuitRequest();
        WorldTest::TearDown();
    }
    testing_support::TempDir dataDir;
};

TEST_F(ScenarioRun, WaitCountsGameTimeAndRealTimeWhilePaused) {
    EXPECT_EQ(Run("wait 1\n"), 0);
    // One second takes 60 frames, so the run steps by 1/60 s.
    EXPECT_EQ(world->frameCount(), 60);
    world->SetTimeScale(0.5);
    Run("wait 1\n");
    // At half speed one second of game time takes 120 frames: 60 + 120 = 180.
    EXPECT_EQ(world->frameCount(), 180);
    world->SetTimeScale(0);
    Run("wait 1\n");
    // Game time stands still at scale 0, so the wait counts real time and ends after 60 more
    // frames. Counting game time here would never finish.
    EXPECT_EQ(world->frameCount(), 240);
}

TEST_F(ScenarioRun, KeysArriveAsPressesOfOneFrame) {
    struct Watcher : engine::Component {
        int downs = 0, held = 0;
        void Update() override {
            // The bool adds 0 or 1, so downs is the number of frames in which the press was seen.
            downs += engine::Input::GetKeyDown(engine::KeyCode::P);
            held += engine::Input::GetKey(engine::KeyCode::P);
        }
    };
    auto* w = engine::GameObject::Create("w")->AddComponent<Watcher>();
    Run("key P\nframes 2\nkey P\n");
    EXPECT_EQ(w->downs, 2);
    // Press and release arrive in the same frame, so by Update the key has gone down but is no
    // longer held.
    EXPECT_EQ(w->held, 0);
}

TEST_F(ScenarioRun, QuitStopsAndMissingTargetFails) {
    EXPECT_EQ(Run("quit\nframes 100\n"), 0);
    EXPECT_TRUE(engine::Application::quitRequested());
    // The quit takes effect before any frame, and the 100 frames after it are not run.
    EXPECT_EQ(world->frameCount(), 0);
    engine::Application::ClearQuitRequest();
    EXPECT_EQ(Run("tap Nowhere/Button\n"), 1);
    EXPECT_TRUE(engine::Debug::Contains("run.txt:1: no active object at 'Nowhere/Button'"));
}

TEST_F(ScenarioRun, TapAndHoldPressOverTheTarget) {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* panel = engine::GameObject::Create("Panel", canvas->transform());
    panel->AddComponent<engine::RectTransform>()->sizeDelta = {400, 400};
    auto* go = engine::GameObject::Create("OkBtn", panel->transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {200, 100};
    // The shift is larger than half the button's size, 150 against 100 across and 300 against 50
    // down, so a press aimed at the unshifted place would miss.
    rect->SetAnchoredPosition({150, -300});
    go->AddComponent<engine::Image>();
    int clicks = 0;
    go->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // A target can be given by its full path or by its name alone.
    EXPECT_EQ(Run("tap Canvas/Panel/OkBtn\ntap OkBtn\n"), 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Run("hold OkBtn 0.5\n"), 0);
    EXPECT_EQ(clicks, 3);
    // Two taps take 4 frames. The hold takes 30 for its 0.5 s at 1/60 s a frame, and 2 more.
    EXPECT_EQ(world->frameCount(), 4 + 2 + 30);
    // The button itself stays switched on, but under an inactive parent it is not active in the
    // scene, so the tap finds no target.
    panel->SetActive(false);
    EXPECT_EQ(Run("tap OkBtn\n"), 1);
}

TEST_F(ScenarioRun, WaitForRunsUntilTheObjectIsActiveOrFailsNamingIt) {
    struct Opener : engine::Component {
        engine::Ref<engine::GameObject> target;
        void Update() override {
            // The target starts inactive and is switched on by the first Update at or after 0.5 s,
            // about frame 30.
            if (engine::Time::time() >= 0.5 && target) target->SetActive(true);
        }
    };
    auto* screen = engine::GameObject::Create("WinScreen");
    screen->SetActive(false);
    engine::GameObject::Create("Opener")->AddComponent<Opener>()->target = screen;
    EXPECT_EQ(Run("waitfor WinScreen 5\n"), 0);
    // One frame of slack, since adding up 1/60 s steps may reach 0.5 s slightly early or late.
    EXPECT_NEAR(world->frameCount(), 30, 1); // stops at once, not after 5 s
    EXPECT_EQ(Run("waitfor WinScreen 5\n"), 0);
    EXPECT_NEAR(world->frameCount(), 30, 1); // already active: no frame at all

    EXPECT_EQ(Run("waitfor GameOverScreen 1\nquit\n"), 1);
    // The full 1 s limit is used up before the step fails: 30 + 60 = 90.
    EXPECT_NEAR(world->frameCount(), 90, 1);
    EXPECT_FALSE(engine::Application::quitRequested()) << "the run stops at the failing step";
    EXPECT_TRUE(engine::Debug::Contains("run.txt:1: 'GameOverScreen' was not active within 1 s"));
}

TEST_F(ScenarioRun, DumpGivesWhereEachObjectIsSeenOnScreen) {
    testing_support::TempDir dir;
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* rect =
        engine::GameObject::Create("OkBtn", canvas->transform())->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {100, 100};
    rect->SetAnchoredPosition({40, -60});
    engine::GameObject::Create("Crate")->transform()->SetPosition({0, 0, 5});
    const auto file = dir.path() / "state.json";
    ASSERT_EQ(Run("dump " + file.string() + "\n"), 0);
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAllText(file, text));
    const auto state = nlohmann::json::parse(text);
    // The expected point comes straight from the UI system, so the test doesn't repeat the canvas
    // layout sums.
    glm::vec2 centre;
    ASSERT_TRUE(world->Service<engine::UISystem>().ScreenCentre(*rect->gameObject(), centre));
    for (const auto& o : state["objects"]) {
        if (o["name"] == "OkBtn") {
            // Exact comparison works because a float widened to double keeps its value through
            // JSON text.
            EXPECT_EQ(o["screen"], nlohmann::json::array({centre.x, centre.y}));
        } else if (o["name"] == "Crate") {
            // An object that can't be placed on screen has no "screen" key at all, rather than a
            // null or a made-up point.
            EXPECT_FALSE(o.contains("screen")) << "no camera to see it through";
        }
    }
}

TEST_F(ScenarioRun, DumpHoldsTheSceneState) {
    // A folder apart from dataDir, so the dump itself can't turn up among the data files it lists.
    testing_support::TempDir dir;
    auto* root = engine::GameObject::Create("Root");
    root->SetTag("Canvas");
    auto* child = engine::GameObject::Create("Child", root->transform());
    child->transform()->SetPosition({1, 2, 3});
    // Inactive objects must be in the dump too; the checks below expect this one with both active
    // flags false.
    child->SetActive(false);
    engine::Debug::Log("hello from the test");
    ASSERT_TRUE(engine::Files::WriteAllText(dataDir / "Building.json", R"({"buildUIDataList":[]})"));
    // Damaged on purpose: one unreadable file must not stop the dump, and it is listed with null
    // in place of its content.
    ASSERT_TRUE(engine::Files::WriteAllText(dataDir / "Other.json", "{not json"));
    ASSERT_TRUE(engine::Files::WriteAllText(dataDir / "prefs.json", "{}"));
    const auto file = dir.path() / "state.json";
    ASSERT_EQ(Run("frames 2\ndump " + file.string() + "\n"), 0);
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAllText(file, text));
    const auto state = nlohmann::json::parse(text);
    for (const char* key : {"scene", "buildIndex", "time", "timeScale", "frame", "prefs", "log", "objects"})
        EXPECT_TRUE(state.contains(key)) << key;
    EXPECT_EQ(state["frame"], 2);
    // Fatal on a mismatch, because objects are read by index below: the parent at 0, its child at
    // 1.
    ASSERT_EQ(state["objects"].size(), 2u);
    const auto& c = state["objects"][1];
    EXPECT_EQ(c["path"], "Root/Child");
    EXPECT_EQ(c["activeSelf"], false);
    EXPECT_EQ(c["activeInHierarchy"], false);
    EXPECT_EQ(c["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(state["objects"][0]["tag"], "Canvas");
    EXPECT_NE(state["log"].dump().find("hello from the test"), std::string::npos);
    // The data folder's own files, as the game left them; the settings are under "prefs" already.
    EXPECT_EQ(state["dataFiles"],
              nlohmann::json({{"Building.json", {{"buildUIDataList", nlohmann::json::array()}}},
                              {"Other.json", nullptr}}));
}

TEST_F(ScenarioRun, DumpKeepsGoingWhenTheLogQuotesBytesThatAreNotText) {
    testing_support::TempDir dir;
    // What a parser's reason for a damaged file can quote.
    engine::Debug::LogError("not JSON: last read: '\xff\xfe'");
    const auto file = dir.path() / "state.json";
    ASSERT_EQ(Run("dump " + file.string() + "\n"), 0);
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAllText(file, text));
    // Looks only for the readable words, so the dump is free to replace the bad bytes or leave
    // them out. That parse succeeds shows the file is valid JSON.
    EXPECT_NE(nlohmann::json::parse(text)["log"].dump().find("last read"), std::string::npos);
}

} // namespace
