/*
 * Connects the registered sources to one device and moves both along at the end of each frame.
 * Sources are held as raw pointers, so a source must unregister before it dies; the destructor in
 * turn clears their link back to the system. Changing the device destroys the voices on the old
 * one and has the sources attach themselves to the new one, with their playback carried over.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Debug.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world) {
    auto device = std::make_unique<NullAudioDevice>(&world_);
    // A non-owning view of device_, set while that is the null device; usingOpenAL() goes by this
    // pointer alone.
    null_ = device.get();
    device_ = std::move(device);
    // The service lives as long as the world and its hooks, so the hook may hold on to it.
    world_.AddPhaseHook(Phase::EndOfFrame, [this] { Advance(world_.unscaledDeltaTime()); });
}

AudioSystem::~AudioSystem() {
    // Sources that outlive the system then skip their device calls, which test system_ first.
    for (AudioSource* source : sources_) source->system_ = nullptr;
}

bool AudioSystem::UseOpenAL() { return OpenOpenAL(nullptr); }

bool AudioSystem::UseOpenAL(const std::string& deviceName) { return OpenOpenAL(deviceName.c_str()); }

bool AudioSystem::OpenOpenAL(const char* deviceName) {
    if (!null_) return true;
    std::string reason;
    std::unique_ptr<OpenALDevice> device = OpenALDevice::Open(deviceName, reason);
    if (!device) {
        Debug::LogWarning(std::string(kNoDeviceLog) + " (" + reason + "); sound is silent");
        return false;
    }
    SwitchTo(std::move(device), nullptr);
    return true;
}

void AudioSystem::UseNullDevice() {
    if (null_) return;
    auto device = std::make_unique<NullAudioDevice>(&world_);
    NullAudioDevice* recorder = device.get();
    SwitchTo(std::move(device), recorder);
    // Carrying playing sources over is not a new play.
    recorder->ClearPlays();
}

void AudioSystem::SwitchTo(std::unique_ptr<AudioDevice> device, NullAudioDevice* asNull) {
    // Voice ids belong to the device that made them, so the old voices go before device_ is
    // replaced.
    for (AudioSource* source : sources_) device_->DestroyVoice(source->voice_);
    device_ = std::move(device);
    null_ = asNull;
    device_->SetMasterVolume(masterVolume_);
    for (AudioSource* source : sources_) source->AttachVoice(*device_);
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    device_->SetMasterVolume(masterVolume_);
}

void AudioSystem::Register(AudioSource& source) {
    // A second registration would orphan the first voice and list the source twice, moving its
    // playhead twice per frame.
    if (source.system_) return;
    source.system_ = this;
    source.AttachVoice(*device_);
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    if (source.system_ != this) return;
    device_->DestroyVoice(source.voice_);
    source.voice_ = 0;
    source.system_ = nullptr;
    std::erase(sources_, &source);
}

void AudioSystem::Advance(double seconds) {
    const int64_t frame = world_.frameCount();
    for (AudioSource* source : sources_) source->AdvancePlayback(seconds, frame);
    device_->Advance(seconds);
}

} // namespace engine
