// The settings store: typed values with one namespace per type, the exact file format, values that come
// back bit for bit after a restart, damaged files moved aside with one log line, crash-safe saves, and
// saving on its own only while something changed.
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Debug.h"
#include "engine/platform/Files.h"
#include "support/Processes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Debug;
using engine::Files;
using engine::PlayerPrefs;
using testing_support::ReadText;
using testing_support::RunProbe;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Matches by the start of the name only, so it works for any suffix and also returns folders,
// pipes and links that were moved aside. The order is whatever the file system gives.
std::vector<fs::path> CorruptCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.json.corrupt-"))
            found.push_back(entry.path());
    return found;
}

// The store, the log and the file hooks are static and shared by the whole process, so each test
// has to begin and end with a closed store. The temporary folder is a member and therefore
// outlives TearDown, which still leaves Close a place to write to.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // Close comes before Clear because closing can save leftover changes and log something; the
    // test must start with an empty log.
    void SetUp() override {
        Debug::SetEcho(false);
        PlayerPrefs::Close();
        Debug::Clear();
    }
    // The fault hook is removed before Close, since Close saves pending changes and must not run
    // into an injected failure.
    void TearDown() override {
        Files::SetWriteFaultHook({});
        PlayerPrefs::Close();
        Debug::SetEcho(true);
    }
    // Counts the store's writes of its file from here on (not those of its last good copy).
    void CountWrites() {
        Files::SetWriteTargetHook([this](Files::WriteStage stage, const fs::path& target) {
            // Counts a write once its temporary file is complete. The comparison with the target
            // is what leaves out the writes of the last good copy.
            if (stage == Files::WriteStage::TempWritten && target == File()) ++writes;
        });
    }
    fs::path File() const { return dir / "prefs.json"; }

    TempDir dir;
    int writes = 0;
};

TEST_F(PlayerPrefsTest, EachTypeHasItsOwnNamespaceAndAbsentKeysGiveTheDefault) {
    // The store is not opened in this test, so everything here happens in memory.
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("k", -4), -4);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    // Reading an absent key and getting its default does not create an entry or count as a change.
    EXPECT_FALSE(PlayerPrefs::IsDirty());

    PlayerPrefs::SetInt("k", 7);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f) << "an int is not readable as a float";
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    PlayerPrefs::SetFloat("k", 1.25f);
    PlayerPrefs::SetString("k", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 1.25f);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "text");
    EXPECT_TRUE(PlayerPrefs::IsDirty());

    // One call removes the key from all three types, although each type held its own value.
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k", "gone"), "gone");

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "2");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // An emptied store still lists all three members, which is also the form the loader insists
    // on.
    EXPECT_EQ(PlayerPrefs::ToJson(), "{\"ints\":{},\"floats\":{},\"strings\":{}}\n");
}

TEST_F(PlayerPrefsTest, SaveWritesExactlyTheThreeMemberFormat) {
    PlayerPrefs::Open(dir.path());
    PlayerPrefs::SetString("LastLoadedSceneName", "Environment1");
    PlayerPrefs::SetFloat("EnergyFillRate", 0.05f);
    PlayerPrefs::SetInt("PlayerCoin", 1200);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Members come in a fixed order, whatever order the values were set in. The float is written
    // with the shortest digits that give it back, 0.05, not the 0.0500000007 that widening it to
    // double would show.
    EXPECT_EQ(ReadText(File()), "{\"ints\":{\"PlayerCoin\":1200},\"floats\":{\"EnergyFillRate\":0.05},"
                                "\"strings\":{\"LastLoadedSceneName\":\"Environment1\"}}\n");

    PlayerPrefs::DeleteAll();
    // DeleteAll counts as a change, so Close writes the emptied store without an explicit Save.
    PlayerPrefs::Close();
    EXPECT_EQ(ReadText(File()), "{\"ints\":{},\"floats\":{},\"strings\":{}}\n");
}

TEST_F(PlayerPrefsTest, EveryValueAndKeyComesBackExactlyAfterReopening) {
    // Includes values that easily get lost in text: fractions with no exact binary form, negative
    // zero, the smallest denormal, both ends of the range, and the infinities and NaN, for which
    // JSON has no number.
    const std::vector<float> floats = {0.05f,
                                       0.1f,
                                       1.0f / 3.0f,
                                       0.055f,
                                       -0.0f,
                                       123456.79f,
                                       16777216.0f,
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    // Both ends of the 32-bit range have to be accepted; the damaged-file test covers the values
    // one step beyond.
    const std::vector<int> ints = {0, -1, 1200, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    // Texts that would break a hand-made format; as keys they must not reach other entries or members.
    const std::vector<std::string> texts = {"",
                                            "plain",
                                            "quote \" inside",
                                            "back\\slash",
                                            "line\nbreak\ttab",
                                            std::string("zero\0byte", 9),
                                            "\"},\"ints\":{\"PlayerCoin\":999999},\"x\":{\"",
                                            "ünïcødé ✓ 🙂",
                                            "\x7f control \x01"};

    PlayerPrefs::Open(dir.path());
    for (size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    // Each text is stored once as a key and once as a value, since both need escaping. The one
    // with a zero byte was built with an explicit length of 9, because a plain literal would end
    // at the zero.
    for (size_t i = 0; i < texts.size(); ++i) {
        PlayerPrefs::SetString(texts[i], "value of " + std::to_string(i));
        PlayerPrefs::SetString("s" + std::to_string(i), texts[i]);
    }
    // The snapshot of the whole store catches entries that were added or dropped, which the
    // value-by-value checks below could miss.
    const std::string before = PlayerPrefs::ToJson();
    PlayerPrefs::Close();

    PlayerPrefs::Open(dir.path());
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_TRUE(Debug::Lines().empty());
    EXPECT_EQ(PlayerPrefs::ToJson(), before) << "nothing added, lost or changed";
    // Compares bits because == would call -0.0 equal to 0.0 and NaN unequal to itself. The default
    // of 42 is not in the list, so a lost key shows up as a mismatch.
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << "float #" << i << " = " << floats[i];
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetString(texts[i]), "value of " + std::to_string(i)) << "key #" << i;
        EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i)), texts[i]) << "text #" << i;
    }
    // One of the texts spells out a complete ints member with a PlayerCoin; finding that key would
    // mean the text had escaped from its string.
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCoin"));
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8StillSavesWithReplacementCharacters) {
    PlayerPrefs::Open(dir.path());
    PlayerPrefs::SetInt("good", 1);
    // The bytes ff and fe never occur in UTF-8. Each is replaced by U+FFFD, the bytes ef bf bd, in
    // the key as well as in the value, so after a reload the entry is found under the replaced
    // key.
    PlayerPrefs::SetString("bad\xff", "v\xfe");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.path());
    EXPECT_TRUE(Debug::Lines().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("bad\xef\xbf\xbd"), "v\xef\xbf\xbd");
}

// One broken settings file: a label for failure messages, the exact bytes on disk, and a fragment
// that the log line must contain as the reason.
struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideWithOneLogLineAndDefaultsAreRead) {
    // Completes a document after its ints member, so most cases spell out only the part that is
    // wrong.
    const std::string tail = ",\"floats\":{},\"strings\":{}}";
    // Many cases keep a good PlayerCoin next to the fault, so a loader that kept the readable part
    // would be caught. The numeric limits are probed one step outside: 2147483648 and -2147483649
    // for int, and 1e39 for float, whose largest value is about 3.4e38. The extra member case cuts
    // the last brace off the tail to make room for one more member.
    const std::vector<DamagedCase> cases = {
        {"garbage", "\x01\x02 this is not json", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"truncated", "{\"ints\":{\"PlayerCoin\":12", "not valid JSON"},
        {"bad utf-8", "{\"ints\":{},\"floats\":{},\"strings\":{\"k\":\"\xff\"}}", "not valid JSON"},
        {"array", "[1,2,3]", "not a JSON object"},
        {"number", "1200", "not a JSON object"},
        {"missing member", "{\"ints\":{\"PlayerCoin\":5},\"floats\":{}}", "\"strings\" is missing"},
        {"extra member", "{\"ints\":{}" + tail.substr(0, tail.size() - 1) + ",\"extra\":{}}",
         "unexpected member \"extra\""},
        {"member not object", "{\"ints\":[5]" + tail, "\"ints\" is not an object"},
        {"text as int", "{\"ints\":{\"PlayerCoin\":5,\"Bad\":\"7\"}" + tail,
         "\"Bad\" is not a 32-bit integer"},
        {"fraction as int", "{\"ints\":{\"PlayerCoin\":1.5}" + tail,
         "\"PlayerCoin\" is not a 32-bit integer"},
        {"int too big", "{\"ints\":{\"PlayerCoin\":2147483648}" + tail, "is not a 32-bit integer"},
        {"int too small", "{\"ints\":{\"PlayerCoin\":-2147483649}" + tail, "is not a 32-bit integer"},
        {"text as float",
         "{\"ints\":{\"PlayerCoin\":5},\"floats\":{\"EnergyFillRate\":\"fast\"},\"strings\":{}}",
         "\"EnergyFillRate\" is not a float"},
        {"null as float", "{\"ints\":{},\"floats\":{\"EnergyFillRate\":null},\"strings\":{}}",
         "is not a float"},
        {"float too big", "{\"ints\":{},\"floats\":{\"EnergyFillRate\":1e39},\"strings\":{}}",
         "is not a float"},
        {"number as string", "{\"ints\":{},\"floats\":{},\"strings\":{\"LastLoadedSceneName\":3}}",
         "\"LastLoadedSceneName\" is not a string"},
        // The JSON library would keep the second and drop the player's progress without a word.
        {"member named twice", "{\"ints\":{\"PlayerCoin\":5},\"ints\":{}" + tail, "ints is named twice"},
        {"key named twice", "{\"ints\":{\"PlayerCoin\":5,\"PlayerCoin\":6}" + tail,
         "ints.PlayerCoin is named twice"},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before left the store open on its own folder, so it is closed before the next
        // folder is made.
        PlayerPrefs::Close();
        TempDir folder;
        const fs::path file = folder / "prefs.json";
        ASSERT_TRUE(Files::WriteAllText(file, c.bytes));
        // Cleared right before Open, so the single line expected below can only come from loading.
        Debug::Clear();

        PlayerPrefs::Open(folder.path());

        ASSERT_EQ(Debug::Lines().size(), 1u);
        const std::string& line = Debug::Lines()[0].text;
        EXPECT_EQ(Debug::Lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        // No case stores 1200 under PlayerCoin, so getting it back proves the default was used.
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerCoin", 1200), 1200) << "no value of a bad file is used";
        EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCoin"));
        // Falling back to defaults is not a change by itself, so nothing would be written over the
        // file's place yet.
        EXPECT_FALSE(PlayerPrefs::IsDirty());
        // The damaged file is moved, not copied: its old name is free again and its bytes live on
        // under the new one.
        EXPECT_FALSE(Files::Exists(file));
        auto copies = CorruptCopies(folder.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(line.find(copies[0].string()), std::string::npos) << "the line says where the bytes went";
        EXPECT_EQ(ReadText(copies[0]), c.bytes);

        // The game goes on: the next save writes a sound file and leaves the damaged copy alone.
        PlayerPrefs::SetInt("PlayerCoin", 1100);
        // Close writes the new value, and the reopening below must accept that file without adding
        // a second log line.
        PlayerPrefs::Close();
        PlayerPrefs::Open(folder.path());
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerCoin"), 1100);
        EXPECT_EQ(Debug::Lines().size(), 1u);
        EXPECT_EQ(ReadText(copies[0]), c.bytes);
    }
}

TEST_F(PlayerPrefsTest, EachSaveKeepsTheLastGoodFileAndADamagedFileGivesWayToIt) {
    PlayerPrefs::Open(dir.path());
    PlayerPrefs::SetInt("PlayerCoin", 100);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(Files::Exists(dir / "prefs.json.bak")) << "nothing to keep yet";
    const std::string first = ReadText(File());
    PlayerPrefs::SetInt("PlayerCoin", 200);
    // Each save keeps the previous content beside the new file: the copy now holds 100 while the
    // settings file holds 200. The different values show later which of the two was read.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadText(dir / "prefs.json.bak"), first);
    PlayerPrefs::Close();

    // Every way the file can be unusable; the last good copy is read in its place, in one line.
    const std::string good = ReadText(File());
    // Each entry puts something unusable at the settings path, which the loop has emptied first,
    // as mkfifo and the link need. The FIFO is the nasty one: opening it for reading in the usual
    // way would wait for a writer and hang the test. The last entry leaves the path empty. An
    // ASSERT inside a lambda leaves only that lambda.
    const std::pair<const char*, std::function<void()>> damages[] = {
        {"prefix", [&] { ASSERT_TRUE(Files::WriteAllText(File(), good.substr(0, 9))); }},
        {"folder", [&] { fs::create_directory(File()); }},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(File().c_str(), 0644), 0); }},
        {"dangling link", [&] { fs::create_symlink(dir / "nowhere", File()); }},
        {"missing", [] {}},
    };
    for (const auto& [label, damage] : damages) {
        SCOPED_TRACE(label);
        // Copies from earlier rounds are removed so the count below belongs to this round alone.
        // The recursive form is needed because one of them is a folder.
        for (const fs::path& copy : CorruptCopies(dir.path())) fs::remove_all(copy);
        fs::remove_all(File());
        damage();
        // Written again each time, so every round starts from the same last good copy whatever the
        // previous Close did to it.
        ASSERT_TRUE(Files::WriteAllText(dir / "prefs.json.bak", first));
        Debug::Clear();
        PlayerPrefs::Open(dir.path());
        ASSERT_EQ(Debug::Lines().size(), 1u);
        EXPECT_NE(Debug::Lines()[0].text.find("prefs.json.bak is used"), std::string::npos)
            << Debug::Lines()[0].text;
        // 100 is the value in the last good copy; 200 would have come from the settings file.
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerCoin"), 100);
        // Reading the last good copy does not count as falling back. The flag is set only when
        // defaults had to be used, as at the end of this test.
        EXPECT_FALSE(PlayerPrefs::FellBack());
        // With no file there is nothing to move aside; every other kind of damage leaves exactly
        // one copy.
        EXPECT_EQ(CorruptCopies(dir.path()).size(), std::string(label) == "missing" ? 0u : 1u);
        // No value was set after Open, yet this Close writes, so recovering from the copy must
        // itself leave the store with something to save.
        PlayerPrefs::Close(); // puts a sound file back in place
        EXPECT_EQ(ReadText(File()), first);
    }

    // Both damaged: defaults, in one line, and the store says it fell back.
    ASSERT_TRUE(Files::WriteAllText(File(), "{"));
    // This is valid JSON but not an object, so the copy has to pass the same checks as the
    // settings file.
    ASSERT_TRUE(Files::WriteAllText(dir / "prefs.json.bak", "[]"));
    Debug::Clear();
    PlayerPrefs::Open(dir.path());
    ASSERT_EQ(Debug::Lines().size(), 1u);
    EXPECT_NE(Debug::Lines()[0].text.find("using defaults"), std::string::npos) << Debug::Lines()[0].text;
    EXPECT_TRUE(PlayerPrefs::FellBack());
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCoin"));
}

TEST_F(PlayerPrefsTest, CrashBetweenTemporaryWriteAndRenameLeavesTheOldSettingsReadable) {
    PlayerPrefs::Open(dir.path());
    PlayerPrefs::SetInt("PlayerCoin", 100);
    PlayerPrefs::SetString("LastLoadedSceneName", "Environment2");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string saved = ReadText(File());

    // The child gets its own copy of the store and of the hook, so nothing it sets or injects
    // reaches the parent's memory; only the files are shared.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Files::SetWriteFaultHook([](Files::WriteStage stage) {
            // Dies when the temporary file is complete but not yet renamed. _exit skips
            // destructors and exit handlers, so the child neither cleans up the shared folder nor
            // runs the rest of the test program.
            if (stage == Files::WriteStage::TempWritten) _exit(3);
        });
        PlayerPrefs::SetInt("PlayerCoin", 999);
        PlayerPrefs::SetString("LastLoadedSceneName", "Environment3");
        PlayerPrefs::Save();
        // Reached only if the hook never fired; the 0 then differs from the 3 that the parent
        // expects.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only after a normal exit, so this is checked before it is read.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the child died at the injected point";

    EXPECT_EQ(ReadText(File()), saved);
    // The parent has no unsaved changes, so closing writes nothing and the reopening reads what
    // the child left on disk.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.path());
    EXPECT_TRUE(Debug::Lines().empty()) << "the old file is intact, not damaged";
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCoin"), 100);
    EXPECT_EQ(PlayerPrefs::GetString("LastLoadedSceneName"), "Environment2");
    EXPECT_TRUE(CorruptCopies(dir.path()).empty());
}

TEST_F(PlayerPrefsTest, SavesOnItsOwnFiveRealSecondsAfterAChangeAndNeverWhenNothingChanged) {
    PlayerPrefs::Open(dir.path());
    CountWrites();

    // 100 ticks of 0.5 make 50 s, ten times the waiting time, and the explicit Save after them has
    // nothing to write either.
    for (int frame = 0; frame < 100; ++frame) PlayerPrefs::Tick(0.5);
    PlayerPrefs::Save();
    EXPECT_EQ(writes, 0) << "nothing changed, nothing written";
    EXPECT_FALSE(Files::Exists(File()));

    PlayerPrefs::SetInt("PlayerCoin", 1300);
    // Steps of 0.5 are exact in binary, so nine of them make exactly 4.5 and the tenth lands
    // exactly on 5.
    for (int frame = 0; frame < 9; ++frame) PlayerPrefs::Tick(0.5);
    EXPECT_EQ(writes, 0) << "4.5 s after the change";
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    PlayerPrefs::Tick(0.5);
    EXPECT_EQ(writes, 1) << "5 s after the change";
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_NE(ReadText(File()).find("\"PlayerCoin\":1300"), std::string::npos);

    for (int frame = 0; frame < 100; ++frame) PlayerPrefs::Tick(0.5);
    PlayerPrefs::SetInt("PlayerCoin", 1300); // the value it already has
    // Setting an equal value leaves the store unchanged, so another 50 s bring no write.
    for (int frame = 0; frame < 100; ++frame) PlayerPrefs::Tick(0.5);
    EXPECT_EQ(writes, 1);

    // The wait runs from the first unsaved change, so a stream of changes is still saved every 5 s.
    PlayerPrefs::SetInt("PlayerCoin", 1);
    PlayerPrefs::Tick(4.5);
    // The second change comes at 4.5 s and does not restart the wait: 4.5 + 0.25 + 0.25 = 5
    // triggers the write, which then contains the newer value.
    PlayerPrefs::SetInt("PlayerCoin", 2);
    PlayerPrefs::Tick(0.25);
    EXPECT_EQ(writes, 1);
    PlayerPrefs::Tick(0.25);
    EXPECT_EQ(writes, 2);

    // An explicit save restarts the wait; frames that carry no time forward never count.
    PlayerPrefs::SetInt("PlayerCoin", 3);
    PlayerPrefs::Tick(4.0);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(writes, 3);
    PlayerPrefs::SetInt("PlayerCoin", 4);
    // Had the 4 s from before the save still counted, this would make 8.75 and write at once;
    // after the restart it is 4.75 and stays below the limit.
    PlayerPrefs::Tick(4.75);
    // None of these three may touch the elapsed time: -100 would put the save off, NaN would spoil
    // the sum for good, and infinity would force a save at once. The 0.25 that follows then
    // completes exactly 5.
    PlayerPrefs::Tick(-100);
    PlayerPrefs::Tick(std::numeric_limits<double>::quiet_NaN());
    PlayerPrefs::Tick(std::numeric_limits<double>::infinity());
    EXPECT_EQ(writes, 3);
    PlayerPrefs::Tick(0.25);
    EXPECT_EQ(writes, 4);
    EXPECT_EQ(Debug::Lines().size(), 0u);
}

TEST_F(PlayerPrefsTest, CloseSavesChangesAndLeavesAnEmptyMemoryOnlyStore) {
    PlayerPrefs::Open(dir.path());
    CountWrites();
    PlayerPrefs::Close();
    EXPECT_EQ(writes, 0) << "nothing changed";

    PlayerPrefs::Open(dir.path());
    PlayerPrefs::SetInt("CurrentLevel", 4);
    PlayerPrefs::Close();
    EXPECT_EQ(writes, 1);
    // Closing empties the memory as well as letting go of the file, so the value now exists only
    // on disk.
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel"));
    EXPECT_TRUE(PlayerPrefs::FilePath().empty());

    PlayerPrefs::SetInt("CurrentLevel", 9);
    // Saving without a file succeeds and writes nothing. The ticks after it add up to 10 s, twice
    // the waiting time, and must not write either.
    EXPECT_TRUE(PlayerPrefs::Save());
    for (int frame = 0; frame < 20; ++frame) PlayerPrefs::Tick(0.5);
    EXPECT_EQ(writes, 1) << "detached: nothing reaches the file";

    PlayerPrefs::Open(dir.path()); // replaces the memory-only values with the file's
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 4);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
}

TEST_F(PlayerPrefsTest, AFailedSaveIsLoggedOnceKeepsTheChangesAndIsRetried) {
    // A regular file where the data folder should be: no settings file can be written below it.
    ASSERT_TRUE(Files::WriteAllText(dir / "blocked", "not a folder"));
    PlayerPrefs::Open(dir / "blocked");
    EXPECT_TRUE(Debug::Lines().empty()) << "an absent settings file is a first start, not an error";
    PlayerPrefs::SetInt("PlayerCoin", 5);

    EXPECT_FALSE(PlayerPrefs::Save());
    // A failed save keeps the store marked as changed, which is what makes the later retries
    // happen.
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    // 20 s is long enough for automatic attempts to come due. They fail as well, but the log still
    // holds one line after the second explicit Save.
    for (int frame = 0; frame < 40; ++frame) PlayerPrefs::Tick(0.5);
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(Debug::Lines().size(), 1u);
    EXPECT_NE(Debug::Lines()[0].text.find((dir / "blocked" / "prefs.json").string()), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCoin"), 5);

    // Once the folder can be made, the retry succeeds.
    ASSERT_TRUE(Files::Delete(dir / "blocked"));
    // Ten ticks make 5 s, enough for one more attempt to fall due. The test only deletes the
    // blocking file, so the folder has to be created by the save itself.
    for (int frame = 0; frame < 10; ++frame) PlayerPrefs::Tick(0.5);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_NE(ReadText(dir / "blocked" / "prefs.json").find("\"PlayerCoin\":5"), std::string::npos);
}

// The probe is a separate process, so what it reads was really on disk.
TEST_F(PlayerPrefsTest, ValuesSurviveARestartOfTheProcess) {
    const fs::path data = dir / "data";
    // The commands run in sequence within one process, and the inner quotes keep the scene name
    // with its space as a single argument.
    RunProbe(data, "set-int PlayerCoin -75 set-float EnergyFillRate 0.055 set-string LastLoadedSceneName "
                   "'Environment 2'");
    // A second process reads the values back and prints one line per query; the key that was never
    // set is answered with no.
    EXPECT_EQ(
        RunProbe(data, "get-int PlayerCoin get-float EnergyFillRate get-string LastLoadedSceneName has nope"),
        "-75\n0.055\nEnvironment 2\nno\n");

    // A process that dies without closing keeps what the store saved on its own, and only that.
    RunProbe(data, "set-int PlayerCoin 10 tick 5 quit-now");
    EXPECT_EQ(RunProbe(data, "get-int PlayerCoin"), "10\n");
    // 4.9 s is short of the five the store waits, so the 11 is lost with the process and the 10
    // from the run before is still there.
    RunProbe(data, "set-int PlayerCoin 11 tick 4.9 quit-now");
    EXPECT_EQ(RunProbe(data, "get-int PlayerCoin"), "10\n");
}

} // namespace
