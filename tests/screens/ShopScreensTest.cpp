// The shop half of the screen manager in an environment scene, driven through the scene's own buttons where
// it has them: adding a building for coins, the sell question, the gun cards of the gun-select pop-up, the
// paid three-gun loadout and the pause screen's setting toggles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnvironmentSceneTest.h"
#include "ScreenLookup.h"
#include "Script/Building.h"
#include "Script/GunCard.h"
#include "Script/PlayerData.h"
#include "content/ToggleIconLook.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using Dunmarch::UIManager;
using engine::GameObject;
using screens_test::kNoGun;
using screens_test::Shown;

namespace {

// The gun index as a plain int, the form in which SaveTower is given it.
constexpr int kBullet = static_cast<int>(BuildingType::BulletBuilding);

// Fixture for the shop tests. LoadWithTower comes first in each test, because it returns the
// UIManager and loads the scene whose buttons ButtonAt and Click look up by path.
class ShopScreensTest : public screens_test::EnvironmentSceneTest {
protected:
    /// The button at `path` (found while it is shown).
    static engine::Button* ButtonAt(const std::string& path) {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do
        // not compile in a function that returns one. The failure is recorded and the caller gets
        // null.
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    /// Clicks the button at `path`, then runs a frame.
    void Click(const std::string& path) {
        if (engine::Button* button = ButtonAt(path)) button->Click();
        world->Frame(kFrame);
    }
    // Empties the device's play record, so that the next Sounds() lists just what the following
    // step played.
    static void ClearSounds() { engine::Audio::System().nullDevice()->ClearPlays(); }

    // Counts the buildings in the layout file on disk rather than in the live tower, so a purchase
    // that was spawned but not saved shows up as a difference.
    size_t SavedBuildings() const {
        std::string text, error;
        BuildUIDataListWrapper wrapper;
        EXPECT_TRUE(engine::Files::ReadAllText(layoutPath(), text, &error)) << error;
        EXPECT_TRUE(engine::JsonRecord::FromJson(text, wrapper, error)) << error;
        return wrapper.buildUIDataList.size();
    }

    // Progress and tower are stored before LoadLevel, so the scene starts from them: level 3 and
    // the given number of bullet buildings.
    UIManager* LoadWithTower(int buildings) {
        Progress(3);
        SaveTower(buildings, kBullet);
        return LoadLevel();
    }
};

// Three balances are tried on the same button: price - 1 is refused, price leaves 0, and ten times
// the price buys nothing once the stored count is six.
TEST_F(ShopScreensTest, AddingABuildingTakesExactlyItsPriceAndRefusesOneCoinShortOrAFullTower) {
    UIManager* screens = LoadWithTower(1);
    const int price = screens->buildingUpgradeCoinValue;
    ASSERT_GT(price, 0);
    // Looked up once and kept, because the steps below hide addBuildingBase and a path finds a
    // button only while it is shown.
    engine::Button* add = ButtonAt("Canvas/HomeScreen/ShopRow/AddBuildingBase/AddBuildingBtn");
    ASSERT_NE(add, nullptr);

    // One coin short: refused, and the button's state is still refreshed.
    PlayerDataPrefs::SetPlayerCoin(price - 1);
    // Hidden by hand, so the later activeSelf check can pass only if the refused click shows it
    // again.
    screens->addBuildingBase->SetActive(false);
    ClearSounds();
    add->Click();
    world->Frame(kFrame);
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"You do not have enough coins to add building"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ButtonClick"}));
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), price - 1);
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 1);
    EXPECT_EQ(tower()->buildingsList.size(), 1u);
    EXPECT_TRUE(screens->addBuildingBase->activeSelf()) << "refreshed: level 3, one building";

    // Exactly the price: bought, spawned and saved.
    PlayerDataPrefs::SetPlayerCoin(price);
    ClearSounds();
    add->Click();
    world->Frame(kFrame);
    // The whole list is compared: a purchase plays Upgrade in place of the ButtonClick heard on a
    // refusal, not in addition to it.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Upgrade"}));
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 0);
    EXPECT_EQ(screens->homeCoinText->text(), "0");
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 2);
    EXPECT_EQ(tower()->buildingsList.size(), 2u);
    EXPECT_EQ(SavedBuildings(), 2u);

    // A full tower takes no seventh building and nothing is paid for one.
    PlayerDataPrefs::SetPlayerBuildCount(6);
    // Coins are plentiful here, so the refusal can only come from the building count.
    PlayerDataPrefs::SetPlayerCoin(10 * price);
    add->Click();
    world->Frame(kFrame);
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 10 * price);
    // Only the stored count was raised to 6; the live list still holds the two real buildings. The
    // limit is therefore taken from PlayerBuildCount and not from the length of this list.
    EXPECT_EQ(tower()->buildingsList.size(), 2u);
    EXPECT_FALSE(screens->addBuildingBase->activeSelf());
}

TEST_F(ShopScreensTest, TheSellQuestionNamesTheGunAndItsRefundAndRemembersTheBuilding) {
    UIManager* screens = LoadWithTower(2);
    Building* first = tower()->buildingsList[0].get();
    Building* second = tower()->buildingsList[1].get();
    // In gun index order, so guns[gun] is the name expected for that index: gun 3 with refund 103
    // must read "tesla gun for 103 coins?".
    const char* const guns[] = {"bullet", "laser", "fire", "tesla", "chakri", "grenade"};
    for (int gun = 0; gun < 6; ++gun) {
        // The question is reopened six times without being closed, so each call has to replace the
        // text of the one before. The last pass leaves grenade at 105 coins, which the no-gun step
        // below relies on.
        screens->OpenSellScreen(gun, first, 100 + gun);
        EXPECT_EQ(screens->sellDescriptionText->text(), std::string("Would you like to sell the ") +
                                                            guns[gun] + " gun for " +
                                                            std::to_string(100 + gun) + " coins?");
    }
    EXPECT_TRUE(Shown(*screens, ScreenName::SellScreen));
    EXPECT_EQ(screens->buildingScript.get(), first);
    ClearSounds();
    Click("Canvas/SellScreen/Panel/CloseSellScreen");
    EXPECT_FALSE(Shown(*screens, ScreenName::SellScreen));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ButtonClick"}));

    // No gun (6): the previous question stays, the building is still remembered and the pop-up opens.
    screens->OpenSellScreen(kNoGun, second, 999);
    // The refund of 999 must not appear: the text is still that of the loop's last pass, gun 5 at
    // 100 + 5 coins.
    EXPECT_EQ(screens->sellDescriptionText->text(), "Would you like to sell the grenade gun for 105 coins?");
    EXPECT_EQ(screens->buildingScript.get(), second);
    EXPECT_TRUE(Shown(*screens, ScreenName::SellScreen));

    ClearSounds();
    Click("Canvas/SellScreen/Panel/YesButton");
    EXPECT_FALSE(Shown(*screens, ScreenName::SellScreen));
    // Answering yes is heard as two clicks, while the close button above gives one.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ButtonClick", "ButtonClick"}));
}

TEST_F(ShopScreensTest, TheGunSelectPopUpShowsExactlyTheListedCardsWithTheirPrices) {
    UIManager* screens = LoadWithTower(1);
    ASSERT_EQ(screens->gunCardList.size(), 6u);
    // Walks the cards by index, so the result is ascending whatever the order of the request: {4,
    // 0, 2} reads back as {0, 2, 4}.
    auto shownCards = [&] {
        std::vector<int> shown;
        for (size_t n = 0; n < screens->gunCardList.size(); ++n)
            if (screens->gunCardList[n].gunCard->activeSelf()) shown.push_back(static_cast<int>(n));
        return shown;
    };
    screens->TurnOnGunCardScreen({4, 0, 2});
    EXPECT_EQ(shownCards(), (std::vector<int>{0, 2, 4}));
    // A gun's index picks both its card and its entry in the weapon data. The price is checked as
    // the printed label and as the number the card script holds.
    for (int n : {4, 0, 2}) {
        const int price = screens->gameData->weapons[static_cast<size_t>(n)].gunUnlockCost;
        EXPECT_EQ(screens->gunCardList[static_cast<size_t>(n)].upgradeCost->text(), std::to_string(price));
        EXPECT_EQ(screens->gunCardList[static_cast<size_t>(n)].cardScript->unlockCost, price);
    }
    // Three cards are still on from the call above, so an empty list has to turn them off.
    screens->TurnOnGunCardScreen({});
    EXPECT_TRUE(shownCards().empty());
    // A stored list naming no card offers nothing for that entry.
    screens->TurnOnGunCardScreen({9, -1, kNoGun, 1});
    // With six cards the valid indices are 0 to 5, so 9, -1 and 6 are skipped. The valid 1 stands
    // last, which shows that a bad entry does not end the pass.
    EXPECT_EQ(shownCards(), (std::vector<int>{1}));
}

TEST_F(ShopScreensTest, TheGunSelectPopUpClosesWhateverTheBuildingDecides) {
    UIManager* screens = LoadWithTower(1);
    tower()->unlockGunNumber = {0, 1, 4};
    const int laserPrice = screens->gameData->weapons[1].gunUnlockCost;
    // One coin below the laser's price, so card 1 must be locked while card 0 stays pressable at
    // the same balance.
    PlayerDataPrefs::SetPlayerCoin(laserPrice - 1);

    screens->OpenGunSelectPopUp();
    EXPECT_TRUE(Shown(*screens, ScreenName::GunSelectScreen));
    EXPECT_FALSE(screens->chakriHandIcon->activeSelf()) << "no hand past the tutorial";
    // The cards follow the balance 0.75 s after they are shown.
    Run(0.8);
    EXPECT_FALSE(screens->gunCardList[1].cardScript->UnlockBtn()->interactable());
    EXPECT_TRUE(screens->gunCardList[0].cardScript->UnlockBtn()->interactable());

    // The card's button calls the pop-up with its gun type; the building's answer does not matter.
    screens->buildingScript = tower()->buildingsList[0];
    // The balance is still one coin short of this card's price, so the pop-up has to close even
    // for a gun that cannot be paid for.
    screens->gunCardList[1].cardScript->UnlockBtn()->Click();
    EXPECT_FALSE(Shown(*screens, ScreenName::GunSelectScreen));

    // The last click closed the pop-up, so it is opened again, this time with no building for
    // OnSelectGun to act on.
    screens->buildingScript = nullptr;
    screens->OpenGunSelectPopUp();
    screens->OnSelectGun(4);
    EXPECT_FALSE(Shown(*screens, ScreenName::GunSelectScreen)) << "no building remembered";

    // Changed last, because the hand check at the top needs the tutorial to be complete.
    PlayerDataPrefs::SetIsTutorialComplete(false);
    screens->OpenGunSelectPopUp();
    EXPECT_TRUE(screens->chakriHandIcon->activeSelf()) << "the tutorial points at the Chakri card";
}

TEST_F(ShopScreensTest, TheLoadoutRefusesAnEmptyRowBeforeTooFewCoinsAndStoresThreeGunsAtExactlyThePrice) {
    UIManager* screens = LoadWithTower(1);
    EXPECT_EQ(screens->firstGunType, BuildingType::None);
    EXPECT_EQ(screens->secondGunType, BuildingType::None);
    EXPECT_EQ(screens->thirdGunType, BuildingType::None);
    const int price = screens->gameData->selectWeaponValue;
    ASSERT_GT(price, 0);
    // Emptied so that the check after the refused purchase can tell that no guns were stored.
    tower()->unlockGunNumber = {};
    PlayerDataPrefs::SetPlayerCoin(0);

    // The screen opens even with 0 coins; the price matters only when SelectGunBtn is pressed.
    Click("Canvas/HomeScreen/ShopRow/SelectGunBase/SelectWeaponBtn");
    EXPECT_TRUE(Shown(*screens, ScreenName::WeaponSelectScreen));
    EXPECT_TRUE(engine::Debug::Contains("On Weapon Button Click"));
    EXPECT_EQ(screens->selectWeaponText->text(), std::to_string(price));
    const std::string panel = "Canvas/WeaponSelectScreen/Panel/";

    // Rows still empty and no coins: the row test speaks first.
    ClearSounds();
    Click(panel + "SelectGunBtn");
    // Alerts are listed oldest first and earlier ones may still be on screen, so back() is the
    // newest.
    EXPECT_EQ(Alerts().back(), "You have select atleast three gun");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ButtonClick"}));

    // One tile from each row. With the rows filled, the coin balance is the only reason left to
    // refuse.
    Click(panel + "Tiles/Row1/BulletTile1");
    Click(panel + "Tiles/Row2/FireTile2");
    Click(panel + "Tiles/Row3/GrenadeTile3");
    PlayerDataPrefs::SetPlayerCoin(price - 1);
    Click(panel + "SelectGunBtn");
    EXPECT_EQ(Alerts().back(), "You do not have enough coin to upgrade");
    EXPECT_TRUE(Shown(*screens, ScreenName::WeaponSelectScreen));
    EXPECT_TRUE(tower()->unlockGunNumber.empty());

    PlayerDataPrefs::SetPlayerCoin(price);
    ClearSounds();
    Click(panel + "SelectGunBtn");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Upgrade"}));
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 0);
    // One index per row, in row order: bullet 0, fire 2, grenade 5. The same list must also reach
    // the player prefs, read back below.
    EXPECT_EQ(tower()->unlockGunNumber, (std::vector<int>{0, 2, 5}));
    Dunmarch::PlayerData stored;
    std::string error;
    ASSERT_TRUE(engine::JsonRecord::FromJson(engine::PlayerPrefs::GetString("PlayerNumbers"), stored, error));
    EXPECT_EQ(stored.numbers, (std::vector<int>{0, 2, 5}));
    EXPECT_FALSE(Shown(*screens, ScreenName::WeaponSelectScreen));
    EXPECT_EQ(screens->secondGunType, BuildingType::FireBuilding) << "the rows keep their choice";
}

TEST_F(ShopScreensTest, EachSettingToggleSwitchesTwiceAndItsIconShowsOnAndOff) {
    // One row per toggle. The pointers to members let a single loop read a different icon and
    // sprite pair of UIManager for each button.
    struct Case {
        const char* button;
        const char* key;
        engine::Ref<engine::Image> UIManager::*icon;
        std::string UIManager::*onSprite;
        std::string UIManager::*offSprite;
        std::vector<std::string> soundsOff, soundsOn; // clicks heard by the first and the second press
    };
    // Only the sound toggle is silent on its second press: sound is still off when that click is
    // played. Music and haptics do not mute the click.
    const std::vector<Case> cases = {
        {"SoundBtn",
         "IsSoundEnable",
         &UIManager::soundImage,
         &UIManager::unmuteSound,
         &UIManager::muteSound,
         {"ButtonClick"},
         {}},
        {"MusicBtn",
         "IsMusicEnable",
         &UIManager::musicImage,
         &UIManager::unmuteMusic,
         &UIManager::muteMusic,
         {"ButtonClick"},
         {"ButtonClick"}},
        {"HapticBtn",
         "IsHapticEnable",
         &UIManager::hapticImage,
         &UIManager::unmuteVibration,
         &UIManager::muteVibration,
         {"ButtonClick"},
         {"ButtonClick"}},
    };
    UIManager* screens = LoadWithTower(1);
    // Play comes before pause, since the toggles sit on the pause screen and are found only while
    // it is shown.
    screens->OnPlayBtnClick();
    screens->OnPauseBtnClick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string path = std::string("Canvas/PauseScreen/Panel/") + c.button;
        const auto* look = GameObject::Find(path)->GetComponent<content::ToggleIconLook>();
        ASSERT_NE(look, nullptr);
        ASSERT_EQ(engine::PlayerPrefs::GetInt(c.key, 1), 1);

        ClearSounds();
        Click(path);
        EXPECT_EQ(Sounds(), c.soundsOff) << "the click obeys the old setting";
        // The fallback is the opposite of the expected value, here and after the second press, so
        // a key that was never written cannot pass.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, 1), 0);
        // The parentheses are needed because -> binds tighter than .*, so the member must be
        // selected before its sprite is read.
        EXPECT_EQ(((*screens).*c.icon)->sprite, (*screens).*c.offSprite);
        EXPECT_EQ(look->stateText->text(), "Off");
        EXPECT_TRUE(look->strike->activeSelf());

        ClearSounds();
        Click(path);
        EXPECT_EQ(Sounds(), c.soundsOn);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, 0), 1);
        EXPECT_EQ(((*screens).*c.icon)->sprite, (*screens).*c.onSprite);
        EXPECT_EQ(look->stateText->text(), "On");
        EXPECT_FALSE(look->strike->activeSelf());
        // If both names were equal, the sprite checks above would pass without the icon changing.
        EXPECT_NE(((*screens).*c.onSprite), ((*screens).*c.offSprite));
    }
}

} // namespace
