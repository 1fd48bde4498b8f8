#pragma once
// A small synthesiser: renders a recipe (waveform, notes, envelope, a touch of vibrato and low-pass) into
// an AudioClip, so the game's sounds are data rather than recordings. Output is deterministic: noise comes
// from a fixed-seed generator of its own. Every note's envelope starts and ends at 0, so nothing clicks.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

/// One note: `frequency` (Hz; for noise, how often the noise takes a new value) held for `duration`
/// seconds, gliding to `slideTo` when that is above 0, then `gap` seconds of silence.
struct SynthNote {
    float frequency = 440;
    float duration = 0.1f;
    float slideTo = 0;
    float gap = 0;
};

/// Attack, decay and release in seconds, sustain as a level 0..1. The release is the end of each note.
struct SynthEnvelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

/// Pitch wobble: `rate` Hz, `depth` semitones (0: none).
struct SynthVibrato {
    float rate = 0;
    float depth = 0;
};

/// One line of notes with its tone.
struct SynthVoice {
    Waveform waveform = Waveform::Sine;
    std::vector<SynthNote> notes;
    SynthEnvelope envelope;
    float volume = 1;
    SynthVibrato vibrato;
    /// 0: none .. 1: heavily muffled.
    float lowPass = 0;
};

/// A sound: the main voice (`waveform`, `notes` ...) plus any further `voices` mixed over it. A voice of
/// `voices` that leaves out a tone field takes the main voice's.
struct SynthRecipe {
    std::string name;
    Waveform waveform = Waveform::Sine;
    std::vector<SynthNote> notes;
    SynthEnvelope envelope;
    float volume = 1;
    SynthVibrato vibrato;
    float lowPass = 0;
    std::vector<SynthVoice> voices;
};

class Synth {
public:
    static constexpr int kSampleRate = AudioClip::kDefaultSampleRate;
    /// The longest line of notes a recipe may make, so a bad file cannot ask for gigabytes.
    static constexpr double kMaxSeconds = 120;
    /// Shortest attack and release actually used, so even a 0 in the recipe does not click.
    static constexpr float kMinEdgeSeconds = 0.002f;

    /// The recipe's sound, peak at most 1 (mixes louder than that are scaled down), named `recipe.name`.
    static std::shared_ptr<AudioClip> Render(const SynthRecipe& recipe);
    /// The recipe's voices in mixing order: the main one (when it has notes) and then `voices`.
    static std::vector<SynthVoice> VoicesOf(const SynthRecipe& recipe);
};

/// Reads a recipe from JSON. Strict: an unknown field or waveform, a value of the wrong type, a negative,
/// zero or non-finite length, a frequency out of range or a missing note list fails with `error` naming
/// the field ("notes[2].duration: ..."). Never throws; `out` is only written on success.
bool ParseSynthRecipe(const nlohmann::json& j, SynthRecipe& out, std::string& error);

} // namespace engine
