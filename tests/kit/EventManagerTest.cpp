// The boot behaviour: the boot scene is left for build index 1 once the analytics SDK reports ready, and
// only then.
#include "EventManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LumenarSdk.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::LumenarSdk;
using engine::ReadyMode;

class EventManagerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Points the data folder at a temporary directory before any scene is loaded, so what a
        // test stores stays out of the real folder.
        engine::DataFolder::SetPath(dir.path());
        world->RegisterScene("Boot", 0,
                             [] { GameObject::Create("EventManager")->AddComponent<EventManager>(); });
        world->RegisterScene("First", 1, [] { GameObject::Create("FirstSceneMarker"); });
    }

    /// Boots with the SDK reporting ready the given way (the game itself passes no settings).
    void Boot(ReadyMode mode) {
        // The mode has to be set before the load, because loading the scene creates the behaviour
        // that initializes the SDK, and in Immediate mode the report comes within that call.
        LumenarSdk::GetApi().SetDefaultSettings({mode});
        ASSERT_TRUE(world->LoadSceneNow(0));
    }
    int BuildIndex() const { return engine::SceneManager::GetActiveScene().buildIndex; }
    std::vector<std::string> SdkEvents() const {
        std::vector<std::string> out;
        for (const auto& call : LumenarSdk::GetApi().calls()) out.push_back(call.event);
        return out;
    }

    testing_support::TempDir dir;
};

struct ReadyCase {
    ReadyMode mode;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadyCase. Failures then show the case's name instead of its bytes.
void PrintTo(const ReadyCase& c, std::ostream* os) { *os << c.name; }

class EventManagerReadyTest : public EventManagerTest, public testing::WithParamInterface<ReadyCase> {};

TEST_P(EventManagerReadyTest, ReadyLoadsBuildIndexOne) {
    Boot(GetParam().mode);
    // Holds in Immediate mode too, where the report has already arrived by now.
    EXPECT_EQ(BuildIndex(), 0) << "the load waits for the end of a frame";
    // Two frames serve both modes: the later report is due at the start of the first frame, and
    // the scene change follows at the end of a frame.
    world->StepFrames(2, kFrame);
    EXPECT_EQ(BuildIndex(), 1);
    EXPECT_NE(GameObject::Find("FirstSceneMarker"), nullptr);
    EXPECT_EQ(GameObject::Find("EventManager"), nullptr) << "the boot scene ends with the load";
    EXPECT_EQ(SdkEvents(), (std::vector<std::string>{"Initialize", "Ready"})) << "one start, no retry";
}

INSTANTIATE_TEST_SUITE_P(InsideInitializeOrNextFrame, EventManagerReadyTest,
                         testing::Values(ReadyCase{ReadyMode::Immediate, "Immediate"},
                                         ReadyCase{ReadyMode::NextFrame, "NextFrame"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventManagerTest, AReadyReportThatNeverComesLeavesTheGameInTheBootScene) {
    Boot(ReadyMode::Never);
    // A long run gives a timeout or a retry time to show itself: either a changed index or a
    // second "Initialize" in the list would fail the test.
    world->StepFrames(600, kFrame);
    EXPECT_EQ(BuildIndex(), 0);
    EXPECT_NE(GameObject::Find("EventManager"), nullptr);
    EXPECT_EQ(SdkEvents(), (std::vector<std::string>{"Initialize"}));
}

// Makes a boot behaviour during a frame and destroys it in the same frame, so the SDK's ready report (due
// at the start of the next frame) arrives after the behaviour is gone.
class ShortLivedBoot : public engine::Component {
public:
    void Update() override {
        if (done) return;
        // Set before the objects are made, so a single boot behaviour is created however many
        // frames follow.
        done = true;
        GameObject* boot = GameObject::Create("EventManager");
        boot->AddComponent<EventManager>();
        engine::Destroy(boot);
    }
    bool done = false;
};

TEST_F(EventManagerTest, AReadyReportAfterTheBehaviourIsGoneChangesNothing) {
    LumenarSdk::GetApi().SetDefaultSettings({ReadyMode::NextFrame});
    // Index 2 keeps "First" at index 1, so a late report that still triggered the load would
    // change the active scene's name.
    world->RegisterScene("Empty", 2, [] { GameObject::Create("Spawner")->AddComponent<ShortLivedBoot>(); });
    ASSERT_TRUE(world->LoadSceneNow("Empty"));
    world->StepFrames(10, kFrame);
    // Shows that the SDK was started and did report. Without this check the test would also pass
    // if the behaviour had never initialized it.
    EXPECT_TRUE(LumenarSdk::GetApi().isReady());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Empty");
    for (const auto& line : engine::Debug::Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

} // namespace
