#pragma once
// A sound source on a game object: one clip, its volume, pitch and loop flag, and a playhead. Playback runs
// in real time (a paused game still sounds), advanced by the audio system once per frame. The state lives
// here; the world's audio device only mirrors it, so every backend answers isPlaying() and time() alike.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 3.0f;

    AudioSource() = default;
    /// Copies the settings (clip, volume, pitch, loop, playOnAwake), never the playback.
    AudioSource(const AudioSource& other);

    /// The clip the next Play uses (a clip changed while playing takes effect at the next Play).
    std::shared_ptr<AudioClip> clip;
    /// Plays the clip whenever the source becomes enabled and active.
    bool playOnAwake = false;

    float volume() const { return volume_; }
    /// Clamped to 0..1 (NaN reads as 0); heard at once, so a loop of small steps is a fade.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    /// Playback speed, clamped to kMinPitch..kMaxPitch; a clip lasts length / pitch seconds.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    /// Turning the loop off while playing lets the current pass finish.
    void SetLoop(bool loop);

    /// Plays the clip from the start; playing again restarts it (one source never overlaps itself).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    /// Playing and not paused.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    /// Playback position in seconds into the clip (0 when stopped).
    float time() const { return static_cast<float>(position_); }
    /// The device voice that mirrors this source (0 while it is not enabled and active).
    VoiceId voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    /// Moves the playhead by `seconds` of real time; a play started during `frame` is not moved yet.
    void AdvancePlayback(double seconds, int64_t frame);
    /// Gives the source a voice on `device` that matches its settings and playback.
    void AttachVoice(AudioDevice& device);
    int64_t CurrentFrame() const;

    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    State state_ = State::Stopped;
    double position_ = 0;
    int64_t startFrame_ = -1;
    std::shared_ptr<AudioClip> playing_; // the clip of the current play
    AudioSystem* system_ = nullptr;      // set while registered (enabled and active)
    VoiceId voice_ = 0;
};

} // namespace engine
