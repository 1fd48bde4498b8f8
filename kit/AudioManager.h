#pragma once
// Plays the game's sounds by name, each with its haptic preset, under the kit's sound and haptic settings.
// The one object of the game that survives scene loads, so the level music plays on across them.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "kit/Sounds.h"

namespace VarnelKit {

class AudioManager : public engine::Component {
public:
    /// The sound table, searched in order (the first entry of a name wins).
    std::vector<Sounds> sounds;
    static inline engine::Ref<AudioManager> instance;

    void Awake() override;

    /// Plays the named sound from its start, then its haptic preset when haptics are on.
    void Play(const std::string& Name);
    /// The same, except that it does nothing while the entry's source is already playing.
    void Play(const std::string& Name, bool IsPlaying);
    /// Fades the named sound out, pauses it and gives its source its volume back.
    void StopAudio(const std::string& Name);

    /// Brings the looping entries (the music) that are playing to the volume the music setting allows:
    /// their table volume while music is on, silence while it is off.
    void ApplyMusicSetting();

    static void RegisterMethods(engine::MethodTable& table);
    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    Sounds* Find(const std::string& name);
    void PlayEntry(Sounds& entry);
    engine::Routine Pause(std::string Name);

    // The fade running for each name, so a second StopAudio does not start another one.
    std::map<std::string, engine::Coroutine> fades_;
};

} // namespace VarnelKit
