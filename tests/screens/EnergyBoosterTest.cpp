// The energy bar and the booster in an environment scene: the bar's fill and drain at each 0.02 s physics
// step, the booster's start (with the tutorial's rule) and end, what the guns, the effect and the two buttons
// do meanwhile, and the home screen's fill-rate upgrade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnvironmentSceneTest.h"
#include "ScreenLookup.h"
#include "Script/Actions.h"
#include "Script/Building.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "content/GameDataReader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using Dunmarch::UIManager;
using engine::GameObject;

namespace {

// One physics step in seconds. The tests count steps and multiply by this, so 200 steps make 4 s.
constexpr double kStep = 0.02;
constexpr int kBullet = static_cast<int>(BuildingType::BulletBuilding);

// The fill rate also lives in the game data asset, which is shared and which a fill upgrade writes
// to. SetUp therefore keeps the rate and TearDown puts it back, or one test's upgrade would change
// the speed of the bar in the next.
class EnergyBoosterTest : public screens_test::EnvironmentSceneTest {
protected:
    void SetUp() override {
        EnvironmentSceneTest::SetUp();
        gameData = LoadGameDataAsset(nullptr);
        ASSERT_NE(gameData, nullptr);
        savedFill = gameData->energyFillValue;
    }
    void TearDown() override {
        gameData->energyFillValue = savedFill;
        EnvironmentSceneTest::TearDown();
    }

    /// A level 5 player with one Bullet storey and the booster bought (or not), in the level's scene (home
    /// screen).
    UIManager* Home(bool boosterBought = true) {
        Progress(5);
        PlayerDataPrefs::SetIsEnergyBooster(boosterBought);
        SaveTower(1, kBullet);
        return LoadLevel();
    }
    /// The same, the level started, the bar at `value` with the booster button as the bar left it.
    UIManager* Playing(float value) {
        UIManager* screens = Home();
        screens->OnPlayBtnClick();
        // The bar is set by hand, so the two states that go with it are set by hand too: a bar
        // below 1 is still filling, and the booster button works from a fifth upward. At 0.5 both
        // hold; at 1 filling is off.
        screens->energySlider->SetValue(value);
        screens->isFilling = value < 1;
        screens->boosterButton->SetInteractable(value >= 0.2f);
        // Forgets the sounds made on the way here, so that Sounds() lists only what the test
        // itself causes.
        engine::Audio::System().nullDevice()->ClearPlays();
        return screens;
    }

    /// One frame of exactly one physics step.
    void Step() { world->Frame(kStep); }
    /// Physics steps until `done` holds (at most `limit`); how many were run.
    template <class Done> int StepsUntil(Done done, int limit) {
        // The condition is tested before each step, so one that already holds costs 0 steps. If it
        // never holds, the limit comes back and the caller's check on the time fails instead of
        // the loop running forever.
        int steps = 0;
        while (!done() && steps < limit) {
            Step();
            ++steps;
        }
        return steps;
    }

    static Building* Storey() { return GameObject::Find("Building1")->GetComponent<Building>(); }
    // Tells whether the effect is on: the x scale is 1 while the booster runs and 0 once it has
    // ended and the half second of animation is over.
    static float EffectScale(const UIManager& screens) {
        return screens.boostParticleSystem->transform()->localScale().x;
    }
    /// Whether the booster button `name` (BoosterStartBtn, BoosterEndBtn) is shown in its group.
    static bool ButtonShown(const UIManager& screens, const char* name) {
        const engine::Transform* button = screens.boostBase->transform()->Find(name);
        // A button that is not found under the group counts as not shown.
        return button && button->gameObject()->activeSelf();
    }

    std::shared_ptr<GameData> gameData;
    float savedFill = 0;
};

// At 0.05 a second, a step of 0.02 s adds 0.001. A fifth of the bar therefore takes 200 steps, or
// 4 s, and the whole bar 1000 steps, or 20 s. The tolerance of 0.05 s leaves room for a step or
// two of rounding in the float sum.
TEST_F(EnergyBoosterTest, TheBarFillsAThousandthAStepUnlocksTheBoosterAtAFifthAndStopsExactlyFull) {
    UIManager* screens = Home();
    ASSERT_FLOAT_EQ(screens->energyFillValue, 0.05f);
    ASSERT_FALSE(screens->boosterButton->interactable());
    // Home stops before the level is started, so filling is switched on by hand.
    screens->isFilling = true;

    Step();
    EXPECT_NEAR(screens->energySlider->value(), 0.001f, 1e-6);
    // The 1 is the single step already run above.
    const int toFifth = 1 + StepsUntil([&] { return screens->boosterButton->interactable(); }, 2000);
    EXPECT_NEAR(toFifth * kStep, 4.0, 0.05);
    const int toFull = toFifth + StepsUntil([&] { return !screens->isFilling; }, 2000);
    EXPECT_NEAR(toFull * kStep, 20.0, 0.05);
    EXPECT_EQ(screens->energySlider->value(), 1.0f) << "the bar clamps";
    Step();
    EXPECT_EQ(screens->energySlider->value(), 1.0f);
}

TEST_F(EnergyBoosterTest, ABoosterStartedAtHalfABarDoublesTheGunsForTenSecondsThenEndsByItself) {
    UIManager* screens = Playing(0.5f);
    // Fixes the drain for the sum below: 0.1 out and 0.05 in lose 0.05 a second, so half a bar
    // lasts 10 s.
    screens->energyDecreaseValue = 0.1f;
    Building* storey = Storey();
    const int damage = storey->mainDamage;
    const float rate = storey->fireRate;
    // Doubling 0 would look the same as not doubling, so the gun needs some damage for the checks
    // to mean anything.
    ASSERT_GT(damage, 0);
    ASSERT_GT(Actions::BoosterModeOn.Count(), 0u);

    screens->OnBoosterStartBtnClick();
    EXPECT_TRUE(screens->isBoosterStart);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Boost"}));
    EXPECT_EQ(storey->mainDamage, 2 * damage);
    EXPECT_FLOAT_EQ(storey->fireRate, 2 * rate);
    EXPECT_TRUE(PlayerDataPrefs::IsTutorialComplete());
    // Gives the effect and the exchange of the two buttons time to finish before they are looked
    // at.
    Run(0.5);
    EXPECT_FLOAT_EQ(EffectScale(*screens), 1);
    EXPECT_TRUE(ButtonShown(*screens, "BoosterEndBtn"));
    EXPECT_FALSE(ButtonShown(*screens, "BoosterStartBtn")) << "STOP takes BOOST's place";

    // Pressed again while it runs (by code: the button is hidden), it does not double the guns once more.
    screens->OnBoosterStartBtnClick();
    EXPECT_EQ(storey->mainDamage, 2 * damage);

    // Draining 0.1 and filling 0.05 a second, half a bar lasts 10 s.
    const double started = world->time() - 0.5;
    StepsUntil([&] { return !screens->isBoosterStart; }, 2000);
    EXPECT_NEAR(world->time() - started, 10.0, 0.05);
    // The booster ended because the bar ran empty, which is below a fifth, so the button has to
    // lock.
    EXPECT_FALSE(screens->boosterButton->interactable());
    EXPECT_EQ(storey->mainDamage, damage) << "read back from the gun's table";
    EXPECT_FLOAT_EQ(storey->fireRate, rate);
    EXPECT_TRUE(screens->isFilling);
    Run(0.5);
    EXPECT_FLOAT_EQ(EffectScale(*screens), 0);
    EXPECT_FALSE(ButtonShown(*screens, "BoosterEndBtn"));
    EXPECT_TRUE(ButtonShown(*screens, "BoosterStartBtn"));
}

// A full bar has stopped filling. The booster is about to drain it, so filling has to start again
// or the bar would not recover.
TEST_F(EnergyBoosterTest, ABoosterStartedOnAFullBarTurnsFillingBackOn) {
    UIManager* screens = Playing(1);
    ASSERT_FALSE(screens->isFilling);
    screens->OnBoosterStartBtnClick();
    EXPECT_TRUE(screens->isBoosterStart);
    EXPECT_TRUE(screens->isFilling);
}

TEST_F(EnergyBoosterTest, EndingTheBoosterRestoresTheGunsAndLocksTheButtonOnlyBelowAFifth) {
    struct Case {
        float bar;
        bool stillInteractable;
    };
    // One bar below the limit of 0.2 and one above it. The booster starts at 0.6 in both, where
    // its button can be pressed, and the bar is moved afterwards.
    for (const Case c : {Case{0.15f, false}, Case{0.3f, true}}) {
        SCOPED_TRACE(c.bar);
        UIManager* screens = Playing(0.6f);
        Building* storey = Storey();
        const int damage = storey->mainDamage;
        screens->OnBoosterStartBtnClick();
        Run(0.5);
        screens->energySlider->SetValue(c.bar);
        // Switched off by hand, so that finding it on afterwards can only be the work of ending
        // the booster.
        screens->isFilling = false;

        screens->OnBoosterEndBtnClick();
        EXPECT_FALSE(screens->isBoosterStart);
        EXPECT_TRUE(screens->isFilling);
        EXPECT_EQ(screens->boosterButton->interactable(), c.stillInteractable);
        EXPECT_EQ(storey->mainDamage, damage);
        Run(0.5);
        EXPECT_FLOAT_EQ(EffectScale(*screens), 0);
        EXPECT_TRUE(ButtonShown(*screens, "BoosterStartBtn"));
        EXPECT_FALSE(ButtonShown(*screens, "BoosterEndBtn"));
    }
}

TEST_F(EnergyBoosterTest, BeforeTheTutorialLetsItTheBoosterDoesNothingOnceLetItAlwaysCompletesTheTutorial) {
    UIManager* screens = Playing(0.5f);
    // The first level of a new player: the tutorial not done, its booster hint not yet open.
    engine::PlayerPrefs::DeleteKey("IsTutorialComplete");
    // The key was deleted rather than set to false, so the HasKey check below can tell "nothing
    // stored" from "stored as false".
    ASSERT_FALSE(screens->canWeBoostGameInTutorial);
    const int damage = Storey()->mainDamage;

    screens->OnBoosterStartBtnClick();
    EXPECT_FALSE(screens->isBoosterStart);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsTutorialComplete")) << "nothing stored";
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Storey()->mainDamage, damage);

    // The hint lets it; a press on a button that is not interactable starts nothing but still counts.
    screens->OpenTutorialScreen();
    // Separates the two effects of a press: the booster must not start, yet the tutorial must be
    // marked complete.
    screens->boosterButton->SetInteractable(false);
    screens->OnBoosterStartBtnClick();
    EXPECT_FALSE(screens->isBoosterStart);
    EXPECT_TRUE(PlayerDataPrefs::IsTutorialComplete());
    EXPECT_EQ(Storey()->mainDamage, damage);
}

TEST_F(EnergyBoosterTest, NothingFillsOrDrainsWhileTheGameIsPaused) {
    UIManager* screens = Playing(0.5f);
    screens->OnBoosterStartBtnClick();
    ASSERT_TRUE(screens->isBoosterStart && screens->isFilling);
    screens->OnPauseBtnClick();
    const float before = screens->energySlider->value();
    // Frames go on while the game is paused. A hundred of them would be 2 s of play, and the bar
    // must not move at all.
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_EQ(screens->energySlider->value(), before);
    EXPECT_TRUE(screens->isBoosterStart);
    screens->OnResumeBtnClick();
    Step();
    // One step after resuming moves the bar, which shows that it was the pause that held it still.
    EXPECT_NE(screens->energySlider->value(), before);
}

// Adds a home screen with a chosen number of fill upgrades. Level and rate are saved separately,
// so HomeWith derives one from the other to keep them in step: level 3 gives 0.05 + 3 * 0.005 =
// 0.065.
class FillUpgradeTest : public EnergyBoosterTest {
protected:
    /// The home screen of a player with `level` fill upgrades (the rate they bought) and `coins`.
    UIManager* HomeWith(int level, int coins, bool boosterBought = true) {
        PlayerDataPrefs::SetEnergyFillLevel(level);
        PlayerDataPrefs::SetEnergyFillRate(0.05f + 0.005f * static_cast<float>(level));
        PlayerDataPrefs::SetPlayerCoin(coins);
        UIManager* screens = Home(boosterBought);
        engine::Audio::System().nullDevice()->ClearPlays();
        return screens;
    }
};

// Level 9 has a rate of 0.095. The tenth upgrade makes it 0.1, twice the starting 0.05, hence
// "2X", and its price of 1000 takes all the coins.
TEST_F(FillUpgradeTest, TheTenthUpgradeChargesItsPriceAndShowsTheMaximum) {
    UIManager* screens = HomeWith(9, 1000);
    ASSERT_EQ(screens->energyUpdateCoinValueText->text(), "1000");
    const float rate = screens->energyFillValue;

    screens->OnClickEnergyFillValueIncrease();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Upgrade"}));
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 0);
    EXPECT_EQ(PlayerDataPrefs::EnergyFillLevel(), 10);
    EXPECT_FLOAT_EQ(screens->energyFillValue, rate + 0.005f);
    EXPECT_EQ(PlayerDataPrefs::EnergyFillRate(), screens->energyFillValue);
    EXPECT_EQ(gameData->energyFillValue, screens->energyFillValue) << "the shared asset follows";
    EXPECT_EQ(screens->energyFillUpgradeText->text(), "2X");
    EXPECT_EQ(screens->energyUpdateCoinValueText->text(), "Max");
    EXPECT_FALSE(screens->energyUpdateCoinIcon->activeSelf());
    EXPECT_FALSE(screens->energyUpdateCoinButton->interactable());
    EXPECT_EQ(screens->homeCoinText->text(), "0");

    // "Max" is no price: a further press changes nothing.
    engine::Audio::System().nullDevice()->ClearPlays();
    screens->OnClickEnergyFillValueIncrease();
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(PlayerDataPrefs::EnergyFillLevel(), 10);
    EXPECT_FLOAT_EQ(screens->energyFillValue, rate + 0.005f);
}

// The fourth upgrade costs 400 of the 1000 coins and gives a rate of 0.07, which is 1.4 times
// 0.05. The next one costs 500, so 499 coins is the largest sum that must still be refused.
TEST_F(FillUpgradeTest, AnUpgradeBelowTheMaximumShowsTheNextPriceAndTooFewCoinsStoreNothing) {
    UIManager* screens = HomeWith(3, 1000);
    screens->OnClickEnergyFillValueIncrease();
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 600);
    EXPECT_EQ(PlayerDataPrefs::EnergyFillLevel(), 4);
    EXPECT_EQ(screens->energyFillUpgradeText->text(), "1.4X");
    EXPECT_EQ(screens->energyUpdateCoinValueText->text(), "500");
    EXPECT_TRUE(screens->energyUpdateCoinIcon->activeSelf());
    EXPECT_TRUE(screens->energyUpdateCoinButton->interactable());

    PlayerDataPrefs::SetPlayerCoin(499);
    engine::Audio::System().nullDevice()->ClearPlays();
    const float rate = screens->energyFillValue;
    screens->OnClickEnergyFillValueIncrease();
    world->Frame(kFrame);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ButtonClick"}));
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"You do not have enough coins to upgrade"}));
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 499);
    EXPECT_EQ(PlayerDataPrefs::EnergyFillLevel(), 4);
    EXPECT_EQ(screens->energyFillValue, rate);
}

TEST_F(FillUpgradeTest, BeforeTheBoosterIsBoughtThePressOpensItsOfferWhateverTheCoins) {
    // No coins and far more than enough: the press must lead to the booster's offer in both cases
    // and take nothing.
    for (int coins : {0, 100000}) {
        SCOPED_TRACE(coins);
        UIManager* screens = HomeWith(0, coins, false);
        ASSERT_TRUE(screens->energyBoosterLockIcon->gameObject()->activeSelf());
        screens->OnClickEnergyFillValueIncrease();
        EXPECT_TRUE(screens_test::Shown(*screens, ScreenName::DefenceUpgradeScreen));
        EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), coins);
        EXPECT_EQ(PlayerDataPrefs::EnergyFillLevel(), 0);
        EXPECT_FLOAT_EQ(screens->energyFillValue, 0.05f);
    }
}

// The price is read back from the text on the button, so a text that is not a plain whole number
// must not be charged. "-100" would otherwise add coins, "12abc" starts like a price the player
// could pay, and "99999999999" does not fit a 32-bit int. The player has 5000 coins and level 2,
// whose rate is 0.06.
TEST_F(FillUpgradeTest, APriceTextThatIsNotAWholeNumberChangesNothing) {
    for (const char* text : {"Max", "", "-100", "12abc", "99999999999"}) {
        SCOPED_TRACE(text);
        UIManager* screens = HomeWith(2, 5000);
        screens->energyUpdateCoinValueText->SetText(text);
        screens->OnClickEnergyFillValueIncrease();
        EXPECT_TRUE(Sounds().empty());
        EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 5000);
        EXPECT_EQ(PlayerDataPrefs::EnergyFillLevel(), 2);
        EXPECT_FLOAT_EQ(screens->energyFillValue, 0.06f);
        EXPECT_EQ(screens->energyUpdateCoinValueText->text(), text);
    }
}

} // namespace
