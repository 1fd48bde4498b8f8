#include "kit/AudioManager.h"

#include "kit/Singleton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"
#include "kit/GameManager.h"

namespace VarnelKit {

namespace {

// Music follows its own setting: the level music keeps playing while it is off, only silent, so turning
// it back on resumes it where it is instead of restarting it.
bool MusicOn() {
    const auto& preset = GameManager::settingPreset;
    return !preset || preset->IsMusicEnable == 1;
}

} // namespace

void AudioManager::Awake() {
    if (!ClaimSingleton(instance, *this)) return;
    engine::DontDestroyOnLoad(gameObject());
    for (Sounds& entry : sounds) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        entry.Source = source;
        source->clip = entry.clip;
        source->SetVolume(entry.Volume);
        source->SetPitch(entry.Pintch);
        source->SetLoop(entry.Loop);
    }
}

Sounds* AudioManager::Find(const std::string& name) {
    for (Sounds& entry : sounds)
        if (entry.Name == name) return &entry;
    return nullptr;
}

void AudioManager::PlayEntry(Sounds& entry) {
    engine::AudioSource* source = entry.Source.get();
    if (!source) return;
    if (entry.Loop) source->SetVolume(MusicOn() ? entry.Volume : 0.0f);
    source->Play();
    if (GameManager::settingPreset->IsHapticEnable == 1 && entry.HapticType != -1)
        engine::Haptics::Play(entry.HapticType);
}

void AudioManager::Play(const std::string& Name) {
    if (!GameManager::settingPreset || GameManager::settingPreset->IsSoundEnable != 1) return;
    if (Sounds* entry = Find(Name)) PlayEntry(*entry);
}

void AudioManager::Play(const std::string& Name, bool /*IsPlaying*/) {
    if (!GameManager::settingPreset || GameManager::settingPreset->IsSoundEnable != 1) return;
    Sounds* entry = Find(Name);
    if (!entry || (entry->Source && entry->Source->isPlaying())) return;
    PlayEntry(*entry);
}

void AudioManager::StopAudio(const std::string& Name) {
    // A second fade would remember the volume the first one has lowered and give that back at its end,
    // leaving the sound quieter for good.
    const auto running = fades_.find(Name);
    if (running != fades_.end() && engine::World::Current().IsRoutineRunning(running->second.id)) return;
    fades_[Name] = StartCoroutine(Pause(Name));
}

engine::Routine AudioManager::Pause(std::string Name) {
    Sounds* entry = Find(Name);
    if (!entry) co_return;
    const engine::Ref<engine::AudioSource> source = entry->Source;
    if (!source) co_return;
    const float remembered = source->volume();
    while (source->volume() > 0) {
        source->SetVolume(source->volume() - 0.03f);
        co_await engine::WaitForSeconds(0.03);
    }
    source->Pause();
    source->SetVolume(remembered);
}

void AudioManager::ApplyMusicSetting() {
    const bool on = MusicOn();
    for (Sounds& entry : sounds) {
        engine::AudioSource* source = entry.Source.get();
        if (entry.Loop && source && source->isPlaying()) source->SetVolume(on ? entry.Volume : 0.0f);
    }
}

void AudioManager::RegisterMethods(engine::MethodTable& table) {
    // Editor bindings give the sound's name.
    table.Add<AudioManager, &AudioManager::StopAudio>("StopAudio");
}

void AudioManager::VisitRefs(engine::RefVisitor& visitor) {
    for (Sounds& entry : sounds) visitor.optional("sounds.Source", entry.Source);
}

} // namespace VarnelKit
