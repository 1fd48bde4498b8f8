#pragma once
// A fresh world with a first-start settings store (memory only) and no settings record yet, plus small
// builders for the kit's objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "kit/AudioManager.h"
#include "kit/GameManager.h"
#include "support/WorldFixture.h"

namespace kit_testing {

class KitTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::PlayerPrefs::Close();
        VarnelKit::GameManager::settingPreset.reset();
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::PlayerPrefs::Close();
        VarnelKit::GameManager::settingPreset.reset();
    }

    static engine::GameObject* MakeCanvas() {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->SetTag("Canvas");
        canvas->AddComponent<engine::Canvas>();
        return canvas;
    }

    /// The settings record as the kit game manager would leave it.
    static void SetSettings(int sound, int haptic, int music) {
        VarnelKit::GameManager::settingPreset = std::make_shared<VarnelKit::SettingPreset>();
        VarnelKit::GameManager::settingPreset->IsSoundEnable = sound;
        VarnelKit::GameManager::settingPreset->IsHapticEnable = haptic;
        VarnelKit::GameManager::settingPreset->IsMusicEnable = music;
    }

    static VarnelKit::Sounds Entry(const std::string& name, const std::string& clip, float volume, bool loop,
                                   int haptic) {
        VarnelKit::Sounds s;
        s.Name = name;
        s.Volume = volume;
        s.Loop = loop;
        s.HapticType = haptic;
        s.clip = std::make_shared<engine::AudioClip>(clip, std::vector<float>(4410, 0.1f));
        return s;
    }

    /// An audio manager with `table`, filled in before it wakes as the editor would.
    static VarnelKit::AudioManager* MakeAudioManager(std::vector<VarnelKit::Sounds> table) {
        engine::GameObject* go = engine::GameObject::Create("AudioManager");
        go->SetActive(false);
        auto* manager = go->AddComponent<VarnelKit::AudioManager>();
        manager->sounds = std::move(table);
        go->SetActive(true);
        return manager;
    }

    /// Presses and releases `key` over the next frame.
    void PressKey(engine::KeyCode key) {
        engine::InputState& input = world->Service<engine::InputState>();
        input.QueueKey(key, true);
        world->Frame(kFrame);
        input.QueueKey(key, false);
        world->Frame(kFrame);
    }
};

} // namespace kit_testing
