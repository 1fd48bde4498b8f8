// A storey of the tower: its first frame, its two panels, the gun set-up and the template it is copied from.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Script/Actions.h"
#include "Script/Chakri.h"
#include "Script/GunCard.h"
#include "Script/PlayerDataPrefs.h"
#include "battlefield/BattlefieldFixture.h"
#include "content/BuildingTemplate.h"
#include "engine/core/Guid.h"

namespace {

using engine::GameObject;

// Spawns storeys through the battlefield manager and checks what they show and hold. Spawning or
// restoring already fills the panels; a frame later the building takes its health, mounts its gun
// and reads the tutorial progress. The tests therefore look at a building either straight after
// the spawn or after FirstFrame. Saved preferences, the manager's template and the game data
// tables are shared inputs: a template has to be in place before the spawn, and preferences before
// the step that reads them.
class BuildingTest : public battlefield_testing::BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        LoadEnvironment();
    }

    // Puts the building level second, where Record takes it last. Building levels count from 1,
    // while gun, gun level and step are zero-based: Saved(1, 1, 0, 3, 4) is a level 1 building
    // with gun 0 at its fourth level and fifth step.
    BuildUIData Saved(int buildIndex, int level, int gun, int gunLevel, int step) const {
        return Record(buildIndex, gun, gunLevel, step, level);
    }
    /// Restores one building from the layout as the tower does (its panels shown, first frame not yet run).
    Building* Restore(const BuildUIData& saved) {
        // The layout is replaced by this single record, but buildings restored earlier stay in the
        // tower, so the new one is read from the back of the list.
        manager()->copyBuildData = {saved};
        manager()->SpawnBuilding(false, saved.buildIndex, false, false);
        return manager()->buildingsList.back().get();
    }
    // Takes no saved record, so the building comes up without a gun and offers the gun cards
    // instead.
    Building* SpawnNew() {
        manager()->SpawnBuilding(true, 0, false, false);
        return manager()->buildingsList.back().get();
    }
    /// A template from other numbers; the next spawns copy it.
    void UseTemplateWith(const std::shared_ptr<GameData>& data,
                         const std::function<void(Building&)>& edit = nullptr) {
        GameObject* templ = content::BuildBuildingTemplate(data);
        // The edit is made on the template itself before the manager gets it, so whatever it
        // breaks or changes is already in the copy when that copy fills its panels.
        if (edit) edit(*templ->GetComponent<Building>());
        manager()->buildingPrefab = templ;
    }
    // One step is enough for a new building's start-up work. Anything a test expects before this
    // call was done by the spawn itself.
    void FirstFrame() { world->Frame(kStep); }

    // An unset reference counts as hidden. The object's own switch is asked, so a hidden parent
    // makes no difference to the answer.
    static bool Shown(const engine::Ref<GameObject>& object) { return object && object->activeSelf(); }
    static std::vector<bool> Models(const Building& b) {
        std::vector<bool> shown;
        for (const auto& model : b.buildingLevels) shown.push_back(Shown(model));
        return shown;
    }
    // A missing text yields a marker that matches no expected string, so the test fails with a
    // readable message instead of dereferencing null.
    static std::string TextOf(const engine::Ref<engine::Text>& text) {
        return text ? text->text() : "<none>";
    }
};

TEST_F(BuildingTest, WhileTheTutorialRunsEveryFirstFrameSetsTheCoinsTo1100) {
    engine::GameObject* screens = engine::GameObject::Create("Screens");
    auto* ui = screens->AddComponent<Dunmarch::UIManager>();
    ui->SetEnabled(false); // a service here, not a screen flow
    ui->homeCoinText = engine::GameObject::Create("HomeCoinText")->AddComponent<engine::Text>();
    ui->gameCoinText = engine::GameObject::Create("GameCoinText")->AddComponent<engine::Text>();
    // The texts are reached through this static instance, so it has to be set before the first
    // building runs its frame.
    Dunmarch::UIManager::instance = ui;

    // The tutorial flag is not touched yet, so this part relies on the starting preferences
    // meaning that the tutorial still runs.
    PlayerDataPrefs::SetPlayerCoin(5000);
    SpawnNew();
    FirstFrame();
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 1100);
    EXPECT_EQ(ui->homeCoinText->text(), "1.1k");
    EXPECT_EQ(ui->gameCoinText->text(), "1.1k");

    // The first start was above 1100 and this one is below it. Ending at 1100 both times shows
    // that the balance is set, not added to or capped.
    PlayerDataPrefs::SetPlayerCoin(40);
    SpawnNew();
    FirstFrame();
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 1100);

    // Once the tutorial is over a building leaves the balance alone.
    PlayerDataPrefs::SetIsTutorialComplete(true);
    PlayerDataPrefs::SetPlayerCoin(40);
    SpawnNew();
    FirstFrame();
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 40);
}

TEST_F(BuildingTest, TheTutorialHandsFollowTheProgress) {
    using Hand = engine::Ref<GameObject> Building::*;
    // The first five values are the saved progress, the next four the hands expected after the
    // first frame. The bullet hint needs both upgrade steps done, level 1 exactly and no gun
    // chosen yet: the last three rows differ from each other in just the level or that choice. The
    // gun-step hand is switched on by the test, so it stays visible in every row except the
    // building-level one, which hides it.
    struct Case {
        const char* name;
        bool tutorial, gunUpgrade, healthUpgrade, firstGun;
        int level;
        bool select, upgradeGun, upgradeHealth, bullet;
        Hand slides; // the hand that moves onto its control
    };
    // The gun-step hand is shown before the first frame, so its hiding can be seen.
    const Case cases[] = {
        {"tutorial", false, false, false, false, 0, true, true, false, false, &Building::selectBtnHandIcon},
        {"first gun step", true, false, false, false, 0, false, true, false, false,
         &Building::upgradeGunHandIcon},
        {"first building level", true, true, false, false, 0, false, false, true, false,
         &Building::upgradeHealthHandIcon},
        {"bullet hint on level 1", true, true, true, false, 1, false, true, false, true, nullptr},
        {"no hint on level 2", true, true, true, false, 2, false, true, false, false, nullptr},
        {"bullet already chosen", true, true, true, true, 1, false, true, false, false, nullptr},
    };
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataPrefs::SetIsTutorialComplete(c.tutorial);
        PlayerDataPrefs::SetIsFirstTimeGunUpgrade(c.gunUpgrade);
        PlayerDataPrefs::SetIsFirstTimeGunHealthUpgrade(c.healthUpgrade);
        PlayerDataPrefs::SetIsSelectFirstGun(c.firstGun);
        PlayerDataPrefs::SetCurrentLevel(c.level);
        Building* b = Restore(Saved(index++, 1, 0, 0, 0));
        b->upgradeGunHandIcon->SetActive(true);
        FirstFrame();
        EXPECT_EQ(Shown(b->selectBtnHandIcon), c.select);
        EXPECT_EQ(Shown(b->upgradeGunHandIcon), c.upgradeGun);
        EXPECT_EQ(Shown(b->upgradeHealthHandIcon), c.upgradeHealth);
        EXPECT_EQ(Shown(b->bulletHandIcon), c.bullet);
        // Rows without a sliding hand end here; applying a null member pointer below would be
        // undefined.
        if (!c.slides) continue;
        const engine::Transform* hand = (b->*c.slides)->transform();
        // After one frame the hand must still be away from its control. Its resting place is local
        // position zero, and 0.75 seconds later it has to be there exactly, without a tolerance.
        EXPECT_NE(hand->localPosition(), glm::vec3(0));
        Run(0.75);
        EXPECT_EQ(hand->localPosition(), glm::vec3(0));
    }
}

TEST_F(BuildingTest, LevelFiveShowsMaxAndKeepsLevelFourHealth) {
    // Level 5 has no price or health of its own to show, so the panel says MAX and the button is
    // locked.
    Building* b = Restore(Saved(1, 5, 2, 0, 0));
    const BuildingUIData& d = *b->buildData;
    EXPECT_EQ(TextOf(d.buildingLevelText), "LVL . 5");
    EXPECT_EQ(TextOf(d.buildingUpgradeText), "MAX");
    EXPECT_EQ(TextOf(d.buildingHPText), "HP  MAX");
    EXPECT_FALSE(Shown(d.coinIcon));
    EXPECT_FALSE(d.upgradeButton->interactable());

    FirstFrame();
    // Level n is read from row n - 1, so level 4 is row 3; level 5 falls back to that same row.
    const int levelFourHealth = gameData->weapons[2].buildData[3].health;
    // The health is kept in three places, the panel's record, the building and the health
    // component, and they must agree after the first frame.
    EXPECT_EQ(b->buildData->hpValue, levelFourHealth);
    EXPECT_EQ(b->health, levelFourHealth);
    EXPECT_EQ(b->healthController->health, levelFourHealth);

    // Below 5 the panel reads the gun's table, plain integers.
    Building* three = Restore(Saved(2, 3, 2, 0, 0));
    // Level 3 of gun 2 has the same number for price and health, so it is the prefix that tells
    // the two texts apart.
    EXPECT_EQ(TextOf(three->buildData->buildingUpgradeText), "580");
    EXPECT_EQ(TextOf(three->buildData->buildingHPText), "HP  580");
    EXPECT_TRUE(Shown(three->buildData->coinIcon));
    EXPECT_TRUE(three->buildData->upgradeButton->interactable());
}

TEST_F(BuildingTest, LevelModelsShowTheLevelAndLevelFourLeavesTheModelsBetween) {
    struct Case {
        int restored, upgradedTo;
        std::vector<bool> models;
    };
    // Restoring straight to level 4 leaves one model because the fresh copy had just model 0 on,
    // and that one is hidden. Going from 3 to 4 keeps model 2 under model 3. Level 5 has no model
    // of its own, so the one of level 4 stays.
    const Case cases[] = {
        {1, 1, {true, false, false, false}},
        {2, 2, {false, true, false, false}},
        {3, 3, {false, false, true, false}},
        {4, 4, {false, false, false, true}}, // the template shows model 0 only
        {3, 4, {false, false, true, true}},  // model 2 is not hidden by the upgrade
        {4, 5, {false, false, false, true}},
    };
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.restored) + " -> " + std::to_string(c.upgradedTo));
        Building* b = Restore(Saved(index++, c.restored, 0, 0, 0));
        // The level is written into the record and the panel redrawn directly, which leaves out
        // the button press and its payment.
        b->buildData->buildingLevel = c.upgradedTo;
        b->DisplayBuildingData();
        EXPECT_EQ(Models(*b), c.models);
    }
}

TEST_F(BuildingTest, TheGunPanelShowsTheStepAndMaxOnlyWhenSpawnedAtTheLastStep) {
    // Bullet: four gun levels, the last with five steps.
    Building* last = Restore(Saved(1, 1, 0, 3, 4));
    EXPECT_EQ(TextOf(last->levelText), "MAX");
    EXPECT_EQ(TextOf(last->damageText), "MAX");
    EXPECT_EQ(TextOf(last->upgradeCostText), "MAX");
    // The bar's maximum is the number of steps, while its value is normally the zero-based step.
    // At step index 4 of 5 it would stop one short, so the MAX display sets the value to 5 itself.
    EXPECT_EQ(last->upgradeSlider->maxValue(), 5);
    EXPECT_EQ(last->upgradeSlider->value(), 5);
    EXPECT_EQ(last->mainDamage, 32);
    EXPECT_TRUE(Shown(last->gunUpgradeCard));
    EXPECT_FALSE(Shown(last->selectGunBtn));

    // Reaching that step by an ordinary press shows the step itself.
    last->DisplayGunData(false, false);
    EXPECT_EQ(TextOf(last->levelText), "LVL . 4");
    EXPECT_EQ(TextOf(last->damageText), "32");
    EXPECT_EQ(TextOf(last->upgradeCostText), "0");
    EXPECT_EQ(last->upgradeSlider->value(), 4);

    Building* before = Restore(Saved(2, 1, 1, 1, 2)); // Laser, level 2 of 3, step 3 of 4
    EXPECT_EQ(TextOf(before->levelText), "LVL . 2");
    EXPECT_EQ(TextOf(before->damageText), "13");
    EXPECT_EQ(TextOf(before->upgradeCostText), "380");
    EXPECT_EQ(before->upgradeSlider->value(), 2);
    EXPECT_EQ(before->buildingType, BuildingType::LaserBuilding);
    EXPECT_EQ(before->gunUpgradeIcon->sprite, before->gunIconList[1]);
    EXPECT_EQ(before->mainDamage, 13);
    EXPECT_FLOAT_EQ(before->fireRate, 2.8f);
    // The damage is handed to the Chakri component as well, even though the gun on this building
    // is the Laser.
    EXPECT_EQ(before->chakriObject->GetComponent<Chakri>()->damage, 13);

    // isMax changes the texts and the bar only.
    before->DisplayGunData(true, false);
    // The bar jumps from 2 to its maximum of 4, yet the damage stays that of step 3.
    EXPECT_EQ(TextOf(before->levelText), "MAX");
    EXPECT_EQ(before->upgradeSlider->value(), 4);
    EXPECT_EQ(before->mainDamage, 13);
}

TEST_F(BuildingTest, ABuildingWithoutAGunOffersTheChosenCardsAndMountsNothing) {
    // The numbers are gun indices and their order does not matter: 4, 0, 1 switches on cards 0, 1
    // and 4.
    manager()->unlockGunNumber = {4, 0, 1};
    PlayerDataPrefs::SetIsTutorialComplete(true);
    // A stored level for gun 0 must not leak into a building without a gun; its gun level is still
    // expected to be 0 after the first frame.
    PlayerDataPrefs::SetBulletGunLevel(2);
    Building* b = SpawnNew();
    EXPECT_TRUE(Shown(b->selectGunBtn));
    const std::vector<bool> cardsShown = {true, true, false, false, true, false};
    for (size_t k = 0; k < b->gunCardList.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Shown(b->gunCardList[k].gunCard), cardsShown[k]);
        if (!cardsShown[k]) continue;
        EXPECT_EQ(TextOf(b->gunCardList[k].upgradeCost), std::to_string(gameData->weapons[k].gunUnlockCost));
        // The price is held twice, as text on the card and as a number in the card's script, and
        // both come from the same table entry.
        EXPECT_EQ(b->gunCardList[k].cardScript->unlockCost, gameData->weapons[k].gunUnlockCost);
    }

    FirstFrame();
    EXPECT_EQ(b->buildingType, BuildingType::None);
    EXPECT_FALSE(Shown(b->handParent));
    EXPECT_FALSE(Shown(b->gunUpgradeCard));
    EXPECT_FALSE(Shown(b->buildData->buildingHealthUpgradeUI));
    EXPECT_EQ(b->buildData->gunLevel, 0);
    // Without a gun the health comes from the general building table; with one it comes from that
    // gun's own table.
    EXPECT_EQ(b->health, gameData->buildData[0].health); // the template's starting record
    EXPECT_EQ(b->healthController->health, b->health);
    // The identity is a fresh GUID, shared with the health component.
    EXPECT_EQ(b->uId.size(), 36u);
    EXPECT_EQ(b->healthController->ownerId(), b->uId);
    Building* next = SpawnNew();
    FirstFrame();
    EXPECT_NE(next->uId, b->uId);
}

TEST_F(BuildingTest, EachGunShowsItsOwnModelAndGetsItsSetUp) {
    for (int gun = 0; gun < 6; ++gun) {
        SCOPED_TRACE(gun);
        Building* b = Restore(Saved(gun + 1, 2, gun, 0, 0));
        // Both widths start at a value the set-up does not use, so finding 0.1 later proves that
        // the set-up wrote it.
        b->laserShooterLineRenderer->startWidth = b->teslaLineRenderer->endWidth = 0.5f;
        FirstFrame();
        // The order here is the gun index, so exactly the entry at position gun may be visible.
        const engine::Ref<GameObject> models[] = {b->bulletGunObject, b->laserGunObject,
                                                  b->flameThrowerGun, b->teslaTowerObject,
                                                  b->chakriContainer, b->grenadeGunObject};
        for (int m = 0; m < 6; ++m) EXPECT_EQ(Shown(models[m]), m == gun) << "model " << m;
        EXPECT_TRUE(Shown(b->handParent));
        EXPECT_TRUE(Shown(b->buildData->buildingHealthUpgradeUI));
        EXPECT_EQ(b->health, gameData->weapons[gun].buildData[1].health);

        // Pooled switched off at the muzzle, also while the new building still grows from zero scale.
        ASSERT_EQ(b->bulletPool.size(), gun == 0 ? 10u : 0u);
        Run(0.25);
        for (const auto& shot : b->bulletPool) {
            EXPECT_FALSE(shot->activeSelf());
            EXPECT_EQ(shot->transform()->parent(), b->transform());
            // Compared in world space: the shots hang under the building, so its growing scale has
            // to carry them along with the muzzle. The small tolerance allows for rounding.
            const glm::vec3 offset = shot->transform()->position() - b->bulletSpawnPosition->position();
            EXPECT_LT(glm::length(offset), 1e-4f);
        }
        if (gun == 1) {
            EXPECT_EQ(b->laserShooterLineRenderer->positionCount(), 2);
            EXPECT_FLOAT_EQ(b->laserShooterLineRenderer->startWidth, 0.1f);
        }
        if (gun == 3) {
            EXPECT_FLOAT_EQ(b->teslaLineRenderer->endWidth, 0.1f);
        }
    }
}

TEST_F(BuildingTest, AStoredGunLevelAboveTheRestoredOneIsTakenAndThePanelFollowsAtOnce) {
    PlayerDataPrefs::SetIsTutorialComplete(true);
    // The first level and step are what is restored, the second pair what must stand after the
    // first frame. Stored level 2 lifts a restored 0 to 2 and keeps step 1, shown as LVL . 3;
    // stored level 1 leaves a restored 2 alone. Stored level 7 is outside the table, so level 0
    // stays and one error is logged.
    struct Case {
        const char* name;
        int gun, stored, restoredLevel, restoredStep;
        int level, step;
        std::string levelText, damageText, costText;
    };
    const Case cases[] = {
        {"raised", 0, 2, 0, 1, 2, 1, "LVL . 3", "17", "400"},
        {"raised with its step", 4, 2, 1, 3, 2, 3, "LVL . 3", "37", "560"},
        {"not lowered", 0, 1, 2, 0, 2, 0, "LVL . 3", "15", "350"},
        {"beyond the table: left alone", 5, 7, 0, 2, 0, 2, "LVL . 1", "55", "20"},
    };
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each row so that the error count at the end belongs to this
        // building alone.
        engine::Debug::Clear();
        // All three guns of the table get the same stored level, which spares the rows from naming
        // a preference.
        PlayerDataPrefs::SetBulletGunLevel(c.stored);
        PlayerDataPrefs::SetChakriGunLevel(c.stored);
        PlayerDataPrefs::SetGrenadeGunLevel(c.stored);
        Building* b = Restore(Saved(index++, 1, c.gun, c.restoredLevel, c.restoredStep));
        // The restore has already drawn the panel with the old level. The stored level is taken in
        // this frame, so the texts must be drawn again in it.
        FirstFrame();
        EXPECT_EQ(b->buildData->gunLevel, c.level);
        EXPECT_EQ(b->buildData->gunUpgradeValue, c.step);
        EXPECT_EQ(TextOf(b->levelText), c.levelText);
        EXPECT_EQ(TextOf(b->damageText), c.damageText);
        EXPECT_EQ(TextOf(b->upgradeCostText), c.costText);
        // The damage the gun works with must be the damage the panel shows; a level raised in the
        // record alone would leave the two apart.
        EXPECT_EQ(std::to_string(b->mainDamage), c.damageText);
        const auto& row = gameData->weapons[c.gun].levelData[c.level].weaponLevelDetailData[c.step];
        EXPECT_FLOAT_EQ(b->fireRate, row.fireRate);
        EXPECT_EQ(ErrorLines(), c.stored >= 7 ? 1 : 0);
    }
}

TEST_F(BuildingTest, ARaisedLevelWithFewerStepsKeepsTheStepInsideIt) {
    // The tables are copied first, so shortening a level leaves the fixture's own gameData as it
    // was.
    auto data = std::make_shared<GameData>(*gameData);
    auto& levels = data->weapons[0].levelData;
    levels[1].weaponLevelDetailData.resize(2);
    UseTemplateWith(data);
    PlayerDataPrefs::SetBulletGunLevel(1);
    // Level 0 is restored at step index 2, but level 1 now has two steps, indices 0 and 1. The
    // raise must bring the step down to 1, or the lookup would run past the row.
    Building* b = Restore(Saved(1, 1, 0, 0, 2));
    FirstFrame();
    EXPECT_EQ(b->buildData->gunLevel, 1);
    EXPECT_EQ(b->buildData->gunUpgradeValue, 1);
    EXPECT_EQ(TextOf(b->damageText), std::to_string(levels[1].weaponLevelDetailData[1].damage));
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(BuildingTest, TheStepBarShowsOneSeparatorFewerThanItsSteps) {
    auto data = std::make_shared<GameData>(*gameData);
    auto& levels = data->weapons[0].levelData;
    // With one step there is nothing to separate, so level 0 expects no lines. Levels 1 and 3 have
    // four and five steps and expect three and four.
    levels[0].weaponLevelDetailData.resize(1);
    UseTemplateWith(data);
    struct Case {
        int gunLevel;
        size_t separators;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 3}, Case{3, 4}}) {
        SCOPED_TRACE(c.gunLevel);
        Building* b = Restore(Saved(1, 1, 0, c.gunLevel, 0));
        // The widest case needs four lines; with fewer, the loop below would pass without having
        // seen them all.
        ASSERT_GE(b->lines.size(), 4u);
        for (size_t i = 0; i < b->lines.size(); ++i) EXPECT_EQ(Shown(b->lines[i]), i < c.separators) << i;
    }
}

TEST_F(BuildingTest, CardAndBuildingPricesArePlainAndGunStepPricesShortened) {
    // The same 1500 goes into all three prices, so any difference between the texts comes from
    // their formatting.
    auto data = std::make_shared<GameData>(*gameData);
    data->weapons[0].gunUnlockCost = 1500;
    data->weapons[0].buildData[0].upgradeCost = 1500;
    data->weapons[0].levelData[0].weaponLevelDetailData[0].upgradeCost = 1500;
    UseTemplateWith(data);
    manager()->unlockGunNumber = {0};
    // The card price shows on a building without a gun, the other two on an armed one, so two
    // buildings are needed.
    Building* fresh = SpawnNew();
    EXPECT_EQ(TextOf(fresh->gunCardList[0].upgradeCost), "1500");

    Building* armed = Restore(Saved(2, 1, 0, 0, 0));
    EXPECT_EQ(TextOf(armed->buildData->buildingUpgradeText), "1500");
    EXPECT_EQ(TextOf(armed->upgradeCostText), "1.5k");
}

TEST_F(BuildingTest, CoinTextsUseThousandsAndMillions) {
    // The unit is chosen before rounding: 999999 is still below a million, becomes 999.999
    // thousand and is shown as 1000k. Values under a thousand, negative ones included, stay plain.
    const std::pair<int, const char*> cases[] = {{0, "0"},       {999, "999"},      {1000, "1k"},
                                                 {1500, "1.5k"}, {999999, "1000k"}, {1000000, "1M"},
                                                 {-20, "-20"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(Building::GetCoinTextValue(value), text) << value;
}

TEST_F(BuildingTest, EditorDataOutOfBoundsLogsOneLineAndSkipsThatStep) {
    struct Case {
        const char* name;
        // Left empty in the rows where the saved record, not the template, holds the index that is
        // out of range.
        std::function<void(Building&)> editTemplate;
        BuildUIData saved;
        const char* field;
    };
    // Each row asks for one entry too many. Level 4 needs model index 3 and level 3 needs index 2,
    // but two models leave 0 and 1; five steps need four separators and find one; Bullet's first
    // level has three steps, so step index 3 is past its end.
    const Case cases[] = {
        {"two level models", [](Building& b) { b.buildingLevels.resize(2); }, Saved(1, 4, 0, 0, 0),
         "buildingLevels"},
        {"no model for level 3", [](Building& b) { b.buildingLevels.resize(2); }, Saved(1, 3, 0, 0, 0),
         "buildingLevels"},
        {"one separator for five steps", [](Building& b) { b.lines.resize(1); }, Saved(1, 1, 0, 3, 0),
         "lines"},
        {"a gun level beyond the table", nullptr, Saved(1, 1, 0, 9, 0), "levelData"},
        {"a step beyond the level", nullptr, Saved(1, 1, 0, 0, 3), "weaponLevelDetailData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new template for every row, since the shortened lists of one row would otherwise be
        // copied into the next.
        UseTemplateWith(gameData, c.editTemplate);
        engine::Debug::Clear();
        Building* b = Restore(c.saved);
        // Counted before the first frame, so the line must come from the restore itself. The frame
        // afterwards shows that the building carries on with the step left out.
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_TRUE(engine::Debug::Contains(c.field));
        EXPECT_TRUE(engine::Debug::Contains("Building 'Building")); // names the building
        FirstFrame();
        EXPECT_TRUE(b->gameObject());
    }
}

TEST_F(BuildingTest, ACopyOfTheTemplateRefersToItselfAndOwnsItsRecord) {
    const std::vector<std::string> missing = world->CheckReferences();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(missing.empty()) << missing.front(); // the template sets every editor reference
    GameObject* templ = manager()->buildingPrefab.get();
    Building* original = templ->GetComponent<Building>();
    GameObject* copy = engine::Instantiate(templ);
    Building* b = copy->GetComponent<Building>();

    // A shared record would make a change to one storey show up in every other copy and in the
    // template, as the write to buildIndex below would reveal.
    ASSERT_NE(b->buildData, original->buildData);
    EXPECT_EQ(b->buildData->buildingLevel, original->buildData->buildingLevel);
    EXPECT_EQ(b->buildData->hpValue, original->buildData->hpValue);
    EXPECT_EQ(b->bulletPoolSize, original->bulletPoolSize);
    EXPECT_EQ(b->thresholdDistanceToDetectEnemy, original->thresholdDistanceToDetectEnemy);
    // Icons and game data are the opposite case: copies are meant to share them, so equality is
    // expected here.
    EXPECT_EQ(b->gunIconList, original->gunIconList);
    EXPECT_EQ(b->gameData, original->gameData);
    b->buildData->buildIndex = 3;
    EXPECT_EQ(original->buildData->buildIndex, 0);

    // Every reference lands in the copy, except the templates it spawns from.
    struct Where : engine::RefVisitor {
        GameObject* root;
        std::vector<std::string> outside;
        int inside = 0;
        void Visit(const char* field, engine::RefBase& ref, bool) override {
            engine::Object* o = ref.Resolve();
            if (!o) return;
            // A reference may hold an object or one of its components. Both are brought down to
            // the owning object, so that one comparison of roots serves for all.
            auto* go = dynamic_cast<GameObject*>(o);
            if (!go) go = static_cast<engine::Component*>(o)->gameObject();
            if (go->isTemplate()) return;
            if (go->transform()->root() == root->transform())
                ++inside;
            else
                outside.push_back(field);
        }
    } where;
    where.root = copy;
    b->VisitRefs(where);
    EXPECT_TRUE(where.outside.empty()) << where.outside.front();
    // Empty references and templates are skipped without being counted, so an empty outside list
    // alone could come from a walk that saw next to nothing. The lower bound rules that out.
    EXPECT_GT(where.inside, 60);
    // References nested in the record and in the card list are the easiest to leave pointing at
    // the original, so one of each is checked by name.
    EXPECT_TRUE(b->buildData->upgradeButton->transform()->IsChildOf(copy->transform()));
    EXPECT_TRUE(b->gunCardList[3].cardScript->transform()->IsChildOf(copy->transform()));
    EXPECT_TRUE(b->bulletPrefab->isTemplate());
    EXPECT_EQ(b->healthController.get(), copy->GetComponent<HealthController>());
    EXPECT_TRUE(b->healthController->isBuilding);
    EXPECT_EQ(b->healthController->healthSlider->transform()->root(), copy->transform());
}

TEST_F(BuildingTest, AnEnabledBuildingListensToNineHubEventsUntilDisabled) {
    // Reads the nine listener counts in a fixed order, so that two readings can be compared as
    // whole vectors.
    const auto counts = [] {
        return std::vector<size_t>{
            Actions::OnTakeDamage.Count(),         Actions::OnBuildingDestroy.Count(),
            Actions::OnSwapBuildPosition.Count(),  Actions::OnStartGame.Count(),
            Actions::BoosterModeOn.Count(),        Actions::BoosterModeOff.Count(),
            Actions::OnSellBuilding.Count(),       Actions::BuildRemoveBtnAction.Count(),
            Actions::OnGunUpgradeUsingCard.Count()};
    };
    // Other objects may be listening already, so the test compares with this baseline and expects
    // exactly one more listener per event.
    const std::vector<size_t> before = counts();
    Building* b = SpawnNew();
    std::vector<size_t> expected = before;
    for (size_t& n : expected) ++n;
    EXPECT_EQ(counts(), expected);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(counts(), before);
    // Enabled again first, so that destroying the building has to remove live subscriptions rather
    // than ones already gone.
    b->gameObject()->SetActive(true);
    engine::Destroy(b->gameObject());
    // Destruction gets a frame to take effect before the counts are read.
    FirstFrame();
    EXPECT_EQ(counts(), before);
}

} // namespace
