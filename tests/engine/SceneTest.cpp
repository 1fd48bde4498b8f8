/*
 * Checks how one scene gives way to another: a load asked for during a frame takes effect when
 * that frame ends, an unknown scene leaves the active one in place, and an asynchronous load waits
 * for leave to activate. The fixture registers two scenes that create one named object apiece, so
 * looking up a name tells which scene is present.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class SceneTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world->RegisterScene("Boot", 0, [] { GameObject::Create("BootThing"); });
        world->RegisterScene("Level", 1, [] { GameObject::Create("LevelThing"); });
    }
};

class Loader : public Component {
public:
    void Update() override {
        // The request and the lookup below share one Update, so the lookup shows what a script
        // still sees right after asking for a load.
        if (loadOnUpdate) SceneManager::LoadScene("Level");
        loadOnUpdate = false;
        oldSceneSeenAfterRequest = GameObject::Find("BootThing") != nullptr;
    }
    bool loadOnUpdate = false;
    // Static, because the component goes with its scene before the test reads the result.
    static inline bool oldSceneSeenAfterRequest = false;
};

TEST_F(SceneTest, LoadReplacesTheObjectsAtTheEndOfTheFrameAndSurvivorsStay) {
    world->LoadSceneNow("Boot");
    GameObject* survivor = GameObject::Create("Survivor");
    DontDestroyOnLoad(survivor);
    Loader* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    Ref<Loader> loaderRef = loader;
    loader->loadOnUpdate = true;
    world->Frame(kFrame);
    EXPECT_TRUE(Loader::oldSceneSeenAfterRequest); // the old scene lasts until the end of the frame
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("BootThing"), nullptr);
    EXPECT_FALSE(loaderRef);
    EXPECT_NE(GameObject::Find("LevelThing"), nullptr);
    EXPECT_EQ(GameObject::Find("Survivor"), survivor);
    EXPECT_EQ(survivor->sceneName(), "DontDestroyOnLoad");
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndChangesNothing) {
    world->LoadSceneNow("Boot");
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // The fixture registers build indexes 0 and 1, so 7 names no scene and the result is null
    // instead of an operation.
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    world->Frame(kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
    EXPECT_TRUE(Debug::Contains("'Nowhere' couldn't be loaded"));
}

TEST_F(SceneTest, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    world->LoadSceneNow(0);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    world->StepFrames(30, kFrame);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
    op->SetAllowSceneActivation(true);
    world->Frame(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
}

} // namespace
