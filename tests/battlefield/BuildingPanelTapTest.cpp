// The storeys' panels in the real environment scene at the home screen: a tap at each button's place on
// the screen reaches that button and its handler on the building, and the tutorial hands show on screen
// over the controls they point at without taking their taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "content/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "kit/AudioManager.h"
#include "kit/GameManager.h"
#include "screens/EnvironmentSceneTest.h"
#include "support/KitRecords.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;

class BuildingPanelTapTest : public screens_test::EnvironmentSceneTest {
protected:
    void SetUp() override {
        EnvironmentSceneTest::SetUp();
        engine::Screen::SetResolution(540, 960, false);
    }

    /// The home screen of level `level` past the tutorial, its saved tower of storeys carrying `guns`
    /// (6: none), top first, restored and settled.
    void OpenHome(int level, const std::vector<int>& guns) {
        PlayerDataPrefs::SetIsTutorialComplete(true);
        PlayerDataPrefs::SetIsSaveDataFirstTime(true);
        PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(true);
        PlayerDataPrefs::SetCurrentLevel(level);
        PlayerDataPrefs::SetLastLoadedSceneName("Environment1");
        SaveTower(guns, 200, 200);
        ASSERT_TRUE(world->LoadSceneNow("Environment1"));
        RunUntilRestored();
        Run(2); // the storeys grow in, the hands slide on and the view settles
        PlayerDataPrefs::SetPlayerCoin(5000);
        engine::Audio::System().nullDevice()->ClearPlays();
    }

    static Building* Storey(int index) {
        GameObject* go = GameObject::Find("Building" + std::to_string(index));
        return go ? go->GetComponent<Building>() : nullptr;
    }
    static engine::Rect OnScreen(const GameObject& object) {
        return engine::RectTransform::Of(object)->ScreenRect();
    }
    /// Taps the middle of `object` as it is on screen, after checking that the tap would reach it.
    void TapOn(const GameObject& object) {
        const glm::vec2 at = OnScreen(object).center();
        ASSERT_TRUE(engine::Rect(0, 0, 540, 960).Contains(at)) << object.name() << " is off screen";
        ASSERT_EQ(engine::EventSystem::RaycastTop(at), &object) << object.name() << " is covered";
        engine::InputState& input = world->Service<engine::InputState>();
        input.QueuePointer(engine::PointerAction::Down, at);
        world->Frame(kFrame);
        input.QueuePointer(engine::PointerAction::Up, at);
        world->Frame(kFrame);
    }
    static GameObject* Child(const Building& b, const std::string& path) {
        return b.transform()->Find(path) ? b.transform()->Find(path)->gameObject() : nullptr;
    }
};

TEST_F(BuildingPanelTapTest, EachPanelButtonIsReachedByATapAtItsPlace) {
    OpenHome(2, {6, 6, 0});
    Building* picker = Storey(1);
    Building* buyer = Storey(2);
    Building* armed = Storey(3);
    ASSERT_TRUE(picker && buyer && armed);

    // The storey's own Chakri card buys the Chakri.
    GameObject* chakriBuy = Child(*buyer, "GunCanvas/SelectGunBtn/GunCardParent/ChakriCard/UnlockBtn");
    ASSERT_NE(chakriBuy, nullptr);
    TapOn(*chakriBuy);
    EXPECT_EQ(buyer->buildData->gunIndex, 4);

    TapOn(*Child(*armed, "GunCanvas/GunUpgradeCard/UpgradeGunBtn"));
    EXPECT_EQ(armed->buildData->gunUpgradeValue, 1);
    TapOn(*Child(*armed, "BuildingDataCanvas/BuildingDataContainer/BuildingHealthUpgradeUI/UpgradeBtn"));
    EXPECT_EQ(armed->buildData->buildingLevel, 2);

    TapOn(*Child(*picker, "GunCanvas/SelectGunBtn"));
    EXPECT_TRUE(engine::Debug::Contains("Select Gun Button Click"));
    EXPECT_EQ(Dunmarch::UIManager::instance->buildingScript.get(), picker);
    Dunmarch::UIManager::instance->CloseGunSelectPopUp();
    world->Frame(kFrame);

    engine::Audio::System().nullDevice()->ClearPlays();
    TapOn(*Child(*armed, "BuildingDataCanvas/BuildingDataContainer/RemoveBuildBtn"));
    EXPECT_EQ(testing_support::PlayedSounds(),
              (std::vector<std::string>{"ButtonClick"})); // the sell button asked for the pop-up
}

TEST_F(BuildingPanelTapTest, TheTutorialHandsShowOverTheirControlsAndLetTheTapsThrough) {
    struct Case {
        const char* name;
        bool firstGunStep;
        int gun;
        const char* hand;
        const char* control;
    };
    const Case cases[] = {
        {"the gun step", false, 0, "GunCanvas/GunUpgradeCard/UpgradeGunBtn/UpgradeGunHandIcon",
         "GunCanvas/GunUpgradeCard/UpgradeGunBtn"},
        {"the building level", true, 0,
         "BuildingDataCanvas/BuildingDataContainer/BuildingHealthUpgradeUI/UpgradeBtn/UpgradeHealthHandIcon",
         "BuildingDataCanvas/BuildingDataContainer/BuildingHealthUpgradeUI/UpgradeBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataPrefs::SetIsFirstTimeGunUpgrade(c.firstGunStep);
        PlayerDataPrefs::SetIsFirstTimeGunHealthUpgrade(false);
        OpenHome(0, {c.gun});
        Building* b = Storey(1);
        ASSERT_NE(b, nullptr);
        GameObject* hand = Child(*b, c.hand);
        GameObject* control = Child(*b, c.control);
        ASSERT_TRUE(hand && control);
        ASSERT_TRUE(hand->activeInHierarchy());
        const engine::Rect handRect = OnScreen(*hand), controlRect = OnScreen(*control);
        EXPECT_GE(handRect.width, 24) << "big enough to see";
        EXPECT_TRUE(controlRect.Contains(handRect.center()));
        // The hand is drawn over the control and leaves the tap to it.
        EXPECT_EQ(engine::EventSystem::RaycastTop(handRect.center()), control);
    }
}

TEST_F(BuildingPanelTapTest, TheSelectGunHandIsOnScreenBesideItsButtonsTitle) {
    PlayerDataPrefs::SetIsStoryComplete(true);
    PlayerDataPrefs::SetIsTutorialComplete(false);
    PlayerDataPrefs::SetLastLoadedSceneName("Environment1");
    ASSERT_TRUE(world->LoadSceneNow("Environment1"));
    RunUntilRestored();
    Run(2);
    Building* b = Storey(1);
    ASSERT_NE(b, nullptr);
    GameObject* hand = Child(*b, "GunCanvas/SelectGunBtn/SelectBtnHandPoint/SelectBtnHandIcon");
    GameObject* button = Child(*b, "GunCanvas/SelectGunBtn");
    ASSERT_TRUE(hand && button);
    ASSERT_TRUE(hand->activeInHierarchy());
    const engine::Rect handRect = OnScreen(*hand);
    EXPECT_GE(handRect.width, 24);
    EXPECT_TRUE(engine::Rect(0, 0, 540, 960).Contains(handRect.center()));
    EXPECT_TRUE(OnScreen(*button).Contains(handRect.center()));
    EXPECT_EQ(engine::EventSystem::RaycastTop(handRect.center()), button);
}

} // namespace
