// The home screen's pop-ups: the upgrade screen with its two tabs, the defence pop-up, the sale question and
// the tutorial hint.
#include <string>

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

constexpr glm::vec4 kTabColor{0.2f, 0.26f, 0.38f, 1};

} // namespace

void BuildUpgradeScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    // Over the lower half: the camera moves up to the tower while this is open.
    GameObject* upgrade = AddScreen(screens, canvas, ScreenName::UpgradeScreen, {0, 0, 0, 0.25f});
    GameObject* panel = UiDialog(*upgrade, "Upgrade", {kBottom, {1000, 1100}, {0, 40}});
    UiCloseButton("CloseUpgradeScreen", *panel)->AddPersistentListener(screens, "CloseUpgradeScreen");
    UiButton("WeaponsBtn", *panel, {kTop, {440, 110}, {-230, -160}}, "Guns", kTabColor)
        ->AddPersistentListener(screens, "OnWeaponsBtnClick");
    // The defence tab waits for its cards: hidden until they are wired.
    engine::Button* defenceTab =
        UiButton("DefenceBtn", *panel, {kTop, {440, 110}, {230, -160}}, "Defences", kTabColor);
    defenceTab->AddPersistentListener(screens, "OnDefenceBtnClick");
    defenceTab->gameObject()->SetActive(false);
    screens.weaponFocus =
        UiImage("WeaponFocus", *panel, {kTop, {440, 12}, {-230, -275}}, kCoinColor)->gameObject();
    GameObject* defenceFocus =
        UiImage("DefenceFocus", *panel, {kTop, {440, 12}, {230, -275}}, kCoinColor)->gameObject();
    defenceFocus->SetActive(false);
    screens.defenceFocus = defenceFocus;
    GameObject* guns = UiObject("WeaponsContent", *panel, {kTop, {940, 760}, {0, -300}});
    BuildGunUpgradeCards(screens, *guns);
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

void BuildSellScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* sell = AddScreen(screens, canvas, ScreenName::SellScreen, kDimColor);
    GameObject* panel = UiDialog(*sell, "Sell", {kCentre, {820, 620}, {0, 0}});
    screens.sellDescriptionText =
        UiText("SellDescriptionText", *panel, {kCentre, {740, 180}, {0, 30}}, "", 44);
    UiButton("YesButton", *panel, {kBottom, {320, 120}, {-180, 50}}, "Yes", kGoColor)
        ->AddPersistentListener(screens, "OnYesButtonClick");
    UiButton("CloseSellScreen", *panel, {kBottom, {320, 120}, {180, 50}}, "No", kStopColor)
        ->AddPersistentListener(screens, "CloseSellScreen");
}

void BuildTutorialScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    // A hint over whatever screen is open; it takes no taps, the hands show what to press.
    GameObject* tutorial = AddScreen(screens, canvas, ScreenName::TutorialScreen, {0, 0, 0, 0});
    engine::Image* hint = UiImage("HintPanel", *tutorial, {kTop, {900, 130}, {0, -390}}, kPanelColor);
    UiText("HintText", *hint->gameObject(), {kCentre, {860, 110}, {0, 0}}, "Follow the hand", 48, kCoinColor);
}

} // namespace content
