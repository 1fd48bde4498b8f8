// Kit behaviour when its editor data is missing or goes away mid-way, and when a fade is asked for twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "content/KitObjects.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "kit/AudioManager.h"
#include "kit/LoadingManager.h"

using engine::GameObject;
using VarnelKit::AudioManager;
using VarnelKit::LoadingManager;

namespace {

// Puts the loader and the audio manager under disturbed conditions and checks that they still
// finish their work. The loader test rebuilds its menu for each case, takes away one screen object
// and expects the target scene without an error line. The fade test stops a sound again while it
// is fading and expects it paused at its table volume. Errors reads the log, which the loader test
// clears just before the load.
class KitReviewTest : public kit_testing::KitTest {
protected:
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine::Debug::Lines())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }
};

TEST_F(KitReviewTest, ALoaderMissingOneOfItsScreenObjectsStillLoadsTheScene) {
    world->RegisterScene("Menu", 0, [] {
        GameObject* canvas = MakeCanvas();
        content::AddKitObjects(*canvas);
        content::AddLoadingObjects(*canvas);
    });
    world->RegisterScene("Target", 1, [] { GameObject::Create("TargetMarker"); });
    struct Case {
        const char* missing;
        std::function<void(LoadingManager&)> remove;
    };
    // Two cases destroy the object behind a reference; the third empties the reference itself.
    const std::vector<Case> cases = {
        {"fader", [](LoadingManager& l) { engine::Destroy(l.sceneFadder->gameObject()); }},
        {"text", [](LoadingManager& l) { engine::Destroy(l.loadingText->gameObject()); }},
        {"screen", [](LoadingManager& l) { l.loadingScreen = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        ASSERT_TRUE(world->LoadSceneNow("Menu"));
        world->Frame(kFrame);
        // Fetched anew for each case, since the previous one ended in Target and its loader went
        // with the menu.
        LoadingManager* loader = LoadingManager::instance.get();
        ASSERT_NE(loader, nullptr);
        c.remove(*loader);
        // Lets the destruction take effect; what this frame logs is cleared below and not held
        // against the load.
        world->Frame(kFrame);
        engine::Debug::Clear();

        loader->LoadScene("Target");
        world->StepFrames(128, kFrame);
        EXPECT_EQ(world->activeScene().name, "Target");
        EXPECT_EQ(Errors(), std::vector<std::string>{});
    }
}

TEST_F(KitReviewTest, AFadeAskedForAgainWhileRunningStillRestoresTheTableVolume) {
    AudioManager* manager = MakeAudioManager({Entry("Tune", "tune", 0.1f, true, -1)});
    SetSettings(1, 1, 1);
    manager->Play("Tune");
    engine::AudioSource* source = manager->sounds[0].Source.get();
    manager->StopAudio("Tune");
    world->Frame(kFrame);
    manager->StopAudio("Tune"); // the lowered volume must not become the one given back
    world->StepFrames(64, kFrame);
    EXPECT_TRUE(source->isPaused());
    EXPECT_FLOAT_EQ(source->volume(), 0.1f);

    // Once a fade is over, a new one runs as before.
    manager->Play("Tune");
    manager->StopAudio("Tune");
    // The first step happens inside StopAudio, before any frame: 0.1 is already 0.07. A second
    // call that took such a value as its start would bring the sound back too quiet.
    EXPECT_NEAR(source->volume(), 0.07f, 1e-5f);
    world->StepFrames(64, kFrame);
    EXPECT_TRUE(source->isPaused());
    EXPECT_FLOAT_EQ(source->volume(), 0.1f);
}

} // namespace
