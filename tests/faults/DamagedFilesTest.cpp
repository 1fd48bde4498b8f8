// Both saved files damaged in every way a file can be, one start each: the game reaches the home screen,
// the damaged file is moved aside, its last good copy restores the player (or, with both copies damaged,
// the settings fall back and the tower is kept aside), and no tower is ever lost.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "FaultFixture.h"

namespace {

using fault_testing::FaultTest;
using fault_testing::fs::path;
namespace fs = std::filesystem;

struct Damage {
    std::string label;
    std::function<void(const path&)> apply; // damages the file at the path
};

void Replace(const path& p, const std::string& text) {
    fs::remove_all(p);
    ASSERT_TRUE(engine::Files::WriteAllText(p, text));
}

std::string Read(const path& p) {
    std::string text;
    engine::Files::ReadAllText(p, text);
    return text;
}

// The damage table for one file whose sound content is `good`, its main member `member` (renamed and
// repeated by two rows) and `shape` a well-formed text of the wrong shape.
std::vector<Damage> DamageTable(const std::string& good, const std::string& member,
                                const std::string& shape) {
    std::vector<Damage> table;
    for (size_t length : {size_t{1}, good.size() / 3, good.size() / 2, good.size() - 1})
        table.push_back({"prefix of " + std::to_string(length) + " bytes",
                         [=](const path& p) { Replace(p, good.substr(0, length)); }});
    // Flips of the bytes that carry the structure: each leaves text that is not the file's JSON, so it is
    // damage the game must see (a flip inside a number is an edit, not damage).
    std::mt19937 random(13);
    std::vector<size_t> structural;
    for (size_t i = 0; i < good.size(); ++i)
        if (std::string("{}[]:,\"").find(good[i]) != std::string::npos) structural.push_back(i);
    for (int n = 0; n < 6; ++n) {
        const size_t at = structural[random() % structural.size()];
        const int bit = static_cast<int>(random() % 8);
        table.push_back({"bit " + std::to_string(bit) + " of byte " + std::to_string(at), [=](const path& p) {
                             std::string text = good;
                             text[at] = static_cast<char>(text[at] ^ (1 << bit));
                             Replace(p, text);
                         }});
    }
    const std::string quoted = "\"" + member + "\"";
    const size_t name = good.find(quoted);
    table.push_back({"empty", [](const path& p) { Replace(p, ""); }});
    table.push_back({"zero bytes", [=](const path& p) { Replace(p, std::string(good.size(), '\0')); }});
    table.push_back({"wrong shape", [=](const path& p) { Replace(p, shape); }});
    table.push_back({"member renamed", [=](const path& p) {
                         std::string text = good;
                         text[name + 1] = 'X';
                         Replace(p, text);
                     }});
    table.push_back({"member named twice", [=](const path& p) {
                         std::string text = good;
                         text.insert(name, quoted + ":{},");
                         Replace(p, text);
                     }});
    table.push_back({"FIFO", [](const path& p) {
                         fs::remove_all(p);
                         ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
                     }});
    table.push_back({"folder", [](const path& p) {
                         fs::remove_all(p);
                         fs::create_directories(p / "inside");
                     }});
    table.push_back({"dangling link", [](const path& p) {
                         fs::remove_all(p);
                         fs::create_symlink(p.parent_path() / "nowhere", p);
                     }});
    table.push_back({"unreadable", [](const path& p) { ::chmod(p.c_str(), 0); }});
    return table;
}

class DamagedFilesTest : public FaultTest {};

TEST_F(DamagedFilesTest, EveryDamageOfEitherFileReachesHomeAndLosesNoTower) {
    Prepare();
    const std::string goodPrefs = Read(prefsPath()), goodTower = Read(layoutPath());
    const bool root = ::geteuid() == 0; // root reads a file whatever its mode
    struct Target {
        const char* name;
        path file;
        std::vector<Damage> table;
    };
    const Target targets[] = {
        {"prefs.json", prefsPath(), DamageTable(goodPrefs, "ints", R"({"ints":{},"floats":{}})")},
        {"Building.json", layoutPath(), DamageTable(goodTower, "buildUIDataList", "{}")},
    };

    int tried = 0, home = 0, aside = 0, lost = 0, skipped = 0;
    for (const Target& target : targets) {
        for (const Damage& damage : target.table) {
            for (const bool bothCopies : {false, true}) {
                const std::string label =
                    std::string(target.name) + ", " + damage.label + (bothCopies ? ", .bak too" : "");
                SCOPED_TRACE(label);
                if (root && damage.label == "unreadable") {
                    ++skipped;
                    continue;
                }
                Prepare();
                damage.apply(target.file);
                if (bothCopies) damage.apply(FaultTest::Backup(target.file));
                const Run run = Start();
                ++tried;

                const bool atHome = AtHome(run);
                home += atHome;
                aside += static_cast<int>(Aside().size());
                EXPECT_TRUE(atHome) << run.output;
                if (!atHome) continue;
                const int buildings = Buildings(run.home);
                // A sound tower existed unless the layout and its copy were both damaged; it stands, or it is
                // kept in the folder byte for byte.
                bool towerKept = buildings == 6;
                for (const auto& entry : fs::directory_iterator(data()))
                    if (entry.path().filename().string().starts_with("Building.json") &&
                        fs::is_regular_file(entry.path()) && Read(entry.path()) == goodTower)
                        towerKept = true;
                const bool towerExisted = !(bothCopies && target.file == layoutPath());
                if (towerExisted && !towerKept) ++lost;
                EXPECT_TRUE(!towerExisted || towerKept) << buildings << " buildings\n" << run.output;
                if (!bothCopies) {
                    EXPECT_EQ(buildings, 6);
                    EXPECT_EQ(run.home["prefs"]["PlayerCoin"], kStartCoins) << "the player's progress stays";
                    EXPECT_EQ(run.home["prefs"]["CurrentLevel"], 1);
                    EXPECT_EQ(Aside().size(), 1u) << "the damaged file, moved aside";
                }
            }
        }
    }
    std::printf("damaged files: %d cases tried, %d reached home, %d files moved aside, %d towers lost "
                "(%d skipped: root reads unreadable files)\n",
                tried, home, aside, lost, skipped);
    EXPECT_EQ(lost, 0);
}

TEST_F(DamagedFilesTest, AScenarioFileThatIsAFifoIsRefusedAtOnce) {
    Prepare();
    ASSERT_EQ(mkfifo((dir / "fifo.txt").c_str(), 0644), 0);
    const Run run = Start("fifo.txt");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("FIFO"), std::string::npos) << run.output;
}

} // namespace
