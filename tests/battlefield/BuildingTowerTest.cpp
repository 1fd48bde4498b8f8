// A storey's share of the tower between levels and in the fight: the drag to another slot by the pointer,
// the sale with its refund, and the health bar after a hit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Script/HealthController.h"
#include "battlefield/ShopFixture.h"
#include "engine/input/Input.h"
#include "engine/input/PointerMessages.h"
#include "engine/platform/LumenarSdk.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using battlefield_testing::ShopTest;
using engine::GameObject;

float Slot(int k) { return 0.5f + 2.3f * static_cast<float>(k); }

class BuildingTowerTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        engine::Screen::SetResolution(540, 960, false);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(10);
        // The press lands on the building the test names; where the pointer is decides only the drag.
        engine::PointerMessages& pointer = world->Service<engine::PointerMessages>();
        pointer.SetPicker([this](const engine::Ray&) { return pressTarget.get(); });
    }

    /// A tower of three storeys, top first: Bullet, Laser and Fire, each with a booking of its own.
    std::vector<Building*> ThreeStoreys() {
        PlayerDataPrefs::SetPlayerBuildCount(3);
        return Restore({Record(1, 0, 0, 0, 1, 300), Record(2, 1, 0, 0, 1, 1501), Record(3, 2, 0, 0, 1, 500)});
    }

    /// The pointer, in screen pixels, at which the dragged building stands at `height`: the camera looks
    /// along +z from the origin, so the drag's tilt is all there is to undo. `x` is a pixel column.
    glm::vec2 PointerFor(float height, float x = 400) const {
        const float worldY = height / std::cos(glm::radians(23.0f)) + 1.5f;
        return {x, camera->WorldToScreenPoint(glm::vec3(0, worldY, 0)).y};
    }
    engine::InputState& input() { return world->Service<engine::InputState>(); }
    void Press(Building* b, glm::vec2 at) {
        pressTarget = b->gameObject();
        input().QueuePointer(engine::PointerAction::Down, at);
        world->Frame(kStep);
    }
    /// Moves the pointer through `heights`, staying `seconds` at each (long enough for a slot change to
    /// settle unless told otherwise).
    void DragThrough(const std::vector<float>& heights, double seconds = 0.2) {
        for (float h : heights) {
            input().QueuePointer(engine::PointerAction::Move, PointerFor(h));
            Run(seconds);
        }
    }
    void Release(glm::vec2 at) {
        input().QueuePointer(engine::PointerAction::Up, at);
        world->Frame(kStep);
    }

    static std::vector<int> Indices(const std::vector<Building*>& tower) {
        std::vector<int> indices;
        for (const Building* b : tower) indices.push_back(b->buildData->buildIndex);
        return indices;
    }
    static std::vector<float> Heights(const std::vector<Building*>& tower) {
        std::vector<float> heights;
        for (const Building* b : tower) heights.push_back(b->transform()->position().y);
        return heights;
    }
    std::vector<int> SavedGuns() const {
        std::vector<int> guns;
        for (const BuildUIData& r : SavedLayout()) guns.push_back(r.gunIndex);
        return guns;
    }
    std::vector<int> SavedIndices() const {
        std::vector<int> indices;
        for (const BuildUIData& r : SavedLayout()) indices.push_back(r.buildIndex);
        return indices;
    }

    engine::Camera* camera = nullptr;
    engine::Ref<GameObject> pressTarget;
};

TEST_F(BuildingTowerTest, TheTopStoreyDraggedToTheGroundTakesTheBottomIndexAndTheOthersMoveUp) {
    const std::vector<Building*> tower = ThreeStoreys();
    Building* top = tower[0];
    ASSERT_TRUE(top->isBuildingIsMoveable);

    Press(top, PointerFor(Slot(2)));
    EXPECT_TRUE(manager()->isStartDragging);
    EXPECT_EQ(manager()->dragBuildingReference.get(), top->gameObject());
    EXPECT_FALSE(top->buildData->buildingDataContainer->activeSelf());
    Run(0.2);
    EXPECT_FLOAT_EQ(top->transform()->localScale().x, 1.25f);

    DragThrough({Slot(1), Slot(0)});
    Release(PointerFor(Slot(0)));
    EXPECT_FALSE(manager()->isStartDragging);
    EXPECT_FALSE(manager()->dragBuildingReference);
    EXPECT_TRUE(top->buildData->buildingDataContainer->activeSelf());
    EXPECT_EQ(top->transform()->position(), glm::vec3(0, Slot(0), 0));
    Run(0.2);
    EXPECT_FLOAT_EQ(top->transform()->localScale().x, 1);

    EXPECT_EQ(Indices(tower), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Heights(tower), (std::vector<float>{Slot(0), Slot(2), Slot(1)}));
    // Both lists and the saved file now run top first: Laser, Fire, Bullet.
    EXPECT_EQ(manager()->buildingsList.front().get(), tower[1]);
    EXPECT_EQ(manager()->buildingsList.back().get(), top);
    EXPECT_EQ(manager()->buildingUIData.back(), top->buildData);
    EXPECT_EQ(SavedGuns(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(SavedIndices(), (std::vector<int>{1, 2, 3}));
}

TEST_F(BuildingTowerTest, ADropOnItsOwnSlotAfterAWanderKeepsEveryIndexAndStillSaves) {
    const std::vector<Building*> tower = ThreeStoreys();
    Building* middle = tower[1];
    Press(middle, PointerFor(Slot(1)));
    // It follows the pointer; nothing made room for it yet.
    EXPECT_NEAR(middle->transform()->position().y, Slot(1), 1e-5f);
    EXPECT_EQ(Heights({tower[0], tower[2]}), (std::vector<float>{Slot(2), Slot(0)}));
    // Down to the ground and straight back: the bottom storey goes up and comes down again.
    DragThrough({Slot(0), Slot(1)});
    Release(PointerFor(Slot(1)));
    Run(0.2);
    EXPECT_EQ(Indices(tower), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Heights(tower), (std::vector<float>{Slot(2), Slot(1), Slot(0)}));
    EXPECT_EQ(SavedGuns(), (std::vector<int>{0, 1, 2}));
}

TEST_F(BuildingTowerTest, AFlickDownAndBackPutsEveryStoreyBackOnItsSlot) {
    const std::vector<Building*> tower = ThreeStoreys();
    Press(tower[0], PointerFor(Slot(2)));
    // One frame per slot: the storeys making room are still moving when the next slot is announced.
    DragThrough({Slot(1), Slot(0), Slot(1), Slot(2)}, kStep);
    Release(PointerFor(Slot(2)));
    Run(0.3);
    EXPECT_EQ(Indices(tower), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Heights(tower), (std::vector<float>{Slot(2), Slot(1), Slot(0)}));
    EXPECT_EQ(SavedIndices(), (std::vector<int>{1, 2, 3}));
}

TEST_F(BuildingTowerTest, AReleaseOverTheInterfaceStillDropsButAPressOverItDragsNothing) {
    // A panel over the left half of the screen that takes hits.
    GameObject* canvasObject = GameObject::Find("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvasObject->transform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {540, 1920};
    rect->SetAnchoredPosition({-270, 0});
    panel->AddComponent<engine::Image>();
    const std::vector<Building*> tower = ThreeStoreys();
    Building* bottom = tower[2];

    Press(bottom, PointerFor(Slot(0), 100));
    EXPECT_FALSE(manager()->isStartDragging);
    Release(PointerFor(Slot(0), 100));
    EXPECT_EQ(Indices(tower), (std::vector<int>{1, 2, 3}));

    Press(bottom, PointerFor(Slot(0)));
    DragThrough({Slot(1)});
    Release(PointerFor(Slot(1), 100));
    EXPECT_FALSE(manager()->isStartDragging);
    EXPECT_EQ(bottom->transform()->position(), glm::vec3(0, Slot(1), 0));
    // The pointer moving on afterwards takes nothing with it.
    input().QueuePointer(engine::PointerAction::Move, PointerFor(Slot(2)));
    Run(0.3);
    EXPECT_EQ(bottom->transform()->position(), glm::vec3(0, Slot(1), 0));
    EXPECT_EQ(Indices(tower), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(SavedGuns(), (std::vector<int>{0, 2, 1}));
}

TEST_F(BuildingTowerTest, ALoneStoreyCanBeNeitherSoldNorDragged) {
    Building* lone = RestoreOne(Record(1, 0));
    EXPECT_FALSE(lone->isBuildingIsMoveable);
    EXPECT_FALSE(lone->removeBuildBtn->interactable());
    EXPECT_FALSE(lone->removeBuildBtn->gameObject()->activeSelf());
    Press(lone, PointerFor(Slot(0)));
    EXPECT_FALSE(manager()->isStartDragging);
    Release(PointerFor(Slot(0)));

    Building* second = RestoreOne(Record(2, 1));
    for (Building* b : {lone, second}) {
        EXPECT_TRUE(b->isBuildingIsMoveable);
        EXPECT_TRUE(b->removeBuildBtn->interactable());
        EXPECT_TRUE(b->removeBuildBtn->gameObject()->activeSelf());
    }
}

TEST_F(BuildingTowerTest, SellingTheMiddleStoreyRefundsHalfDropsTheOneAboveAndRenumbersTheOneBelow) {
    const std::vector<Building*> tower = ThreeStoreys();
    const engine::Ref<Building> middle(tower[1]);
    PlayerDataPrefs::SetPlayerCoin(1000);

    // The sell button asks the pop-up; during the tutorial it does nothing.
    PlayerDataPrefs::SetIsTutorialComplete(false);
    middle->OnSellBuilding();
    EXPECT_TRUE(Sounds().empty());
    PlayerDataPrefs::SetIsTutorialComplete(true);
    middle->OnSellBuilding();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ButtonClick"}));

    middle->SellBuilding();
    middle->SellBuilding();                               // a second confirmation pays nothing more
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 1000 + 750); // 1501 booked
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 2);
    EXPECT_EQ(manager()->buildingUIData.size(), 2u);
    EXPECT_EQ(SavedGuns(), (std::vector<int>{0, 2}));
    Run(0.05);
    EXPECT_TRUE(middle);
    Run(0.1);
    EXPECT_FALSE(middle);

    const std::vector<Building*> left = {tower[0], tower[2]};
    EXPECT_EQ(Indices(left), (std::vector<int>{1, 2}));
    EXPECT_EQ(Heights(left), (std::vector<float>{Slot(1), Slot(0)}));
    EXPECT_EQ(SavedIndices(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(tower[0]->isBuildingIsMoveable);
}

TEST_F(BuildingTowerTest, SellingTheLastStoreysNeverEndsTheLevel) {
    const std::vector<Building*> tower = ThreeStoreys();
    PlayerDataPrefs::SetPlayerCoin(0);
    engine::LumenarSdk::GetApi().ClearCalls();
    tower[0]->SellBuilding();
    tower[2]->SellBuilding();
    EXPECT_FALSE(tower[1]->isBuildingIsMoveable);
    EXPECT_FALSE(tower[1]->removeBuildBtn->gameObject()->activeSelf());
    tower[1]->SellBuilding(); // as the pop-up would, were it open
    Run(0.2);
    EXPECT_TRUE(manager()->buildingsList.empty());
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 0);
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 150 + 750 + 250);
    EXPECT_TRUE(engine::LumenarSdk::GetApi().calls().empty()) << "no level end was reported";
    EXPECT_TRUE(SavedLayout().empty());
}

TEST_F(BuildingTowerTest, TheHealthBarStaysWhileHitsComeAndHidesTwoSecondsAfterTheLast) {
    const std::vector<Building*> tower = Restore({Record(1, 0), Record(2, 1)});
    Building* hit = tower[1];
    EXPECT_FALSE(hit->healthBar->activeSelf());
    for (int i = 0; i < 3; ++i) {
        hit->healthController->TakeDamage(5, false, true);
        EXPECT_TRUE(hit->healthBar->activeSelf());
        Run(1.5);
        EXPECT_TRUE(hit->healthBar->activeSelf());
    }
    Run(0.4); // 1.9 s after the last hit
    EXPECT_TRUE(hit->healthBar->activeSelf());
    Run(0.2);
    EXPECT_FALSE(hit->healthBar->activeSelf());
    EXPECT_FALSE(tower[0]->healthBar->activeSelf()); // another storey's hits are not its own
}

} // namespace
