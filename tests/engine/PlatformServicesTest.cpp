/*
 * Checks haptics, feedback players and the analytics SDK by what they record rather than by what a
 * device does. Each service keeps a list of its calls stamped with the frame number, and the tests
 * read that list back along with the log and, for analytics, a file of JSON lines. Time moves when
 * a test steps the world, so delays and durations are counted in frames. Failures in outside code,
 * such as a throwing backend or listener, are expected to end in the log and not to stop the
 * caller.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/LumenarSdk.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Debug::Contains only tells whether a line exists; this counts them, which is what proves one
// warning per bad call or a single warning for repeated failures. A line counts once however often
// the fragment occurs in it.
size_t LinesContaining(std::string_view fragment) {
    size_t n = 0;
    for (const LogLine& line : Debug::Lines())
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

// --- Haptics -----------------------------------------------------------------------------------------

class HapticsTest : public testing_support::WorldTest {};

TEST_F(HapticsTest, RecordsEveryPresetPlayWithItsFrameAndFeedsTheBackend) {
    std::vector<HapticTypes> felt;
    Haptics::System().SetRumbleBackend([&](HapticTypes t) { felt.push_back(t); });
    Haptics::Play(HapticTypes::Selection);
    world->StepFrames(2, kFrame);
    // The integer overload takes the preset's number: 8 is recorded as SoftImpact and 4 as
    // LightImpact.
    Haptics::Play(8);
    Haptics::Play(4);

    const auto& plays = Haptics::System().plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].type, HapticTypes::Selection);
    // Plays made before the first step carry frame 0; after two steps they carry frame 2.
    EXPECT_EQ(plays[0].frame, 0);
    EXPECT_EQ(plays[1].type, HapticTypes::SoftImpact);
    EXPECT_EQ(plays[1].frame, 2);
    EXPECT_EQ(plays[2].type, HapticTypes::LightImpact);
    EXPECT_EQ(felt, (std::vector<HapticTypes>{HapticTypes::Selection, HapticTypes::SoftImpact,
                                              HapticTypes::LightImpact}));
    Haptics::System().ClearPlays();
    EXPECT_TRUE(Haptics::System().plays().empty());
}

TEST_F(HapticsTest, PresetOutsideTheRangeWarnsAndPlaysNothing) {
    int felt = 0;
    Haptics::System().SetRumbleBackend([&](HapticTypes) { ++felt; });
    // These values lie just below the range, just above it (8 is still a valid preset) and far
    // outside it.
    for (int preset : {-1, 9, 1000}) Haptics::Play(preset);
    // A cast enum value meets the same range check as an integer, which makes 3 + 1 = 4 warnings
    // in all.
    Haptics::Play(static_cast<HapticTypes>(12));
    EXPECT_TRUE(Haptics::System().plays().empty());
    EXPECT_EQ(felt, 0);
    EXPECT_EQ(LinesContaining("Haptics: unknown preset"), 4u);
}

TEST_F(HapticsTest, FailingBackendIsLoggedAndThePlayStillCounts) {
    // The backend's exception must not reach the caller of Play; its message goes to the log and
    // the play is still recorded.
    Haptics::System().SetRumbleBackend([](HapticTypes) { throw std::runtime_error("no controller"); });
    Haptics::Play(HapticTypes::HeavyImpact);
    EXPECT_EQ(Haptics::System().plays().size(), 1u);
    EXPECT_TRUE(Debug::Contains("no controller"));
}

// --- Feedback players ------------------------------------------------------------------------------

class FeedbackTest : public testing_support::WorldTest {
protected:
    // The position matters for calls to PlayFeedbacks without arguments, which play at the
    // object's own place. Its three different coordinates would expose swapped axes.
    FeedbackPlayer* MakePlayer(glm::vec3 at = {1, 2, 3}) {
        GameObject* o = GameObject::Create("Hit");
        o->transform()->SetPosition(at);
        auto* p = o->AddComponent<FeedbackPlayer>();
        p->feedbackName = "Damage";
        p->kind = FeedbackKind::FloatingText;
        return p;
    }
    const std::vector<FeedbackRecord>& Plays() { return world->Service<FeedbackSystem>().plays(); }
};

TEST_F(FeedbackTest, PlaysAreRecordedWithPositionIntensityAndText) {
    FeedbackPlayer* p = MakePlayer();
    p->text = "125";
    p->PlayFeedbacks({4, 5, 6}, 2.5f);
    world->Frame(kFrame);
    // The text was taken when the first play was made, so clearing it now must leave "125" in that
    // record.
    p->text = "";
    p->PlayFeedbacks();

    ASSERT_EQ(Plays().size(), 2u);
    // This reference points into the record list, which another play could reallocate, so it is
    // taken after both plays are done.
    const FeedbackRecord& first = Plays()[0];
    EXPECT_EQ(first.name, "Damage");
    EXPECT_EQ(first.kind, FeedbackKind::FloatingText);
    EXPECT_EQ(first.position, glm::vec3(4, 5, 6));
    EXPECT_EQ(first.intensity, 2.5f);
    EXPECT_EQ(first.text, "125");
    EXPECT_EQ(first.frame, 0);
    // The call without arguments falls back to the object's position and an intensity of 1.
    EXPECT_EQ(Plays()[1].position, glm::vec3(1, 2, 3));
    EXPECT_EQ(Plays()[1].intensity, 1.0f);
    EXPECT_EQ(Plays()[1].frame, 1);
}

TEST_F(FeedbackTest, EffectCopyStandsForTheDurationInGameTime) {
    FeedbackPlayer* p = MakePlayer();
    GameObject* look = GameObject::CreateTemplate("Spark");
    p->effectTemplate = look;
    p->PlayFeedbacks({0, 7, 0}, 1);
    world->Frame(kFrame);
    // The template has the same name but is never found by Find, so this must be the copy. Holding
    // it in a Ref lets the checks below see it go null once it is destroyed.
    Ref<GameObject> copy = GameObject::Find("Spark");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->position(), glm::vec3(0, 7, 0));
    EXPECT_TRUE(p->isPlaying());

    // Paused game: the effect holds.
    world->SetTimeScale(0);
    // At time scale 0 frames still run but add no game time, so the effect's age stays at the one
    // frame played before the pause.
    world->StepFrames(100, kFrame);
    EXPECT_TRUE(copy);
    EXPECT_TRUE(p->isPlaying());
    world->SetTimeScale(1);

    world->StepFrames(30, kFrame); // 31 frames: just short of 0.5 s
    EXPECT_TRUE(copy);
    EXPECT_TRUE(p->isPlaying());
    // The 32nd frame of game time carries the effect past its duration: the copy is gone and
    // isPlaying turns false within this same frame.
    world->Frame(kFrame);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(look->isTemplate()); // the template itself is untouched
}

TEST_F(FeedbackTest, StopEndsEffectsAtTheEndOfTheFrame) {
    FeedbackPlayer* p = MakePlayer();
    p->effectTemplate = GameObject::CreateTemplate("Spark");
    p->PlayFeedbacks();
    p->PlayFeedbacks();
    // The player and its two effect copies make three transforms; the template is not counted.
    EXPECT_EQ(world->FindObjectsOfType<Transform>().size(), 3u);
    p->StopFeedbacks();
    // The player stops counting as playing at once, whereas the copies stay in the world until the
    // frame ends.
    EXPECT_FALSE(p->isPlaying());
    world->Frame(kFrame);
    EXPECT_EQ(GameObject::Find("Spark"), nullptr);
}

TEST_F(FeedbackTest, InactivePlayerPlaysNothingAndCopiesTakeOnlyTheSettings) {
    FeedbackPlayer* p = MakePlayer();
    p->effectTemplate = GameObject::CreateTemplate("Spark");
    p->duration = 2;
    p->PlayFeedbacks();
    // Copying a component copies its whole object and returns the matching component. The template
    // lies outside that tree, so both players share it, while the running effect stays with the
    // original.
    FeedbackPlayer* copy = Instantiate(p);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->feedbackName, "Damage");
    EXPECT_EQ(copy->duration, 2.0f);
    EXPECT_EQ(copy->effectTemplate.get(), p->effectTemplate.get());
    EXPECT_FALSE(copy->isPlaying());

    p->gameObject()->SetActive(false);
    p->PlayFeedbacks();
    // The one record is from the play made before the object was switched off.
    EXPECT_EQ(Plays().size(), 1u);
}

// --- Analytics SDK ---------------------------------------------------------------------------------

class LumenarTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Calls are also written to a file in the data folder, so the path has to be set before a
        // test makes its first call.
        DataFolder::SetPath(dir.path());
    }
    // Fetched anew on each use, since replacing the world also replaces the SDK's state.
    LumenarApi& Api() { return LumenarSdk::GetApi(); }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const LumenarCall& c : Api().calls()) out.push_back(c.event);
        return out;
    }

    testing_support::TempDir dir;
};

TEST_F(LumenarTest, ImmediateModeReportsReadyInsideInitialize) {
    int ready = 0;
    Api().AddReadyListener([&] { ++ready; });
    LumenarSettings settings;
    settings.readyMode = ReadyMode::Immediate;
    Api().Initialize(&settings);
    // No frame has been run yet, so the listener must have been called from within Initialize.
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(Api().isReady());
    // A repeated Initialize is recorded as a call but does not report ready a second time.
    Api().Initialize(&settings);
    world->StepFrames(3, kFrame);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Initialize", "Ready", "Initialize"}));
}

// Calls Initialize from inside a frame's Update, as game code would, and the flag limits it to the
// first one.
class Initializer : public Component {
public:
    void Update() override {
        if (!done) LumenarSdk::GetApi().Initialize();
        done = true;
    }
    bool done = false;
};

TEST_F(LumenarTest, DefaultModeReportsReadyOnceOnTheNextFrame) {
    int ready = 0;
    Api().AddReadyListener([&] { ++ready; });
    GameObject::Create("Boot")->AddComponent<Initializer>();
    world->Frame(kFrame); // Initialize runs in this frame's Update
    EXPECT_TRUE(Api().isInitialized());
    EXPECT_FALSE(Api().isReady());
    EXPECT_EQ(ready, 0);
    world->Frame(kFrame);
    EXPECT_EQ(ready, 1);
    world->StepFrames(5, kFrame);
    EXPECT_EQ(ready, 1);
    ASSERT_EQ(Api().calls().size(), 2u);
    // The frame number has already moved on when Update runs, so a call made in the first frame is
    // stamped 1 and the ready report one later.
    EXPECT_EQ(Api().calls()[0].frame, 1);
    EXPECT_EQ(Api().calls()[1].event, "Ready");
    EXPECT_EQ(Api().calls()[1].frame, 2);

    // Late listeners are called at once.
    Api().AddReadyListener([&] { ready += 10; });
    // 1 + 10 = 11: the late listener ran straight away and the earlier one was not called again.
    EXPECT_EQ(ready, 11);
}

TEST_F(LumenarTest, NeverModeNeverCallsTheListener) {
    LumenarSettings never;
    never.readyMode = ReadyMode::Never;
    // The default settings are what an Initialize without arguments uses.
    Api().SetDefaultSettings(never);
    bool ready = false;
    Api().AddReadyListener([&] { ready = true; });
    Api().Initialize();
    world->StepFrames(200, kFrame);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(Api().isReady());
}

TEST_F(LumenarTest, ThrowingListenerIsLoggedAndTheOthersStillRun) {
    bool second = false;
    // Registered first on purpose, so the second listener only runs if the loop carries on after
    // the exception.
    Api().AddReadyListener([] { throw std::runtime_error("boom"); });
    Api().AddReadyListener([&] { second = true; });
    Api().Initialize();
    world->Frame(kFrame);
    EXPECT_TRUE(second);
    EXPECT_TRUE(Debug::Contains("boom"));
}

TEST_F(LumenarTest, LevelCallsGoToTheLogAndTheJsonLinesFile) {
    bool completed = false;
    Api().LevelStarted(0, 3);
    world->Frame(kFrame);
    Api().LevelCompleted(
        1, 4000000000LL, [&] { completed = true; }, "a \"b\"");
    // No frame was stepped since the call, so the callback ran inside LevelCompleted.
    EXPECT_TRUE(completed);
    EXPECT_TRUE(Debug::Contains(R"(Lumenar: LevelStarted {"levelType":0,"level":3})"));

    std::string text;
    ASSERT_TRUE(Files::ReadAllText(dir / LumenarApi::kFileName, text));
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    // Each line has to be a complete JSON document by itself; parse throws on a broken one, which
    // fails the test. The quotes in the custom text check escaping, and a level of 4000000000
    // exceeds the signed 32-bit limit of 2147483647.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "LevelStarted");
    EXPECT_EQ(lines[0]["levelType"], 0);
    EXPECT_EQ(lines[0]["level"], 3);
    EXPECT_EQ(lines[1]["event"], "LevelCompleted");
    EXPECT_EQ(lines[1]["frame"], 1);
    EXPECT_EQ(lines[1]["levelType"], 1);
    EXPECT_EQ(lines[1]["level"], 4000000000LL);
    EXPECT_EQ(lines[1]["custom"], "a \"b\"");
    ASSERT_EQ(Api().calls().size(), 2u);
    EXPECT_EQ(Api().calls()[1].level, 4000000000LL);
}

TEST_F(LumenarTest, UnwritableFileIsLoggedOnceAndCallsGoOn) {
    // A regular file used as a parent folder makes every write below it fail, whatever rights the
    // test runs with.
    const auto blocker = dir / "not-a-folder";
    ASSERT_TRUE(Files::WriteAllText(blocker, "x"));
    DataFolder::SetPath(blocker / "data");
    Api().LevelStarted(0, 1);
    Api().LevelCompleted(0, 1);
    EXPECT_EQ(Api().calls().size(), 2u);
    EXPECT_EQ(LinesContaining("Lumenar: cannot write"), 1u);
}

TEST_F(LumenarTest, EachWorldStartsWithAFreshSdk) {
    LumenarSettings now;
    now.readyMode = ReadyMode::Immediate;
    Api().Initialize(&now);
    // The old world is destroyed first, because a plain assignment would build the new one while
    // the old one is still alive.
    world.reset();
    world = std::make_unique<World>();
    EXPECT_FALSE(Api().isInitialized());
    EXPECT_TRUE(Api().calls().empty());
}

} // namespace
