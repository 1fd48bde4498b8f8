// The screen manager's core: its singleton slot, the three screen switches and which screen counts as
// current, the balance texts, the add-building group, the wave bar and the Play button's bounce.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <vector>

#include "Script/Actions.h"
#include "Script/BuildingManager.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

using Dunmarch::UIManager;
using engine::GameObject;

namespace {

class ScreenManagerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::PlayerPrefs::Close(); // memory only, first start
        UIManager::instance = nullptr;
        BuildingManager::instance = nullptr;
    }
    void TearDown() override {
        // The world goes first, so the objects in it are gone before the stored values and the
        // slots are reset.
        WorldTest::TearDown();
        engine::PlayerPrefs::Close();
        UIManager::instance = nullptr;
        BuildingManager::instance = nullptr;
    }

    /// A screen manager as a scene would hold it; its own first frame is kept out of these tests.
    static UIManager* MakeManager(const std::string& name = "UIManager") {
        GameObject* go = GameObject::Create(name);
        auto* screens = go->AddComponent<UIManager>();
        // Adding the component already registers the manager. Switching it off straight
        // afterwards, before any frame has run, holds back only its later start.
        screens->SetEnabled(false);
        return screens;
    }

    static engine::Text* MakeText(const std::string& name, const std::string& text) {
        auto* t = GameObject::Create(name)->AddComponent<engine::Text>();
        t->SetText(text);
        return t;
    }

    /// Screen roots named after their screen, listed in this order.
    static std::vector<GameObject*> AddScreens(UIManager& screens, const std::vector<ScreenName>& names) {
        std::vector<GameObject*> roots;
        for (ScreenName name : names) {
            GameObject* root = GameObject::Create(ScreenObjectName(name));
            // Roots begin hidden, so each one found showing was opened by a call under test.
            root->SetActive(false);
            screens.gameScreens.push_back({name, root});
            roots.push_back(root);
        }
        return roots;
    }

    /// A tower manager whose layout holds `buildings` records (not woken: only its list is read).
    static void MakeTower(int buildings) {
        GameObject* go = GameObject::Create("BuildingManager");
        // Switched off before the component is added, which keeps the tower manager from waking.
        // It therefore does not register itself, and the slot is filled by hand below.
        go->SetActive(false);
        auto* tower = go->AddComponent<BuildingManager>();
        for (int i = 0; i < buildings; ++i)
            tower->buildingUIData.push_back(std::make_shared<BuildingUIData>());
        BuildingManager::instance = tower;
    }

    // The old world is destroyed before the new one is made, so the two never exist together. The
    // slots are cleared because they still refer to objects of the old one.
    void NewWorld() {
        world.reset();
        world = std::make_unique<engine::World>();
        UIManager::instance = nullptr;
        BuildingManager::instance = nullptr;
    }

    // Static because the event calls a plain function. Its contents last beyond a test, so a test
    // clears it before counting.
    static std::vector<float> raised;
    static void RecordUnlockCheck(float value) { raised.push_back(value); }
};

std::vector<float> ScreenManagerTest::raised;

TEST_F(ScreenManagerTest, CoinTextsShortenThousandsAndMillionsWithAPointWhateverTheLocale) {
    struct Case {
        int value;
        const char* text;
    };
    // The unit is chosen before rounding, so 999999 becomes "1000k" and not "1M". Halves round up
    // as written in decimal: 1005 gives "1.01k", although the nearest double to 1.005 lies just
    // below it and would print as 1.00. Trailing zeros are dropped, and negative values are never
    // shortened.
    const std::vector<Case> cases = {
        {0, "0"},           {999, "999"},        {1000, "1k"},
        {1500, "1.5k"},     {999999, "1000k"},   {1000000, "1M"},
        {-20, "-20"},       {-5000, "-5000"},    {1005, "1.01k"},
        {1015, "1.02k"},    {12345, "12.35k"},   {1234567, "1.23M"},
        {1990000, "1.99M"}, {999994, "999.99k"}, {2147483647, "2147.48M"},
    };
    // A locale that writes decimals with a comma must not leak into the texts.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::vector<const char*> locales = {"C"};
    // One comma locale is enough, and its name varies between systems. Where none is installed,
    // only "C" is checked.
    for (const char* comma : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, comma)) {
            locales.push_back(comma);
            break;
        }
    for (const char* locale : locales) {
        std::setlocale(LC_NUMERIC, locale);
        for (const Case& c : cases)
            EXPECT_EQ(UIManager::GetCoinTextValue(c.value), c.text) << c.value << " under " << locale;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_F(ScreenManagerTest, BalanceChangesRefreshTheirTextsEvenByZero) {
    UIManager* screens = MakeManager();
    screens->homeCoinText = MakeText("HomeCoinText", "stale");
    screens->gameCoinText = MakeText("GameCoinText", "stale");
    screens->homeDiamondText = MakeText("HomeDiamondText", "stale");
    Actions::CheckUnlockGunButtonStatus.Subscribe(&RecordUnlockCheck);
    raised.clear();

    // The balance is written straight to the preferences, which leaves the texts stale. Adding 0
    // must then refresh them and raise the unlock check all the same.
    PlayerDataPrefs::SetPlayerCoin(1500);
    screens->AddPlayerCoin(0);
    EXPECT_EQ(screens->homeCoinText->text(), "1.5k");
    EXPECT_EQ(screens->gameCoinText->text(), "1.5k");
    EXPECT_EQ(raised, std::vector<float>{0}) << "open gun cards test their price again";

    // A deduction beyond the balance stops at 0.
    screens->DeductPlayerCoin(1800);
    // 1500 - 1800 would be -300.
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 0);
    EXPECT_EQ(screens->gameCoinText->text(), "0");
    EXPECT_EQ(raised.size(), 2u);

    screens->AddPlayerDiamond(0);
    // Nothing has been stored for diamonds yet, so 20 is the balance of a first start. From there
    // 20 + 1480 - 400 = 1100.
    EXPECT_EQ(screens->homeDiamondText->text(), "20");
    screens->AddPlayerDiamond(1480);
    screens->DeductPlayerDiamond(400);
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 1100);
    EXPECT_EQ(screens->homeDiamondText->text(), "1.1k");
    EXPECT_EQ(raised.size(), 2u) << "diamonds raise no unlock check";
    Actions::CheckUnlockGunButtonStatus.Unsubscribe(&RecordUnlockCheck);

    // The add-building price is a plain integer.
    screens->buildingAddCoinText = MakeText("BuildingAddCoinText", "");
    screens->SetBuildingUpgradeCoin(1500);
    EXPECT_EQ(screens->buildingUpgradeCoinValue, 1500);
    // The same 1500 that a balance shows as "1.5k" is written out in full here.
    EXPECT_EQ(screens->buildingAddCoinText->text(), "1500");
}

TEST_F(ScreenManagerTest, BalancesSaturateAtTheTopAndNeverGoBelowZero) {
    constexpr int kTop = 2147483647;
    struct Row {
        int balance;
        // Wider than the balance, so a change may itself lie beyond the range of an int, as the
        // last two rows do.
        long long change;
        int expected;
    };
    // The sum is bounded, not the balance before it: -300 + 50 is still below zero and gives 0.
    // The rows with kTop would wrap round to negative values in 32-bit arithmetic.
    const Row rows[] = {
        {2147483000, 1000, kTop},
        {kTop, 1, kTop},
        {kTop, kTop, kTop},
        {5, -6, 0},
        {0, -kTop - 1LL, 0},
        {100, -100, 0},
        {100, 23, 123},
        {-300, 50, 0},
        {10, 9000000000000000000LL, kTop},
        {10, -9000000000000000000LL, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PlayerDataPrefs::AddToBalance(r.balance, r.change), r.expected)
            << r.balance << " + " << r.change;

    // The screen manager's own adds and deductions go through it, for coins and diamonds alike.
    UIManager* screens = MakeManager();
    PlayerDataPrefs::SetPlayerCoin(2147483000);
    PlayerDataPrefs::SetPlayerDiamond(2147483600);
    screens->AddPlayerCoin(1000);
    screens->AddPlayerDiamond(1000);
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), kTop);
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), kTop);
    // The lowest int has no positive counterpart in an int, so the deduction must be negated in a
    // wider type to act as a large add.
    screens->DeductPlayerCoin(std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), kTop) << "a negative deduction is an add, still bounded";
    // The first deduction lands exactly on 0, the second tries to go one below it.
    screens->DeductPlayerDiamond(kTop);
    screens->DeductPlayerDiamond(1);
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 0);
}

TEST_F(ScreenManagerTest, TheAddBuildingGroupFollowsTheTowerSizeFromLevelTwo) {
    struct Case {
        int buildings, level;
        bool shownBefore, shownAfter;
    };
    // Six or more buildings hide the group at any level. With fewer it is shown from level 2 on,
    // while at levels 0 and 1 it is left as it was; that is why 5 buildings at level 1 appear
    // twice, once hidden and once shown.
    const std::vector<Case> cases = {
        {6, 0, true, false},  {6, 1, true, false}, {6, 7, true, false},
        {7, 3, true, false},  {5, 2, false, true}, {0, 9, false, true},
        {5, 1, false, false}, {5, 1, true, true},  {5, 0, true, true},
    };
    UIManager* screens = MakeManager();
    GameObject* group = GameObject::Create("AddBuildingBase");
    screens->addBuildingBase = group;
    for (const Case& c : cases) {
        PlayerDataPrefs::SetPlayerBuildCount(c.buildings);
        PlayerDataPrefs::SetCurrentLevel(c.level);
        group->SetActive(c.shownBefore);
        screens->UpdateAddBuildingBtn();
        EXPECT_EQ(group->activeSelf(), c.shownAfter) << c.buildings << " buildings at level " << c.level;
    }
}

TEST_F(ScreenManagerTest, ExclusiveAndPopUpSwitchesAndTheCurrentScreen) {
    UIManager* screens = MakeManager();
    const std::vector<GameObject*> roots =
        AddScreens(*screens, {ScreenName::HomeScreen, ScreenName::GameScreen, ScreenName::PauseScreen,
                              ScreenName::UpgradeScreen, ScreenName::SellScreen});
    GameObject *home = roots[0], *game = roots[1], *pause = roots[2], *upgrade = roots[3], *sell = roots[4];
    // Lists the open screens in list order, not in the order of opening, each followed by a space.
    auto shown = [&] {
        std::string s;
        for (GameObject* r : roots)
            if (r->activeSelf()) s += r->name() + " ";
        return s;
    };

    screens->OpenSpecificGameScreen(ScreenName::HomeScreen);
    screens->OpenPopUpScreen(ScreenName::UpgradeScreen);
    // The exclusive switch has to close the pop-up as well as the home screen it was laid over.
    screens->OpenSpecificGameScreen(ScreenName::GameScreen);
    EXPECT_EQ(shown(), "GameScreen ");
    screens->OpenPopUpScreen(ScreenName::PauseScreen);
    EXPECT_EQ(screens->currentScreenName, ScreenName::PauseScreen);
    screens->ClosePopUpScreen(ScreenName::PauseScreen);
    EXPECT_EQ(shown(), "GameScreen ");
    EXPECT_EQ(screens->currentScreenName, ScreenName::GameScreen) << "the game screen is current again";

    // With several left open, the last in the list is current, whichever was opened last.
    screens->OpenPopUpScreen(ScreenName::UpgradeScreen);
    screens->OpenPopUpScreen(ScreenName::PauseScreen);
    screens->OpenPopUpScreen(ScreenName::SellScreen);
    // Game, upgrade and pause remain open. Pause was opened after upgrade, yet upgrade becomes
    // current because it stands later in the list.
    screens->ClosePopUpScreen(ScreenName::SellScreen);
    EXPECT_EQ(shown(), "GameScreen PauseScreen UpgradeScreen ");
    EXPECT_EQ(screens->currentScreenName, ScreenName::UpgradeScreen);

    // A screen's own flag counts, whatever its parents: the upgrade screen under a hidden holder.
    GameObject* holder = GameObject::Create("Holder");
    upgrade->transform()->SetParent(holder->transform(), false);
    holder->SetActive(false);
    // The upgrade screen is now invisible, since its holder is off, but its own flag is still on
    // and it keeps counting as open.
    screens->ClosePopUpScreen(ScreenName::PauseScreen);
    EXPECT_EQ(screens->currentScreenName, ScreenName::UpgradeScreen);

    // Nothing left open: the current screen keeps its value.
    screens->ClosePopUpScreen(ScreenName::UpgradeScreen);
    // Closing the upgrade screen made the game screen current; closing that as well leaves no
    // successor, so the name stays.
    screens->ClosePopUpScreen(ScreenName::GameScreen);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(screens->currentScreenName, ScreenName::GameScreen);
    EXPECT_FALSE(home->activeSelf() || game->activeSelf() || pause->activeSelf() || sell->activeSelf());
}

TEST_F(ScreenManagerTest, ANameNoEntryHasChangesNothing) {
    UIManager* screens = MakeManager();
    const std::vector<GameObject*> roots =
        AddScreens(*screens, {ScreenName::HomeScreen, ScreenName::SellScreen});
    screens->OpenSpecificGameScreen(ScreenName::HomeScreen);

    // Opening an unlisted pop-up must not even change the name of the current screen, unlike the
    // exclusive switch further down.
    screens->OpenPopUpScreen(ScreenName::WinScreen);
    EXPECT_EQ(screens->currentScreenName, ScreenName::HomeScreen);
    EXPECT_TRUE(roots[0]->activeSelf());
    EXPECT_FALSE(roots[1]->activeSelf());

    // An exclusive switch to it hides every listed screen but still names it current.
    screens->OpenSpecificGameScreen(ScreenName::WinScreen);
    EXPECT_FALSE(roots[0]->activeSelf());
    EXPECT_EQ(screens->currentScreenName, ScreenName::WinScreen);

    // An empty list names nothing.
    UIManager* empty = MakeManager("Second");
    // A value other than the one requested below, so that a change would be seen.
    empty->currentScreenName = ScreenName::PauseScreen;
    empty->OpenSpecificGameScreen(ScreenName::HomeScreen);
    EXPECT_EQ(empty->currentScreenName, ScreenName::PauseScreen);
}

TEST_F(ScreenManagerTest, ASecondManagerStaysAliveUnregisteredAndAGoneOneFreesTheSlot) {
    UIManager* first = MakeManager("First");
    UIManager* second = MakeManager("Second");
    // Lets a frame pass, so that a duplicate marked for destruction would be gone by the time it
    // is looked up.
    world->Frame(kFrame);
    EXPECT_EQ(UIManager::instance.get(), first);
    EXPECT_NE(GameObject::Find("Second"), nullptr) << "the duplicate is not destroyed";
    EXPECT_EQ(second->gameObject()->GetComponent<UIManager>(), second);

    engine::Destroy(first->gameObject());
    world->Frame(kFrame);
    UIManager* third = MakeManager("Third");
    // The second manager is still alive but does not move up into the freed slot. The slot is
    // taken by the next manager to be created.
    EXPECT_EQ(UIManager::instance.get(), third) << "a slot whose manager is gone is taken";
}

TEST_F(ScreenManagerTest, TheWaveBarGetsADotBetweenEveryTwoWavesAndFillsByAddition) {
    UIManager* screens = MakeManager();
    GameObject* dot = GameObject::CreateTemplate("Dot");
    screens->dotPrefab = dot;
    // A bar of n waves needs n - 1 dots, so 5 waves give 4, and 0, 1 or a negative count gives
    // none.
    for (const auto& [waves, dots] : std::vector<std::pair<int, size_t>>{{0, 0}, {1, 0}, {5, 4}, {-3, 0}}) {
        // Each case gets its own parent, otherwise the dots of earlier cases would be counted
        // again.
        GameObject* parent = GameObject::Create("DotParent" + std::to_string(waves));
        screens->dotParent = parent;
        screens->SetWaveSliderDots(waves);
        EXPECT_EQ(parent->transform()->childCount(), dots) << waves << " waves";
    }

    auto* bar = GameObject::Create("WaveSlider")->AddComponent<engine::Slider>();
    bar->SetMaxValue(3);
    screens->waveSlider = bar;
    // Each call adds to the bar instead of setting it: 0.5 + 0.25 = 0.75, and the later 5 would
    // make 5.75 but stops at the maximum of 3.
    screens->SetWaveSliderValue(0.5f);
    screens->SetWaveSliderValue(0.25f);
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    screens->SetWaveSliderValue(5);
    EXPECT_FLOAT_EQ(bar->value(), 3) << "the bar clamps to its range";
}

TEST_F(ScreenManagerTest, PlayBounceWaitsAQuarterSecondPerBuildingThenTheHandSlidesOn) {
    struct Case {
        int buildings;
        bool tutorialComplete;
    };
    for (const Case& c : {Case{2, false}, Case{0, true}}) {
        SCOPED_TRACE(c.buildings);
        // Tweens and objects of the first case would otherwise run on into the second, where the
        // button is looked up by the same tag.
        NewWorld();
        PlayerDataPrefs::SetIsTutorialComplete(c.tutorialComplete);
        // The tower has to exist before the animation starts, since its number of records sets the
        // waiting time.
        MakeTower(c.buildings);
        UIManager* screens = MakeManager();
        // Found by its tag: the manager holds no reference to it.
        GameObject* play = GameObject::Create("PlayBtn");
        play->SetTag("PlayBtn");
        GameObject* hand = GameObject::Create("PlayBtnHandIcon", play->transform());
        // Away from the origin, so the slide to (0, 0, 0) can be told from a hand that never
        // moved.
        hand->transform()->SetLocalPosition({150, -120, 0});
        hand->SetActive(false);
        screens->playBtnHandIcon = hand;

        screens->StarBtnAnimation();
        EXPECT_EQ(screens->playBtn.get(), play);
        const double delay = 0.25 * c.buildings;
        if (delay > 0) {
            // Stops one frame short of the wait, which is 0.5 s for two buildings. With no
            // buildings there is no wait to look into.
            world->Advance(delay - kFrame);
            EXPECT_FLOAT_EQ(play->transform()->localPosition().y, 0) << "still waiting";
        }
        // The button needs a quarter second to reach its height of 80; the two extra frames cover
        // the one held back above and the step into the movement.
        world->Advance(0.25 + 2 * kFrame);
        EXPECT_FLOAT_EQ(play->transform()->localPosition().y, 80);
        // The hand is a tutorial aid: once the tutorial is complete it stays hidden and, as
        // checked below, does not move either.
        EXPECT_EQ(hand->activeSelf(), !c.tutorialComplete);
        world->Advance(0.75 + kFrame);
        const glm::vec3 handAt = hand->transform()->localPosition();
        EXPECT_EQ(handAt, c.tutorialComplete ? glm::vec3(150, -120, 0) : glm::vec3(0, 0, 0));
    }

    // Without a Play button, neither set nor tagged, nothing happens.
    NewWorld();
    // The log is emptied first, so that any line found afterwards must come from this call.
    engine::Debug::Clear();
    MakeManager()->StarBtnAnimation();
    world->Advance(1);
    EXPECT_TRUE(engine::Debug::Lines().empty());
}

} // namespace
