// A new player's first hour played by the real executable from an empty data folder, by taps only
// (scenarios/tutorial.txt): the tutorial's Chakri, level 0 won and claimed, then a gun, a gun step and a
// building level bought on the new tower, a second storey added, dragged and the first one sold. Each dump
// is checked for the balances, the tower on screen, the saved layout and the storey count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/BuildingType.h"
#include "Script/GameData.h"
#include "content/GameDataReader.h"
#include "support/Processes.h"
#include "support/SceneDumpJson.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::ErrorLines;
using testing_support::ObjectAt;
using testing_support::ReadDump;
using testing_support::Shown;
using testing_support::TextAt;

class TutorialScenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempDir;
        const std::filesystem::path scenario =
            std::filesystem::path(TOWER_CONTENT_DIR) / ".." / "scenarios" / "tutorial.txt";
        const testing_support::CommandResult r = testing_support::RunCommand(
            "cd '" + dir_->path().string() +
            "' && " TOWER_BINARY_DIR "/tower --headless --seed 5 --data-dir '" + (*dir_ / "data").string() +
            "' --scenario '" + scenario.string() + "' 2>&1");
        status_ = r.status;
        output_ = r.output;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(status_, 0) << output_;
        data_ = LoadGameDataAsset(nullptr);
        ASSERT_NE(data_, nullptr);
    }

    static json Dump(const std::string& name) {
        json state = ReadDump(*dir_ / (name + ".json"));
        EXPECT_TRUE(ErrorLines(state).empty()) << name << ": " << ErrorLines(state).front();
        return state;
    }
    static int Prefs(const json& state, const char* key) { return state["prefs"].value(key, 0); }
    /// The saved storeys, as the layout file stood when the dump was written (none without a file).
    static json Layout(const json& state) {
        const json& files = state["dataFiles"];
        if (!files.contains("Building.json")) return json::array();
        return files["Building.json"]["buildUIDataList"];
    }
    static double Height(const json& state, const std::string& building) {
        const json o = ObjectAt(state, building);
        return o.is_object() ? o["position"][1].get<double>() : -1;
    }
    int GunPrice(BuildingType gun) const { return data_->weapons[static_cast<size_t>(gun)].gunUnlockCost; }

    static inline testing_support::TempDir* dir_ = nullptr;
    static inline int status_ = -1;
    static inline std::string output_;
    std::shared_ptr<GameData> data_;
};

constexpr int kNoGun = static_cast<int>(BuildingType::None);
constexpr int kBullet = static_cast<int>(BuildingType::BulletBuilding);
constexpr int kChakri = static_cast<int>(BuildingType::ChakriBuilding);
constexpr int kFirstDiamonds = 20; // a new player's balance

TEST_F(TutorialScenarioTest, TheTutorialBuysTheChakriAndWinsLevelZero) {
    const json landed = Dump("landed");
    EXPECT_NEAR(Height(landed, "Building1"), 0.5, 1e-3);
    EXPECT_TRUE(Shown(landed, "Canvas/TutorialScreen"));
    EXPECT_TRUE(Shown(landed, "Building1/GunCanvas/SelectGunBtn/SelectBtnHandPoint/SelectBtnHandIcon"));
    const int start = Prefs(landed, "PlayerCoin");
    EXPECT_EQ(start, 1100);
    EXPECT_TRUE(Layout(landed).empty()) << "nothing bought, nothing saved yet";

    const json popup = Dump("popup");
    EXPECT_TRUE(Shown(popup, "Canvas/GunSelectScreen"));
    EXPECT_TRUE(
        Shown(popup, "Canvas/GunSelectScreen/Panel/Cards/ChakriCard/UnlockBtn/HandPoint/ChakriHandIcon"));
    EXPECT_EQ(TextAt(popup, "Canvas/GunSelectScreen/Panel/Cards/ChakriCard/UnlockBtn/UpgradeCost"),
              std::to_string(GunPrice(BuildingType::ChakriBuilding)));

    // The tutorial takes the Chakri only: the Bullet card closes the pop-up and buys nothing.
    const json refused = Dump("bullet_refused");
    EXPECT_FALSE(Shown(refused, "Canvas/GunSelectScreen"));
    EXPECT_EQ(Prefs(refused, "PlayerCoin"), start);
    EXPECT_TRUE(Layout(refused).empty());

    const json chakri = Dump("chakri");
    const int afterChakri = start - GunPrice(BuildingType::ChakriBuilding);
    EXPECT_EQ(Prefs(chakri, "PlayerCoin"), afterChakri);
    ASSERT_EQ(Layout(chakri).size(), 1u);
    EXPECT_EQ(Layout(chakri)[0]["gunIndex"], kChakri);
    EXPECT_TRUE(Shown(chakri, "Building1/HandParent/GunParent/Guns/ChakriContainer"));
    EXPECT_TRUE(Shown(chakri, "Canvas/HomeScreen/PlayBase/PlayBtn/HandPoint/PlayBtnHandIcon"));

    const json level0 = Dump("level0");
    EXPECT_TRUE(Shown(level0, "Canvas/GameScreen"));
    EXPECT_FALSE(Shown(level0, "Canvas/HomeScreen"));
    const json hint = Dump("booster_hint");
    EXPECT_TRUE(Shown(hint, "Canvas/TutorialScreen"));
    EXPECT_TRUE(Shown(hint, "Canvas/GameScreen/BoostBase/BoosterStartBtn/BoosterHandIcon"));
    EXPECT_EQ(hint["prefs"].value("IsTutorialComplete", 0), 0);
    // The booster is not bought yet, but the hint lets the player start it once: that press ends the
    // tutorial, and STOP takes BOOST's place while the Chakri spins faster.
    const json boosted = Dump("boosted0");
    EXPECT_EQ(Prefs(boosted, "IsTutorialComplete"), 1);
    EXPECT_TRUE(Shown(boosted, "Canvas/GameScreen/BoostBase/BoosterEndBtn"));
    EXPECT_FALSE(Shown(boosted, "Canvas/GameScreen/BoostBase/BoosterStartBtn"));
    EXPECT_TRUE(Shown(boosted, "BoostParticle/BoostGlow"));

    const json won = Dump("won0");
    EXPECT_TRUE(Shown(won, "Canvas/WinScreen"));
    EXPECT_EQ(Prefs(won, "CurrentLevel"), 1);
    const int coins = std::atoi(TextAt(won, "Canvas/WinScreen/Panel/WinScreenCoinText").c_str());
    const int diamonds = std::atoi(TextAt(won, "Canvas/WinScreen/Panel/WinScreenDiamondText").c_str());
    EXPECT_GT(coins, 0);

    // The claim pays, ends the tutorial and discards the tutorial's tower: level 1 starts on one new
    // building, saved at its first purchase.
    const json claimed = Dump("claimed0");
    EXPECT_TRUE(Shown(claimed, "Canvas/HomeScreen"));
    EXPECT_EQ(Prefs(claimed, "PlayerCoin"), afterChakri + coins);
    EXPECT_EQ(won["prefs"].value("PlayerDiamond", kFirstDiamonds), kFirstDiamonds)
        << "paid only by the claim";
    EXPECT_EQ(Prefs(claimed, "PlayerDiamond"), kFirstDiamonds + diamonds);
    EXPECT_EQ(Prefs(claimed, "IsTutorialComplete"), 1);
    EXPECT_EQ(Prefs(claimed, "PlayerBuildCount"), 1);
    EXPECT_TRUE(Layout(claimed).empty());
    EXPECT_TRUE(Shown(claimed, "Building1/GunCanvas/SelectGunBtn"));
}

TEST_F(TutorialScenarioTest, PastTheTutorialCoinsBuyAGunAStepALevelAndAStoreyThatIsDraggedAndTheOtherSold) {
    const weaponData& bullet = data_->weapons[static_cast<size_t>(kBullet)];
    int coins = Prefs(Dump("claimed0"), "PlayerCoin");

    const json gun = Dump("bullet");
    coins -= bullet.gunUnlockCost;
    EXPECT_EQ(Prefs(gun, "PlayerCoin"), coins);
    ASSERT_EQ(Layout(gun).size(), 1u);
    EXPECT_EQ(Layout(gun)[0]["gunIndex"], kBullet);
    EXPECT_EQ(Layout(gun)[0]["totalCoinSpend"], bullet.gunUnlockCost);

    const json step = Dump("gun_step");
    coins -= bullet.levelData[0].weaponLevelDetailData[0].upgradeCost;
    EXPECT_EQ(Prefs(step, "PlayerCoin"), coins);
    EXPECT_EQ(Layout(step)[0]["gunUpgradeValue"], 1);

    const json level = Dump("building_level");
    coins -= bullet.buildData[0].upgradeCost;
    EXPECT_EQ(Prefs(level, "PlayerCoin"), coins);
    EXPECT_EQ(Layout(level)[0]["buildLevel"], 2);
    EXPECT_EQ(TextAt(level, "Building1/BuildingDataCanvas/BuildingDataContainer/BuildingLevelText"),
              "LVL . 2");
    const int booked = Layout(level)[0]["totalCoinSpend"];
    EXPECT_EQ(booked, bullet.gunUnlockCost + bullet.levelData[0].weaponLevelDetailData[0].upgradeCost +
                          bullet.buildData[0].upgradeCost);

    const json home = Dump("claimed2");
    EXPECT_EQ(Prefs(home, "CurrentLevel"), 3);
    EXPECT_TRUE(Shown(home, "Canvas/HomeScreen/ShopRow/AddBuildingBase/AddBuildingBtn"));
    coins = Prefs(home, "PlayerCoin");
    ASSERT_GE(coins, data_->buildingPrice) << "two levels pay for a storey";

    // The new storey takes the ground slot and pushes the Bullet storey up.
    const json added = Dump("added");
    coins -= data_->buildingPrice;
    EXPECT_EQ(Prefs(added, "PlayerCoin"), coins);
    EXPECT_EQ(Prefs(added, "PlayerBuildCount"), 2);
    EXPECT_NEAR(Height(added, "Building1"), 2.8, 1e-3);
    EXPECT_NEAR(Height(added, "Building2"), 0.5, 1e-3);
    ASSERT_EQ(Layout(added).size(), 2u);

    // Dragged to the top: the two trade slots, and the saved order follows.
    const json dragged = Dump("dragged");
    EXPECT_NEAR(Height(dragged, "Building2"), 2.8, 1e-3);
    EXPECT_NEAR(Height(dragged, "Building1"), 0.5, 1e-3);
    ASSERT_EQ(Layout(dragged).size(), 2u);
    EXPECT_EQ(Layout(dragged)[0]["buildIndex"], 1);
    EXPECT_EQ(Layout(dragged)[0]["gunIndex"], kNoGun);
    EXPECT_EQ(Layout(dragged)[1]["buildIndex"], 2);
    EXPECT_EQ(Layout(dragged)[1]["gunIndex"], kBullet);

    const json question = Dump("sell_question");
    EXPECT_TRUE(Shown(question, "Canvas/SellScreen"));
    EXPECT_EQ(TextAt(question, "Canvas/SellScreen/Panel/SellDescriptionText"),
              "Would you like to sell the bullet gun for " + std::to_string(booked / 2) + " coins?");

    // Sold for half of what was booked on it; the storey above drops to the ground.
    const json sold = Dump("sold");
    EXPECT_FALSE(Shown(sold, "Canvas/SellScreen"));
    EXPECT_EQ(Prefs(sold, "PlayerCoin"), coins + booked / 2);
    EXPECT_EQ(Prefs(sold, "PlayerBuildCount"), 1);
    EXPECT_EQ(ObjectAt(sold, "Building1"), nullptr);
    EXPECT_NEAR(Height(sold, "Building2"), 0.5, 1e-3);
    ASSERT_EQ(Layout(sold).size(), 1u);
    EXPECT_EQ(Layout(sold)[0]["buildIndex"], 1);
    EXPECT_EQ(Layout(sold)[0]["gunIndex"], kNoGun);
}

} // namespace
