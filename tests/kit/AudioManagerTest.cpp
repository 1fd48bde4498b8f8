// Named sounds under the kit's settings: which clip and which haptic preset a name plays, the fade-out,
// the silent-music rule, and the one manager that lives across scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"
#include "kit/AudioAndHaptic.h"
#include "kit/AudioManager.h"
#include "kit/GameManager.h"

using engine::Audio;
using engine::GameObject;
using engine::Haptics;
using engine::HapticTypes;
using VarnelKit::AudioManager;
using VarnelKit::GameManager;

namespace {

// Checks named sounds by reading the play logs of the null audio device and of the haptics system,
// so no real output is needed. A test builds a table of entries, usually writes the settings
// through SetSettings, then calls Play or StopAudio and compares the logs or the entry's source
// with what it expects. The manager works over time as well, so tests step the world by frames to
// let fades run and removed objects go. The last tests cover the single instances of the two
// components, which stay single when a second one is created.
class AudioManagerTest : public kit_testing::KitTest {
protected:
    // Row order matters. The tests reach the music as sounds[3], and the name ButtonClick stands
    // at rows 0 and 2 so that a lookup by name has two candidates. The last number selects the
    // haptic preset: 0 gives Selection and 1 gives Success in the tests below.
    AudioManager* MakeTable() {
        return MakeAudioManager(
            {Entry("ButtonClick", "click-first", 0.6f, false, 0), Entry("Upgrade", "upgrade", 0.8f, false, 1),
             Entry("ButtonClick", "click-second", 0.6f, false, 2), Entry("Bg1", "music", 0.5f, true, -1)});
    }
    // Copies the clip names in play order, so a result stays valid after the log is cleared.
    static std::vector<std::string> Clips() {
        std::vector<std::string> clips;
        for (const auto& play : Audio::System().nullDevice()->plays()) clips.push_back(play.clip);
        return clips;
    }
    static std::vector<HapticTypes> Presets() {
        std::vector<HapticTypes> presets;
        for (const auto& play : Haptics::System().plays()) presets.push_back(play.type);
        return presets;
    }
};

struct SettingsCase {
    int sound, haptic;
    std::vector<std::string> clips;
    std::vector<HapticTypes> presets;
};

TEST_F(AudioManagerTest, UpgradeFollowsTheSoundAndHapticSettings) {
    // The third row is the telling one: with the sound off, a haptic setting of 1 still gives no
    // haptic.
    const std::vector<SettingsCase> cases = {
        {1, 1, {"upgrade"}, {HapticTypes::Success}},
        {1, 0, {"upgrade"}, {}},
        {0, 1, {}, {}},
        {0, 0, {}, {}},
    };
    AudioManager* manager = MakeTable();
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + ", haptic " + std::to_string(c.haptic));
        // Both logs add up across cases. Without clearing, the second case would see "upgrade"
        // twice and fail.
        Audio::System().nullDevice()->ClearPlays();
        Haptics::System().ClearPlays();
        SetSettings(c.sound, c.haptic, 1);
        manager->Play("Upgrade");
        EXPECT_EQ(Clips(), c.clips);
        EXPECT_EQ(Presets(), c.presets);
    }
}

TEST_F(AudioManagerTest, OnlyTheFirstEntryOfANameEverPlays) {
    AudioManager* manager = MakeTable();
    SetSettings(1, 1, 1);
    manager->Play("ButtonClick");
    world->Frame(kFrame);
    manager->Play("ButtonClick");
    // Row 2 shares the name but has the clip "click-second" and another preset number, so a lookup
    // that reached it would show up in both lists.
    EXPECT_EQ(Clips(), (std::vector<std::string>{"click-first", "click-first"}));
    EXPECT_EQ(Presets(), (std::vector<HapticTypes>{HapticTypes::Selection, HapticTypes::Selection}));
    // One source per entry: playing again restarts it rather than overlapping it.
    EXPECT_EQ(Audio::System().sourceCount(), 4u);
}

TEST_F(AudioManagerTest, NothingPlaysBeforeTheSettingsExistOrForAnUnknownName) {
    AudioManager* manager = MakeTable();
    // Both forms of the call run while no settings exist. They are dropped rather than queued,
    // since the logs are still empty after SetSettings.
    manager->Play("Upgrade");
    manager->Play("Upgrade", false);
    SetSettings(1, 1, 1);
    manager->Play("upgrade"); // names are case-sensitive
    manager->Play("Nothing");
    EXPECT_TRUE(Clips().empty());
    EXPECT_TRUE(Presets().empty());
}

TEST_F(AudioManagerTest, PlayWithFlagSkipsASourceThatIsStillPlaying) {
    AudioManager* manager = MakeTable();
    SetSettings(1, 1, 1);
    manager->Play("Upgrade", true);
    world->Frame(kFrame);
    // With false, a source that is still busy is left alone, and the haptic is skipped along with
    // the sound, so both counts stay at 1.
    manager->Play("Upgrade", false);
    EXPECT_EQ(Clips().size(), 1u);
    EXPECT_EQ(Presets().size(), 1u);
}

TEST_F(AudioManagerTest, StopAudioFadesInStepsThenPausesAndRestoresTheVolume) {
    AudioManager* manager = MakeAudioManager({Entry("Tune", "tune", 0.1f, true, -1)});
    SetSettings(1, 1, 1);
    manager->Play("Tune");
    engine::AudioSource* source = manager->sounds[0].Source.get();
    ASSERT_NE(source, nullptr);

    // The first step is applied inside this call: the loop below expects 0.07 before any frame has
    // run.
    manager->StopAudio("Tune");
    // 0.03 s of game time is two frames of 1/64 s.
    const std::vector<float> expected = {0.07f, 0.04f, 0.01f, 0.0f};
    for (float volume : expected) {
        EXPECT_NEAR(source->volume(), volume, 1e-5f);
        EXPECT_TRUE(source->isPlaying());
        world->StepFrames(2, kFrame);
    }
    EXPECT_TRUE(source->isPaused());
    // The entry's own volume is back after the pause, so a later Play does not start from the
    // faded value.
    EXPECT_FLOAT_EQ(source->volume(), 0.1f);
}

TEST_F(AudioManagerTest, AButtonBoundToStopAudioWithASoundNameStopsThatSoundOnly) {
    AudioManager* manager =
        MakeAudioManager({Entry("Tune", "tune", 0.1f, true, -1), Entry("Other", "other", 0.1f, true, -1)});
    SetSettings(1, 1, 1);
    manager->Play("Tune");
    manager->Play("Other");
    auto* button = GameObject::Create("StopTuneBtn")->AddComponent<engine::Button>();
    // The method is bound by its name as text, which the compiler cannot check, so the test
    // searches the log as well as looking at the sources.
    button->onClick.AddPersistentListener(*manager, "StopAudio", std::string("Tune"));

    button->Click();
    // The fade takes four waits of two frames, so ten frames leave two to spare.
    world->StepFrames(10, kFrame);
    EXPECT_TRUE(manager->sounds[0].Source->isPaused());
    EXPECT_TRUE(manager->sounds[1].Source->isPlaying());
    EXPECT_FALSE(engine::Debug::Contains("does not offer"));
}

TEST_F(AudioManagerTest, TheFadeStandsStillWhileTimeIsStopped) {
    AudioManager* manager = MakeAudioManager({Entry("Tune", "tune", 0.1f, true, -1)});
    SetSettings(0, 0, 0); // the fade ignores the settings
    // Play was not called, yet the first step still lowers the volume from 0.1 to 0.07.
    manager->StopAudio("Tune");
    world->SetTimeScale(0);
    // Twenty frames would finish the fade at normal speed. At time scale 0 the wait before the
    // second step does not end, so the volume stays at 0.07.
    world->StepFrames(20, kFrame);
    EXPECT_NEAR(manager->sounds[0].Source->volume(), 0.07f, 1e-5f);
}

TEST_F(AudioManagerTest, MusicPlaysSilentlyWhileItsSettingIsOffAndComesBack) {
    AudioManager* manager = MakeTable();
    // A real GameManager is used instead of SetSettings because its music toggle must also reach a
    // sound that is already playing.
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    world->Frame(kFrame); // its first frame reads the settings: all on
    GameManager::Instance->ShouldEnableGameMusic(false);

    manager->Play("Bg1");
    manager->Play("Upgrade");
    const auto& plays = Audio::System().nullDevice()->plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "music");
    // The music is started at volume 0 rather than skipped, which is what lets it come back later
    // without a new play.
    EXPECT_EQ(plays[0].volume, 0.0f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.8f); // effects follow only the sound setting

    engine::AudioSource* music = manager->sounds[3].Source.get();
    world->StepFrames(10, kFrame);
    GameManager::Instance->ShouldEnableGameMusic(true);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    // The source's volume and the volume of its voice on the device are read separately, so a
    // change that stayed in the source would be noticed.
    EXPECT_FLOAT_EQ(Audio::System().nullDevice()->Volume(music->voice()), 0.5f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(music->time(), 0.0f); // resumed where it was, not restarted
    EXPECT_EQ(plays.size(), 2u);

    GameManager::Instance->ShouldEnableGameMusic(false);
    EXPECT_EQ(music->volume(), 0.0f);
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItselfAndTheFirstOutlivesSceneLoads) {
    // Both scenes use the name "Upgrade" with different clips, so the clip that plays at the end
    // tells which manager survived.
    world->RegisterScene("A", 0, [] { MakeAudioManager({Entry("Upgrade", "a", 1, false, -1)}); });
    world->RegisterScene("B", 1, [] { MakeAudioManager({Entry("Upgrade", "b", 1, false, -1)}); });
    world->LoadSceneNow("A");
    AudioManager* first = AudioManager::instance.get();
    ASSERT_NE(first, nullptr);
    world->LoadSceneNow("B");
    // The second manager's removal has to be complete before objects and sources are counted.
    world->Frame(kFrame);

    EXPECT_EQ(AudioManager::instance.get(), first);
    EXPECT_EQ(world->FindObjectsOfType<AudioManager>().size(), 1u);
    // One source for one surviving entry: the removed manager leaves none behind.
    EXPECT_EQ(Audio::System().sourceCount(), 1u);
    SetSettings(1, 0, 1);
    AudioManager::instance->Play("Upgrade");
    EXPECT_EQ(Clips(), std::vector<std::string>{"a"});
}

TEST_F(AudioManagerTest, PlayHapticLogsTheNameAndPlaysLightImpactWhateverTheSetting) {
    // Sound is on and haptics are off, so the preset recorded below shows that PlayHaptic does not
    // consult the haptic setting.
    SetSettings(1, 0, 1);
    GameObject* go = GameObject::Create("AudioAndHaptic");
    auto* holder = go->AddComponent<VarnelKit::AudioAndHaptic>();
    GameObject::Create("Another")->AddComponent<VarnelKit::AudioAndHaptic>();
    world->Frame(kFrame);
    EXPECT_EQ(VarnelKit::AudioAndHaptic::Instance.get(), holder);
    // The whole object of the second holder goes, not just its component.
    EXPECT_EQ(GameObject::Find("Another"), nullptr);

    holder->PlayHaptic("Explosion");
    EXPECT_EQ(Presets(), std::vector<HapticTypes>{HapticTypes::LightImpact});
    EXPECT_TRUE(engine::Debug::Contains("Explosion"));
}

} // namespace
