#pragma once
// The silent device: keeps every voice's state exactly as a real device would (playing, paused, position,
// end of a non-looping clip) and records each play, so tests and headless runs can assert what was heard.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/RecentRecord.h"

namespace engine {

class World;

class NullAudioDevice : public AudioDevice {
public:
    /// One play of a voice, with the settings it had at that moment. `frame` and `time` are the world's
    /// frame count and game time when the play happened.
    struct PlayRecord {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        int64_t frame;
        double time;
    };

    /// `world` stamps the play records and tells which frame a voice started in; may be null.
    explicit NullAudioDevice(const World* world = nullptr) : world_(world) {}

    const char* name() const override { return "null"; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetPosition(VoiceId voice, double seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void Advance(double seconds) override;

    /// The newest plays, oldest first.
    const std::vector<PlayRecord>& plays() const { return plays_.items(); }
    void ClearPlays() { plays_.Clear(); }

    float masterVolume() const { return masterVolume_; }
    size_t voiceCount() const { return voices_.size(); }
    /// The voice's current volume (0 for an unknown voice).
    float Volume(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        double position = 0;
        int64_t startFrame = -1;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    int64_t frame() const;

    const World* world_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    float masterVolume_ = 1;
    RecentRecord<PlayRecord> plays_;
};

} // namespace engine
