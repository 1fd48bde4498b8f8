// The city screen's leaderboard: twenty rows drawn from the seeded generator around the player's fixed row.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EnvironmentSceneTest.h"
#include "Leaderboard/Script/LeaderboardItemManager.h"
#include "ScreenLookup.h"
#include "engine/core/Debug.h"

using Dunmarch::UIManager;
using engine::GameObject;
using VarnelKit::LeaderboardItemManager;

namespace {

// These tests open the city screen from a loaded level and read the leaderboard rows back from the
// texts, colours and switches the player would see. OpenCity has to run first, because Row finds
// its rows by their path in that scene. Drawn values are checked against the span their row
// allows, while the player's row has fixed values. The last test builds a row by hand to reach an
// index the scene does not have.
constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kRed{1, 0, 0, 1};

class LeaderboardTest : public screens_test::EnvironmentSceneTest {
protected:
    // Progress and tower are saved before LoadLevel, so the loaded scene starts from them.
    UIManager* OpenCity() {
        Progress(3);
        SaveTower(1, static_cast<int>(BuildingType::BulletBuilding));
        UIManager* screens = LoadLevel();
        screens->OnBlightmoorBtnClick();
        return screens;
    }
    // A missing row is reported with its index and comes back as null. The check is EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    static LeaderboardItemManager* Row(int i) {
        GameObject* row = GameObject::Find("Canvas/BlightmoorScreen/Leaderboard/Row" + std::to_string(i));
        EXPECT_NE(row, nullptr) << i;
        return row ? row->GetComponent<LeaderboardItemManager>() : nullptr;
    }
    static int Score(const LeaderboardItemManager& row) { return std::stoi(row.playerScore->text()); }
    static bool IsName(const LeaderboardItemManager& row, const std::string& name) {
        const auto& names = row.Names();
        // Searching up to end() - 1 makes a name found only in the last entry count as not found.
        // The table must not be empty.
        return std::find(names.begin(), names.end() - 1, name) != names.end() - 1; // the last is never drawn
    }
};

TEST_F(LeaderboardTest, ThePlayerStandsAtRank2000WithScore500InRow16) {
    UIManager* screens = OpenCity();
    EXPECT_TRUE(screens_test::Shown(*screens, ScreenName::BlightmoorScreen));
    EXPECT_FALSE(screens_test::Shown(*screens, ScreenName::HomeScreen));
    const LeaderboardItemManager* you = Row(16);
    EXPECT_EQ(you->playerRank->text(), "2000");
    EXPECT_EQ(you->playerName->text(), "YOU");
    EXPECT_EQ(you->playerScore->text(), "500");
    EXPECT_EQ(you->increaseValueText->color, kGreen);
    EXPECT_TRUE(you->borderObject->activeSelf());
    EXPECT_FALSE(Row(15)->borderObject->activeSelf());
    EXPECT_TRUE(engine::Debug::Contains("Here set player increase rank value base on gameplay"));
    EXPECT_TRUE(engine::Debug::Contains("Above you can get player score and player rank throw player prefs"));

    screens->CloseBlightmoorScreen();
    EXPECT_TRUE(screens_test::Shown(*screens, ScreenName::HomeScreen));
}

TEST_F(LeaderboardTest, TheTopRowsShowLargeScoresWithoutARankAndTheOthersClimbToThePlayer) {
    OpenCity();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const LeaderboardItemManager* row = Row(i);
        if (i == 16) continue;
        EXPECT_TRUE(IsName(*row, row->playerName->text())) << row->playerName->text();
        const std::string change = row->increaseValueText->text();
        // Dropping the sign leaves the bare amount: "+512" gives 512.
        const int amount = std::stoi(change.substr(1));
        if (i < 4) {
            EXPECT_FALSE(row->playerRank->gameObject()->activeSelf());
            EXPECT_TRUE(row->rankBaseImage->enabled());
            // The span is 2500 wide and moves up with each row nearer the top: row 3 allows 30500
            // to 33000, row 0 allows 38000 to 40500.
            EXPECT_GE(Score(*row), 500 + 2500 * (15 - i));
            EXPECT_LE(Score(*row), 500 + 2500 * (16 - i));
            EXPECT_EQ(change[0], '+');
            EXPECT_TRUE(amount >= 500 && amount <= 699) << change;
            EXPECT_EQ(row->increaseValueText->color, kGreen);
        } else {
            EXPECT_EQ(row->playerRank->text(), std::to_string(i + 2000 - 16));
            EXPECT_FALSE(row->rankBaseImage->enabled());
            // Here the span is only 50 wide, and below the player it falls under 500: row 15
            // allows 500 to 550, row 17 allows 400 to 450. Neighbouring spans share a bound.
            EXPECT_GE(Score(*row), 500 + 50 * (15 - i));
            EXPECT_LE(Score(*row), 500 + 50 * (16 - i));
            EXPECT_TRUE(amount >= 350 && amount <= 499) << change;
            EXPECT_EQ(row->increaseValueText->color, change[0] == '+' ? kGreen : kRed) << change;
        }
    }
    EXPECT_EQ(Row(10)->playerRank->text(), "1994");
}

TEST_F(LeaderboardTest, EachShowingDrawsAnewAndBothEndsOfASpanCanBeDrawn) {
    OpenCity();
    LeaderboardItemManager* row = Row(10);
    std::set<int> scores;
    // Row 10 has 51 possible scores, so 400 showings give nearly eight draws for each.
    for (int i = 0; i < 400; ++i) {
        row->gameObject()->SetActive(false);
        row->gameObject()->SetActive(true);
        scores.insert(Score(*row));
    }
    // The set is sorted, so its ends are the lowest and highest draw: 500 + 50 * 5 = 750 and 500 +
    // 50 * 6 = 800. A size of 51 then means no value between them was missed.
    EXPECT_EQ(*scores.begin(), 750);
    EXPECT_EQ(*scores.rbegin(), 800);
    EXPECT_EQ(scores.size(), 51u);
}

TEST_F(LeaderboardTest, ARowAtTheRankOrBeyondOnlySetsItsBorder) {
    OpenCity();
    GameObject* go = GameObject::Create("FarRow");
    // The object is switched off before the component is added, so that the index, name and border
    // are in place when the row first wakes.
    go->SetActive(false);
    auto* row = go->AddComponent<LeaderboardItemManager>();
    row->playerIndex = 2000;
    row->playerName = GameObject::Create("Name", go->transform())->AddComponent<engine::Text>();
    row->playerName->SetText("as built");
    row->borderObject = GameObject::Create("Border", go->transform());
    go->SetActive(true);
    EXPECT_EQ(row->playerName->text(), "as built");
    EXPECT_FALSE(row->borderObject->activeSelf());

    // The table holds 100 invented names, each a first and a family name.
    std::set<std::string> names(row->Names().begin(), row->Names().end());
    // Repeated names would collapse in the set, so this counts distinct ones.
    EXPECT_EQ(names.size(), 100u);
    for (const std::string& name : names) EXPECT_EQ(std::count(name.begin(), name.end(), ' '), 1) << name;
}

} // namespace
