// The splash and home screens.
#include "Script/UIManager.h"
#include "content/InteractableLook.h"
#include "content/Screens.h"
#include "content/ScreensUi.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using engine::GameObject;

constexpr glm::vec4 kSplashColor{0.07f, 0.09f, 0.15f, 1};
// The row of button groups between the tower's ground storey and the Play button, low enough that the ground
// storey's panels stay free to tap.
constexpr glm::vec2 kGroupSize{250, 160};
constexpr float kGroupsY = 290;

/// A balance in a bar along the top: an icon and the amount.
engine::Text* BalanceBar(const std::string& name, GameObject& screen, glm::vec2 anchor, float x,
                         glm::vec4 iconColor, const std::string& textName) {
    GameObject* bar = UiImage(name, screen, {anchor, {330, 100}, {x, -110}}, kPanelColor)->gameObject();
    UiImage(name == "CoinBar" ? "CoinIcon" : "DiamondIcon", *bar, {kLeft, {70, 70}, {15, 0}}, iconColor,
            name == "CoinBar" ? "circle" : "rounded");
    return UiText(textName, *bar, {kRight, {220, 90}, {-15, 0}}, "0", 56);
}

/// A price under a button: a coin icon and the amount.
engine::Text* PriceRow(GameObject& group, const std::string& iconName, const std::string& textName) {
    UiImage(iconName, group, {kBottom, {46, 46}, {-55, 22}}, kCoinColor, "circle");
    return UiText(textName, group, {kBottom, {150, 54}, {25, 12}}, "0", 44, kCoinColor);
}

/// A padlock drawn at the left of `button`: a shackle ring over a body. The returned image holds the parts,
/// so showing or hiding its object shows or hides the whole lock.
engine::Image* Padlock(GameObject& button) {
    constexpr glm::vec4 kLockColor{0.2f, 0.22f, 0.26f, 1};
    engine::Image* lock =
        UiImage("EnergyBoosterLockIcon", button, {kLeft, {40, 56}, {12, 0}}, {0, 0, 0, 0}, "");
    lock->raycastTarget = false;
    GameObject& parts = *lock->gameObject();
    UiImage("Shackle", parts, {kTop, {30, 32}, {0, 0}}, kLockColor, "circle")->raycastTarget = false;
    UiImage("ShackleHole", parts, {kTop, {16, 18}, {0, -7}}, {0.4f, 0.72f, 0.28f, 1}, "circle")
        ->raycastTarget = false;
    UiImage("Body", parts, {kBottom, {40, 34}, {0, 0}}, kLockColor, "rounded")->raycastTarget = false;
    return lock;
}

GameObject* Group(const std::string& name, GameObject& row) {
    return UiImage(name, row, {kCentre, kGroupSize, {0, 0}}, kPanelColor)->gameObject();
}

} // namespace

void BuildSplashScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* splash = AddScreen(screens, canvas, ScreenName::SplashScreen, kSplashColor);
    UiText("Logo", *splash, {kCentre, {1000, 220}, {0, 260}}, "Tower Defence", 120, kCoinColor);
    UiText("Tagline", *splash, {kCentre, {900, 90}, {0, 110}}, "Hold the line", 52);
    screens.splashSlider = UiSlider("SplashSlider", *splash, {kBottom, {800, 50}, {0, 300}}, kCoinColor);
    screens.sliderPercentageText =
        UiText("SliderPercentageText", *splash, {kBottom, {400, 80}, {0, 370}}, "0%", 52);
}

void BuildHomeScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    // No backdrop: the tower stands behind the home screen and takes its own taps.
    GameObject* home = AddScreen(screens, canvas, ScreenName::HomeScreen, {0, 0, 0, 0});
    screens.homeCoinText = BalanceBar("CoinBar", *home, kTopLeft, 30, kCoinColor, "HomeCoinText");
    screens.homeDiamondText =
        BalanceBar("DiamondBar", *home, kTopRight, -30, kDiamondColor, "HomeDiamondText");
    screens.currentChapterText = UiText("CurrentChapterText", *home, {kTop, {600, 110}, {0, -250}}, "", 72);
    UiButton("BlightmoorBtn", *home, {kTopRight, {200, 100}, {-30, -255}}, "City")
        ->AddPersistentListener(screens, "OnBlightmoorBtnClick");

    // Play, with the tutorial's hand that slides onto it.
    GameObject* playBase = UiObject("PlayBase", *home, {kBottom, {440, 200}, {0, 60}});
    engine::Button* play = UiButton("PlayBtn", *playBase, {kCentre, {400, 170}, {0, 0}}, "PLAY", kGoColor);
    play->gameObject()->SetTag("PlayBtn");
    play->AddPersistentListener(screens, "OnPlayBtnClick");
    screens.playBtn = play->gameObject();
    // The hand lands beside the label, so "PLAY" stays readable under it.
    screens.playBtnHandIcon =
        UiHand("PlayBtnHandIcon", *UiAimPoint(*play->gameObject(), {135, -30}), {120, -110});

    // The shop groups in one row; a hidden group gives its place to the others.
    GameObject* row = UiObject("ShopRow", *home, {kBottom, {1060, kGroupSize.y}, {0, kGroupsY}});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 20;
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;

    GameObject* addBuilding = Group("AddBuildingBase", *row);
    engine::Button* add = UiButton("AddBuildingBtn", *addBuilding, {kTop, {230, 80}, {0, -8}}, "+ Storey");
    SetLabelSize(*add, 44);
    add->AddPersistentListener(screens, "OnAddBuildingBtnClick");
    screens.buildingAddCoinText = PriceRow(*addBuilding, "CoinIcon", "BuildingAddCoinText");
    screens.addBuildingBase = addBuilding;

    // The energy-fill upgrade; until the booster is bought the same button offers the booster, with a
    // padlock at its left (the label leaves it room). Under it the multiplier bought and the next price.
    GameObject* energy = Group("UpgradeEnergyBase", *row);
    engine::Button* fill = UiButton("EnergyFillValueIncrease", *energy, {kTop, {230, 80}, {0, -8}}, "Energy",
                                    {0.4f, 0.72f, 0.28f, 1});
    SetLabelSize(*fill, 40);
    if (engine::Text* label = fill->gameObject()->GetComponentInChildren<engine::Text>(true)) {
        engine::RectTransform& rect = engine::RectTransform::Require(*label->gameObject());
        rect.sizeDelta = {-36, 0};
        rect.SetAnchoredPosition({18, 0});
    }
    fill->AddPersistentListener(screens, "OnClickEnergyFillValueIncrease");
    AddInteractableLook(*fill);
    screens.energyUpdateCoinButton = fill;
    screens.energyBoosterLockIcon = Padlock(*fill->gameObject());
    screens.energyFillUpgradeText =
        UiText("EnergyFillUpgradeText", *energy, {kBottomLeft, {92, 54}, {6, 12}}, "1.0X", 36, kEnergyColor);
    screens.energyUpdateCoinIcon =
        UiImage("EnergyUpdateCoinIcon", *energy, {kBottomLeft, {38, 38}, {108, 20}}, kCoinColor, "circle")
            ->gameObject();
    screens.energyUpdateCoinValueText =
        UiText("EnergyUpdateCoinValueText", *energy, {kBottomLeft, {96, 54}, {148, 12}}, "0", 36, kCoinColor);
    screens.upgradeEnergyBase = energy;

    GameObject* weapons = Group("WeaponLevelUpBase", *row);
    engine::Button* upgrade =
        UiButton("UpgradeWeaponsBtn", *weapons, {kCentre, {230, 140}, {0, 0}}, "Upgrade");
    SetLabelSize(*upgrade, 44);
    upgrade->AddPersistentListener(screens, "OnUpgradeWeaponsBtnClick");
    screens.weaponLevelUpBase = weapons;

    GameObject* loadout = Group("SelectGunBase", *row);
    engine::Button* guns = UiButton("SelectWeaponBtn", *loadout, {kCentre, {230, 140}, {0, 0}}, "Guns");
    SetLabelSize(*guns, 44);
    guns->AddPersistentListener(screens, "OnSelectWeaponBtnClick");
    screens.selectGunBase = loadout;
}

} // namespace content
