/*
 * Plays one clip at a time from a list that other code may change at any moment. The current clip
 * is therefore kept as an index and tested against the list size before use, while the playback
 * holds the running time and fires the events.
 */
#include "engine/anim/MeshAnimator.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

// The reference points into the vector, so adding another clip may invalidate it.
AnimationClip& MeshAnimator::AddClip(std::string name, float length, bool loop) {
    clips.push_back({std::move(name), length, loop, {}});
    return clips.back();
}

std::vector<std::string> MeshAnimator::clipNames() const {
    std::vector<std::string> names;
    for (const AnimationClip& clip : clips) names.push_back(clip.name);
    return names;
}

void MeshAnimator::Play(int index) {
    if (index < 0 || index >= static_cast<int>(clips.size())) {
        Debug::LogWarning("MeshAnimator on '" + name() + "': no clip at index " + std::to_string(index) +
                          " of " + std::to_string(clips.size()));
        return;
    }
    current_ = index;
    playing_ = true;
    playback_.Restart();
}

void MeshAnimator::Play(const std::string& clipName) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return Play(static_cast<int>(i));
    Debug::LogWarning("MeshAnimator on '" + name() + "': no clip named '" + clipName + "'");
}

// The empty name is static so that a reference can be returned when the index no longer fits the
// list.
const std::string& MeshAnimator::currentClipName() const {
    static const std::string none;
    return current_ >= 0 && current_ < static_cast<int>(clips.size()) ? clips[current_].name : none;
}

double MeshAnimator::normalizedTime() const {
    return current_ >= 0 && current_ < static_cast<int>(clips.size())
               ? playback_.normalizedTime(clips[current_])
               : 0.0;
}

void MeshAnimator::Start() {
    if (current_ < 0 && defaultClip >= 0 && defaultClip < static_cast<int>(clips.size())) Play(defaultClip);
}

void MeshAnimator::Update() {
    const auto valid = [this] { return current_ >= 0 && current_ < static_cast<int>(clips.size()); };
    if (!playing_ || !valid()) return;
    // Advance reads the clip before it fires any event, so receivers may change the list.
    playback_.Advance(clips[current_], static_cast<double>(Time::deltaTime()) * speed, *this);
    // Tested again because a receiver may have shortened the list. If it played another clip
    // instead, the time is back at 0, so that clip does not count as finished and keeps playing.
    if (valid() && playback_.finished(clips[current_])) playing_ = false;
}

} // namespace engine
