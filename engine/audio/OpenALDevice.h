#pragma once
// The OpenAL Soft backend. Supports: mono 16-bit clips (each uploaded once, shared by every voice that
// plays it), per-voice volume, pitch and loop, pause and resume, and a listener (master) volume. Sounds are
// not placed in space: every voice sits on the listener. Open() fails cleanly when the machine has no
// output device; the audio system then stays on the null device.
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenALDevice : public AudioDevice {
public:
    /// Opens the named output (null: the default) and makes a context current on it. On failure returns
    /// null and says why in `reason`.
    static std::unique_ptr<OpenALDevice> Open(const char* deviceName, std::string& reason);
    ~OpenALDevice() override;
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;

    const char* name() const override { return "OpenAL"; }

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
    void SetMasterVolume(float volume) override;
    void Advance(double seconds) override;

    /// Clips uploaded to the device and still alive.
    size_t uploadedClipCount() const { return buffers_.size(); }
    /// The output the device opened, as OpenAL names it.
    std::string outputName() const;

private:
    OpenALDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    struct Voice {
        ALuint source = 0;
        std::shared_ptr<AudioClip> clip; // keeps the clip, and so its buffer, alive while attached
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint buffer = 0;
    };
    /// The source of a voice, or 0.
    ALuint SourceOf(VoiceId voice) const;
    /// The clip's buffer, uploading it on first use; 0 for an empty clip or an upload that failed.
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip);
    /// Frees the buffers of clips that no longer exist (no voice holds them).
    void DropDeadBuffers();

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    VoiceId nextVoice_ = 1;
    bool reportedNoSources_ = false;
    bool reportedUploadFailure_ = false;
};

} // namespace engine
