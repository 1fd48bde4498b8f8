/*
 * Simulates voices in a map without making sound: Play starts a playhead, Advance moves it with
 * the same AdvancePlayhead the sources use, and the end of a clip that does not loop stops the
 * voice. Calls for an unknown id, including 0, change nothing, and queries about one answer false
 * or 0. A Play that succeeds also adds a record, stamped with zeros when there is no world.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

VoiceId NullAudioDevice::CreateVoice() {
    const VoiceId id = nextVoice_++;
    voices_.emplace(id, Voice{});
    return id;
}

void NullAudioDevice::DestroyVoice(VoiceId voice) { voices_.erase(voice); }

NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

int64_t NullAudioDevice::frame() const { return world_ ? world_->frameCount() : 0; }

void NullAudioDevice::SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) {
    if (Voice* v = Find(voice)) {
        // A different clip leaves the voice stopped at position 0 but keeps volume, pitch and
        // loop; the same clip leaves playback alone. The values follow the order in which Voice
        // declares its fields.
        if (v->clip != clip) *v = Voice{std::move(clip), v->volume, v->pitch, v->loop};
    }
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

void NullAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = pitch;
}

void NullAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

void NullAudioDevice::Play(VoiceId voice) {
    Voice* v = Find(voice);
    // A voice without a clip never starts, which is why Advance can read the clip's length
    // unchecked.
    if (!v || !v->clip) return;
    v->playing = true;
    v->paused = false;
    v->position = 0;
    v->startFrame = frame();
    plays_.Add({v->clip->name(), v->volume, v->pitch, v->loop, frame(), world_ ? world_->time() : 0.0});
}

void NullAudioDevice::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->playing) return;
    // At most one of the two flags is set; with both false the voice is stopped.
    v->playing = false;
    v->paused = true;
}

void NullAudioDevice::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->paused) return;
    v->playing = true;
    v->paused = false;
}

void NullAudioDevice::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->playing = v->paused = false;
        v->position = 0;
    }
}

void NullAudioDevice::SetPosition(VoiceId voice, double seconds) {
    Voice* v = Find(voice);
    if (!v || !v->clip || !(v->playing || v->paused)) return;
    // Setting 5 s on a 2 s clip gives 2, and a negative value gives 0.
    v->position = std::clamp(seconds, 0.0, v->clip->lengthSeconds());
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

bool NullAudioDevice::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

double NullAudioDevice::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : 0.0;
}

float NullAudioDevice::Volume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

void NullAudioDevice::Advance(double seconds) {
    const int64_t now = frame();
    for (auto& [id, v] : voices_) {
        // A voice started during this frame begins sounding now; the frame's time passed before it.
        if (!v.playing || v.startFrame == now) continue;
        // At 1.9 s of a 2 s clip, 0.2 s at pitch 1 leads to 2.1: a loop goes on at 0.1, otherwise
        // the voice stops and reads 0.
        if (!AdvancePlayhead(v.position, v.clip->lengthSeconds(), seconds, v.pitch, v.loop)) {
            v.playing = false;
            v.position = 0;
        }
    }
}

} // namespace engine
