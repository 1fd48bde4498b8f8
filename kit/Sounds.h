#pragma once
// One named sound of the kit's sound table: how its source is set up, the clip it plays and the haptic
// preset that goes with it. Editor data except `Source`, which the audio manager makes at creation.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace VarnelKit {

struct Sounds {
    std::string Name;
    /// 0..1, given to the source.
    float Volume = 1;
    /// The source's pitch.
    float Pintch = 1;
    bool Loop = false;
    engine::Ref<engine::AudioSource> Source;
    std::shared_ptr<engine::AudioClip> clip;
    /// -1 none, else a preset 0..8 (selection, success, warning, failure, light, medium, heavy, rigid, soft).
    int HapticType = -1;
};

} // namespace VarnelKit
