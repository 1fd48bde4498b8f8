// The tower's layout file and the chosen guns: the timed restore and the Play button's bounce, the exact
// compact text a save writes, settings text that cannot be read, and the save at quit with the one-time
// discard of the tutorial tower.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"

namespace {

using LayoutFileTest = battlefield_testing::LayoutTest;

TEST_F(LayoutFileTest, TowerOfThreeIsRebuiltOneBuildingEveryFifthOfASecondThenPlayBounces) {
    // Set before StartRestore, because that call loads the environment.
    withScreenManager = true;
    PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(true);
    PlayerDataPrefs::SetPlayerBuildCount(5); // corrected to the file's count
    // Record takes index, gun, building level, gun step and coins spent. Gun 6 stands for a
    // building without a gun, so the lowest floor here is bare.
    const std::vector<BuildUIData> saved = {Record(1, 4, 2, 1, 700), Record(2, 0, 1, 0, 300),
                                            Record(3, 6, 1, 0, 0)};
    WriteLayout(LayoutText(saved));
    BuildingManager* m = StartRestore();

    // The nth saved building is due 0.6 + 0.2 * n seconds after the restore is asked for: 0.8, 1.0
    // and 1.2 s.
    const std::pair<double, size_t> steps[] = {{0.8, 1}, {1.0, 2}, {1.2, 3}};
    for (const auto& [at, count] : steps) {
        // RunUntil takes world time, hence the added restoreStart. Checking one step before and
        // then at the due time pins each placement to a single step, so a change in the delay
        // shows in either direction.
        RunUntil(restoreStart + at - kStep);
        EXPECT_EQ(m->buildingsList.size(), count - 1) << "just before " << at << " s";
        RunUntil(restoreStart + at);
        EXPECT_EQ(m->buildingsList.size(), count) << "at " << at << " s";
    }
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 3);
    EXPECT_TRUE(m->canWeStartPlayGame);

    // The third building was placed at 1.2 s; this gives it frames of its own before its values
    // and height are compared.
    Run(0.25);
    ASSERT_EQ(m->buildingUIData.size(), 3u);
    // Floors are 2.3 apart and the lowest stands at 0.5. The first record is the top floor, so
    // three buildings give 0.5 + 2 * 2.3 = 5.1 for record 0.
    const float heights[] = {5.1f, 2.8f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        Building* b = m->buildingsList[i].get();
        EXPECT_EQ(b->gameObject()->name(), "Building" + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(b->transform()->position().y, heights[i]);
        // This compares pointers, not contents: the manager's list and the building must share one
        // record, or a change made through the building would be missing from the list.
        EXPECT_EQ(m->buildingUIData[i], b->buildData);
        ExpectRecord(*b->buildData, saved[i]);
        // The saved gun index doubles as the building type, so the two numberings have to stay in
        // step.
        EXPECT_EQ(b->buildingType, static_cast<BuildingType>(saved[i].gunIndex));
    }

    // Half a second after the last building, the Play button's bounce starts: 0.25 s per building of
    // delay, then 0.25 s up to 80.
    RunUntil(restoreStart + 1.7 + 0.75 + 0.25 - kStep);
    // 1.7 s is the last placement at 1.2 s plus the half second. Three buildings add 3 * 0.25 =
    // 0.75 s of delay and the move takes 0.25 s, so the button arrives at 2.7 s and not a step
    // earlier.
    EXPECT_NE(playBtn->transform()->localPosition().y, 80);
    RunUntil(restoreStart + 1.7 + 0.75 + 0.25);
    EXPECT_FLOAT_EQ(playBtn->transform()->localPosition().y, 80);
}

TEST_F(LayoutFileTest, NoFileOrAnEmptyListStartsOneNewBuildingAtOnce) {
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "empty list" : "no file");
        // The passes share one data folder, so any file already at the path is removed before the
        // pass sets up its own case.
        engine::Files::Delete(layoutPath());
        if (withFile) WriteLayout(R"({"buildUIDataList":[]})");
        PlayerDataPrefs::SetPlayerBuildCount(2);
        BuildingManager* m = StartRestore();
        // The new building comes at 0.6 s, which is 0.2 s before the first building of a saved
        // tower would.
        RunUntil(restoreStart + 0.6 - kStep);
        EXPECT_TRUE(m->buildingsList.empty());
        RunUntil(restoreStart + 0.6);
        ASSERT_EQ(m->buildingsList.size(), 1u);
        // The name is Building1 in both passes, although the stored count ends at 3 in one of
        // them, so it does not follow that count.
        EXPECT_EQ(m->buildingsList[0]->gameObject()->name(), "Building1");
        // An empty file corrects the count to 0 first; a missing file leaves it.
        EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), withFile ? 1 : 3);
    }
}

TEST_F(LayoutFileTest, SaveWritesTheCompactTextInTowerOrderAndReadsBackToTheSameTower) {
    BuildingManager* m = LoadEnvironment();
    world->Frame(kStep);
    m->SpawnBuilding(true, 0, true, false);
    Run(0.3);
    m->SpawnBuilding(true, 0, true, false);
    Run(0.3);
    // A gun on the bottom building, then dragged to the top: the drop renumbers, sorts and saves.
    Building* dragged = m->buildingsList[1].get();
    Building* other = m->buildingsList[0].get();
    // A reference to the live record. The edits below change what the next save writes, with no
    // call to hand them over.
    BuildingUIData& up = *dragged->buildData;
    up.isContainGun = true;
    up.gunIndex = 1;
    up.buildingLevel = 3;
    up.gunUpgradeValue = 2;
    up.coinSpendToUpgrade = 1234;
    // Health and price come from the same gun and step as the record, gun 1 at step 2. A restored
    // building sets both from the gun table, so other numbers here would make the second save
    // differ from the first.
    up.hpValue = gameData->weapons[1].buildData[2].health;
    up.upgradeValue = gameData->weapons[1].buildData[2].upgradeCost;
    other->buildData->hpValue = 100;
    other->buildData->upgradeValue = 40;
    // Positions run from the bottom and build indices from the top. With two buildings, position 1
    // gives index 1 and position 0 gives index 2.
    up.buildIndex = m->FindSwapObjectIndex(m->buildingYPositions[1]);
    other->buildData->buildIndex = m->FindSwapObjectIndex(m->buildingYPositions[0]);
    // Both records need their new index before the sorts, which put the dragged building first.
    // The record list and the building list are sorted separately, and both must end in the same
    // order.
    m->SortBuildingUIData();
    m->SortBuildingData();
    m->SaveBuildingAllUIData();

    // Spelled out by hand so that a renamed key, a changed key order or an added space fails. Two
    // live fields have other names in the file: buildingLevel is written as buildLevel, and
    // coinSpendToUpgrade as totalCoinSpend.
    const std::string expected =
        "{\"buildUIDataList\":[{\"buildIndex\":1,\"upgradeValue\":" + std::to_string(up.upgradeValue) +
        ",\"hpValue\":" + std::to_string(up.hpValue) +
        ",\"buildLevel\":3,\"isContainGun\":true,\"gunIndex\":1,\"gunUpgradeValue\":2,\"gunLevel\":0,"
        "\"totalCoinSpend\":1234},{\"buildIndex\":2,\"upgradeValue\":40,\"hpValue\":100,\"buildLevel\":" +
        std::to_string(other->buildData->buildingLevel) +
        ",\"isContainGun\":false,\"gunIndex\":6,\"gunUpgradeValue\":0,\"gunLevel\":0,\"totalCoinSpend\":0}]}";
    EXPECT_EQ(ReadLayout(), expected);
    EXPECT_EQ(m->buildingsList[0].get(), dragged);
    // The prefix would also match a backup or a copy moved aside, so this expects neither of
    // those.
    EXPECT_EQ(FilesStartingWith("Building"), std::vector<std::string>{"Building.json"}); // no temporary left

    BuildingManager* restored = StartRestore();
    // Two buildings are due at 0.8 and 1.0 s; the rest of the time lets them settle before heights
    // and values are read.
    RunUntil(restoreStart + 1.25);
    ASSERT_EQ(restored->buildingsList.size(), 2u);
    Building* top = restored->buildingsList[0].get();
    EXPECT_EQ(top->buildData->gunIndex, 1);
    EXPECT_EQ(top->buildData->coinSpendToUpgrade, 1234);
    EXPECT_FLOAT_EQ(top->transform()->position().y, 2.8f);
    EXPECT_FLOAT_EQ(restored->buildingsList[1]->transform()->position().y, 0.5f);
    // Saving a restored tower must give the same text byte for byte, or the file would drift a
    // little with each start.
    restored->SaveBuildingAllUIData();
    EXPECT_EQ(ReadLayout(), expected);
}

TEST_F(LayoutFileTest, ChosenGunsAreLoadedWhenTheManagerIsEnabled) {
    // The list the manager keeps when the stored text is absent or cannot be read; the three rows
    // without a usable text expect exactly these numbers.
    editorGunNumbers = {2, 3, 5};
    struct Row {
        const char* label;
        const char* stored; // null: no key
        std::vector<int> expected;
        const char* line; // the "List Loaded" line, or null for none
        bool damaged;     // text moved under "PlayerNumbers.corrupt"
        int noticeLines;  // lines naming "PlayerNumbers"
    };
    // In the last row [4,9,1] becomes [4,1]: 9 is dropped with one notice, the order of the others
    // holds and the text stays under its key. Text that does not parse is moved away as a whole
    // instead.
    const Row rows[] = {
        {"three guns", R"({"numbers":[4,0,1]})", {4, 0, 1}, "List Loaded: 4, 0, 1", false, 0},
        {"no key", nullptr, {2, 3, 5}, nullptr, false, 1},
        {"truncated", R"({"numbers":[4,0)", {2, 3, 5}, nullptr, true, 1},
        {"garbage", "##?", {2, 3, 5}, nullptr, true, 1},
        // Only the number that names no gun goes; the rest of the paid loadout stays.
        {"not a gun type", R"({"numbers":[4,9,1]})", {4, 1}, "List Loaded: 4, 1", false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // This also removes the ".corrupt" key a previous row may have left, which would otherwise
        // fail the check for an undamaged row.
        engine::PlayerPrefs::DeleteAll();
        if (row.stored) engine::PlayerPrefs::SetString("PlayerNumbers", row.stored);
        engine::Debug::Clear();
        BuildingManager* m = LoadEnvironment();
        EXPECT_EQ(m->unlockGunNumber, row.expected);
        if (row.line) {
            ASSERT_EQ(LinesWith("List Loaded"), 1);
            EXPECT_TRUE(std::any_of(engine::Debug::Lines().begin(), engine::Debug::Lines().end(),
                                    [&](const engine::LogLine& l) { return l.text == row.line; }));
        } else {
            EXPECT_EQ(LinesWith("List Loaded"), 0);
        }
        EXPECT_EQ(LinesWith("PlayerNumbers"), row.noticeLines);
        EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerNumbers.corrupt"), row.damaged ? row.stored : "");
        // Damaged text is moved, not copied, so its old key must be gone. Text that was read, even
        // with one number dropped, keeps its key.
        EXPECT_EQ(engine::PlayerPrefs::HasKey("PlayerNumbers"), row.stored && !row.damaged);
    }
}

TEST_F(LayoutFileTest, ChosenGunsAreStoredAsCompactTextForTheNextScene) {
    BuildingManager* m = LoadEnvironment();
    m->unlockGunNumber = {2, 5, 3};
    m->SetPlayerGunData();
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerNumbers"), R"({"numbers":[2,5,3]})");
    // Emptied so that the "List Loaded" line found below has to come from the second load.
    engine::Debug::Clear();
    EXPECT_EQ(LoadEnvironment()->unlockGunNumber, (std::vector<int>{2, 5, 3}));
    EXPECT_TRUE(engine::Debug::Contains("List Loaded: 2, 5, 3"));
}

TEST_F(LayoutFileTest, QuitSavesTheTowerOnlyOnceItHasBeenRestored) {
    const std::vector<BuildUIData> saved = {Record(1, 0, 2, 1, 500), Record(2, 6, 1, 0, 0)};
    const std::string original = LayoutText(saved);
    struct Row {
        const char* label;
        double quitAt;
        bool saves;
    };
    // With two records the placements fall at 0.8 and 1.0 s, so 0.85 s is a quit with one building
    // standing and one still to come.
    for (const Row row : {Row{"mid-restore", 0.85, false}, Row{"before the restore", 0.0, false},
                          Row{"restored", 1.0, true}}) {
        SCOPED_TRACE(row.label);
        WriteLayout(original);
        // With quitAt 0 the environment is loaded but FetchGameData is not called, so no restore
        // is under way when the quit comes.
        BuildingManager* m = row.quitAt > 0 ? StartRestore() : LoadEnvironment();
        // LoadEnvironment alone does not set restoreStart. After StartRestore this repeats the
        // same moment, as no frame has run in between.
        restoreStart = world->time();
        RunUntil(restoreStart + row.quitAt);
        // A marker for the row that saves: 650 has to reach the file. In the other rows the file
        // must still read exactly as it did before the quit.
        if (row.saves) m->buildingsList[0]->buildData->coinSpendToUpgrade = 650;
        m->OnApplicationQuit();
        std::vector<BuildUIData> expected = saved;
        if (row.saves) expected[0].totalCoinSpend = 650;
        EXPECT_EQ(ReadLayout(), LayoutText(expected));
    }
}

TEST_F(LayoutFileTest, ASaveWhileTheRestoreIsPlacingTheTowerKeepsTheBuildingsNotYetPlaced) {
    const std::vector<BuildUIData> saved = {Record(1, 0, 1, 0, 300), Record(2, 4, 1, 0, 400),
                                            Record(3, 6, 1, 0, 0)};
    WriteLayout(LayoutText(saved));
    BuildingManager* m = StartRestore();
    RunUntil(restoreStart + 0.8); // the first building stands, two are still to come
    ASSERT_EQ(m->buildingsList.size(), 1u);
    m->buildingsList[0]->buildData->coinSpendToUpgrade = 450; // a purchase on it, saved at once
    m->SaveBuildingAllUIData();
    // The standing building is written with its new 450 coins, and the two still to come keep the
    // values they had in the file.
    std::vector<BuildUIData> expected = saved;
    expected[0].totalCoinSpend = 450;
    EXPECT_EQ(ReadLayout(), LayoutText(expected));

    RunUntil(restoreStart + 1.5);
    ASSERT_EQ(m->buildingsList.size(), 3u) << "the restore still places every saved building";
    for (size_t i = 0; i < 3; ++i) ExpectRecord(*m->buildingsList[i]->buildData, expected[i]);
    // Once all three stand, the text must be the same again: a waiting record that was still added
    // to the save would now appear twice.
    m->SaveBuildingAllUIData();
    EXPECT_EQ(ReadLayout(), LayoutText(expected));
}

TEST_F(LayoutFileTest, QuitAfterTheSecondUpgradeTutorialDropsTheTutorialTowerOnce) {
    PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(true);
    PlayerDataPrefs::SetPlayerBuildCount(1);
    WriteLayout(LayoutText({Record(1, 4, 1, 0, 0)}));
    BuildingManager* m = StartRestore();
    RunUntil(restoreStart + 1.0);
    // The first quit deletes the file, sets the count to 0 and raises the first-time flag. The
    // building itself stays in the scene, so the second quit below still has a tower to write.
    m->OnApplicationQuit();
    EXPECT_FALSE(engine::Files::Exists(layoutPath()));
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 0);
    EXPECT_TRUE(PlayerDataPrefs::IsSaveDataFirstTime());

    // Once done, a later quit keeps the tower.
    m->OnApplicationQuit();
    EXPECT_EQ(ReadLayout(), LayoutText({Record(1, 4, 1, 0, 0)}));
    // The second quit writes the layout but leaves the count at 0; a later restore takes the count
    // from the file.
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 0);
}

} // namespace
