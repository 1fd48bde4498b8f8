// Whole-file reads and atomic writes: content round-trips byte for byte, a crash in the middle of a write
// leaves the old or the new file (never a mix), and damaged files are moved aside without losing bytes.
#include "engine/platform/Files.h"

#include "engine/platform/DataFolder.h"

#include "support/Processes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::DataFolder;
using engine::Files;
using testing_support::ReadText;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Lists one folder without descending into it. A directory iterator gives entries in no fixed
// order, so the names are sorted and tests can compare the result with an exact list, which also
// shows up stray temporary files.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs WriteAllText in a child process that dies at `stage`; returns the child's exit status.
int WriteAndDieAt(Files::WriteStage stage, const fs::path& path, const std::string& text) {
    // The child gets its own copy of the process, so the hook it installs never reaches the parent
    // and needs no reset there.
    pid_t child = fork();
    if (child == 0) {
        Files::SetWriteFaultHook([stage](Files::WriteStage reached) {
            // _exit ends the child on the spot, without destructors or exit handlers. That
            // imitates a crash and keeps the child from running the fixture's cleanup or the rest
            // of the test run.
            if (reached == stage) _exit(3);
        });
        Files::WriteAllText(path, text);
        // Reached only if the hook did not fire, so status 0 tells the caller that the write ran
        // past the wanted stage.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 3 means the child died at the wanted stage, and -1 means it ended in another way, such as by
    // a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A moved-aside name split into its UTC stamp and its number (1 when it has no "-N"); ok is false when the
// name is not prefs.json.corrupt-YYYYMMDDTHHMMSSZ[-N].
struct AsideName {
    bool ok = false;
    std::string stamp;
    int number = 0;
};

// Checks the name from left to right and returns early with ok still false at the first mismatch,
// so stamp and number count only when ok is true. For example,
// "prefs.json.corrupt-20240102T030405Z-2" gives the stamp "20240102T030405Z" and the number 2.
AsideName ParseAsideName(const fs::path& path) {
    const std::string prefix = "prefs.json.corrupt-";
    const std::string name = path.filename().string();
    AsideName result;
    // The length check comes first because the loop below indexes 16 stamp characters without
    // checking again.
    if (!name.starts_with(prefix) || name.size() < prefix.size() + 16) return result;
    result.stamp = name.substr(prefix.size(), 16);
    for (size_t i = 0; i < 16; ++i) {
        char c = result.stamp[i];
        // Eight date digits fill positions 0 to 7, 'T' is at 8, six time digits fill 9 to 14, and
        // 'Z' is at 15.
        bool wanted = i == 8 ? c == 'T' : i == 15 ? c == 'Z' : (c >= '0' && c <= '9');
        if (!wanted) return result;
    }
    std::string rest = name.substr(prefix.size() + 16);
    if (rest.empty()) {
        result.number = 1;
    } else {
        // A lone "-" is refused by the length test. The search starts at 1 to skip the dash, so
        // std::stoi is given digits only.
        if (rest.size() < 2 || rest[0] != '-' || rest.find_first_not_of("0123456789", 1) != std::string::npos)
            return result;
        result.number = std::stoi(rest.substr(1));
    }
    result.ok = true;
    return result;
}

class FilesTest : public ::testing::Test {
protected:
    // The hook is set through the class and not through an object, so it would outlive the test
    // and fire during writes in later ones. An empty function removes it.
    void TearDown() override { Files::SetWriteFaultHook({}); }
    TempDir dir;
};

TEST_F(FilesTest, WriteThenReadGivesTheSameBytesAndLeavesNoTemporaryFile) {
    std::string bytes("line one\nline \"two\"\r\n");
    // Appended by itself because a string built from a literal stops at the first zero byte.
    bytes.push_back('\0');
    bytes += "\xff\xfe after a zero byte";
    bytes += std::string(200000, 'x'); // more than one read buffer
    const fs::path file = dir / "nested" / "deeper" / "data.bin";

    ASSERT_TRUE(Files::WriteAllText(file, bytes)); // creates the missing folders
    EXPECT_EQ(ReadText(file), bytes);
    // Much shorter than the content before it, so a tail of the old bytes would show if the file
    // were written over in place without being cut.
    ASSERT_TRUE(Files::WriteAllText(file, "short"));
    EXPECT_EQ(ReadText(file), "short");
    ASSERT_TRUE(Files::WriteAllText(file, ""));
    EXPECT_EQ(ReadText(file), "");
    // Proves two things: no temporary file is left after three writes, and the empty write left an
    // empty file instead of removing it.
    EXPECT_EQ(Names(dir / "nested" / "deeper"), std::vector<std::string>{"data.bin"});
}

TEST_F(FilesTest, FailuresReportAReasonAndTouchNothing) {
    std::string text = "stale", error;
    EXPECT_FALSE(Files::ReadAllText(dir / "absent.txt", text, &error));
    // A failed read empties the output, so a caller that ignores the result does not go on with
    // stale text.
    EXPECT_EQ(text, "");
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(Files::ReadAllText(dir.path(), text, &error)) << "a folder is not a file";
    EXPECT_FALSE(error.empty());

    // A regular file where a parent folder should be: nothing can be written below it.
    ASSERT_TRUE(Files::WriteAllText(dir / "blocker", "keep me"));
    error.clear();
    EXPECT_FALSE(Files::WriteAllText(dir / "blocker" / "child.txt", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadText(dir / "blocker"), "keep me");

    // A folder in the target's place cannot be replaced; the temporary file is cleaned up.
    fs::create_directory(dir / "target");
    error.clear();
    // The rename is the step that fails here, since a regular file cannot be renamed over a
    // folder.
    EXPECT_FALSE(Files::WriteAllText(dir / "target", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir / "target"));
    EXPECT_FALSE(Files::Exists(dir / "target.tmp"));
}

TEST_F(FilesTest, OnlyRegularFilesAreReadAndNothingWaitsForAWriter) {
    // A plain open of a FIFO for reading blocks until some process opens it for writing. No one
    // does so here, so a read that opened it that way would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    // Each row pairs a path with words that the reported reason must contain.
    const std::pair<fs::path, const char*> rows[] = {
        {dir / "fifo", "FIFO"},
        {dir.path(), "folder"},
        {"/dev/null", "not a regular file"},
        {dir / "dangling", "a link to nothing"},
    };
    for (const auto& [path, reason] : rows) {
        std::string text = "stale", error;
        EXPECT_FALSE(Files::ReadAllText(path, text, &error)) << path;
        EXPECT_EQ(text, "");
        EXPECT_NE(error.find(reason), std::string::npos) << path << ": " << error;
    }
    // Present sees the link itself, while Exists follows it to its target and finds nothing.
    EXPECT_TRUE(Files::Present(dir / "dangling"));
    EXPECT_FALSE(Files::Exists(dir / "dangling"));
}

TEST_F(FilesTest, EachProcessWritesThroughATemporaryFileOfItsOwn) {
    const fs::path file = dir / "prefs.json";
    // A process stopped between writing its temporary file and the rename, as a slow or killed game is.
    fs::path seen;
    pid_t child = fork();
    if (child == 0) {
        Files::SetWriteTargetHook([](Files::WriteStage stage, const fs::path&) {
            if (stage == Files::WriteStage::TempWritten) _exit(3);
        });
        Files::WriteAllText(file, "the other process's longer content");
        _exit(0);
    }
    int status = 0;
    // The wait also reaps the child, so its process is wholly gone, not even a zombie, before the
    // parent writes below.
    waitpid(child, &status, 0);
    // The temporary name ends in the writer's process id, which keeps two processes that save the
    // same file from sharing one temporary file.
    const std::string stray = "prefs.json.tmp-" + std::to_string(child);
    // The stray file alone is present: the child stopped before the rename, so prefs.json was
    // never made.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{stray});

    // This process's write neither reads nor reuses it, and removes it once its owner is gone.
    ASSERT_TRUE(Files::WriteAllText(file, "short"));
    EXPECT_EQ(ReadText(file), "short");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(FilesTest, CrashBeforeTheRenameKeepsTheOldFileAndTheNextWriteStillWorks) {
    const fs::path file = dir / "prefs.json";
    ASSERT_TRUE(Files::WriteAllText(file, "old content"));

    // The expected 3 matters as much as the content check below: it proves that the child died at
    // this stage and did not skip or finish the write.
    EXPECT_EQ(WriteAndDieAt(Files::WriteStage::TempWritten, file, "new content that never lands"), 3);
    EXPECT_EQ(ReadText(file), "old content");

    ASSERT_TRUE(Files::WriteAllText(file, "new content"));
    EXPECT_EQ(ReadText(file), "new content");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"prefs.json"})
        << "the stray temporary file is reused";
}

TEST_F(FilesTest, CrashRightAfterTheRenameHasTheCompleteNewFile) {
    const fs::path file = dir / "prefs.json";
    ASSERT_TRUE(Files::WriteAllText(file, "old content"));
    // Once the rename is done the new content is in place, and a crash afterwards can no longer
    // bring back the old one.
    EXPECT_EQ(WriteAndDieAt(Files::WriteStage::Renamed, file, "new content"), 3);
    EXPECT_EQ(ReadText(file), "new content");
}

TEST_F(FilesTest, HookSeesTheStagesInOrderWithTheTargetUntouchedUntilTheRename) {
    const fs::path file = dir / "a.txt";
    ASSERT_TRUE(Files::WriteAllText(file, "before"));
    std::vector<std::string> seen;
    // The hook runs inside WriteAllText and reads the target at each stage, so every entry pairs a
    // stage with what another reader would see at that moment.
    Files::SetWriteFaultHook([&](Files::WriteStage stage) {
        std::string now;
        Files::ReadAllText(file, now);
        seen.push_back((stage == Files::WriteStage::TempWritten ? "temp:" : "renamed:") + now);
    });
    ASSERT_TRUE(Files::WriteAllText(file, "after"));
    // Comparing the whole list checks the order and also that each stage is reported exactly once.
    EXPECT_EQ(seen, (std::vector<std::string>{"temp:before", "renamed:after"}));

    Files::SetWriteFaultHook({});
    seen.clear();
    ASSERT_TRUE(Files::WriteAllText(file, "again"));
    EXPECT_TRUE(seen.empty());
}

TEST_F(FilesTest, MoveAsideKeepsTheBytesUnderATimestampedNameThatNeverOverwrites) {
    const fs::path file = dir / "prefs.json";
    ASSERT_TRUE(Files::WriteAllText(file, "first"));
    // MoveAside returns the new path, or an empty path when there was nothing to move, as the last
    // check of this test shows.
    fs::path first = Files::MoveAside(file);
    ASSERT_FALSE(first.empty());
    AsideName firstName = ParseAsideName(first);
    ASSERT_TRUE(firstName.ok) << first;
    EXPECT_EQ(firstName.number, 1) << "no number while the plain name is free";
    EXPECT_EQ(first.parent_path(), dir.path());
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_EQ(ReadText(first), "first");

    // More damaged files within the same second get "-2", "-3", ...; the earlier ones stay as they were.
    // A second boundary between the moves changes the stamp instead, so such a round is simply repeated.
    bool sameSecondSeen = false;
    // Stops after the first round that fits within one second. The limit of five keeps the test
    // from looping for ever, and the flag checked afterwards fails it if no round fitted.
    for (int round = 0; round < 5 && !sameSecondSeen; ++round) {
        std::vector<fs::path> moved;
        for (const char* text : {"a", "b", "c"}) {
            ASSERT_TRUE(Files::WriteAllText(file, text));
            moved.push_back(Files::MoveAside(file));
            ASSERT_FALSE(moved.back().empty());
        }
        AsideName a = ParseAsideName(moved[0]), b = ParseAsideName(moved[1]), c = ParseAsideName(moved[2]);
        ASSERT_TRUE(a.ok && b.ok && c.ok) << moved[0] << " " << moved[1] << " " << moved[2];
        // Comparing the first and last stamps is enough to spot a second boundary anywhere in the
        // round.
        if (a.stamp != c.stamp) continue;
        sameSecondSeen = true;
        EXPECT_EQ(b.stamp, a.stamp);
        // Numbers are compared with a.number and not with fixed values because the file moved at
        // the top may share this second. If it does, the round gives 2, 3, 4; if not, it gives 1,
        // 2, 3.
        EXPECT_EQ(b.number, a.number + 1);
        EXPECT_EQ(c.number, a.number + 2);
        EXPECT_EQ(ReadText(moved[0]), "a");
        EXPECT_EQ(ReadText(moved[1]), "b");
        EXPECT_EQ(ReadText(moved[2]), "c");
    }
    EXPECT_TRUE(sameSecondSeen);
    EXPECT_EQ(ReadText(first), "first");

    EXPECT_TRUE(Files::MoveAside(dir / "absent.json").empty());
}

TEST_F(FilesTest, ExistsAndDelete) {
    const fs::path file = dir / "gone.txt";
    EXPECT_FALSE(Files::Exists(file));
    ASSERT_TRUE(Files::WriteAllText(file, "x"));
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_TRUE(Files::Delete(file));
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_TRUE(Files::Delete(file)) << "deleting what is absent leaves the wanted state";
    // Exists accepts folders too, unlike ReadAllText, which refuses them.
    EXPECT_TRUE(Files::Exists(dir.path()));
}

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // A null value removes the variable for the scope, which differs from setting it to an empty
    // string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, since the pointer from getenv may stop being
        // valid once the environment is modified.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive this
    // object, as a string literal does.
    const char* name_;
    // Empty when the variable was not set, so the destructor can unset it again instead of leaving
    // an empty value.
    std::optional<std::string> old_;
};

// HOME stays replaced for the whole test, while each inner block sets XDG_DATA_HOME and restores
// it at its closing brace, so the three cases do not affect one another.
TEST(DataFolderTest, DesktopDefaultFollowsXdgDataHomeOrFallsBackToHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(DataFolder::DesktopDefault("Studio", "Tower"), fs::path("/data/xdg/Studio/Tower"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/xdg"); // not absolute: ignored, as the XDG rules say
        EXPECT_EQ(DataFolder::DesktopDefault("Studio", "Tower"),
                  fs::path("/home/player/.local/share/Studio/Tower"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::DesktopDefault("Studio", "Tower"),
                  fs::path("/home/player/.local/share/Studio/Tower"));
    }
}

// SetPath leaves the disk alone. The first call to Path makes the folder along with its missing
// parent "from".
TEST(DataFolderTest, ChosenFolderIsCreatedWhenFirstAskedFor) {
    TempDir dir;
    const fs::path chosen = dir / "from" / "command-line";
    DataFolder::SetPath(chosen);
    EXPECT_FALSE(Files::Exists(chosen)) << "nothing is made before it is needed";
    EXPECT_EQ(DataFolder::Path(), chosen);
    EXPECT_TRUE(fs::is_directory(chosen));
}

} // namespace
