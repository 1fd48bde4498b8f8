/*
 * Checks playback, sound synthesis and device switching without a sound card. The playback tests
 * build sources through a shared fixture, step the world by fixed frames, and compare what a
 * source reports with what the recording null device holds for its voice. The synthesiser tests go
 * from JSON through ParseSynthRecipe to Synth::Render and inspect raw samples, for small hand-made
 * recipes and for the game's sound table. The OpenAL tests swap the device under live sources and
 * finish on the null device, so the order of device changes matters there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/audio/Synth.h"
#include "support/WorldFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

// The sample count is the length times 44100, cut to a whole number: 0.5 s gives 22050 zeros.
// Playback tests need only the length and the name, so silence is enough.
std::shared_ptr<AudioClip> SilentClip(const char* name, double seconds) {
    return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.0f));
}

// Adds an audio source factory and access to the recording device to the world fixture. Expected
// positions rest on frames of 1/64 s, which binary floating point holds exactly, so 8 frames make
// exactly 0.125 s.
class AudioTest : public testing_support::WorldTest {
protected:
    // Object and clip share the name, so a test can recognise a source in play records by its clip
    // and in log lines by its object. The source is not started here; a test sets volume, pitch or
    // loop first and then calls Play.
    AudioSource* MakeSource(const char* name = "Speaker", double clipSeconds = 0.5) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->clip = SilentClip(name, clipSeconds);
        return source;
    }
    // Needs the null device to be the one in use, because nullDevice() is null while OpenAL plays.
    // It asks the audio system anew on each call, so a test that has switched devices should call
    // it again instead of keeping an older reference.
    NullAudioDevice& recorder() {
        NullAudioDevice* device = Audio::System().nullDevice();
        EXPECT_NE(device, nullptr);
        return *device;
    }
};

// Walks one source through its states and checks the source's own clock and the device's voice
// position side by side. 8 frames reach 0.125 s, 8 paused frames add nothing, and 8 more after
// UnPause reach 0.25 s.
TEST_F(AudioTest, PlayPauseUnPauseStopAndRestartOnTheSourceAndItsVoice) {
    AudioSource* s = MakeSource();
    NullAudioDevice& device = recorder();
    s->Play();
    world->StepFrames(8, kFrame);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.125f);

    s->Pause();
    world->StepFrames(8, kFrame);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    EXPECT_TRUE(device.IsPaused(s->voice()));

    s->UnPause();
    world->StepFrames(8, kFrame);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    EXPECT_DOUBLE_EQ(device.Position(s->voice()), 0.25);

    s->Play(); // restarts; one source never stacks a second voice
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(device.voiceCount(), 1u);
    // The restart counts as a second play in the record although the device still holds a single
    // voice.
    EXPECT_EQ(device.plays().size(), 2u);
    // 4 frames of 1/64 s give 0.0625 s, which shows that the device voice was rewound too and did
    // not go on from 0.25 s.
    world->StepFrames(4, kFrame);
    EXPECT_DOUBLE_EQ(device.Position(s->voice()), 0.0625);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_FALSE(device.IsPlaying(s->voice()));
    s->UnPause(); // nothing to continue
    world->StepFrames(4, kFrame);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(device.IsPlaying(s->voice()));
}

TEST_F(AudioTest, NonLoopingClipEndsAfterLengthOverPitchOfRealTimeEvenWhileTheGameIsPaused) {
    struct Case {
        float pitch;
        int frames; // frames of 1/64 s until a 0.5 s clip ends
    };
    // The clip lasts 0.5 / pitch seconds, which is 32 / pitch frames: 32 at pitch 1, 16 at pitch 2
    // and 64 at pitch 0.5.
    for (Case c : {Case{1, 32}, Case{2, 16}, Case{0.5f, 64}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = MakeSource();
        // With the time scale at 0 game time stands still, so the clip can only reach its end if
        // audio runs on unscaled time.
        world->SetTimeScale(0);
        s->SetPitch(c.pitch);
        s->Play();
        // Stopping one frame short and then adding a single frame pins the end to the exact frame;
        // a clip ending early or late by one frame fails.
        world->StepFrames(c.frames - 1, kFrame);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_TRUE(recorder().IsPlaying(s->voice()));
        world->Frame(kFrame);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
        EXPECT_FALSE(recorder().IsPlaying(s->voice()));
        // The extra frame lets the destruction take effect, so the next pitch starts without a
        // leftover source.
        Destroy(s->gameObject());
        world->Frame(kFrame);
    }
}

TEST_F(AudioTest, LoopingClipWrapsAndTurningLoopOffLetsThePassFinish) {
    AudioSource* s = MakeSource();
    s->SetLoop(true);
    s->Play();
    world->StepFrames(100, kFrame); // 1.5625 s into a 0.5 s clip
    EXPECT_TRUE(s->isPlaying());
    // 1.5625 s is three full passes of 0.5 s plus 0.0625 s; the position keeps the remainder
    // instead of restarting at 0 on the wrap.
    EXPECT_FLOAT_EQ(s->time(), 0.0625f);
    EXPECT_DOUBLE_EQ(recorder().Position(s->voice()), 0.0625);
    s->SetLoop(false);
    // From 0.0625 s the current pass has 0.4375 s left, which is 28 frames: still playing after
    // 27, ended after the 28th.
    world->StepFrames(27, kFrame);
    EXPECT_TRUE(s->isPlaying());
    world->Frame(kFrame);
    EXPECT_FALSE(s->isPlaying());
}

// Starts the AudioSource on its own object from inside the frame loop, once only. Without the flag
// each Update would restart the clip and it would never reach its end.
class PlaysInUpdate : public Component {
public:
    void Update() override {
        if (!played) GetComponent<AudioSource>()->Play();
        played = true;
    }
    bool played = false;
};

// The frame that runs Play adds nothing to the clip's time, so the position is still 0 when it
// finishes. The 0.5 s clip then needs 32 further frames: it plays through 31 and ends on the next
// one. Counting the starting frame would cut the sound short by one frame.
TEST_F(AudioTest, APlayDuringAFrameCountsTimeFromTheNextFrame) {
    AudioSource* s = MakeSource();
    s->gameObject()->AddComponent<PlaysInUpdate>();
    world->Frame(kFrame);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    world->StepFrames(31, kFrame);
    EXPECT_TRUE(s->isPlaying());
    world->Frame(kFrame);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, VolumeAndPitchAreClampedAndReachThePlayingVoiceAtOnce) {
    AudioSource* s = MakeSource();
    NullAudioDevice& device = recorder();
    s->SetLoop(true);
    s->SetVolume(0.1f);
    s->Play();
    // The fade a sound manager runs: small steps while playing, each heard immediately.
    int steps = 0;
    // The volumes run 0.1, 0.07, 0.04, 0.01 and then -0.02, which is clamped to 0 and ends the
    // loop after 4 steps. Reaching 0 only silences the source; it goes on playing.
    while (s->volume() > 0) {
        s->SetVolume(s->volume() - 0.03f);
        EXPECT_FLOAT_EQ(device.Volume(s->voice()), s->volume());
        world->Frame(kFrame);
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(s->isPlaying());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with both bounds, so a plain range check would let it through; the rule
    // here is that it becomes 0, the silent end of the range.
    for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-1.0f, 0.0f}, {nan, 0.0f}, {0.4f, 0.4f}}) {
        s->SetVolume(in);
        EXPECT_FLOAT_EQ(s->volume(), out) << in;
    }
    // Zero, negative and NaN pitches all end at kMinPitch. A clip's playing time is its length
    // divided by the pitch, so a pitch of 0 would never let it end.
    for (auto [in, out] : {std::pair{10.0f, AudioSource::kMaxPitch},
                           {0.0f, AudioSource::kMinPitch},
                           {-2.0f, AudioSource::kMinPitch},
                           {nan, AudioSource::kMinPitch},
                           {1.5f, 1.5f}}) {
        s->SetPitch(in);
        EXPECT_FLOAT_EQ(s->pitch(), out) << in;
    }
}

// Runs the same check for four ways of taking a source away. In two of them the component survives
// and can be switched back on; in the other two the Ref reads null afterwards and the second half
// is skipped.
TEST_F(AudioTest, DisablingOrDestroyingAPlayingSourceStopsItAndFreesItsVoice) {
    const std::vector<std::pair<const char*, void (*)(AudioSource*)>> ways = {
        {"disable component", [](AudioSource* s) { s->SetEnabled(false); }},
        {"deactivate object", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
        {"destroy component", [](AudioSource* s) { Destroy(s); }},
        {"destroy object", [](AudioSource* s) { Destroy(s->gameObject()); }},
    };
    for (const auto& [how, act] : ways) {
        SCOPED_TRACE(how);
        AudioSource* s = MakeSource();
        // The raw pointer must not be used once the source is destroyed, so the code after the act
        // goes through this Ref, which then gives null.
        Ref<AudioSource> ref(s);
        // A looping clip has no end of its own, so only the act under test can stop it.
        s->SetLoop(true);
        s->Play();
        world->Frame(kFrame);
        act(s);
        // Destroyed objects go at the end of a frame, so one frame has to pass before the counts
        // are read.
        world->Frame(kFrame);
        EXPECT_EQ(Audio::System().sourceCount(), 0u);
        EXPECT_EQ(recorder().voiceCount(), 0u);
        if (AudioSource* alive = ref.get()) {
            EXPECT_FALSE(alive->isPlaying());
            EXPECT_FLOAT_EQ(alive->time(), 0.0f);
            // Back on: silent until played again.
            alive->SetEnabled(true);
            // Either the component or its object was switched off, and setting both covers either
            // case with the same lines. The source registers again at once, without a frame in
            // between.
            alive->gameObject()->SetActive(true);
            EXPECT_EQ(Audio::System().sourceCount(), 1u);
            EXPECT_FALSE(alive->isPlaying());
            Destroy(alive->gameObject());
            world->Frame(kFrame);
        }
    }
}

// Each record is a snapshot taken by Play: clip name, volume, pitch, loop, and the frame and time
// of the call. The 3 frames stepped first make the expected moment differ from zero.
TEST_F(AudioTest, NullDeviceRecordsEachPlayWithTheSettingsAndMomentOfIt) {
    AudioSource* s = MakeSource("Click");
    world->StepFrames(3, kFrame);
    s->SetVolume(0.4f);
    s->SetPitch(1.5f);
    s->SetLoop(true);
    s->Play();
    ASSERT_EQ(recorder().plays().size(), 1u);
    // A reference into the record list, so it may only be read before ClearPlays empties that
    // list.
    const NullAudioDevice::PlayRecord& r = recorder().plays()[0];
    EXPECT_EQ(r.clip, "Click");
    EXPECT_FLOAT_EQ(r.volume, 0.4f);
    EXPECT_FLOAT_EQ(r.pitch, 1.5f);
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.frame, 3);
    EXPECT_DOUBLE_EQ(r.time, 3 * kFrame);
    recorder().ClearPlays();
    EXPECT_TRUE(recorder().plays().empty());

    // Nothing to play, or nowhere to play it: no record, no state.
    AudioSource* empty = MakeSource("Empty");
    empty->clip = nullptr;
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    AudioSource* off = MakeSource("Off");
    // Playing a disabled source is refused with a log line that names the object, while a source
    // without a clip is only checked for staying silent.
    off->SetEnabled(false);
    off->Play();
    EXPECT_FALSE(off->isPlaying());
    EXPECT_TRUE(Debug::Contains("cannot play a disabled source on \"Off\""));
    EXPECT_TRUE(recorder().plays().empty());

    // playOnAwake plays on enable; a copy takes the settings but not the playback.
    off->playOnAwake = true;
    off->SetEnabled(true);
    EXPECT_TRUE(off->isPlaying());
    // The original is still playing its loop here, so a copy that took over playback state would
    // report isPlaying as true or leave a second record.
    AudioSource* copy = Instantiate(s);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->clip, s->clip);
    EXPECT_FLOAT_EQ(copy->volume(), 0.4f);
    EXPECT_FLOAT_EQ(copy->pitch(), 1.5f);
    EXPECT_TRUE(copy->loop());
    // The list was cleared earlier, so the single entry comes from enabling the source named Off;
    // neither the refused plays nor the copy added one.
    ASSERT_EQ(recorder().plays().size(), 1u);
    EXPECT_EQ(recorder().plays()[0].clip, "Off");
}

// --- Synthesiser -------------------------------------------------------------------------------------

json SimpleRecipe() {
    // A small valid recipe that other tests alter. Since the base parses, a refusal after one
    // change can only come from that change.
    return json::parse(R"({"waveform": "square", "notes": [
        {"frequency": 440, "duration": 0.1}, {"frequency": 660, "duration": 0.2, "gap": 0.05}]})");
}

// Covers wrong types, out-of-range numbers, unknown and missing fields, and a total length over
// the limit. The error has to begin with the path of the bad field, with array positions counted
// from 0.
TEST(SynthRecipeTest, BadRecipesAreRefusedNamingTheField) {
    struct Case {
        const char* what;
        json recipe;
        const char* error;
    };
    // Returns a fresh copy of the valid recipe with one value set at a JSON pointer. A path that
    // exists is replaced, and a last key that does not exist is added, which is how the misspelt
    // fields get in.
    auto with = [](const char* pointer, json value) {
        json j = SimpleRecipe();
        j[json::json_pointer(pointer)] = std::move(value);
        return j;
    };
    json noNotes = SimpleRecipe();
    noNotes.erase("notes");
    json voiceWithoutNotes = SimpleRecipe();
    // The first voice is complete and the second has no notes, so the error must name voices[1];
    // notes are not inherited from the main tone.
    voiceWithoutNotes["voices"] = json::array({{{"notes", SimpleRecipe()["notes"]}}, {{"waveform", "saw"}}});
    json tooLong = SimpleRecipe();
    // 100 s and 30 s are each within the 120 s limit and only their sum of 130 s exceeds it, so
    // the limit has to apply to the whole note list.
    tooLong["notes"] =
        json::array({{{"frequency", 100}, {"duration", 100}}, {{"frequency", 100}, {"duration", 30}}});
    const Case cases[] = {
        {"unknown waveform", with("/waveform", "organ"), "waveform: unknown waveform \"organ\""},
        {"waveform not a string", with("/waveform", 3), "waveform: must be a string"},
        {"negative duration", with("/notes/0/duration", -0.1), "notes[0].duration: must be above 0"},
        {"zero duration", with("/notes/1/duration", 0), "notes[1].duration: must be above 0"},
        {"text duration", with("/notes/0/duration", "long"), "notes[0].duration: must be a number"},
        {"bool volume", with("/volume", true), "volume: must be a number"},
        {"NaN duration", with("/notes/0/duration", std::nan("")),
         "notes[0].duration: must be a finite number"},
        {"negative gap", with("/notes/1/gap", -1), "notes[1].gap: must be at least 0"},
        {"zero frequency", with("/notes/0/frequency", 0), "notes[0].frequency: must be above 0"},
        {"sustain above 1", with("/sustain", 2), "sustain: must be at most 1"},
        {"misspelt field", with("/atack", 0.1), "atack: unknown field"},
        {"misspelt note field", with("/notes/0/freq", 1), "notes[0].freq: unknown field"},
        {"vibrato without depth", with("/vibrato", json{{"rate", 5}}), "vibrato.depth: missing"},
        {"missing note list", noNotes, "notes: missing"},
        {"empty note list", with("/notes", json::array()), "notes: must hold at least one note"},
        {"notes not a list", with("/notes", json::object()), "notes: must be an array"},
        {"note not an object", with("/notes/0", 440), "notes[0]: must be an object"},
        {"voice without notes", voiceWithoutNotes, "voices[1].notes: missing"},
        {"absurd length", tooLong, "notes: lasts more than 120 s"},
        {"not an object", json::array(), "recipe: must be an object"},
    };
    for (const Case& c : cases) {
        SynthRecipe out;
        // A marker to show that a refused recipe leaves the caller's object as it was.
        out.name = "untouched";
        std::string error;
        EXPECT_FALSE(ParseSynthRecipe(c.recipe, out, error)) << c.what;
        // rfind with position 0 can only match at the start, so this is a prefix test; the message
        // may go on after the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(out.name, "untouched") << c.what;
    }
}

// The voice names its waveform, volume and notes, and those win. It leaves out lowpass and
// release, so it takes 0.5 and 0.2 from the main tone.
TEST(SynthRecipeTest, VoicesInheritTheMainToneAndOverrideWhatTheyName) {
    json j = SimpleRecipe();
    j["name"] = "Tune";
    j["lowpass"] = 0.5;
    j["release"] = 0.2;
    j["voices"] = json::array({{{"waveform", "triangle"}, {"volume", 0.3}, {"notes", j["notes"]}}});
    SynthRecipe r;
    std::string error;
    ASSERT_TRUE(ParseSynthRecipe(j, r, error)) << error;
    EXPECT_EQ(r.name, "Tune");
    ASSERT_EQ(r.voices.size(), 1u);
    EXPECT_EQ(r.voices[0].waveform, Waveform::Triangle);
    EXPECT_FLOAT_EQ(r.voices[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(r.voices[0].lowPass, 0.5f);
    EXPECT_FLOAT_EQ(r.voices[0].envelope.release, 0.2f);
    EXPECT_FLOAT_EQ(r.notes[1].gap, 0.05f);
}

// Renders a main tone with three added voices, then the main tone alone. The first half checks
// length, repeatability and peak level of the mix; the second checks single samples at note edges,
// where a jump would be heard as a click.
TEST(SynthTest, RenderIsDeterministicOfTheNotesLengthWithinFullScaleAndSilentAtEveryNoteEdge) {
    SynthRecipe r;
    r.name = "Test";
    r.waveform = Waveform::Square;
    r.envelope = {0, 0, 1, 0}; // asks for hard edges: the synth still fades them
    r.notes = {{440, 0.1f, 0, 0.05f}, {300, 0.2f, 900, 0}};
    // One of these voices is noise, so the equality of two renders below also demands that the
    // noise comes out the same each time.
    for (Waveform w : {Waveform::Noise, Waveform::Saw, Waveform::Triangle})
        r.voices.push_back({w, {{220, 0.3f, 0, 0}, {500, 0.1f, 0, 0}}, {}, 1.0f, {6, 1}, 0.2f});

    auto clip = Synth::Render(r);
    EXPECT_EQ(clip->name(), "Test");
    EXPECT_EQ(clip->sampleRate(), 44100);
    // The main tone lasts 0.1 + 0.05 + 0.2 = 0.35 s and the added voices 0.3 + 0.1 = 0.4 s, so the
    // voices set the length. One sample of rounding is allowed.
    EXPECT_NEAR(clip->length(), 0.4, 1.0 / 44100); // the longest voice
    EXPECT_EQ(Synth::Render(r)->samples(), clip->samples());

    const auto& s = clip->samples();
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.9f); // four loud voices are turned down together, not silenced

    // One voice alone: silent on the first and last sample of each note and all through the gap.
    r.voices.clear();
    // Plain auto copies the samples; a reference could dangle once the temporary clip is gone at
    // the end of this statement.
    const auto main = Synth::Render(r)->samples();
    // At 44100 samples per second the first note takes 4410 samples, the gap 2205 and the second
    // note 8820, in all 15435. The first note therefore covers 0 to 4409, the gap 4410 to 6614,
    // and the second note starts at 6615.
    ASSERT_EQ(main.size(), 15435u);
    for (size_t i : {size_t{0}, size_t{4409}, size_t{6615}, main.size() - 1})
        EXPECT_NEAR(main[i], 0.0f, 1e-4) << i;
    for (size_t i = 4410; i < 6615; ++i) ASSERT_EQ(main[i], 0.0f) << i;
    // The neighbours of the edge samples must still be quiet, which shows a gradual fade: a square
    // wave without one would jump straight to its full level here.
    for (size_t i : {size_t{1}, size_t{4408}, size_t{6616}, main.size() - 2})
        EXPECT_LT(std::abs(main[i]), 0.05f) << i;
}

TEST(SynthTest, SoundTableRecipesParseAndRenderForAllElevenNames) {
    std::ifstream file(TOWER_CONTENT_DIR "/data/Sounds.json");
    ASSERT_TRUE(file) << "content/data/Sounds.json";
    const json table = json::parse(file);
    const std::vector<std::string> names = {"ButtonClick",  "Upgrade",     "Bg1",          "Boost",
                                            "BulletAttack", "LaserAttack", "TeslaAttack",  "LaserUpgrade",
                                            "TeslaUpgrade", "FireUpgrade", "ChakriUpgrade"};
    // The loop below indexes the table by position, so a different size has to stop the test here.
    // The order of the names must match the table as well.
    ASSERT_EQ(table.size(), names.size());
    std::vector<std::vector<float>> rendered;
    for (size_t i = 0; i < names.size(); ++i) {
        const json& e = table[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(e.at("Name"), names[i]);
        EXPECT_GE(e.at("Volume").get<float>(), 0.4f);
        EXPECT_LE(e.at("Volume").get<float>(), 1.0f);
        EXPECT_EQ(e.at("Pintch"), 1);
        EXPECT_EQ(e.at("Loop").get<bool>(), names[i] == "Bg1");
        SynthRecipe r;
        std::string error;
        ASSERT_TRUE(ParseSynthRecipe(e.at("synth"), r, error)) << error;
        // Gives the recipe its name from the table entry, so the clip does not depend on a name
        // inside the synth part.
        r.name = names[i];
        auto clip = Synth::Render(r);
        float peak = 0;
        for (float v : clip->samples()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_NEAR(clip->samples().front(), 0.0f, 1e-4);
        EXPECT_NEAR(clip->samples().back(), 0.0f, 1e-4);
        if (names[i] == "Bg1")
            EXPECT_NEAR(clip->length(), 16.0, 0.01);
        else
            EXPECT_LT(clip->length(), 1.0f);
        // Compares with every sound rendered so far, so two entries with identical samples fail.
        for (const auto& other : rendered) EXPECT_NE(other, clip->samples());
        rendered.push_back(clip->samples());
    }
}

// --- OpenAL ------------------------------------------------------------------------------------------

// OpenAL Soft picks its drivers once per process, so both tests ask for its null driver (no sound card
// needed) and the failing open names an output that does not exist.
class OpenALTest : public AudioTest {
protected:
    void SetUp() override {
        // Must be set before OpenAL is first opened in the process, since the driver choice is not
        // repeated. The last argument replaces a value that is already in the environment.
        setenv("ALSOFT_DRIVERS", "null", 1);
        AudioTest::SetUp();
    }
    // Counts the log lines saying that no device could be opened: none after a successful switch,
    // exactly one after a failed one.
    static size_t NoDeviceLines() {
        return std::count_if(Debug::Lines().begin(), Debug::Lines().end(), [](const LogLine& l) {
            return l.text.find(AudioSystem::kNoDeviceLog) != std::string::npos;
        });
    }
};

TEST_F(OpenALTest, PlaysThroughOpenALUploadingEachClipOnce) {
    AudioSource* a = MakeSource("A", 2.0);
    AudioSource* b = MakeSource("B", 2.0);
    // Three sources now share two clips, so the upload count can tell one buffer per clip from one
    // per source.
    b->clip = a->clip;
    AudioSource* c = MakeSource("C", 2.0);
    c->clip = std::make_shared<AudioClip>("Tone", std::vector<float>(88200, 0.25f));
    a->SetLoop(true);
    a->Play(); // already playing when the device changes: it carries on
    // The test can go on only if the switch succeeds; otherwise it is skipped, not failed.
    if (!Audio::System().UseOpenAL()) GTEST_SKIP() << "OpenAL Soft's null driver is not available";
    EXPECT_EQ(NoDeviceLines(), 0u);
    EXPECT_EQ(Audio::System().nullDevice(), nullptr);
    auto* device = dynamic_cast<OpenALDevice*>(&Audio::System().device());
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsPlaying(a->voice()));

    // Playing the same clips three times must reuse their buffers: the count stays at 2, one for
    // the clip shared by a and b and one for Tone.
    for (int round = 0; round < 3; ++round) {
        b->Play();
        c->Play();
    }
    EXPECT_EQ(device->uploadedClipCount(), 2u);
    EXPECT_TRUE(device->IsPlaying(b->voice()));
    EXPECT_TRUE(device->IsPlaying(c->voice()));
    Audio::System().SetMasterVolume(0.5f);
    c->SetVolume(0.3f);
    c->Pause();
    EXPECT_FALSE(device->IsPlaying(c->voice()));
    c->UnPause();
    EXPECT_TRUE(device->IsPlaying(c->voice()));
    b->Stop();
    EXPECT_FALSE(device->IsPlaying(b->voice()));
    world->StepFrames(4, kFrame);
    EXPECT_TRUE(a->isPlaying());

    // Switching back hands over what is playing at that moment: a and c carry on, b stays stopped,
    // and the master volume set while OpenAL was in use comes along.
    Audio::System().UseNullDevice();
    ASSERT_NE(Audio::System().nullDevice(), nullptr);
    EXPECT_TRUE(recorder().IsPlaying(a->voice()));
    EXPECT_TRUE(recorder().IsPlaying(c->voice()));
    EXPECT_FALSE(recorder().IsPlaying(b->voice()));
    EXPECT_FLOAT_EQ(recorder().masterVolume(), 0.5f);
}

// A failed open returns false and logs once, and the game keeps working: sources still play and
// are recorded, only without sound.
TEST_F(OpenALTest, AnOutputThatCannotOpenLeavesTheNullDeviceWithOneLogLine) {
    AudioSource* s = MakeSource();
    EXPECT_FALSE(Audio::System().UseOpenAL("no such output"));
    EXPECT_EQ(NoDeviceLines(), 1u);
    EXPECT_TRUE(Debug::Contains("); sound is silent"));
    EXPECT_FALSE(Audio::System().usingOpenAL());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(recorder().plays().size(), 1u);
}

} // namespace
