/*
 * Keeps a source's clip, playhead and play state, and passes each change on to its device voice
 * while it is registered. Enabling registers the source, which attaches a voice, and may then
 * start the clip; from there the audio system moves the playhead once per frame. Volume, pitch and
 * loop can also be set without a voice: they are stored, and AttachVoice hands them over later.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), playOnAwake(other.playOnAwake), volume_(other.volume_),
      pitch_(other.pitch_), loop_(other.loop_) {}

void AudioSource::SetVolume(float volume) {
    // NaN fails the comparison and so ends up as 0 instead of reaching std::min.
    volume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    if (system_) system_->device().SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch > kMinPitch ? std::min(pitch, kMaxPitch) : kMinPitch;
    if (system_) system_->device().SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (system_) system_->device().SetLoop(voice_, loop_);
}

int64_t AudioSource::CurrentFrame() const {
    const World* world = World::CurrentOrNull();
    return world ? world->frameCount() : 0;
}

void AudioSource::Play() {
    if (!system_) {
        Debug::LogWarning("audio: cannot play a disabled source on \"" + gameObject()->name() + "\"");
        return;
    }
    if (!clip) return;
    // Held apart from `clip`, so assigning a new clip meanwhile changes neither the length
    // AdvancePlayback uses nor what AttachVoice hands over.
    playing_ = clip;
    state_ = State::Playing;
    position_ = 0;
    startFrame_ = CurrentFrame();
    AudioDevice& device = system_->device();
    device.SetClip(voice_, playing_);
    device.Play(voice_);
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (system_) system_->device().Pause(voice_);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // Makes AdvancePlayback skip this frame, whose time passed while the source was still paused.
    startFrame_ = CurrentFrame();
    if (system_) system_->device().Resume(voice_);
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    position_ = 0;
    playing_.reset();
    if (system_) system_->device().Stop(voice_);
}

void AudioSource::OnEnable() {
    // Registration comes first because Play refuses to run while system_ is null.
    World::Current().Service<AudioSystem>().Register(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent and forgets its place, as in every engine.
    Stop();
    // Comes after Stop, which still needs system_ and the voice to silence the device.
    if (system_) system_->Unregister(*this);
}

void AudioSource::AdvancePlayback(double seconds, int64_t frame) {
    if (state_ != State::Playing || startFrame_ == frame) return;
    // playing_ is set here: Play sets it together with the Playing state, and it is cleared
    // together with that state.
    if (!AdvancePlayhead(position_, playing_->lengthSeconds(), seconds, pitch_, loop_)) {
        // The device's voice runs out by itself; only the mirror of its state changes here.
        state_ = State::Stopped;
        position_ = 0;
        playing_.reset();
    }
}

void AudioSource::AttachVoice(AudioDevice& device) {
    voice_ = device.CreateVoice();
    device.SetVolume(voice_, volume_);
    device.SetPitch(voice_, pitch_);
    device.SetLoop(voice_, loop_);
    if (state_ == State::Stopped) return;
    device.SetClip(voice_, playing_);
    device.Play(voice_);
    // A position can be set on a playing or paused voice, so even a paused source is started,
    // moved and then paused.
    device.SetPosition(voice_, position_);
    if (state_ == State::Paused) device.Pause(voice_);
}

} // namespace engine
