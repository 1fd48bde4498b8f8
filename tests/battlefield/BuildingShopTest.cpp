// A storey's purchases between levels: a gun, the gun's next step, the next building level, the gun-type
// level paid in diamonds, their refusals and sounds, the tutorial's gates, and what each books and saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/Actions.h"
#include "Script/HealthController.h"
#include "battlefield/ShopFixture.h"
#include "engine/core/Debug.h"

namespace {

using battlefield_testing::ShopTest;
using Strings = std::vector<std::string>;

// Gun purchases, gun steps and building levels are all refused with this one text, although it
// speaks only of a building. The tests compare it whole.
constexpr const char* kShort = "You do not have enough coins to upgrade building";

class BuildingShopTest : public ShopTest {
protected:
    /// Where the Play button's bounce has taken it once every bounce has run.
    float PlayButtonYAfterBounce() {
        // The wait grows with the storeys in the manager's list: four of them give 0.25 * 4 + 0.3
        // = 1.3 s. The button's local height is read only after that, so a caller that wants the
        // bounce alone must put the button back to zero first.
        Run(0.25 * static_cast<double>(manager()->buildingUIData.size()) + 0.3);
        return playBtn->transform()->localPosition().y;
    }
};

// Each row restores a storey in a given gun state, presses the upgrade once and compares
// everything the press may touch: level, step, coins, booked sum, sounds, alerts, card text and
// the saved layout.
TEST_F(BuildingShopTest, TheFourGunStepCasesPayBookSoundAndSaveAsTheyShould) {
    struct Case {
        const char* name;
        // Gun levels and steps count from zero while the card counts from one, so level 3 reads
        // "LVL . 4".
        int gun, level, step, coins;
        int levelAfter, stepAfter, coinsAfter, booked;
        // Both lists are compared whole, so an empty one demands that nothing was played or shown.
        Strings sounds, alerts;
        std::string levelText;
    };
    // Laser: three gun levels, the first with three steps. Bullet: four, the last with five.
    const Case cases[] = {
        {"a step within a level", 1, 0, 0, 150, 0, 1, 0, 150, {"LaserUpgrade"}, {}, "LVL . 1"},
        {"the last step opens the next level for free",
         1,
         0,
         2,
         15,
         1,
         0,
         15,
         0,
         {"LaserUpgrade"},
         {},
         "LVL . 2"},
        {"a step within the last level clicks only",
         0,
         3,
         0,
         600,
         3,
         1,
         100,
         500,
         {"ButtonClick"},
         {},
         "LVL . 4"},
        {"the very last step is the maximum",
         0,
         3,
         4,
         0,
         3,
         4,
         0,
         0,
         {"ButtonClick"},
         {"MAX UPGRADED"},
         "MAX"},
        {"one coin short", 1, 0, 0, 149, 0, 0, 149, 0, {}, {kShort}, "LVL . 1"},
        {"Bullet's own step sound", 0, 0, 0, 100, 0, 1, 0, 100, {"Upgrade"}, {}, "LVL . 1"},
        {"Fire's", 2, 0, 0, 130, 0, 1, 0, 130, {"FireUpgrade"}, {}, "LVL . 1"},
        {"Tesla's", 3, 0, 0, 170, 0, 1, 0, 170, {"TeslaUpgrade"}, {}, "LVL . 1"},
        {"Chakri's", 4, 0, 0, 120, 0, 1, 0, 120, {"ChakriUpgrade"}, {}, "LVL . 1"},
        {"Grenade's", 5, 0, 0, 180, 0, 1, 0, 180, {"Upgrade"}, {}, "LVL . 1"},
    };
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record books nothing by default, so the booked sum read after the press is what this
        // press alone added.
        Building* b = RestoreOne(Record(index++, c.gun, c.level, c.step));
        // With the layout file gone before the press, finding one afterwards proves that the press
        // itself saved.
        engine::Files::Delete(layoutPath());
        PlayerDataPrefs::SetPlayerCoin(c.coins);
        ClearSounds();
        b->OnUpgradeGun();
        EXPECT_EQ(b->buildData->gunLevel, c.levelAfter);
        EXPECT_EQ(b->buildData->gunUpgradeValue, c.stepAfter);
        EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), c.coinsAfter);
        EXPECT_EQ(b->buildData->coinSpendToUpgrade, c.booked);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(Alerts(), c.alerts);
        EXPECT_EQ(b->levelText->text(), c.levelText);
        // Only the coin alert counts as a refusal. The press at the maximum also raises an alert
        // and changes nothing, yet it is still expected to write the layout.
        const bool refused = c.alerts == Strings{kShort};
        EXPECT_EQ(engine::Files::Exists(layoutPath()), !refused);
        if (!refused) {
            EXPECT_EQ(SavedLayout().back().gunUpgradeValue, c.stepAfter);
        } else {
            EXPECT_EQ(b->buildData->coinSpendToUpgrade, 0);
        }
        // The step stays at 4, the last of five counted from zero, but the slider has to show
        // completely full.
        if (c.levelText == "MAX") {
            EXPECT_EQ(b->upgradeSlider->value(), b->upgradeSlider->maxValue());
        }
        Run(4.1); // the alerts go
    }
}

// Each gun is tried twice on the same storey, first with one coin less than its price and then
// with the exact price, so the refusal must leave the storey fit for the purchase that follows.
TEST_F(BuildingShopTest, AGunIsBoughtWithExactlyItsPriceAndRefusedOneCoinShort) {
    struct Case {
        int gun;
        const char* sound;
    };
    const Case cases[] = {{0, "ButtonClick"},  {1, "LaserUpgrade"},  {2, "FireUpgrade"},
                          {3, "TeslaUpgrade"}, {4, "ChakriUpgrade"}, {5, "ButtonClick"}};
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        // A level 2 storey without a gun, hurt: the purchase gives it the new gun's level 2 health in full.
        Building* b = RestoreOne(Record(index++, 6, 0, 0, 2));
        // The damage gives the later health check its meaning: the storey must end at the full
        // value of the new gun's row, not at a value still short by 50.
        b->healthController->TakeDamage(50, false, true);
        const int price = gameData->weapons[c.gun].gunUnlockCost;

        PlayerDataPrefs::SetPlayerCoin(price - 1);
        ClearSounds();
        b->OnSelectGun(c.gun);
        EXPECT_FALSE(b->buildData->isContainGun);
        EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), price - 1);
        EXPECT_EQ(Alerts(), Strings{kShort});
        EXPECT_TRUE(Sounds().empty());
        // Only the first case can check this, because the later ones run after a gun has been
        // bought and the flag has turned true.
        if (c.gun == 0) {
            EXPECT_FALSE(manager()->canWeStartPlayGame); // no storey carries a gun yet
        }
        // The refusal's alert has to be gone by now, since the purchase below is checked for
        // showing none.
        Run(4.1);

        PlayerDataPrefs::SetPlayerCoin(price);
        b->OnSelectGun(c.gun);
        const BuildingUIData& d = *b->buildData;
        EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 0);
        EXPECT_EQ(d.coinSpendToUpgrade, price);
        EXPECT_EQ(d.gunIndex, c.gun);
        // The building types are numbered like the guns, so the index converts directly.
        EXPECT_EQ(b->buildingType, static_cast<BuildingType>(c.gun));
        EXPECT_EQ(Sounds(), Strings{c.sound});
        EXPECT_TRUE(Alerts().empty());
        // The rows start at level 1, so index 1 is the row of this level 2 storey.
        const buildingData& row = gameData->weapons[c.gun].buildData[1];
        EXPECT_EQ(d.hpValue, row.health);
        EXPECT_EQ(d.upgradeValue, row.upgradeCost);
        EXPECT_EQ(b->healthController->health, row.health);
        EXPECT_EQ(d.buildingHPText->text(), "HP  " + std::to_string(row.health));
        EXPECT_TRUE(Shown(b->gunUpgradeCard));
        EXPECT_FALSE(Shown(b->selectGunBtn));
        EXPECT_TRUE(Shown(b->handParent));
        EXPECT_TRUE(Shown(d.buildingHealthUpgradeUI));
        EXPECT_EQ(b->gunUpgradeIcon->sprite, b->gunIconList[c.gun]);
        EXPECT_EQ(b->mainDamage, gameData->weapons[c.gun].levelData[0].weaponLevelDetailData[0].damage);
        // Only gun 0 fills the bullet pool on purchase; the other five leave it empty.
        EXPECT_EQ(b->bulletPool.size(), c.gun == 0 ? static_cast<size_t>(b->bulletPoolSize) : 0u);
        EXPECT_TRUE(manager()->canWeStartPlayGame);
        ASSERT_FALSE(SavedLayout().empty());
        EXPECT_EQ(SavedLayout().back().gunIndex, c.gun);

        // A storey carries one gun: a second purchase charges nothing.
        PlayerDataPrefs::SetPlayerCoin(5000);
        // The remainder keeps the second choice a real gun: after gun 5 comes gun 0, not 6, which
        // stands for no gun.
        b->OnSelectGun((c.gun + 1) % 6);
        EXPECT_EQ(d.gunIndex, c.gun);
        EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 5000);
        ClearSounds();
    }
}

TEST_F(BuildingShopTest, ABoughtGunTakesTheStoredGunTypeLevelAndShowsIt) {
    // The stored level counts from zero like the storey's own, so 2 appears on the card as "LVL .
    // 3", and the storey starts there instead of at the gun's first level.
    PlayerDataPrefs::SetChakriGunLevel(2);
    PlayerDataPrefs::SetPlayerCoin(1000);
    Building* b = RestoreOne(Record(1, 6));
    b->OnSelectGun(4);
    EXPECT_EQ(b->buildData->gunLevel, 2);
    EXPECT_EQ(b->levelText->text(), "LVL . 3");
    EXPECT_EQ(b->mainDamage, 28);
    EXPECT_EQ(b->upgradeCostText->text(), "380");
    EXPECT_EQ(SavedLayout().back().gunLevel, 2);
}

TEST_F(BuildingShopTest, TheTutorialGatesThePurchasesStepByStep) {
    struct Case {
        const char* name;
        // Despite the names of the preferences they are written to, the two "first" flags are true
        // once that step has been used up, and false while it is still to come.
        bool tutorialDone, firstGunStep, firstLevel;
        int level;
        // Whether a Laser purchase, a Chakri purchase, a gun step and a building level go through, each
        // pressed in the state the case names.
        bool laser, chakri, step, buildingLevel;
    };
    // At level 0 the tutorial opens one upgrade at a time: first the gun step, then the building
    // level, then neither. From level 1 on, both go through whatever the flags say.
    const Case cases[] = {
        {"tutorial", false, false, false, 0, false, true, false, false},
        {"first gun step", true, false, false, 0, true, true, true, false},
        {"first building level", true, true, false, 0, true, true, false, true},
        {"both done at level 0", true, true, true, 0, true, true, false, false},
        {"a later level", true, false, false, 1, true, true, true, true},
        {"a later level after its first gun step", true, true, false, 1, true, true, true, true},
        {"a later level, both done", true, true, true, 1, true, true, true, true},
    };
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A press can change the flags, spend coins and move the Play button, so this state is set
        // anew before each group of presses. Without it a later check would measure what an
        // earlier press left behind.
        auto enter = [&] {
            PlayerDataPrefs::SetIsTutorialComplete(c.tutorialDone);
            PlayerDataPrefs::SetCurrentLevel(c.level);
            PlayerDataPrefs::SetIsFirstTimeGunUpgrade(c.firstGunStep);
            PlayerDataPrefs::SetIsFirstTimeGunHealthUpgrade(c.firstLevel);
            PlayerDataPrefs::SetPlayerCoin(5000);
            playBtn->transform()->SetLocalPosition(glm::vec3(0));
        };
        enter();
        // Each press gets a storey of its own, so no purchase alters the starting point of
        // another. The first case uses indices 1 to 4, the second 5 to 8.
        Building* laser = RestoreOne(Record(index++, 6));
        Building* chakri = RestoreOne(Record(index++, 6));
        Building* stepped = RestoreOne(Record(index++, 0));
        Building* raised = RestoreOne(Record(index++, 0));

        enter();
        laser->OnSelectGun(1);
        chakri->OnSelectGun(4);
        EXPECT_EQ(laser->buildData->isContainGun, c.laser);
        EXPECT_EQ(chakri->buildData->isContainGun, c.chakri);
        // In the tutorial the Chakri bounces the Play button first; later it does not.
        EXPECT_FLOAT_EQ(PlayButtonYAfterBounce(), c.tutorialDone ? 0 : 80);

        enter();
        // The hand is switched on by the test, so finding it hidden afterwards shows that the
        // press hid it.
        stepped->upgradeGunHandIcon->SetActive(true);
        stepped->OnUpgradeGun();
        EXPECT_EQ(stepped->buildData->gunUpgradeValue == 1, c.step);
        if (c.tutorialDone && !c.firstGunStep) {
            // The first gun step hands the hint over to the building level's button, at any level.
            EXPECT_TRUE(PlayerDataPrefs::IsFirstTimeGunUpgrade());
            EXPECT_FALSE(Shown(stepped->upgradeGunHandIcon));
            EXPECT_TRUE(Shown(stepped->upgradeHealthHandIcon));
        } else {
            EXPECT_EQ(PlayerDataPrefs::IsFirstTimeGunUpgrade(), c.firstGunStep);
        }

        enter();
        raised->upgradeHealthHandIcon->SetActive(true);
        raised->OnUpgradeBuildingBtnClick();
        EXPECT_EQ(raised->buildData->buildingLevel == 2, c.buildingLevel);
        // The hint is used up only if the gun step came before it. In "a later level" the building
        // level is bought while the gun step is still pending, so the flag stays false and the
        // hand stays on.
        const bool hinted = c.tutorialDone && c.firstGunStep && !c.firstLevel;
        EXPECT_EQ(PlayerDataPrefs::IsFirstTimeGunHealthUpgrade(), c.firstLevel || hinted);
        EXPECT_EQ(Shown(raised->upgradeHealthHandIcon), !hinted);
        // Using up the hint bounces the Play button at level 0 only: "first building level" ends
        // at 80, while "a later level after its first gun step" stays at 0.
        EXPECT_FLOAT_EQ(PlayButtonYAfterBounce(), hinted && c.level == 0 ? 80 : 0);
    }
}

TEST_F(BuildingShopTest, ATutorialStepIsUsedUpEvenByAPressRefusedForCoins) {
    PlayerDataPrefs::SetCurrentLevel(0);
    PlayerDataPrefs::SetIsFirstTimeGunUpgrade(false);
    PlayerDataPrefs::SetIsFirstTimeGunHealthUpgrade(false);
    Building* b = RestoreOne(Record(1, 0));
    PlayerDataPrefs::SetPlayerCoin(0);
    // The press fails for lack of coins, yet the flag must turn true, so the handler marks the
    // step as used whether or not it is paid.
    b->OnUpgradeGun();
    EXPECT_TRUE(PlayerDataPrefs::IsFirstTimeGunUpgrade());
    EXPECT_EQ(b->buildData->gunUpgradeValue, 0);
    PlayerDataPrefs::SetPlayerCoin(5000);
    // The flags now match the "first building level" state of the gate test, where gun steps are
    // closed at level 0, so even 5000 coins buy nothing.
    b->OnUpgradeGun(); // the tutorial's one gun step is gone
    EXPECT_EQ(b->buildData->gunUpgradeValue, 0);
}

TEST_F(BuildingShopTest, ABuildingLevelIsPaidHealsAndStopsAtFive) {
    Building* b = RestoreOne(Record(1, 2, 0, 0, 3)); // Fire, level 3
    b->healthController->TakeDamage(100, false, true);
    // One coin short of the 580 that level 4 costs.
    PlayerDataPrefs::SetPlayerCoin(579);
    b->OnUpgradeBuildingBtnClick();
    EXPECT_EQ(b->buildData->buildingLevel, 3);
    // A refused building level still clicks, whereas a refused gun or gun step is silent.
    EXPECT_EQ(Sounds(), Strings{"ButtonClick"});
    EXPECT_EQ(Alerts(), Strings{kShort});

    ClearSounds();
    PlayerDataPrefs::SetPlayerCoin(580);
    b->OnUpgradeBuildingBtnClick();
    const BuildingUIData& d = *b->buildData;
    EXPECT_EQ(d.buildingLevel, 4);
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 0);
    EXPECT_EQ(d.coinSpendToUpgrade, 580);
    EXPECT_EQ(Sounds(), Strings{"Upgrade"});
    EXPECT_EQ(d.hpValue, 840);
    EXPECT_EQ(d.upgradeValue, 730);
    // The 100 damage taken at level 3 is gone: the new level starts at its full health.
    EXPECT_EQ(b->healthController->health, 840);
    EXPECT_EQ(d.buildingUpgradeText->text(), "730");
    EXPECT_EQ(SavedLayout().back().buildLevel, 4);

    PlayerDataPrefs::SetPlayerCoin(2000);
    b->OnUpgradeBuildingBtnClick();
    EXPECT_EQ(d.buildingLevel, 5);
    EXPECT_EQ(d.hpValue, 840); // level 4's health
    EXPECT_EQ(d.buildingUpgradeText->text(), "MAX");
    EXPECT_FALSE(d.upgradeButton->interactable());
    // The booked sum accumulates over both levels, 1310 in all.
    EXPECT_EQ(d.coinSpendToUpgrade, 580 + 730);
    // The button is already disabled, but this calls the handler directly, so the handler itself
    // must stop at level 5 without charging.
    b->OnUpgradeBuildingBtnClick(); // a stray press past the top
    EXPECT_EQ(d.buildingLevel, 5);
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 2000 - 730);
}

// The event names a gun type and a level, and storeys with another gun must ignore it. The odd sum
// of 777 coins and the booked zero show that the storey charges no coins for a level gained this
// way.
TEST_F(BuildingShopTest, ADiamondGunLevelRaisesOnlyThatGunAndNeverLowersIt) {
    std::vector<Building*> tower = Restore({Record(1, 0, 1, 3), Record(2, 4, 1, 1)});
    Building* bullet = tower[0];
    Building* chakri = tower[1];
    PlayerDataPrefs::SetPlayerCoin(777);

    Actions::OnGunUpgradeUsingCard.Raise(BuildingType::BulletBuilding, 0); // below: nothing
    EXPECT_EQ(bullet->buildData->gunLevel, 1);
    // An equal level changes no number, so a false text is planted to make the refresh visible.
    bullet->levelText->SetText("stale");
    Actions::OnGunUpgradeUsingCard.Raise(BuildingType::BulletBuilding, 1); // equal: the card is refreshed
    EXPECT_EQ(bullet->levelText->text(), "LVL . 2");

    // Level 3 of the Bullet has four steps: the carried step 3 fits. Level 2 of the Chakri has five.
    Actions::OnGunUpgradeUsingCard.Raise(BuildingType::BulletBuilding, 2);
    EXPECT_EQ(bullet->buildData->gunLevel, 2);
    EXPECT_EQ(bullet->buildData->gunUpgradeValue, 3);
    EXPECT_EQ(bullet->mainDamage, 21);
    EXPECT_EQ(chakri->buildData->gunLevel, 1);
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 777);
    EXPECT_EQ(bullet->buildData->coinSpendToUpgrade, 0);
}

TEST_F(BuildingShopTest, ADiamondLevelWithFewerStepsClampsTheCarriedStep) {
    // The table is shortened in a copy, which leaves the fixture's own data whole. The template
    // built from it must be in place before the storey is restored, or the storey would carry the
    // full table.
    auto data = std::make_shared<GameData>(*gameData);
    data->weapons[0].levelData[2].weaponLevelDetailData.resize(2);
    manager()->buildingPrefab = content::BuildBuildingTemplate(data);
    Building* b = RestoreOne(Record(1, 0, 1, 3));
    Actions::OnGunUpgradeUsingCard.Raise(BuildingType::BulletBuilding, 2);
    EXPECT_EQ(b->buildData->gunLevel, 2);
    // Two steps remain, numbered 0 and 1, so the carried step 3 drops to 1.
    EXPECT_EQ(b->buildData->gunUpgradeValue, 1);
    EXPECT_EQ(b->damageText->text(), "17");
    // No error up to here means that the single one counted below belongs to the refused level 9.
    EXPECT_EQ(ErrorLines(), 0);

    // A level the table does not have is refused with one line.
    Actions::OnGunUpgradeUsingCard.Raise(BuildingType::BulletBuilding, 9);
    EXPECT_EQ(b->buildData->gunLevel, 2);
    EXPECT_EQ(ErrorLines(), 1);
}

TEST_F(BuildingShopTest, TheSelectGunButtonHandsThisBuildingToTheScreenManager) {
    Building* b = RestoreOne(Record(1, 6));
    b->OnGunSelectBtnClick();
    EXPECT_TRUE(engine::Debug::Contains("Select Gun Button Click"));
    EXPECT_EQ(screens()->buildingScript.get(), b);
}

} // namespace
