// The defences in an environment scene: the saved choice placed again when the scene starts, the two slots
// of the field, the defence pop-up (detail, maximum, booster offer) and its purchases, and the defence cards
// of the upgrade screen (unlock after level 10, select, level-up through the pop-up).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EnvironmentSceneTest.h"
#include "ScreenLookup.h"
#include "Script/Actions.h"
#include "Script/DefenceUpgradeItemScript.h"
#include "Script/ScreenCalls.h"
#include "Script/Wall.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"

using Dunmarch::UIManager;
using engine::GameObject;

namespace {

// Tests write the saved levels and diamonds they need first and call Load afterwards, because the
// scene places the saved defences as it starts. The static helpers reduce a slot's objects to a
// list of on/off values, so that one comparison shows both that the right object is on and that
// its neighbours are off.
class DefenceScreenTest : public screens_test::EnvironmentSceneTest {
protected:
    /// Level `level` with one armed building, the flags in `placed` saved before the scene starts.
    UIManager* Load(int level, const std::vector<void (*)(bool)>& placed = {}) {
        // Everything saved has to be in place before LoadLevel, which comes last for that reason.
        Progress(level);
        SaveTower(1, static_cast<int>(BuildingType::BulletBuilding));
        // Flags are only switched on here. One left on by an earlier Load in the same test stays
        // on until the test clears it.
        for (auto set : placed) set(true);
        return LoadLevel();
    }

    /// The upgrade screen open on its defence tab, so the four cards are enabled.
    static void OpenDefenceTab(UIManager& screens) {
        // The tab belongs to the upgrade screen, so the screen is opened first. Until both clicks
        // are made the cards are not enabled and do not react to upgrade events.
        screens.OnUpgradeWeaponsBtnClick();
        screens.OnDefenceBtnClick();
    }
    static DefenceUpgradeItemScript* Card(const std::string& name) {
        GameObject* card = GameObject::Find(name);
        // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value. A missing card is reported by name and comes back as null.
        EXPECT_NE(card, nullptr) << name;
        return card ? card->GetComponent<DefenceUpgradeItemScript>() : nullptr;
    }

    static std::vector<bool> Active(const std::vector<engine::Ref<GameObject>>& objects) {
        std::vector<bool> shown;
        // An empty reference counts as not shown, so the result keeps one entry per object and its
        // positions still match the levels.
        for (const auto& o : objects) shown.push_back(o && o->activeSelf());
        return shown;
    }
    // What Active should return when just the object of `level` is on. Levels count from 1 and
    // positions from 0: for four objects, level 3 gives off, off, on, off. Level 0, or a level
    // above the count, gives all off.
    static std::vector<bool> OnlyLevel(size_t count, int level) {
        std::vector<bool> shown(count, false);
        // The lower bound is tested first, so a negative level never reaches the cast, where it
        // would become a huge unsigned number.
        if (level >= 1 && static_cast<size_t>(level) <= count) shown[static_cast<size_t>(level) - 1] = true;
        return shown;
    }
    // Sand and Lava share one ground patch, so its material's name tells which of them is drawn.
    static const std::string& PatchMaterial(const UIManager& screens) {
        return screens.groundDefenceRenderer->sharedMaterial()->name;
    }
    static bool ObjectShown(const engine::Ref<engine::Text>& text) {
        return text->gameObject()->activeSelf();
    }

    // Builds a table in memory, so that a test can choose its own numbers and number of levels
    // instead of relying on the shipped ones.
    static std::shared_ptr<DefenceData> Table(DefenceType type, std::vector<DefenceDetails> entries) {
        auto table = std::make_shared<DefenceData>();
        table->type = type;
        table->data = std::move(entries);
        return table;
    }
};

// Loads the scene four times with different saved flags: none, one for each slot, the passive slot
// alone, and all four. The levels are saved once at the top and hold for every load.
TEST_F(DefenceScreenTest, AtSceneStartEachSlotGetsItsSavedDefenceBackLavaBeforeSandAndWallBeforeSpikes) {
    PlayerDataPrefs::SetSpikeLevel(2);
    PlayerDataPrefs::SetWallLevel(3);
    {
        UIManager* screens = Load(12);
        EXPECT_FALSE(screens->groundDefence->activeSelf()) << "nothing saved, nothing placed";
        // Spikes and the wall already have levels here, yet nothing stands in the field: owning a
        // level does not place a defence, its flag does.
        EXPECT_EQ(Active(screens->wallObjects), OnlyLevel(screens->wallObjects.size(), 0));
        EXPECT_EQ(Active(screens->spikeObjects), OnlyLevel(screens->spikeObjects.size(), 0));
    }
    {
        UIManager* screens = Load(12, {&PlayerDataPrefs::SetIsSandOn, &PlayerDataPrefs::SetIsSpikeOn});
        EXPECT_TRUE(screens->groundDefence->activeSelf());
        EXPECT_EQ(screens->groundDefence->tag(), "Sand");
        EXPECT_EQ(PatchMaterial(*screens), "Sand");
        EXPECT_EQ(screens->activeDefenceName, "sand");
        // Spike level 2, saved at the top of the test, means the second spike object.
        EXPECT_EQ(Active(screens->spikeObjects), OnlyLevel(screens->spikeObjects.size(), 2))
            << "the passive slot comes back too";
        EXPECT_EQ(screens->passiveDefenceName, "spike");
    }
    // The flags outlive the scene, so they are cleared here. Otherwise Sand would come back in the
    // next load, which expects an empty ground slot.
    PlayerDataPrefs::SetIsSandOn(false);
    PlayerDataPrefs::SetIsSpikeOn(false);
    {
        UIManager* screens = Load(12, {&PlayerDataPrefs::SetIsSpikeOn});
        EXPECT_FALSE(screens->groundDefence->activeSelf());
        EXPECT_EQ(Active(screens->spikeObjects), OnlyLevel(screens->spikeObjects.size(), 2));
        EXPECT_EQ(Active(screens->wallObjects), OnlyLevel(screens->wallObjects.size(), 0));
        EXPECT_EQ(screens->passiveDefenceName, "spike");
    }
    PlayerDataPrefs::SetIsSpikeOn(false);
    {
        // Both flags of a slot set (a hand-edited or old save): one defence per slot, the flags made to
        // agree.
        UIManager* screens = Load(12, {&PlayerDataPrefs::SetIsLavaOn, &PlayerDataPrefs::SetIsWallOn,
                                       &PlayerDataPrefs::SetIsSandOn, &PlayerDataPrefs::SetIsSpikeOn});
        EXPECT_EQ(screens->groundDefence->tag(), "Lava");
        EXPECT_EQ(PatchMaterial(*screens), "Lava");
        // The wall has level 3, so the third object is on, which is index 2 in the health check
        // below.
        EXPECT_EQ(Active(screens->wallObjects), OnlyLevel(screens->wallObjects.size(), 3));
        EXPECT_EQ(Active(screens->spikeObjects), OnlyLevel(screens->spikeObjects.size(), 0));
        EXPECT_NEAR(screens->wallObjects[2]->GetComponent<Wall>()->wallHealth, screens->GetWallHealth(), 1e-6)
            << "the wall placed at scene start stands at the full health of its level";
        // The losing flag must be cleared as well as ignored, or the save would go on naming two
        // defences for one slot.
        EXPECT_FALSE(PlayerDataPrefs::IsSandOn()) << "placing Lava clears Sand";
        EXPECT_FALSE(PlayerDataPrefs::IsSpikeOn()) << "placing the Wall clears Spikes";
    }
}

// Saves one level above the table and one below it. Level 99 has to read as the last entry and
// level -3 as the first, and for Sand the card must show the same level that the field uses.
TEST_F(DefenceScreenTest, AStoredLevelOutsideItsTableReadsAsTheNearestLevelInTheCardAndTheField) {
    PlayerDataPrefs::SetSandLevel(99);
    PlayerDataPrefs::SetLavaLevel(-3);
    UIManager* screens = Load(12);
    EXPECT_FLOAT_EQ(screens->GetSandSlowRate(), screens->sandData->data.back().damage);
    EXPECT_FLOAT_EQ(screens->GetLavaDamageRate(), screens->lavaData->data.front().damage);
    OpenDefenceTab(*screens);
    DefenceUpgradeItemScript* sand = Card("SandCard");
    ASSERT_NE(sand, nullptr);
    // Entry 0 is the level not yet bought, so the highest level is one less than the number of
    // entries: a table of five ends at "LVL. 4".
    EXPECT_EQ(sand->levelText->text(), "LVL. " + std::to_string(screens->sandData->data.size() - 1));
    EXPECT_EQ(sand->currentDamageText->text(),
              screen_calls::NumberText(screens->sandData->data.back().damage));
}

// One million is the telling case: a default stream or %g would print it as 1e+06. The fractions
// are exact in binary, so no rounding can blur the expected text.
TEST(DefenceNumberTextTest, FloatsReadInTheShortestPlainForm) {
    const std::pair<float, const char*> cases[] = {{2, "2"},           {1.5f, "1.5"},        {0.25f, "0.25"},
                                                   {100000, "100000"}, {1000000, "1000000"}, {0, "0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(screen_calls::NumberText(value), text) << value;
}

// Lava and Sand compete for the ground slot, Wall and Spike for the passive one. Each placement
// below is followed by checks on both slots: the rival in the same slot must go, and the other
// slot must stay as it was.
TEST_F(DefenceScreenTest, TheGroundSlotAndThePassiveSlotEachHoldOneDefenceAndNeverTouchEachOther) {
    PlayerDataPrefs::SetWallLevel(2);
    PlayerDataPrefs::SetSpikeLevel(1);
    UIManager* screens = Load(12, {&PlayerDataPrefs::SetIsLavaOn});
    // The wall goes into the passive slot while Lava, placed at scene start, holds the ground.
    screens->ActiveDefenceObject(DefenceType::Wall);
    EXPECT_EQ(Active(screens->wallObjects), OnlyLevel(screens->wallObjects.size(), 2));

    // Sand takes the ground from Lava, so the two ground flags swap while the wall and its flag
    // stay.
    screens->ActiveDefenceObject(DefenceType::Sand);
    EXPECT_EQ(screens->groundDefence->tag(), "Sand");
    EXPECT_EQ(PatchMaterial(*screens), "Sand");
    EXPECT_FALSE(PlayerDataPrefs::IsLavaOn());
    EXPECT_TRUE(PlayerDataPrefs::IsSandOn());
    EXPECT_EQ(Active(screens->wallObjects), OnlyLevel(screens->wallObjects.size(), 2)) << "the wall stays";
    EXPECT_TRUE(PlayerDataPrefs::IsWallOn());

    // The same exchange in the passive slot: the wall object goes off, the object of spike level 1
    // comes on and the flags follow.
    screens->ActiveDefenceObject(DefenceType::Spike);
    EXPECT_EQ(Active(screens->wallObjects), OnlyLevel(screens->wallObjects.size(), 0));
    EXPECT_EQ(Active(screens->spikeObjects), OnlyLevel(screens->spikeObjects.size(), 1));
    EXPECT_FALSE(PlayerDataPrefs::IsWallOn());
    EXPECT_TRUE(PlayerDataPrefs::IsSpikeOn());
    EXPECT_EQ(screens->groundDefence->tag(), "Sand") << "the patch stays";

    // A level beyond the objects leaves every one off; the booster has nothing in the field.
    PlayerDataPrefs::SetSpikeLevel(99);
    screens->ActiveDefenceObject(DefenceType::Spike);
    EXPECT_EQ(Active(screens->spikeObjects), OnlyLevel(screens->spikeObjects.size(), 0));
    // Spike must still be flagged after this call: the booster belongs to neither slot, so it may
    // not clear one.
    screens->ActiveDefenceObject(DefenceType::EnergyBooster);
    EXPECT_TRUE(PlayerDataPrefs::IsSpikeOn());
}

// Follows one purchase from the card through the pop-up to the field, checking the saved level,
// the diamonds, both texts and the wall object. A refused purchase and the close button come after
// it.
TEST_F(DefenceScreenTest, APlacedWallUpgradedThroughThePopUpChangesToTheWallOfTheNewLevel) {
    PlayerDataPrefs::SetWallLevel(2);
    PlayerDataPrefs::SetPlayerDiamond(100);
    UIManager* screens = Load(12, {&PlayerDataPrefs::SetIsWallOn});
    // The third wall object is read by index further down, so a shorter list has to stop the test
    // here.
    ASSERT_GE(screens->wallObjects.size(), 3u);
    EXPECT_EQ(Active(screens->wallObjects), OnlyLevel(screens->wallObjects.size(), 2));
    const float level3Health = screens->wallData->data[3].damage;
    // The price of going from level 2 to level 3 stands in the entry of level 2, the one being
    // left, while the new health stands in the entry of level 3.
    const int price = screens->wallData->data[2].costToUpgrade;

    OpenDefenceTab(*screens);
    Card("WallCard")->OnUpgradeBtnClick();
    EXPECT_TRUE(screens_test::Shown(*screens, ScreenName::DefenceUpgradeScreen));
    EXPECT_EQ(screens->currentLevelText->text(), "LVL. 2");
    // Pressed through the button in the scene rather than by calling the method, so the wiring
    // between the two is tested as well.
    GameObject::Find("UpgradeSpecificDefence")->GetComponent<engine::Button>()->Click();

    EXPECT_EQ(PlayerDataPrefs::WallLevel(), 3);
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 100 - price);
    EXPECT_EQ(screens->homeDiamondText->text(), std::to_string(100 - price));
    EXPECT_EQ(Active(screens->wallObjects), OnlyLevel(screens->wallObjects.size(), 3));
    // The wall of level 3 is another object than the one of level 2, and it has to start with the
    // health of its own level.
    EXPECT_EQ(screens->wallObjects[2]->GetComponent<Wall>()->wallHealth, level3Health);
    EXPECT_EQ(screens->currentLevelText->text(), "LVL. 3") << "the pop-up shows the new level";
    EXPECT_EQ(Card("WallCard")->levelText->text(), "LVL. 3");

    // Too few diamonds: refused, the pop-up stays, the wall is placed as it was.
    PlayerDataPrefs::SetPlayerDiamond(0);
    // Buys for the defence the pop-up last showed. With 0 diamonds it has to leave the level alone
    // and keep the pop-up open.
    screens->UpgradeSpecificDefence();
    EXPECT_EQ(PlayerDataPrefs::WallLevel(), 3);
    EXPECT_EQ(Alerts().back(), "You do not have enough diamond to upgrade");
    EXPECT_TRUE(screens_test::Shown(*screens, ScreenName::DefenceUpgradeScreen));
    EXPECT_EQ(Active(screens->wallObjects), OnlyLevel(screens->wallObjects.size(), 3));

    GameObject::Find("CloseDefenceUpgradeScreen")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(screens_test::Shown(*screens, ScreenName::DefenceUpgradeScreen));
    EXPECT_EQ(Sounds().back(), "ButtonClick");
}

// Goes through the layouts of one pop-up in turn: details, maximum, and details again. The order
// matters, since the maximum hides texts which the detail layout must bring back.
TEST_F(DefenceScreenTest, ThePopUpShowsTheDetailsOfALevelOrTheMaximumWithAnUpgradeThatCannotBePressed) {
    UIManager* screens = Load(12);
    // Replaces the shipped spikes with three entries, so the last level is 2. The values of an
    // entry are level, damage, icon, damage increase and price.
    screens->spikeData =
        Table(DefenceType::Spike,
              {{0, 0, "circle", 1.5f, 4}, {1, 1.5f, "rounded", 0.5f, 7}, {2, 2, "max-icon", 0, 0}});
    screens->OpenDefenceUpgradeScreen(1, DefenceType::Spike);
    EXPECT_TRUE(screens_test::Shown(*screens, ScreenName::DefenceUpgradeScreen));
    EXPECT_EQ(screens->defenceNameText->text(), "SPIKE");
    EXPECT_EQ(screens->defenceDescriptionText->text(), "Spikes will deal damage to enemies on the field");
    EXPECT_EQ(screens->damageTitleText->text(), "Damage Rate");
    EXPECT_EQ(screens->currentLevelText->text(), "LVL. 1");
    EXPECT_EQ(screens->currentDamageText->text(), "1.5");
    // Entry 1 has damage 1.5 and increase 0.5, which gives 2.
    EXPECT_EQ(screens->nextDamageText->text(), "2") << "the entry's damage plus its increase";
    EXPECT_EQ(screens->costDiamondText->text(), "7");
    EXPECT_EQ(screens->nextLevelText->text(), "LVL. 2");
    EXPECT_EQ(screens->defenceIcon->sprite, "rounded");
    EXPECT_TRUE(screens->defenceUpgradeBtn->interactable());
    EXPECT_FALSE(screens->maxLevelText->activeSelf());

    // Level 2 is the last entry and level 7 lies beyond the table. Both must show the maximum,
    // with the icon of the last entry.
    for (int level : {2, 7}) {
        screens->OpenDefenceUpgradeScreen(level, DefenceType::Spike);
        EXPECT_EQ(screens->currentLevelText->text(), "MAX LVL");
        EXPECT_EQ(screens->defenceIcon->sprite, "max-icon");
        EXPECT_FALSE(screens->defenceUpgradeBtn->interactable());
        EXPECT_TRUE(screens->maxLevelText->activeSelf());
        EXPECT_FALSE(screens->diamondIcon->activeSelf());
        EXPECT_FALSE(screens->arrowObject->activeSelf());
        for (const auto* text :
             {&screens->damageTitleText, &screens->currentDamageText, &screens->nextDamageText,
              &screens->costDiamondText, &screens->nextLevelText})
            EXPECT_FALSE(ObjectShown(*text));
    }

    // The other three defences; Spike's name and title were checked above. Sand's title speaks of
    // a slow rate because its value divides an enemy's speed.
    const struct {
        DefenceType type;
        const char *name, *title;
    } names[] = {{DefenceType::Sand, "SAND", "Slow Rate"},
                 {DefenceType::Lava, "LAVA", "Damage Rate"},
                 {DefenceType::Wall, "WALL", "Wall Health"}};
    for (const auto& n : names) {
        screens->OpenDefenceUpgradeScreen(1, n.type);
        EXPECT_EQ(screens->defenceNameText->text(), n.name);
        EXPECT_EQ(screens->damageTitleText->text(), n.title);
        EXPECT_EQ(screens->currentUpgradeDefence, n.type);
        EXPECT_TRUE(ObjectShown(screens->damageTitleText)) << "the detail layout again";
    }
    // A value outside the enumeration. The name reads "EMPTY" and the defence to upgrade remains
    // Wall, the last one the loop opened.
    screens->OpenDefenceUpgradeScreen(0, static_cast<DefenceType>(9));
    EXPECT_EQ(screens->defenceNameText->text(), "EMPTY");
    EXPECT_EQ(screens->currentUpgradeDefence, DefenceType::Wall);
}

// The price is tried from both sides: one diamond too few sells nothing, and exactly the price
// sells the booster and leaves 0.
TEST_F(DefenceScreenTest, TheEnergyBoosterOfferSellsTheBoosterForExactlyItsPrice) {
    UIManager* screens = Load(12);
    const int price = screens->gameData->energyBoosterUnlockCost;
    // The booster has no levels of its own, so the level passed in must make no difference to the
    // offer.
    for (int level : {0, 4}) {
        screens->OpenDefenceUpgradeScreen(level, DefenceType::EnergyBooster);
        EXPECT_EQ(screens->defenceNameText->text(), "Energy Booster");
        EXPECT_EQ(screens->defenceDescriptionText->text(),
                  "The energy booster doubles the fire rate and damage of the building's weapon");
        EXPECT_EQ(screens->damageTitleText->text(), "Energy Fill Rate");
        EXPECT_EQ(screens->currentLevelText->text(), "New");
        EXPECT_EQ(screens->currentDamageText->text(), "0");
        EXPECT_EQ(screens->nextDamageText->text(), "1.0X");
        EXPECT_EQ(screens->costDiamondText->text(), std::to_string(price));
        EXPECT_EQ(screens->nextLevelText->text(), "LVL. 1");
        EXPECT_EQ(screens->defenceIcon->sprite, screens->energyIcon);
        EXPECT_TRUE(screens->defenceUpgradeBtn->interactable());
    }

    PlayerDataPrefs::SetPlayerDiamond(price - 1);
    screens->UpgradeSpecificDefence();
    EXPECT_FALSE(PlayerDataPrefs::IsEnergyBooster());
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), price - 1);
    EXPECT_EQ(Alerts().back(), "You do not have enough diamond to upgrade");
    EXPECT_TRUE(screens_test::Shown(*screens, ScreenName::DefenceUpgradeScreen));
    EXPECT_TRUE(screens->energyBoosterLockIcon->gameObject()->activeSelf());

    PlayerDataPrefs::SetPlayerDiamond(price);
    screens->UpgradeSpecificDefence();
    EXPECT_TRUE(PlayerDataPrefs::IsEnergyBooster());
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 0);
    EXPECT_EQ(screens->homeDiamondText->text(), "0");
    EXPECT_FALSE(screens_test::Shown(*screens, ScreenName::DefenceUpgradeScreen));
    EXPECT_FALSE(screens->energyBoosterLockIcon->gameObject()->activeSelf());
    const std::vector<std::string> sounds = Sounds();
    // Guards the index below: the size is unsigned, so subtracting 2 from a shorter list would
    // wrap around.
    ASSERT_GE(sounds.size(), 2u);
    // The upgrade sound is looked for in the last place but one, because one more sound follows it
    // in a sale.
    EXPECT_EQ(sounds[sounds.size() - 2], "Upgrade");

    // Bought already: a second press sells nothing.
    PlayerDataPrefs::SetPlayerDiamond(price);
    // The sale closed the pop-up, so the offer is opened again to make the booster the thing being
    // bought.
    screens->OpenDefenceUpgradeScreen(0, DefenceType::EnergyBooster);
    screens->UpgradeSpecificDefence();
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), price);
}

// Levels 10 and 11 lie on either side of the rule. The card looks the same at both, and only the
// click on its unlock button turns out differently.
TEST_F(DefenceScreenTest, ACardUnlocksItsDefenceOnlyAfterLevelTenAndForItsPrice) {
    for (int level : {10, 11}) {
        SCOPED_TRACE(level);
        PlayerDataPrefs::SetSandLevel(0);
        UIManager* screens = Load(level);
        OpenDefenceTab(*screens);
        DefenceUpgradeItemScript* sand = Card("SandCard");
        // Unlocking is the step from level 0 to level 1, so its price is the one in entry 0.
        const int price = screens->sandData->data[0].costToUpgrade;
        EXPECT_EQ(sand->levelText->text(), "NEW");
        EXPECT_EQ(sand->upgradeLevelText->text(), "Unlock");
        EXPECT_EQ(sand->upgradeDiamondText->text(), std::to_string(price));
        EXPECT_TRUE(sand->lockObject->activeSelf());
        EXPECT_TRUE(sand->unlockBtn->activeSelf());
        EXPECT_FALSE(sand->selectBtn->activeSelf());
        EXPECT_FALSE(sand->nextDamageText->gameObject()->activeSelf());

        // Exactly the price, so at level 10 only the player's level can be the reason for the
        // refusal, and at level 11 the balance must end at 0.
        PlayerDataPrefs::SetPlayerDiamond(price);
        sand->unlockBtn->GetComponent<engine::Button>()->Click();
        if (level == 10) {
            EXPECT_EQ(Alerts().back(), "The defense item becomes available after level 10");
            EXPECT_EQ(PlayerDataPrefs::SandLevel(), 0);
            EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), price);
            // Nothing was unlocked at level 10, so the checks below apply to level 11 only.
            continue;
        }
        EXPECT_EQ(PlayerDataPrefs::SandLevel(), 1);
        EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 0);
        EXPECT_EQ(sand->levelText->text(), "LVL. 1");
        EXPECT_EQ(sand->upgradeLevelText->text(), "LVL. 2");
        EXPECT_EQ(sand->damageTitleText->text(), "Slow Rate");
        EXPECT_FALSE(sand->lockObject->activeSelf());
        EXPECT_TRUE(sand->selectBtn->activeSelf());
        EXPECT_TRUE(sand->upgradeBtn->activeSelf());
        EXPECT_FALSE(sand->unlockBtn->activeSelf());
        EXPECT_TRUE(sand->selectBtnButton->interactable());
        EXPECT_FALSE(screens->groundDefence->activeSelf()) << "unlocking does not place it";
    }
}

// All four defences start at level 1, so every card can be selected and has a next level to sell.
// Any change on a card other than the one acted on would therefore show.
TEST_F(DefenceScreenTest, SelectingMarksThePlacedDefenceOfEachSlotAndAnUpgradeReachesOnlyItsOwnCard) {
    for (auto set : {&PlayerDataPrefs::SetSandLevel, &PlayerDataPrefs::SetLavaLevel,
                     &PlayerDataPrefs::SetWallLevel, &PlayerDataPrefs::SetSpikeLevel})
        set(1);
    PlayerDataPrefs::SetPlayerDiamond(100);
    UIManager* screens = Load(12, {&PlayerDataPrefs::SetIsWallOn});
    OpenDefenceTab(*screens);
    EXPECT_FALSE(Card("WallCard")->selectBtnButton->interactable()) << "placed and saved";

    // Sand first and Lava last, so Lava has to take the ground slot from Sand. Choosing the wall
    // in between must not disturb either, nor may they disturb the wall.
    Card("SandCard")->OnSelectDefence();
    Card("WallCard")->OnSelectDefence();
    Card("LavaCard")->OnSelectDefence();
    const struct {
        const char* card;
        const char* text;
    } expected[] = {
        {"SandCard", "Select"}, {"LavaCard", "Selected"}, {"WallCard", "Selected"}, {"SpikeCard", "Select"}};
    for (const auto& e : expected) {
        EXPECT_EQ(Card(e.card)->selectBtnText->text(), e.text) << e.card;
        // The text and the button have to agree: only a card that reads "Select" can be pressed.
        // The std::string is needed because comparing two char pointers would compare addresses.
        EXPECT_EQ(Card(e.card)->selectBtnButton->interactable(), std::string(e.text) == "Select") << e.card;
    }
    EXPECT_EQ(screens->groundDefence->tag(), "Lava");

    // Raised directly, without the pop-up. The event goes out to every enabled card, and only the
    // card of the named defence may act on it.
    Actions::OnUpgradeDefence.Raise(DefenceType::Wall);
    EXPECT_EQ(PlayerDataPrefs::WallLevel(), 2);
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 100 - screens->wallData->data[1].costToUpgrade);
    for (auto level :
         {&PlayerDataPrefs::SandLevel, &PlayerDataPrefs::LavaLevel, &PlayerDataPrefs::SpikeLevel})
        EXPECT_EQ(level(), 1);
    EXPECT_EQ(Card("WallCard")->levelText->text(), "LVL. 2");
    EXPECT_EQ(Card("SandCard")->levelText->text(), "LVL. 1");

    // The last level has no next one to sell, whatever raises the upgrade.
    const int last = static_cast<int>(screens->wallData->data.size()) - 1;
    PlayerDataPrefs::SetWallLevel(last);
    // The level was written straight to the save, so the card is told to set its data again before
    // the event is raised.
    Card("WallCard")->SetDefenceAllData();
    const int diamonds = PlayerDataPrefs::PlayerDiamond();
    Actions::OnUpgradeDefence.Raise(DefenceType::Wall);
    EXPECT_EQ(PlayerDataPrefs::WallLevel(), last);
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), diamonds);

    // Closed, the cards hear nothing.
    screens->CloseUpgradeScreen();
    // Back to level 1, where there is a next level to buy. An unchanged level then shows that the
    // closed card did not react, not that it had reached its maximum.
    PlayerDataPrefs::SetWallLevel(1);
    Actions::OnUpgradeDefence.Raise(DefenceType::Wall);
    EXPECT_EQ(PlayerDataPrefs::WallLevel(), 1);
}

} // namespace
