/*
 * Turns a recipe of notes into an audio clip, and reads such recipes from JSON. Rendering sizes
 * one buffer for the longest voice, adds the voices into it note by note (oscillator, low-pass
 * filter, envelope) and scales the sum down if it passes 1. Parsing checks names, types and
 * ranges, stops at the first problem and reports it with the field's path. Rendering clamps values
 * and skips unplayable notes by itself, so a recipe may also be filled in by code.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMaxFrequency = Synth::kSampleRate / 2.0;

/// Small, fast and the same on every machine: the noise of a recipe never changes between runs.
class NoiseSource {
public:
    // A state of zero would stay zero through the shifts and xors, so 1 takes its place.
    explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits fit a float exactly and map to -1 up to just below 1: 0 gives -1, and 1u
        // << 23 gives 0.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state_;
};

// Stage lengths in seconds, then the sustain level (0..1). Fit fills the fields by position, so
// their order matters.
struct EnvelopeTimes {
    double attack, decay, release, sustain;
};

/// The envelope fitted into a note: attack and release never shorter than a couple of milliseconds, and
/// all three stages shrunk together when the note is shorter than they are.
EnvelopeTimes Fit(const SynthEnvelope& e, double duration) {
    const double attack = std::max<double>(e.attack, Synth::kMinEdgeSeconds);
    const double release = std::max<double>(e.release, Synth::kMinEdgeSeconds);
    const double decay = std::max<double>(e.decay, 0.0);
    const double total = attack + decay + release;
    // With attack 0.1, decay 0.1, release 0.2 and a 0.2 s note, total is 0.4 and shrink 0.5,
    // giving 0.05, 0.05 and 0.1. The stages then fill the whole note.
    const double shrink = total > duration ? duration / total : 1.0;
    return {attack * shrink, decay * shrink, release * shrink, std::clamp<double>(e.sustain, 0.0, 1.0)};
}

double EnvelopeAt(const EnvelopeTimes& e, double t, double duration) {
    double level;
    if (t < e.attack)
        level = t / e.attack;
    else if (e.decay > 0 && t < e.attack + e.decay)
        level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    else
        level = e.sustain;
    // The release is a factor laid over the other stages, so it fades from whatever level holds
    // there to 0 at `duration`. With attack and decay 0.1, sustain 0.5, release 0.2 and a 1 s
    // note, t = 0.15 gives 0.75 and t = 0.9 gives 0.5 * 0.5 = 0.25.
    return level * std::clamp((duration - t) / e.release, 0.0, 1.0);
}

// LengthOf and RenderVoice both skip what fails here, so buffer size and note timing agree. It
// also keeps NaN, infinity and zero frequencies out of the logarithm and the sample indices. A
// slideTo of 0 or less passes and means no glide.
bool Playable(const SynthNote& n) {
    return std::isfinite(n.frequency) && n.frequency > 0 && std::isfinite(n.duration) && n.duration > 0 &&
           std::isfinite(n.gap) && n.gap >= 0 && std::isfinite(n.slideTo);
}

/// Length in seconds of a line of notes (notes that cannot be played count as nothing).
double LengthOf(const SynthVoice& voice) {
    double t = 0;
    // A gap counts even after the last note, where it ends the clip with silence.
    for (const SynthNote& n : voice.notes)
        if (Playable(n)) t += n.duration + n.gap;
    return std::min(t, Synth::kMaxSeconds);
}

// Adds one voice to what `out` already holds. The noise sequence runs on from note to note, while
// phase, filter, glide and vibrato start afresh with each.
void RenderVoice(const SynthVoice& voice, uint32_t seed, std::vector<float>& out) {
    const double rate = Synth::kSampleRate;
    NoiseSource noise(seed);
    // The share of the way to the new sample that the filter covers per step: lowPass 0 gives 1
    // (no filtering), lowPass 1 gives 0.03.
    const double smoothing = 1.0 - 0.97 * std::clamp<double>(voice.lowPass, 0.0, 1.0);
    // Semitones to octaves, as exp2 below expects: depth 12 becomes 1, a swing between half and
    // double the frequency.
    const double vibratoDepth = std::clamp<double>(voice.vibrato.depth, 0.0, 12.0) / 12.0;
    const double vibratoRate = std::max<double>(voice.vibrato.rate, 0.0);
    const double volume = std::clamp<double>(voice.volume, 0.0, 1.0);
    double start = 0;
    for (const SynthNote& note : voice.notes) {
        if (!Playable(note)) continue;
        const double end = start + note.duration;
        if (end > Synth::kMaxSeconds) break;
        const auto first = static_cast<size_t>(std::llround(start * rate));
        const auto last = std::min(static_cast<size_t>(std::llround(end * rate)), out.size());
        // Moves on before the length check below, so a note too short to render still takes its
        // time.
        start = end + note.gap;
        // count - 1 is a divisor, so two samples are the least. The test also keeps last - first
        // from wrapping below zero.
        if (last < first + 2) continue;
        const size_t count = last - first;
        // Sample times span the whole note, so the first and last samples sit exactly on envelope zeros.
        const double step = note.duration / static_cast<double>(count - 1);
        const EnvelopeTimes env = Fit(voice.envelope, note.duration);
        const double from = std::min<double>(note.frequency, kMaxFrequency);
        const double to = note.slideTo > 0 ? std::min<double>(note.slideTo, kMaxFrequency) : from;
        // A glide is a steady ratio per sample (even steps in pitch); the vibrato wobble turns as a phasor.
        const double slideStep = std::exp(std::log(to / from) / static_cast<double>(count - 1));
        const double wobbleTurnC = std::cos(kTwoPi * vibratoRate * step);
        const double wobbleTurnS = std::sin(kTwoPi * vibratoRate * step);
        double glide = from, wobbleC = 1, wobbleS = 0;
        double phase = 0, held = 0, filtered = 0;
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) * step;
            double frequency = glide;
            // From 200 to 800 over 3 samples the ratio is exp(ln 4 / 2) = 2, so they get 200, 400
            // and 800.
            glide *= slideStep;
            if (vibratoDepth > 0) {
                // Applied to a copy of the glide, so the wobble does not build up in it. Depth 1
                // peaks at 2^(1/12), about 1.059 times the frequency.
                frequency *= std::exp2(vibratoDepth * wobbleS);
                // Turns the point (wobbleC, wobbleS) by a fixed angle; `c` waits because the next
                // line still needs the old cosine.
                const double c = wobbleC * wobbleTurnC - wobbleS * wobbleTurnS;
                wobbleS = wobbleS * wobbleTurnC + wobbleC * wobbleTurnS;
                wobbleC = c;
            }
            double wave = 0;
            switch (voice.waveform) {
            case Waveform::Sine:
                wave = std::sin(kTwoPi * phase);
                break;
            case Waveform::Square:
                wave = phase < 0.5 ? 1.0 : -1.0;
                break;
            case Waveform::Triangle:
                // Rises from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then falls back.
                wave = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case Waveform::Saw:
                wave = 2.0 * phase - 1.0;
                break;
            case Waveform::Noise:
                // A note starts with a fresh value and draws another when its phase wraps, so
                // frequency sets how many values sound per second.
                if (i == 0) held = noise.Next();
                wave = held;
                break;
            }
            // Adding up steps, rather than computing the phase from t, keeps the wave unbroken
            // while the frequency changes.
            phase += frequency / rate;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                if (voice.waveform == Waveform::Noise) held = noise.Next();
            }
            // With smoothing 0.03 and a steady wave of 1 this gives 0.03, then 0.0591, creeping
            // towards 1.
            filtered += smoothing * (wave - filtered);
            // The envelope comes after the filter, so the filter's lag cannot leave the note's
            // last sample above zero.
            out[first + i] += static_cast<float>(volume * EnvelopeAt(env, t, note.duration) * filtered);
        }
    }
}

// --- Parsing -------------------------------------------------------------------------------------------

class RecipeReader {
public:
    explicit RecipeReader(std::string& error) : error_(error) {}

    // Fills `out` step by step, so after a failure it may hold part of a recipe; ParseSynthRecipe
    // passes a temporary and then drops it.
    bool Recipe(const json& j, SynthRecipe& out) {
        if (!j.is_object()) return Fail("recipe", "must be an object");
        if (!OnlyKeys(j, "",
                      {"name", "waveform", "notes", "attack", "decay", "sustain", "release", "volume",
                       "vibrato", "lowpass", "voices"}))
            return false;
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) return Fail("name", "must be a string");
            out.name = it->get<std::string>();
        }
        SynthVoice main;
        if (!Tone(j, "", main)) return false;
        const bool hasNotes = j.contains("notes"), hasVoices = j.contains("voices");
        if (!hasNotes && !hasVoices) return Fail("notes", "missing (a recipe needs notes or voices)");
        if (hasNotes && !Notes(j["notes"], "notes", main.notes)) return false;
        if (hasVoices) {
            const json& voices = j["voices"];
            if (!voices.is_array() || voices.empty()) return Fail("voices", "must be a non-empty array");
            for (size_t i = 0; i < voices.size(); ++i) {
                const std::string at = "voices[" + std::to_string(i) + "]";
                const json& v = voices[i];
                if (!v.is_object()) return Fail(at, "must be an object");
                if (!OnlyKeys(v, at + ".",
                              {"waveform", "notes", "attack", "decay", "sustain", "release", "volume",
                               "vibrato", "lowpass"}))
                    return false;
                // A voice inherits the recipe's tone and overrides what it names: with volume 0.5
                // at the top, a voice giving just a waveform and notes plays at 0.5. Notes are not
                // inherited, so each voice must bring its own.
                SynthVoice voice = main;
                voice.notes.clear();
                if (!Tone(v, at + ".", voice)) return false;
                if (!v.contains("notes")) return Fail(at + ".notes", "missing");
                if (!Notes(v["notes"], at + ".notes", voice.notes)) return false;
                out.voices.push_back(std::move(voice));
            }
        }
        out.waveform = main.waveform;
        out.notes = std::move(main.notes);
        out.envelope = main.envelope;
        out.volume = main.volume;
        out.vibrato = main.vibrato;
        out.lowPass = main.lowPass;
        return true;
    }

private:
    bool Fail(const std::string& field, const std::string& what) {
        error_ = field + ": " + what;
        return false;
    }

    bool OnlyKeys(const json& j, const std::string& prefix, std::initializer_list<std::string_view> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                return Fail(prefix + it.key(), "unknown field");
        return true;
    }

    /// Reads j[key] into `out` when present (or fails when `required`), within lo..hi; `aboveLo` makes the
    /// lower bound exclusive.
    bool Number(const json& j, const char* key, const std::string& prefix, float& out, double lo, double hi,
                bool aboveLo, bool required) {
        const std::string field = prefix + key;
        auto it = j.find(key);
        // An absent optional key leaves `out` with its default or inherited value.
        if (it == j.end()) return required ? Fail(field, "missing") : true;
        if (!it->is_number()) return Fail(field, "must be a number");
        const double v = it->get<double>();
        if (!std::isfinite(v)) return Fail(field, "must be a finite number");
        if (aboveLo ? !(v > lo) : !(v >= lo)) {
            return Fail(field, std::string("must be ") + (aboveLo ? "above " : "at least ") + Show(lo) +
                                   " (got " + Show(v) + ")");
        }
        if (v > hi) return Fail(field, "must be at most " + Show(hi) + " (got " + Show(v) + ")");
        out = static_cast<float>(v);
        return true;
    }

    static std::string Show(double v) {
        std::string s = std::to_string(v);
        // to_string writes six decimals: 0.500000 becomes 0.5, while 100.000000 becomes "100." and
        // then 100. The point ends the search, so the zeros of a whole number stay.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }

    // Overwrites the fields present in `j` and leaves the rest of `voice` alone, which is what
    // lets voices inherit.
    bool Tone(const json& j, const std::string& prefix, SynthVoice& voice) {
        if (auto it = j.find("waveform"); it != j.end()) {
            if (!it->is_string()) return Fail(prefix + "waveform", "must be a string");
            const std::string name = it->get<std::string>();
            static const std::pair<const char*, Waveform> kNames[] = {{"sine", Waveform::Sine},
                                                                      {"square", Waveform::Square},
                                                                      {"triangle", Waveform::Triangle},
                                                                      {"saw", Waveform::Saw},
                                                                      {"noise", Waveform::Noise}};
            auto found = std::find_if(std::begin(kNames), std::end(kNames),
                                      [&](const auto& n) { return name == n.first; });
            if (found == std::end(kNames))
                return Fail(prefix + "waveform",
                            "unknown waveform \"" + name + "\" (sine, square, triangle, saw or noise)");
            voice.waveform = found->second;
        }
        SynthEnvelope& e = voice.envelope;
        if (!Number(j, "attack", prefix, e.attack, 0, Synth::kMaxSeconds, false, false) ||
            !Number(j, "decay", prefix, e.decay, 0, Synth::kMaxSeconds, false, false) ||
            !Number(j, "sustain", prefix, e.sustain, 0, 1, false, false) ||
            !Number(j, "release", prefix, e.release, 0, Synth::kMaxSeconds, false, false) ||
            !Number(j, "volume", prefix, voice.volume, 0, 1, false, false) ||
            !Number(j, "lowpass", prefix, voice.lowPass, 0, 1, false, false))
            return false;
        if (auto it = j.find("vibrato"); it != j.end()) {
            const std::string at = prefix + "vibrato";
            if (!it->is_object()) return Fail(at, "must be an object");
            if (!OnlyKeys(*it, at + ".", {"rate", "depth"})) return false;
            // Once a vibrato is given, both values are required; neither falls back on the
            // inherited one.
            if (!Number(*it, "rate", at + ".", voice.vibrato.rate, 0, 100, false, true) ||
                !Number(*it, "depth", at + ".", voice.vibrato.depth, 0, 12, false, true))
                return false;
        }
        return true;
    }

    bool Notes(const json& j, const std::string& field, std::vector<SynthNote>& out) {
        if (!j.is_array()) return Fail(field, "must be an array");
        if (j.empty()) return Fail(field, "must hold at least one note");
        double total = 0;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            const json& n = j[i];
            if (!n.is_object()) return Fail(at, "must be an object");
            if (!OnlyKeys(n, at + ".", {"frequency", "duration", "slideTo", "gap"})) return false;
            SynthNote note;
            const std::string prefix = at + ".";
            if (!Number(n, "frequency", prefix, note.frequency, 0, kMaxFrequency, true, true) ||
                !Number(n, "duration", prefix, note.duration, 0, Synth::kMaxSeconds, true, true) ||
                !Number(n, "slideTo", prefix, note.slideTo, 0, kMaxFrequency, true, false) ||
                !Number(n, "gap", prefix, note.gap, 0, Synth::kMaxSeconds, false, false))
                return false;
            // Gaps count, as in LengthOf. The limit holds for each line of notes by itself, since
            // voices sound together.
            total += note.duration + note.gap;
            if (total > Synth::kMaxSeconds)
                return Fail(field, "lasts more than " + Show(Synth::kMaxSeconds) + " s");
            out.push_back(note);
        }
        return true;
    }

    std::string& error_;
};

} // namespace

// The recipe's own notes, if there are any, come first. Render seeds the noise by position, so the
// order affects how noise voices sound.
std::vector<SynthVoice> Synth::VoicesOf(const SynthRecipe& recipe) {
    std::vector<SynthVoice> voices;
    if (!recipe.notes.empty())
        voices.push_back(
            {recipe.waveform, recipe.notes, recipe.envelope, recipe.volume, recipe.vibrato, recipe.lowPass});
    voices.insert(voices.end(), recipe.voices.begin(), recipe.voices.end());
    return voices;
}

std::shared_ptr<AudioClip> Synth::Render(const SynthRecipe& recipe) {
    const std::vector<SynthVoice> voices = VoicesOf(recipe);
    double length = 0;
    for (const SynthVoice& v : voices) length = std::max(length, LengthOf(v));
    // Without a playable note the length is 0 and the clip has no samples.
    std::vector<float> samples(static_cast<size_t>(std::llround(length * kSampleRate)), 0.0f);
    for (size_t i = 0; i < voices.size(); ++i)
        RenderVoice(voices[i], 0x2545F491u + static_cast<uint32_t>(i) * 0x9E3779B9u, samples);
    // Quieter mixes stay as they are; a peak of 1.6 turns a sample of 0.8 into 0.5, which keeps
    // the balance between voices.
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // Voices that add up past full scale are turned down together rather than clipped.
    if (peak > 1.0f)
        for (float& s : samples) s = std::clamp(s / peak, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(recipe.name, std::move(samples), kSampleRate);
}

// `out` changes only on success and `error` only on failure; exceptions from the JSON library
// become an error text too.
bool ParseSynthRecipe(const nlohmann::json& j, SynthRecipe& out, std::string& error) {
    try {
        SynthRecipe recipe;
        RecipeReader reader(error);
        if (!reader.Recipe(j, recipe)) return false;
        out = std::move(recipe);
        return true;
    } catch (const std::exception& e) {
        error = std::string("recipe: ") + e.what();
        return false;
    }
}

} // namespace engine
