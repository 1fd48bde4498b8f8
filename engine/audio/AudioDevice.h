#pragma once
// What an audio backend offers the audio system: voices (one per enabled source) that hold a clip, volume,
// pitch and loop flag and play, pause, resume and stop. The source component keeps the authoritative state;
// the device mirrors it, so the null device and the OpenAL device can be swapped under a running game.
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint32_t; // 0 is no voice

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// A short name for logs ("null", "OpenAL").
    virtual const char* name() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;

    virtual void SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    /// Plays the voice's clip from the start (restarting it if it is playing or paused).
    virtual void Play(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    /// Continues a paused voice where it stopped; does nothing otherwise.
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    /// Moves the playback position (seconds into the clip) of a playing or paused voice.
    virtual void SetPosition(VoiceId voice, double seconds) = 0;

    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Playback position in seconds into the clip.
    virtual double Position(VoiceId voice) const = 0;

    /// The listener's volume, multiplying every voice.
    virtual void SetMasterVolume(float volume) = 0;

    /// Called once per frame with the real time that passed.
    virtual void Advance(double seconds) = 0;
};

/// Moves a playhead `seconds * pitch` along a clip of `length` seconds. Returns false when a non-looping
/// clip has reached its end (position is then left at the end).
inline bool AdvancePlayhead(double& position, double length, double seconds, double pitch, bool loop) {
    position += seconds * pitch;
    if (position < length) return true;
    if (!loop || length <= 0) {
        position = length;
        return false;
    }
    position = std::fmod(position, length);
    return true;
}

} // namespace engine
