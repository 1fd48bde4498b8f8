// A layout file that is not what a save writes: damaged or unreadable in every way a file can be (moved
// aside, its last good copy read, one new building only when both are gone), odd values repaired record by
// record, repeated indices collapsed, a tower taller than six cut, and the tutorial's discard keeping the
// tower when the settings fell back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "LayoutFixture.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/SavedFile.h"

namespace {

namespace fs = std::filesystem;

// Adds to the layout fixture what damaged files need: a restore that runs to its end with a clean
// log, and helpers to list, remove and parse the copies found beside the layout file.
class LayoutRecoveryTest : public battlefield_testing::LayoutTest {
protected:
    /// Restores the tower and runs until every record had its turn.
    BuildingManager* Restore(size_t records) {
        BuildingManager* m = StartRestore();
        // Cleared after the environment has loaded and the restore was asked for, but before time
        // runs, so the line counts in the tests cover what the timed restore itself reports.
        engine::Debug::Clear();
        // The last of n records is due at 0.6 + 0.2 * n, and 0.1 s is left over: three records run
        // to 1.3 s. With 0 records it runs to 0.7 s, past the 0.6 s at which a new building
        // appears.
        RunUntil(restoreStart + 0.6 + 0.2 * static_cast<double>(records) + 0.1);
        return m;
    }
    // The dot at the end of the prefix spares Building.json itself but takes the .bak file along
    // with the copies moved aside. remove_all is needed because one of those copies can be a
    // folder.
    void ClearAside() {
        for (const std::string& name : FilesStartingWith("Building.json.")) fs::remove_all(dataDir / name);
    }
    // Copies of a damaged backup are named Building.json.bak.corrupt- and do not match this
    // prefix, so they are not counted here.
    std::vector<std::string> Aside() const { return FilesStartingWith("Building.json.corrupt-"); }
    // A text that does not parse fails the test through EXPECT_TRUE, but the function still
    // returns, so callers check the size before they use the records.
    static std::vector<BuildUIData> Parsed(const std::string& text) {
        BuildUIDataListWrapper wrapper;
        std::string error;
        EXPECT_TRUE(engine::JsonRecord::FromJson(text, wrapper, error)) << error;
        return wrapper.buildUIDataList;
    }
    std::vector<BuildUIData> Tower() const {
        return {Record(1, 0, 2, 1, 300), Record(2, 4, 1, 0, 0), Record(3, 6, 1, 0, 0)};
    }
};

TEST_F(LayoutRecoveryTest, EveryKindOfUnreadableFileIsMovedAsideWithOneLineAndTheGameGoesOn) {
    const std::string good = LayoutText({Record(1, 0, 1, 0, 100)});
    const std::string record = Text(Record(1, 0, 1, 0, 100));
    struct Row {
        const char* label;
        std::string text;                          // written as the file, unless `make` says otherwise
        std::function<void(const fs::path&)> make; // puts something that is not a file in its place
    };
    // A missing field or a missing list counts as unreadable and is not filled with defaults,
    // unlike an empty list, which is a sound file. In "field named twice" the closing brace is cut
    // off so that a second gunIndex can be added inside the record.
    const Row rows[] = {
        {"truncated", good.substr(0, 60), {}},
        {"garbage", "\x01\xff not a layout \x7f", {}},
        {"empty", "", {}},
        {"zero bytes", std::string(40, '\0'), {}},
        {"wrong type", R"({"buildUIDataList":[{"buildIndex":"one"}]})", {}},
        {"fields left out", R"({"buildUIDataList":[{"buildIndex":1}]})", {}},
        {"just {}", "{}", {}},
        {"list renamed", "{\"buildUIDataLists\":[" + record + "]}", {}},
        {"list not a list", R"({"buildUIDataList":{}})", {}},
        {"member named twice", "{\"buildUIDataList\":[],\"buildUIDataList\":[" + record + "]}", {}},
        {"field named twice",
         "{\"buildUIDataList\":[" + record.substr(0, record.size() - 1) + ",\"gunIndex\":2}]}",
         {}},
        {"folder", "", [](const fs::path& p) { fs::create_directory(p); }},
        {"FIFO", "", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"link to nothing", "", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // This removes any .bak file too. With a good copy at hand the restore would use that
        // instead of starting with one new building.
        ClearAside();
        // The makers for the folder, the FIFO and the link need a free path; each of them fails if
        // something is already there.
        engine::Files::Delete(layoutPath());
        if (row.make)
            row.make(layoutPath());
        else
            WriteLayout(row.text);
        // Unlike a missing file, which leaves the count alone, a damaged one resets it. The 3 goes
        // to 0 and the new building makes it 1.
        PlayerDataPrefs::SetPlayerBuildCount(3);
        BuildingManager* m = Restore(1);

        EXPECT_EQ(LinesWith(layoutPath().string()), 1);
        EXPECT_EQ(ManagerErrorLines(), 1);
        EXPECT_FALSE(engine::Files::Present(layoutPath()));
        const std::vector<std::string> aside = Aside();
        // An assertion, not an expectation, because aside[0] is read next.
        ASSERT_EQ(aside.size(), 1u);
        // The folder, the FIFO and the link have no text to compare, and opening a FIFO to read
        // would wait for a writer.
        if (!row.make) {
            std::string kept;
            ASSERT_TRUE(engine::Files::ReadAllText(dataDir / aside[0], kept));
            EXPECT_EQ(kept, row.text);
        }
        ASSERT_EQ(m->buildingsList.size(), 1u);
        EXPECT_EQ(m->buildingsList[0]->gameObject()->name(), "Building1");
        EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 1);
    }
}

TEST_F(LayoutRecoveryTest, ADamagedFileGivesWayToItsLastGoodCopy) {
    BuildingManager* m = Restore(0); // no file: one new building
    ASSERT_EQ(m->buildingsList.size(), 1u);
    const std::string first = LayoutText(Tower());
    // Written under a running manager that has one building. Its next save replaces these three
    // records, so the live file then holds one building and the backup three.
    WriteLayout(first);
    // The save keeps what it replaces, once that reads back sound.
    m->SaveBuildingAllUIData();
    std::string backup;
    ASSERT_TRUE(engine::Files::ReadAllText(engine::SavedFile::BackupPath(layoutPath()), backup));
    EXPECT_EQ(backup, first);

    // The manager's own save held one building, so finding three after this restore shows that
    // they came from the backup.
    WriteLayout(first.substr(0, first.size() / 2));
    m = Restore(3);
    ASSERT_EQ(m->buildingsList.size(), 3u);
    for (int i = 0; i < 3; ++i) ExpectRecord(*m->buildingsList[i]->buildData, Tower()[i]);
    // A single error line covers both the damaged file and the use of its copy.
    EXPECT_EQ(ManagerErrorLines(), 1);
    EXPECT_EQ(LinesWith("Building.json.bak is used"), 1);
    EXPECT_EQ(Aside().size(), 1u);

    // Both damaged: one line, and one new building.
    ClearAside();
    WriteLayout("{");
    // ClearAside has just removed the backup, so a new one is written. Its text is valid JSON but
    // not an object holding the list, and that counts as damaged too.
    ASSERT_TRUE(engine::Files::WriteAllText(engine::SavedFile::BackupPath(layoutPath()), "[]"));
    m = Restore(1);
    EXPECT_EQ(ManagerErrorLines(), 1);
    EXPECT_EQ(LinesWith("starting with one new building"), 1);
    EXPECT_EQ(m->buildingsList.size(), 1u);
    EXPECT_EQ(FilesStartingWith("Building.json.bak.corrupt-").size(), 1u);
}

TEST_F(LayoutRecoveryTest, OddValuesAreRepairedRecordByRecordAndTheRestOfTheTowerStays) {
    struct Row {
        const char* label;
        // Changes one field of the middle record, number 1 counted from 0, which is why the
        // expected field names contain [1].
        std::function<void(BuildUIData&)> odd;
        const char* field; // named in the one log line
        std::function<void(const BuildingUIData&)> expect;
    };
    // Building levels are brought to the nearest of 1 and 5, so 6 becomes 5 and 0 becomes 1. A gun
    // index that names no gun becomes 6, the value for no gun, and negative steps, gun levels and
    // coins become 0.
    const Row rows[] = {
        {"level 6", [](BuildUIData& r) { r.buildLevel = 6; }, "buildUIDataList[1].buildLevel",
         [](const BuildingUIData& b) { EXPECT_EQ(b.buildingLevel, 5); }},
        {"level 0", [](BuildUIData& r) { r.buildLevel = 0; }, "buildUIDataList[1].buildLevel",
         [](const BuildingUIData& b) { EXPECT_EQ(b.buildingLevel, 1); }},
        {"gun 9",
         [](BuildUIData& r) {
             r.gunIndex = 9;
             r.isContainGun = true;
         },
         "buildUIDataList[1].gunIndex",
         [](const BuildingUIData& b) {
             EXPECT_EQ(b.gunIndex, 6);
             // Clearing the gun also clears its flag, and the two changes share the one log line,
             // which names gunIndex.
             EXPECT_FALSE(b.isContainGun);
         }},
        {"gun -1", [](BuildUIData& r) { r.gunIndex = -1; }, "buildUIDataList[1].gunIndex",
         [](const BuildingUIData& b) { EXPECT_EQ(b.gunIndex, 6); }},
        {"gun flag without a gun",
         [](BuildUIData& r) {
             // The index already says that there is no gun, so the flag is what gives way and what
             // the log names.
             r.gunIndex = 6;
             r.isContainGun = true;
         },
         "buildUIDataList[1].isContainGun", [](const BuildingUIData& b) { EXPECT_FALSE(b.isContainGun); }},
        {"negative step", [](BuildUIData& r) { r.gunUpgradeValue = -3; },
         "buildUIDataList[1].gunUpgradeValue",
         [](const BuildingUIData& b) { EXPECT_EQ(b.gunUpgradeValue, 0); }},
        {"negative gun level", [](BuildUIData& r) { r.gunLevel = -1; }, "buildUIDataList[1].gunLevel",
         [](const BuildingUIData& b) { EXPECT_EQ(b.gunLevel, 0); }},
        {"negative spend", [](BuildUIData& r) { r.totalCoinSpend = -500; },
         "buildUIDataList[1].totalCoinSpend",
         [](const BuildingUIData& b) { EXPECT_EQ(b.coinSpendToUpgrade, 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ClearAside();
        std::vector<BuildUIData> tower = Tower();
        tower[1] = Record(2, 4, 1, 0, 0);
        row.odd(tower[1]);
        WriteLayout(LayoutText(tower));
        BuildingManager* m = Restore(3);

        EXPECT_EQ(ManagerErrorLines(), 1);
        EXPECT_EQ(LinesWith(row.field), 1);
        EXPECT_TRUE(Aside().empty()) << "a well-formed file is not moved aside";
        ASSERT_EQ(m->buildingsList.size(), 3u);
        // The neighbours of the odd record must come back with their saved values: the repair
        // changes one record, not the tower.
        ExpectRecord(*m->buildingsList[0]->buildData, tower[0]);
        ExpectRecord(*m->buildingsList[2]->buildData, tower[2]);
        row.expect(*m->buildingsList[1]->buildData);
        // A repaired record still counts as a building.
        EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 3);
    }
}

TEST_F(LayoutRecoveryTest, RepeatedIndicesCollapseToTheLastRecordAndTheFileNeverGrows) {
    // Records 1 and 2, counted from 0, both claim index 2. The later one wins, gun 2 at level 3
    // with 900 coins, and it takes the second place in the tower.
    const std::vector<BuildUIData> saved = {Record(1, 0, 1, 0, 100), Record(2, 4, 1, 0, 0),
                                            Record(2, 2, 3, 2, 900), Record(3, 6, 1, 0, 0)};
    const std::string original = LayoutText(saved);
    WriteLayout(original);
    // Each pass stands for another start of the game on the file that the quit before it left
    // behind.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        BuildingManager* m = Restore(saved.size());
        ASSERT_EQ(m->buildingsList.size(), 3u);
        ASSERT_EQ(m->buildingUIData.size(), 3u);
        ExpectRecord(*m->buildingsList[1]->buildData, saved[2]);
        // This save writes the three standing buildings, so the next start reads a file without
        // the repeated index.
        m->OnApplicationQuit();
        const std::vector<BuildUIData> written = Parsed(ReadLayout());
        ASSERT_EQ(written.size(), 3u) << "one record per standing building";
        EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 3);
        // Logged and kept aside only the first time: the saved file is sound from then on.
        EXPECT_EQ(LinesWith("buildIndex repeated: 2"), start == 0 ? 1 : 0);
        // Nothing clears the copies between passes, so a count of one on the third start means
        // that starts two and three added none.
        ASSERT_EQ(Aside().size(), 1u);
        std::string kept;
        ASSERT_TRUE(engine::Files::ReadAllText(dataDir / Aside()[0], kept));
        EXPECT_EQ(kept, original);
    }
}

TEST_F(LayoutRecoveryTest, AtMostSixBuildingsAreRestoredAndTheRestStaysInTheAsideCopy) {
    std::vector<BuildUIData> saved;
    // i % 6 keeps the guns within 0 to 5, so a tower that is too tall is the one odd thing about
    // this file.
    for (int i = 1; i <= 9; ++i) saved.push_back(Record(i, i % 6, 1, 0, 0));
    WriteLayout(LayoutText(saved));
    BuildingManager* m = Restore(saved.size());
    ASSERT_EQ(m->buildingsList.size(), 6u);
    for (int i = 0; i < 6; ++i) ExpectRecord(*m->buildingsList[i]->buildData, saved[i]);
    EXPECT_EQ(LinesWith("9 buildings, more than the 6 a tower holds"), 1);
    // No save is asked for here: the restore itself has already written the file back with six
    // records.
    EXPECT_EQ(Parsed(ReadLayout()).size(), 6u);
    ASSERT_EQ(Aside().size(), 1u);
    std::string kept;
    ASSERT_TRUE(engine::Files::ReadAllText(dataDir / Aside()[0], kept));
    EXPECT_EQ(Parsed(kept).size(), 9u);
}

TEST_F(LayoutRecoveryTest, TheTutorialDiscardKeepsTheTowerAsideWhenTheSettingsFellBack) {
    const std::string tower = LayoutText(Tower());
    for (const bool fellBack : {true, false}) {
        SCOPED_TRACE(fellBack ? "settings damaged" : "a real first start");
        ClearAside();
        // With no settings file, Open counts as a first start and FellBack is false; with the
        // cut-off text below it is true.
        engine::Files::Delete(dataDir / "prefs.json");
        if (fellBack) {
            ASSERT_TRUE(engine::Files::WriteAllText(dataDir / "prefs.json", "{\"ints\":{"));
        }
        engine::PlayerPrefs::Open(dataDir.path());
        ASSERT_EQ(engine::PlayerPrefs::FellBack(), fellBack);
        // SetUp had marked the tutorial as complete, but opening the settings again drops that.
        // Both passes therefore look like an unfinished tutorial, and FellBack is what tells them
        // apart.
        ASSERT_FALSE(PlayerDataPrefs::IsTutorialComplete());
        WriteLayout(tower);

        BuildingManager* m = Restore(1);
        EXPECT_EQ(m->buildingsList.size(), 1u) << "the tutorial's one building";
        // The path is free in both passes. After a fallback the tower was moved and its text
        // survives, while on a first start it was deleted.
        EXPECT_FALSE(engine::Files::Present(layoutPath()));
        if (fellBack) {
            ASSERT_EQ(Aside().size(), 1u);
            std::string kept;
            ASSERT_TRUE(engine::Files::ReadAllText(dataDir / Aside()[0], kept));
            EXPECT_EQ(kept, tower);
            EXPECT_EQ(LinesWith("is not deleted"), 1);
        } else {
            EXPECT_TRUE(Aside().empty()) << "a first start discards as before";
        }
        // Closed so that the next pass can delete prefs.json and open the settings afresh.
        engine::PlayerPrefs::Close();
    }
}

} // namespace
