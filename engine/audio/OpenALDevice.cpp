/*
 * Maps each voice to an OpenAL source and each clip to a 16-bit buffer, uploaded when SetClip
 * first needs it. Open makes the context current before a voice can exist, and the destructor
 * takes things down in reverse. Voices hold their clip strongly and buffers weakly, so a buffer
 * can be freed once its clip is gone, which is looked for at the next upload. When sources run out
 * CreateVoice returns 0, and calls for 0 or an unknown voice do nothing.
 */
#include "engine/audio/OpenALDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// Reading the error also clears it, so this belongs right after the failed call and works once per
// failure. Null asks for errors tied to no open device, as when opening itself failed.
std::string AlcError(ALCdevice* device) {
    const ALCenum error = alcGetError(device);
    const ALCchar* text = alcGetString(device, error);
    // OpenAL's own words, quoted: they can mislead ("Out of Memory" when there is simply no card).
    return std::string("OpenAL says \"") + (text ? text : "unknown error") + "\"";
}

} // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::Open(const char* deviceName, std::string& reason) {
    // Clears an older error, so that the reason given below belongs to this attempt.
    alcGetError(nullptr);
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) {
        const std::string which = deviceName ? "cannot open device \"" + std::string(deviceName) + "\""
                                             : "cannot open the default device";
        reason = which + ": " + AlcError(nullptr);
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        // Built before the cleanup, since AlcError needs the device still open.
        reason = "cannot create a context: " + AlcError(device);
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    alGetError();
    return std::unique_ptr<OpenALDevice>(new OpenALDevice(device, context));
}

OpenALDevice::~OpenALDevice() {
    // Deleting sources and buffers acts on the current context, so this one is made current first.
    alcMakeContextCurrent(context_);
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (auto& [id, voice] : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    voices_.clear();
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.buffer);
    buffers_.clear();
    // A context must not be current when it is destroyed, and a device closes only after its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::string OpenALDevice::outputName() const {
    const ALCchar* text = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    return text ? text : "";
}

VoiceId OpenALDevice::CreateVoice() {
    // Drops older errors, so the check after alGenSources sees its own result.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!reportedNoSources_)
            Debug::LogWarning("audio: OpenAL has no more sources; some sounds are silent");
        // Limits the warning to one per device; further failures still return 0.
        reportedNoSources_ = true;
        return 0;
    }
    // Flat sounds: the voice sits on the listener, so nothing is panned or attenuated.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    const VoiceId id = nextVoice_++;
    voices_.emplace(id, Voice{source, nullptr});
    return id;
}

void OpenALDevice::DestroyVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
}

ALuint OpenALDevice::SourceOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.source;
}

void OpenALDevice::DropDeadBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // An expired clip has no voice holding it, so no source has this buffer attached and
        // OpenAL lets it be deleted.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

ALuint OpenALDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    // 0 is also OpenAL's value for no buffer, so SetClip can attach the result as it is.
    if (!clip || clip->samples().empty()) return 0;
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
        // The map key is just an address; the weak pointer of a dead clip locks to null and so
        // cannot match its successor.
        if (it->second.clip.lock() == clip) return it->second.buffer;
    }
    // A new clip (or a new one at a dead clip's address): clear out what died before uploading.
    DropDeadBuffers();
    // Scales -1..1 to -32767..32767: 0.5 gives 16383.5, which lround takes to 16384.
    std::vector<int16_t> pcm(clip->samples().size());
    std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(),
                   [](float s) { return static_cast<int16_t>(std::lround(s * 32767.0f)); });
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        // The one check covers both calls. If alGenBuffers failed, `buffer` is still 0, which
        // alDeleteBuffers ignores.
        alDeleteBuffers(1, &buffer);
        if (!reportedUploadFailure_)
            Debug::LogWarning("audio: OpenAL refused the clip \"" + clip->name() + "\"; it is silent");
        reportedUploadFailure_ = true;
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, buffer};
    return buffer;
}

void OpenALDevice::SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) {
    auto it = voices_.find(voice);
    // Setting the same clip again returns here and does not interrupt it; Play does the rewinding.
    if (it == voices_.end() || it->second.clip == clip) return;
    const ALuint buffer = BufferFor(clip);
    // A buffer can only be swapped on a source that is not playing.
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, static_cast<ALint>(buffer));
    // Without a buffer the clip stays null, so Play does nothing and a later SetClip tries the
    // upload again.
    it->second.clip = buffer ? std::move(clip) : nullptr;
}

void OpenALDevice::SetVolume(VoiceId voice, float volume) {
    if (ALuint source = SourceOf(voice)) alSourcef(source, AL_GAIN, volume);
}

void OpenALDevice::SetPitch(VoiceId voice, float pitch) {
    if (ALuint source = SourceOf(voice)) alSourcef(source, AL_PITCH, pitch);
}

void OpenALDevice::SetLoop(VoiceId voice, bool loop) {
    if (ALuint source = SourceOf(voice)) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALDevice::Play(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.clip) return;
    // alSourcePlay alone would continue a paused source from where it stopped.
    alSourceRewind(it->second.source);
    alSourcePlay(it->second.source);
}

void OpenALDevice::Pause(VoiceId voice) {
    if (ALuint source = SourceOf(voice)) alSourcePause(source);
}

void OpenALDevice::Resume(VoiceId voice) {
    ALuint source = SourceOf(voice);
    if (!source) return;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // alSourcePlay would restart a playing source and start a stopped one, so it is kept to paused
    // ones.
    if (state == AL_PAUSED) alSourcePlay(source);
}

void OpenALDevice::Stop(VoiceId voice) {
    if (ALuint source = SourceOf(voice)) alSourceStop(source);
}

void OpenALDevice::SetPosition(VoiceId voice, double seconds) {
    if (ALuint source = SourceOf(voice)) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(seconds));
}

bool OpenALDevice::IsPlaying(VoiceId voice) const {
    ALuint source = SourceOf(voice);
    if (!source) return false;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double OpenALDevice::Position(VoiceId voice) const {
    ALuint source = SourceOf(voice);
    if (!source) return 0;
    ALfloat seconds = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALDevice::SetMasterVolume(float volume) { alListenerf(AL_GAIN, volume); }

void OpenALDevice::Advance(double) {
    // OpenAL mixes on its own thread; nothing to pump.
}

} // namespace engine
