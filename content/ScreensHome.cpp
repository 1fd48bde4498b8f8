// The splash and home screens.
#include "Script/UIManager.h"
#include "content/Screens.h"
#include "content/ScreensUi.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using engine::GameObject;

constexpr glm::vec4 kSplashColor{0.07f, 0.09f, 0.15f, 1};
constexpr glm::vec2 kGroupSize{240, 250};
constexpr float kGroupsY = 380; // the row of button groups above the Play button

/// A balance in a bar along the top: an icon and the amount.
engine::Text* BalanceBar(const std::string& name, GameObject& screen, glm::vec2 anchor, float x,
                         glm::vec4 iconColor, const std::string& textName) {
    GameObject* bar = UiImage(name, screen, {anchor, {330, 100}, {x, -110}}, kPanelColor)->gameObject();
    UiImage(name == "CoinBar" ? "CoinIcon" : "DiamondIcon", *bar, {kLeft, {70, 70}, {15, 0}}, iconColor,
            name == "CoinBar" ? "circle" : "rounded");
    return UiText(textName, *bar, {kRight, {220, 90}, {-15, 0}}, "0", 56);
}

/// A price under a button: a coin icon and the amount.
engine::Text* PriceRow(GameObject& group, const std::string& iconName, const std::string& textName,
                       GameObject** icon = nullptr) {
    engine::Image* coin = UiImage(iconName, group, {kBottom, {46, 46}, {-55, 22}}, kCoinColor, "circle");
    if (icon) *icon = coin->gameObject();
    return UiText(textName, group, {kBottom, {150, 60}, {25, 15}}, "0", 44, kCoinColor);
}

GameObject* Group(const std::string& name, GameObject& screen, float x) {
    return UiImage(name, screen, {kBottom, kGroupSize, {x, kGroupsY}}, kPanelColor)->gameObject();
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
    UiButton("BlightmoorBtn", *home, {kTopRight, {200, 100}, {-30, -255}}, "City");

    // Play, with the tutorial's hand that slides onto it.
    GameObject* playBase = UiObject("PlayBase", *home, {kBottom, {440, 200}, {0, 120}});
    engine::Button* play = UiButton("PlayBtn", *playBase, {kCentre, {400, 170}, {0, 0}}, "PLAY", kGoColor);
    play->gameObject()->SetTag("PlayBtn");
    play->AddPersistentListener(screens, "OnPlayBtnClick");
    screens.playBtn = play->gameObject();
    screens.playBtnHandIcon = UiHand("PlayBtnHandIcon", *play->gameObject(), {170, -110});

    GameObject* addBuilding = Group("AddBuildingBase", *home, -390);
    UiButton("AddBuildingBtn", *addBuilding, {kTop, {220, 130}, {0, -12}}, "+ Storey");
    screens.buildingAddCoinText = PriceRow(*addBuilding, "CoinIcon", "BuildingAddCoinText");
    screens.addBuildingBase = addBuilding;

    GameObject* energy = Group("UpgradeEnergyBase", *home, -130);
    screens.energyUpdateCoinButton = UiButton(
        "EnergyFillValueIncrease", *energy, {kTop, {220, 130}, {0, -12}}, "Energy", {0.4f, 0.72f, 0.28f, 1});
    screens.energyFillUpgradeText =
        UiText("EnergyFillUpgradeText", *energy, {kTop, {220, 60}, {0, -145}}, "1.0X", 44);
    GameObject* coinIcon = nullptr;
    screens.energyUpdateCoinValueText =
        PriceRow(*energy, "EnergyUpdateCoinIcon", "EnergyUpdateCoinValueText", &coinIcon);
    screens.energyUpdateCoinIcon = coinIcon;
    // The booster offer in the group's corner, locked until the booster is bought.
    engine::Image* offer =
        UiImage("BoosterOffer", *energy, {kTopRight, {80, 80}, {20, 30}}, kEnergyColor, "circle");
    screens.energyBoosterLockIcon = UiImage("EnergyBoosterLockIcon", *offer->gameObject(),
                                            {kCentre, {56, 56}, {0, 0}}, {0.3f, 0.3f, 0.35f, 1});
    screens.upgradeEnergyBase = energy;

    GameObject* weapons = Group("WeaponLevelUpBase", *home, 130);
    UiButton("UpgradeWeaponsBtn", *weapons, {kCentre, {220, 200}, {0, 0}}, "Upgrade");
    screens.weaponLevelUpBase = weapons;

    GameObject* loadout = Group("SelectGunBase", *home, 390);
    UiButton("SelectWeaponBtn", *loadout, {kCentre, {220, 200}, {0, 0}}, "Guns");
    screens.selectGunBase = loadout;
}

} // namespace content
