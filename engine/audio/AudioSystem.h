#pragma once
// The world's audio: owns the device (the silent null device unless OpenAL is asked for and opens), keeps
// the list of enabled sources, and advances their playback once per frame in real (unscaled) time.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

class AudioSystem : public WorldService {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Switches to OpenAL on the default output. Without a usable device it logs one line and keeps (or
    /// returns to) the null device. Returns whether OpenAL is in use.
    bool UseOpenAL();
    /// The same on a named OpenAL output device.
    bool UseOpenAL(const std::string& deviceName);
    /// Back to the silent, recording device.
    void UseNullDevice();
    bool usingOpenAL() const { return !null_; }

    AudioDevice& device() { return *device_; }
    /// The recorder while the null device is in use, else null.
    NullAudioDevice* nullDevice() { return null_; }

    /// The listener's volume (0..1, NaN reads as 0), multiplying every source.
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    /// Enabled, active sources.
    size_t sourceCount() const { return sources_.size(); }

    static constexpr const char* kNoDeviceLog = "audio: no sound device";

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Advance(double seconds);
    bool OpenOpenAL(const char* deviceName);
    void SwitchTo(std::unique_ptr<AudioDevice> device, NullAudioDevice* asNull);

    World& world_;
    std::unique_ptr<AudioDevice> device_;
    NullAudioDevice* null_ = nullptr;
    std::vector<AudioSource*> sources_;
    float masterVolume_ = 1;
};

/// The current world's audio system.
class Audio {
public:
    static AudioSystem& System() { return World::Current().Service<AudioSystem>(); }
};

} // namespace engine
