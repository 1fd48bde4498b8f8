// The gun side of the shop in an environment scene: the upgrade screen's gun card (levels, damages, price,
// the maximum, the lock, the diamond purchase), the gun card's affordability check and the weapon-select
// tiles with their rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnvironmentSceneTest.h"
#include "ScreenLookup.h"
#include "Script/Actions.h"
#include "Script/GunCard.h"
#include "Script/GunSelection.h"
#include "Script/GunUpgradeItemScript.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"

using Dunmarch::UIManager;
using engine::GameObject;

namespace {

// Runs the shop's gun widgets inside a really loaded environment scene and compares what they
// display with the stored progress. A test sets up the stored levels and balances, the tower's
// list of chosen guns and sometimes a small gun table, then shows a widget, because the cards and
// tiles take in that state when they are enabled. Delayed reactions are reached by running game
// time. Calls that leave the widgets through Actions are caught by static recorders, which are
// subscribed for the length of one test.
class GunShopCardsTest : public screens_test::EnvironmentSceneTest {
protected:
    // The recorders are static and keep their contents from test to test, so they are emptied
    // before anything is subscribed. The base set-up comes first because it prepares the world and
    // the preferences.
    void SetUp() override {
        EnvironmentSceneTest::SetUp();
        upgrades.clear();
        rowRaises = 0;
        Actions::OnGunUpgradeUsingCard.Subscribe(&RecordUpgrade);
        for (engine::Event<>* row : RowEvents()) row->Subscribe(&RecordRowRaise);
    }
    // The events belong to Actions and outlive the fixture, so the same function pointers are
    // taken off again here. Otherwise the recorders would stay attached while later tests load
    // their own scenes.
    void TearDown() override {
        Actions::OnGunUpgradeUsingCard.Unsubscribe(&RecordUpgrade);
        for (engine::Event<>* row : RowEvents()) row->Unsubscribe(&RecordRowRaise);
        EnvironmentSceneTest::TearDown();
    }

    // The order matters: the level and the layout must be stored before LoadLevel, which picks the
    // scene from the stored level and then waits until the saved tower has been restored.
    UIManager* Load() {
        Progress(3);
        SaveTower(1, static_cast<int>(BuildingType::BulletBuilding));
        return LoadLevel();
    }

    /// A Bullet table of three levels: level 0 of two steps, levels 1 and 2 of one.
    static std::shared_ptr<GameData> ThreeLevelBullet() {
        auto data = std::make_shared<GameData>();
        // Six entries give each gun type a table to look up. The filler has one level of one step,
        // and only entry 0, the one the Bullet card reads, is replaced by the three-level table.
        data->weapons.resize(6);
        for (weaponData& w : data->weapons) w.levelData = {weaponLevelData{{{1, 1, 1, 1}}}};
        // In each step the second number is the damage and the fourth the diamond price. At level
        // 0 the card therefore shows damage 5 from the first step, next damage 9 from the first
        // step of level 1, and price 40 from the last step of level 0.
        data->weapons[0].levelData = {
            weaponLevelData{{{1, 5, 1, 10}, {2, 6, 1, 40}}},
            weaponLevelData{{{1, 9, 1, 70}}},
            weaponLevelData{{{1, 14, 1, 0}}},
        };
        return data;
    }

    /// The Bullet card of the upgrade screen, shown afresh with `chosen` as the chosen guns.
    GunUpgradeItemScript* ShowBulletCard(const std::vector<int>& chosen,
                                         const std::shared_ptr<GameData>& data) {
        // The list and the table must be in place before the card is switched off and on. The
        // toggle forces it to be enabled again even when it is already visible, and that is when
        // it works out its texts, lock and button.
        tower()->unlockGunNumber = chosen;
        GameObject* card = GameObject::Find("BulletUpgradeCard");
        EXPECT_NE(card, nullptr);
        auto* item = card->GetComponent<GunUpgradeItemScript>();
        item->gunData = data;
        card->SetActive(false);
        card->SetActive(true);
        return item;
    }

    static bool Ticked(const std::string& tile) {
        return GameObject::Find(tile)->GetComponent<GunSelection>()->tickIcon->activeSelf();
    }

    static std::vector<engine::Event<>*> RowEvents() {
        return {&Actions::OnFirstGunSelect, &Actions::OnSecondGunSelect, &Actions::OnThirdGunSelect};
    }
    // Static because the subscribed handlers are static functions and have no fixture object to
    // write to. Each entry holds the gun type and the level passed with the event.
    static inline std::vector<std::pair<BuildingType, int>> upgrades;
    static inline int rowRaises = 0;
    static void RecordUpgrade(BuildingType type, int level) { upgrades.emplace_back(type, level); }
    static void RecordRowRaise() { ++rowRaises; }
};

TEST_F(GunShopCardsTest, TheUpgradeCardShowsTheNextLevelOrTheMaximum) {
    UIManager* screens = Load();
    screens->OnUpgradeWeaponsBtnClick();
    const std::shared_ptr<GameData> data = ThreeLevelBullet();

    // Stored levels count from 0 while the card counts from 1, so stored level 0 reads "LVL. 1"
    // with "LVL. 2" as the next.
    PlayerDataPrefs::SetBulletGunLevel(0);
    GunUpgradeItemScript* card = ShowBulletCard({0}, data);
    EXPECT_EQ(card->titleText->text(), "Bullet Gun");
    EXPECT_EQ(card->levelText->text(), "LVL. 1");
    EXPECT_EQ(card->upgradeLevelText->text(), "LVL. 2");
    EXPECT_EQ(card->UpgradeDiamondValue(), 40) << "the last step of level 0";
    EXPECT_EQ(card->upgradeDiamondText->text(), "40");
    EXPECT_EQ(card->currentDamageText->text(), "5");
    EXPECT_EQ(card->nextDamageText->text(), "9");
    EXPECT_TRUE(card->upgradeDetailsObject->activeSelf());
    EXPECT_TRUE(card->arrowObject->activeSelf());
    EXPECT_FALSE(card->maxUpgradeDetailsObject->activeSelf());
    EXPECT_TRUE(card->upgradeButton->interactable());

    // The table has three levels, so index 2 is the last one. With no next level to offer, the
    // card swaps its details for the maximum panel, hides the damage texts and disables the
    // button.
    PlayerDataPrefs::SetBulletGunLevel(2);
    card = ShowBulletCard({0}, data);
    EXPECT_EQ(card->levelText->text(), "MAX LVL");
    EXPECT_TRUE(card->maxUpgradeDetailsObject->activeSelf());
    EXPECT_FALSE(card->upgradeDetailsObject->activeSelf());
    EXPECT_FALSE(card->arrowObject->activeSelf());
    for (const engine::Ref<engine::Text>* t :
         {&card->currentDamageText, &card->nextDamageText, &card->damageTitleText})
        EXPECT_FALSE((*t)->gameObject()->activeSelf());
    EXPECT_FALSE(card->upgradeButton->interactable());

    // A stored level past the table reads as its maximum; one below it as the first level.
    PlayerDataPrefs::SetBulletGunLevel(9);
    EXPECT_EQ(ShowBulletCard({0}, data)->levelText->text(), "MAX LVL");
    PlayerDataPrefs::SetBulletGunLevel(-3);
    EXPECT_EQ(ShowBulletCard({0}, data)->levelText->text(), "LVL. 1");
}

TEST_F(GunShopCardsTest, TheLockFollowsTheChosenGunsAsTheyStoodWhenTheCardWasShown) {
    struct Case {
        std::vector<int> chosen;
        int level;
        bool lockBefore, lockAfter, pressable;
    };
    // Bullet is number 0 in the list, and its position there does not matter: {2, 0, 1} unlocks it
    // just as {0} does. The button needs both an unlocked gun and a level left to buy, so {0} at
    // level 2 has no lock and still cannot be pressed.
    const std::vector<Case> cases = {
        {{}, 0, true, true, true},       // an empty list keeps what the level part gave
        {{1, 2}, 0, false, true, false}, // not chosen
        {{2, 0, 1}, 0, true, false, true}, {{0}, 2, true, false, false}, // chosen, at the maximum
        {{3}, 2, false, true, false},
    };
    UIManager* screens = Load();
    screens->OnUpgradeWeaponsBtnClick();
    const std::shared_ptr<GameData> data = ThreeLevelBullet();
    GameObject* lock =
        GameObject::Find("BulletUpgradeCard")->GetComponent<GunUpgradeItemScript>()->lockObjectBase.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", " << c.chosen.size() << " chosen");
        PlayerDataPrefs::SetBulletGunLevel(c.level);
        // In the cases with a filled list the lock starts in the opposite state, so a match proves
        // that the card set it. With the empty list it starts and ends shown, which proves the
        // card left it alone.
        lock->SetActive(c.lockBefore);
        GunUpgradeItemScript* card = ShowBulletCard(c.chosen, data);
        EXPECT_EQ(lock->activeSelf(), c.lockAfter);
        EXPECT_EQ(card->upgradeButton->interactable(), c.pressable);
        tower()->unlockGunNumber = {5};
        EXPECT_EQ(lock->activeSelf(), c.lockAfter) << "a later change of the list waits for the next showing";
    }
}

TEST_F(GunShopCardsTest, ALevelBoughtAtExactlyItsDiamondPriceIsAnnouncedToTheBuildings) {
    UIManager* screens = Load();
    screens->OnUpgradeWeaponsBtnClick();
    PlayerDataPrefs::SetBulletGunLevel(0);
    GunUpgradeItemScript* card = ShowBulletCard({0}, ThreeLevelBullet());
    engine::Button* buy = card->upgradeButton.get();
    ASSERT_EQ(buy->gameObject()->name(), "UpgradeDamageBtn");

    // One diamond short of the price of 40. The refusal must leave balance and level untouched,
    // raise no upgrade event and play the ordinary click instead of the upgrade sound.
    PlayerDataPrefs::SetPlayerDiamond(39);
    engine::Audio::System().nullDevice()->ClearPlays();
    buy->Click();
    world->Frame(kFrame);
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"You do not have enough diamond to upgrade"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ButtonClick"}));
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 39);
    EXPECT_EQ(PlayerDataPrefs::BulletGunLevel(), 0);
    EXPECT_TRUE(upgrades.empty());

    // The exact price is enough: 40 - 40 leaves 0. The card moves on to level 1 and its price of
    // 70 without being shown again, and the event carries the new level, 1, not the one just left.
    PlayerDataPrefs::SetPlayerDiamond(40);
    engine::Audio::System().nullDevice()->ClearPlays();
    buy->Click();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Upgrade"}));
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 0);
    EXPECT_EQ(screens->homeDiamondText->text(), "0");
    EXPECT_EQ(PlayerDataPrefs::BulletGunLevel(), 1);
    EXPECT_EQ(card->levelText->text(), "LVL. 2");
    EXPECT_EQ(card->UpgradeDiamondValue(), 70);
    EXPECT_EQ(upgrades, (std::vector<std::pair<BuildingType, int>>{{BuildingType::BulletBuilding, 1}}));

    // At the maximum there is no level to sell, whatever the balance.
    PlayerDataPrefs::SetBulletGunLevel(2);
    card = ShowBulletCard({0}, ThreeLevelBullet());
    PlayerDataPrefs::SetPlayerDiamond(500);
    // Calls the handler directly, so it is the handler itself that must refuse at the maximum, not
    // merely the disabled button.
    card->OnUpgradeDamageBtnClick();
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 500);
    EXPECT_EQ(PlayerDataPrefs::BulletGunLevel(), 2);
}

TEST_F(GunShopCardsTest, AGunCardCanBePressedOnlyWhileTheCoinsReachItsPrice) {
    Load();
    GameObject* card = GameObject::Create("TestCard");
    // Kept inactive while it is put together, so the card is first enabled with its button and its
    // price already set.
    card->SetActive(false);
    auto* gunCard = card->AddComponent<GunCard>();
    auto* button = GameObject::Create("UnlockBtn", card->transform())->AddComponent<engine::Button>();
    gunCard->SetUnlockBtn(button);
    gunCard->unlockCost = 300;

    for (int coins : {300, 299}) {
        SCOPED_TRACE(coins);
        const bool pressable = coins >= 300;
        PlayerDataPrefs::SetPlayerCoin(coins);
        // Starts the button in the opposite state, so the check after the delay can only pass if
        // the card has changed it. The two balances sit on either side of the limit: 300 reaches
        // the price, 299 does not.
        button->SetInteractable(!pressable);
        card->SetActive(true);
        EXPECT_TRUE(engine::Debug::Contains("Enable : TestCard"));
        Run(0.7);
        EXPECT_EQ(button->interactable(), !pressable) << "decided 0.75 s after it is shown";
        Run(0.1);
        EXPECT_EQ(button->interactable(), pressable);
        card->SetActive(false);
    }

    // While shown, every raise tests the price again; once hidden, none does.
    card->SetActive(true);
    // Lets the delayed check of this showing pass first. It still sees the 299 coins of the last
    // round and disables the button, so the enabling below must come from the raise.
    Run(0.8);
    PlayerDataPrefs::SetPlayerCoin(1000);
    Actions::CheckUnlockGunButtonStatus.Raise(0);
    world->Frame(kFrame);
    EXPECT_TRUE(button->interactable());
    card->SetActive(false);
    PlayerDataPrefs::SetPlayerCoin(0);
    Actions::CheckUnlockGunButtonStatus.Raise(0);
    Run(0.1);
    EXPECT_TRUE(button->interactable());
}

TEST_F(GunShopCardsTest, ATileTapTicksItselfAndUnticksOnlyItsOwnRow) {
    UIManager* screens = Load();
    // Row 1 takes the first entry, row 2 the second and row 3 the third. Gun 0 is Bullet, 1 is
    // Laser and 4 is Chakri, the same order as the names in the array below.
    tower()->unlockGunNumber = {0, 1, 4};
    screens->OnSelectWeaponBtnClick();
    const std::string tiles = "Canvas/WeaponSelectScreen/Panel/Tiles/";
    const char* const guns[] = {"Bullet", "Laser", "Fire", "Tesla", "Chakri", "Grenade"};
    auto tickedInRow = [&](int row) {
        std::vector<std::string> ticked;
        for (const char* gun : guns) {
            const std::string name = std::string(gun) + "Tile" + std::to_string(row);
            if (Ticked(tiles + "Row" + std::to_string(row) + "/" + name)) ticked.push_back(name);
        }
        return ticked;
    };
    Run(0.1);
    EXPECT_TRUE(tickedInRow(2).empty()) << "ticked 0.2 s after the tiles are shown";
    Run(0.15);
    // Each row shows its own entry of the chosen guns and takes it as its choice.
    EXPECT_EQ(tickedInRow(1), (std::vector<std::string>{"BulletTile1"}));
    EXPECT_EQ(tickedInRow(2), (std::vector<std::string>{"LaserTile2"}));
    EXPECT_EQ(tickedInRow(3), (std::vector<std::string>{"ChakriTile3"}));
    EXPECT_EQ(screens->secondGunType, BuildingType::LaserBuilding);

    GameObject::Find(tiles + "Row2/FireTile2")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(tickedInRow(2), (std::vector<std::string>{"FireTile2"}));
    EXPECT_EQ(tickedInRow(1), (std::vector<std::string>{"BulletTile1"}));
    EXPECT_EQ(tickedInRow(3), (std::vector<std::string>{"ChakriTile3"}));
    EXPECT_EQ(screens->firstGunType, BuildingType::BulletBuilding);
    EXPECT_EQ(screens->secondGunType, BuildingType::FireBuilding);
    EXPECT_EQ(screens->thirdGunType, BuildingType::ChakriBuilding);
    // Counted since set-up, so the one raise is the tap. Ticking the stored choices when the
    // screen opened raised no row event.
    EXPECT_EQ(rowRaises, 1);

    // A tile of no row ticks itself, raises nothing and records nothing.
    GameObject* loose = GameObject::Create("LooseTile");
    loose->SetActive(false);
    auto* tile = loose->AddComponent<GunSelection>();
    tile->gunType = BuildingType::TeslaBuilding;
    GameObject* tick = GameObject::Create("TickIcon", loose->transform());
    tick->SetActive(false);
    tile->tickIcon = tick;
    loose->SetActive(true);
    // Longer than the 0.2 s the tiles wait before ticking, so a missing tick here is a decision
    // and not just a delay still running.
    Run(0.25);
    EXPECT_FALSE(tick->activeSelf()) << "Tesla is not among the chosen guns";
    tile->OnSelectGun();
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_EQ(rowRaises, 1);
    EXPECT_EQ(screens->firstGunType, BuildingType::BulletBuilding);
    EXPECT_EQ(screens->secondGunType, BuildingType::FireBuilding);
    EXPECT_EQ(screens->thirdGunType, BuildingType::ChakriBuilding);
}

} // namespace
