#pragma once
// The baked mesh-animation player: a list of clips played one at a time, picked by index or by name. Clip
// events call methods by name on the object's components, once per pass, in scaled time. A clip that does
// not loop stops on its end and the player is then no longer playing.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Component.h"

namespace engine {

class MeshAnimator : public Component {
public:
    std::vector<AnimationClip> clips;
    float speed = 1;
    /// Played at the first frame when nothing was played before; -1 plays nothing.
    int defaultClip = 0;

    AnimationClip& AddClip(std::string name, float length = 1, bool loop = true);
    std::vector<std::string> clipNames() const;

    /// Starts clip `index` from its start (again when it is already current). An index outside the list
    /// logs a warning naming the object and the index, and what plays stays.
    void Play(int index);
    /// The first clip of that name; an unknown name logs a warning the same way.
    void Play(const std::string& name);
    void Stop() { playing_ = false; }

    bool isPlaying() const { return playing_; }
    /// -1 before anything was played.
    int currentClipIndex() const { return current_; }
    /// Empty before anything was played.
    const std::string& currentClipName() const;
    /// Seconds into the current clip, and passes plus share of the pass.
    double time() const { return playback_.time(); }
    double normalizedTime() const;

    void Start() override;
    void Update() override;

private:
    int current_ = -1;
    bool playing_ = false;
    ClipPlayback playback_;
};

} // namespace engine
