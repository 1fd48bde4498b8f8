// The home screen's pop-ups and the city screen: upgrades, the defence pop-up, the sale question, the
// tutorial hint, the choice of guns and the gun cards.
#include <string>

#include "Script/GunCard.h"
#include "Script/UIManager.h"
#include "content/Screens.h"
#include "content/ScreensUi.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using engine::GameObject;

constexpr glm::vec4 kCityColor{0.18f, 0.13f, 0.24f, 1};
constexpr glm::vec4 kTabColor{0.2f, 0.26f, 0.38f, 1};

// The card colour of each gun, by BuildingType value: one look per gun, the same as its model's.
constexpr glm::vec4 kGunColors[] = {{0.75f, 0.75f, 0.8f, 1}, {0.9f, 0.25f, 0.3f, 1},  {1.0f, 0.55f, 0.15f, 1},
                                    {0.45f, 0.6f, 1.0f, 1},  {0.85f, 0.85f, 0.3f, 1}, {0.35f, 0.6f, 0.3f, 1}};
constexpr const char* kGunNames[] = {"Bullet", "Laser", "Fire", "Tesla", "Chakri", "Grenade"};
constexpr int kChakri = static_cast<int>(BuildingType::ChakriBuilding);

} // namespace

void BuildUpgradeScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    // Over the lower half: the camera moves up to the tower while this is open.
    GameObject* upgrade = AddScreen(screens, canvas, ScreenName::UpgradeScreen, {0, 0, 0, 0.25f});
    GameObject* panel = UiDialog(*upgrade, "Upgrade", {kBottom, {1000, 1100}, {0, 40}});
    UiCloseButton("CloseUpgradeScreen", *panel);
    UiButton("WeaponsBtn", *panel, {kTop, {440, 110}, {-230, -160}}, "Guns", kTabColor);
    UiButton("DefenceBtn", *panel, {kTop, {440, 110}, {230, -160}}, "Defences", kTabColor);
    screens.weaponFocus =
        UiImage("WeaponFocus", *panel, {kTop, {440, 12}, {-230, -275}}, kCoinColor)->gameObject();
    GameObject* defenceFocus =
        UiImage("DefenceFocus", *panel, {kTop, {440, 12}, {230, -275}}, kCoinColor)->gameObject();
    defenceFocus->SetActive(false);
    screens.defenceFocus = defenceFocus;
    GameObject* guns = UiObject("WeaponsContent", *panel, {kTop, {940, 760}, {0, -300}});
    UiText("Hint", *guns, {kTop, {900, 80}, {0, 0}}, "Stronger guns for every storey", 40);
    screens.weaponsContent = guns;
    GameObject* defences = UiObject("DefenceContent", *panel, {kTop, {940, 760}, {0, -300}});
    UiText("Hint", *defences, {kTop, {900, 80}, {0, 0}}, "Traps and walls for the field", 40);
    defences->SetActive(false);
    screens.defenceContent = defences;
}

void BuildDefenceUpgradeScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* popUp = AddScreen(screens, canvas, ScreenName::DefenceUpgradeScreen, kDimColor);
    GameObject* panel = UiDialog(*popUp, "Defence", {kCentre, {860, 1120}, {0, 0}});
    UiCloseButton("CloseDefenceUpgradeScreen", *panel);
    screens.defenceIcon = UiImage("DefenceIcon", *panel, {kTop, {200, 200}, {0, -170}}, kCoinColor);
    screens.defenceNameText = UiText("DefenceNameText", *panel, {kTop, {700, 90}, {0, -390}}, "", 64);
    screens.defenceDescriptionText =
        UiText("DefenceDescriptionText", *panel, {kTop, {780, 130}, {0, -490}}, "", 34);
    screens.damageTitleText =
        UiText("DamageTitleText", *panel, {kTop, {700, 70}, {0, -630}}, "", 44, kCoinColor);
    screens.currentLevelText = UiText("CurrentLevelText", *panel, {kTop, {280, 60}, {-230, -710}}, "", 40);
    screens.arrowObject = UiText("ArrowObject", *panel, {kTop, {120, 100}, {0, -730}}, ">", 72)->gameObject();
    screens.nextLevelText = UiText("NextLevelText", *panel, {kTop, {280, 60}, {230, -710}}, "", 40);
    screens.currentDamageText = UiText("CurrentDamageText", *panel, {kTop, {280, 70}, {-230, -780}}, "", 52);
    screens.nextDamageText = UiText("NextDamageText", *panel, {kTop, {280, 70}, {230, -780}}, "", 52);
    GameObject* maxLevel =
        UiText("MaxLevelText", *panel, {kTop, {700, 80}, {0, -880}}, "Max Level", 52, kCoinColor)
            ->gameObject();
    maxLevel->SetActive(false);
    screens.maxLevelText = maxLevel;
    engine::Button* upgrade =
        UiButton("UpgradeSpecificDefence", *panel, {kBottom, {420, 130}, {0, 50}}, "", kGoColor);
    screens.defenceUpgradeBtn = upgrade;
    screens.diamondIcon =
        UiImage("DiamondIcon", *upgrade->gameObject(), {kLeft, {64, 64}, {40, 0}}, kDiamondColor)
            ->gameObject();
    screens.costDiamondText =
        UiText("CostDiamondText", *upgrade->gameObject(), {kCentre, {260, 100}, {40, 0}}, "0", 56);
}

void BuildBlightmoorScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* city = AddScreen(screens, canvas, ScreenName::BlightmoorScreen, kCityColor);
    UiText("Title", *city, {kTop, {900, 160}, {0, -200}}, "Blightmoor", 110, kCoinColor);
    UiText("Story", *city, {kCentre, {900, 200}, {0, 100}}, "The city behind the walls waits for its heroes",
           48);
    UiButton("CloseBlightmoorScreen", *city, {kBottom, {420, 140}, {0, 200}}, "Back");
}

void BuildSellScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* sell = AddScreen(screens, canvas, ScreenName::SellScreen, kDimColor);
    GameObject* panel = UiDialog(*sell, "Sell", {kCentre, {820, 620}, {0, 0}});
    screens.sellDescriptionText =
        UiText("SellDescriptionText", *panel, {kCentre, {740, 180}, {0, 30}}, "", 44);
    UiButton("YesButton", *panel, {kBottom, {320, 120}, {-180, 50}}, "Yes", kGoColor);
    UiButton("CloseSellScreen", *panel, {kBottom, {320, 120}, {180, 50}}, "No", kStopColor);
}

void BuildTutorialScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    // A hint over whatever screen is open; it takes no taps, the hands show what to press.
    GameObject* tutorial = AddScreen(screens, canvas, ScreenName::TutorialScreen, {0, 0, 0, 0});
    engine::Image* hint = UiImage("HintPanel", *tutorial, {kTop, {900, 130}, {0, -390}}, kPanelColor);
    UiText("HintText", *hint->gameObject(), {kCentre, {860, 110}, {0, 0}}, "Follow the hand", 48, kCoinColor);
}

void BuildWeaponSelectScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* select = AddScreen(screens, canvas, ScreenName::WeaponSelectScreen, kDimColor);
    GameObject* panel = UiDialog(*select, "Choose Three Guns", {kCentre, {940, 1200}, {0, 0}});
    UiCloseButton("CloseSelectWeaponScreen", *panel);
    UiObject("Tiles", *panel, {kTop, {880, 850}, {0, -170}});
    engine::Button* confirm = UiButton("SelectGunBtn", *panel, {kBottom, {460, 130}, {0, 50}}, "", kGoColor);
    UiImage("CoinIcon", *confirm->gameObject(), {kLeft, {64, 64}, {40, 0}}, kCoinColor, "circle");
    screens.selectWeaponText =
        UiText("SelectWeaponText", *confirm->gameObject(), {kCentre, {300, 100}, {40, 0}}, "0", 56);
}

void BuildGunSelectScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* guns = AddScreen(screens, canvas, ScreenName::GunSelectScreen, kDimColor);
    GameObject* panel = UiDialog(*guns, "Pick a Gun", {kCentre, {940, 1160}, {0, 0}});
    UiCloseButton("CloseGunSelectPopUp", *panel);
    screens.gunCardList.clear();
    for (int i = 0; i < 6; ++i) {
        const float x = i % 2 == 0 ? -225.0f : 225.0f;
        const float y = 260.0f - 300.0f * static_cast<float>(i / 2);
        engine::Image* card = UiImage(std::string(kGunNames[i]) + "Card", *panel,
                                      {kCentre, {400, 260}, {x, y - 60}}, {0.2f, 0.24f, 0.34f, 1});
        GameObject* cardObject = card->gameObject();
        card->raycastTarget = true; // the card takes its own taps
        GunCardData data;
        data.gunType = static_cast<BuildingType>(i);
        data.cardScript = cardObject->AddComponent<GunCard>();
        data.gunCard = cardObject;
        data.gunIcon = UiImage("GunIcon", *cardObject, {kTop, {120, 120}, {0, -20}}, kGunColors[i], "circle");
        UiText("GunName", *cardObject, {kTop, {360, 60}, {0, -145}}, kGunNames[i], 40);
        UiImage("CoinIcon", *cardObject, {kBottom, {44, 44}, {-60, 20}}, kCoinColor, "circle");
        data.upgradeCost =
            UiText("UpgradeCost", *cardObject, {kBottom, {160, 56}, {30, 14}}, "0", 40, kCoinColor);
        if (i == kChakri) screens.chakriHandIcon = UiHand("ChakriHandIcon", *cardObject, {150, -110});
        screens.gunCardList.push_back(data);
    }
}

} // namespace content
