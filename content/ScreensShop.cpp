// The home screen's pop-ups: the upgrade screen with its two tabs, the defence pop-up, the sale question and
// the tutorial hint.
#include <memory>
#include <string>

#include "Script/DefenceUpgradeItemScript.h"
#include "Script/UIManager.h"
#include "content/DefenceIconLook.h"
#include "content/InteractableLook.h"
#include "content/Screens.h"
#include "content/ScreensUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using engine::GameObject;

// Both tabs share this colour; the thin focus bar under a tab is what marks the open one.
constexpr glm::vec4 kTabColor{0.2f, 0.26f, 0.38f, 1};
constexpr glm::vec4 kLockColor{0.85f, 0.7f, 0.25f, 1};

using engine::TextAnchor;

/// How each defence's card looks, by DefenceType value.
struct DefenceLook {
    // The name of the card's object in the scene; `title` is the text the player sees.
    const char* cardName;
    const char* title;
    glm::vec4 color;
};
// Indexed by the enum's number, so the rows must stay in DefenceType order. The energy booster has
// no row here; BuildDefenceUpgradeScreen sets its colour separately.
constexpr DefenceLook kDefenceLooks[] = {
    {"SandCard", "Sand", {1.0f, 0.9f, 0.42f, 1}},
    {"LavaCard", "Lava", {1.0f, 0.3f, 0.05f, 1}},
    {"WallCard", "Wall", {0.62f, 0.56f, 0.5f, 1}},
    {"SpikeCard", "Spikes", {0.78f, 0.8f, 0.86f, 1}},
};

/// A padlock over the defence icon while the defence is not bought.
GameObject* Padlock(GameObject& card) {
    // Covers the lower right of the icon: the icon spans 16 to 80 across and 14 to 78 down, the
    // lock 40 to 84 and 26 to 78. The shackle and the body overlap by 30 + 34 - 52 = 12 units, so
    // no gap shows between them. Unlike the gun cards' cover, the lock starts visible.
    GameObject* lock = UiObject("LockObject", card, {kTopLeft, {44, 52}, {40, -26}});
    UiImage("Shackle", *lock, {kTop, {30, 30}, {0, 0}}, kLockColor, "circle");
    UiImage("Body", *lock, {kBottom, {44, 34}, {0, 0}}, kLockColor);
    return lock;
}

/// One defence card of the upgrade screen (460 x 320); its texts are written when it is shown.
void DefenceCard(GameObject& content, const std::shared_ptr<DefenceData>& table, DefenceType type,
                 glm::vec2 position) {
    // There is no range check: a type beyond the four rows of kDefenceLooks would read past the
    // table.
    const DefenceLook& look = kDefenceLooks[static_cast<size_t>(type)];
    GameObject* card =
        UiImage(look.cardName, content, {kCentre, {460, 320}, position}, kCardColor)->gameObject();
    auto* item = card->AddComponent<DefenceUpgradeItemScript>();
    // The card shares ownership of the table with the UIManager instead of working on a private
    // copy.
    item->defenceData = table;

    item->iconImage = UiImage("IconImage", *card, {kTopLeft, {64, 64}, {16, -14}}, look.color);
    // The title is fixed when the card is built, so the item keeps no pointer to it.
    UiTextAligned("TitleText", *card, {kTopLeft, {200, 64}, {92, -14}}, look.title, 34, kWhite,
                  TextAnchor::MiddleLeft);
    item->levelText = UiTextAligned("LevelText", *card, {kTopRight, {140, 64}, {-16, -14}}, "", 32,
                                    kCoinColor, TextAnchor::MiddleRight);
    item->damageTitleText = UiTextAligned("DamageTitleText", *card, {kTopLeft, {240, 40}, {16, -92}}, "", 28,
                                          kMutedColor, TextAnchor::MiddleLeft);
    item->currentDamageText = UiTextAligned("CurrentDamageText", *card, {kTopLeft, {110, 56}, {16, -136}}, "",
                                            42, kWhite, TextAnchor::MiddleLeft);
    item->arrow = UiText("Arrow", *card, {kTopLeft, {50, 56}, {126, -136}}, ">", 42)->gameObject();
    item->nextDamageText = UiTextAligned("NextDamageText", *card, {kTopLeft, {110, 56}, {178, -136}}, "", 42,
                                         kEnergyColor, TextAnchor::MiddleLeft);

    // The next step: its level (or "Unlock") and its diamond price.
    item->upgradeLevelText = UiTextAligned("UpgradeLevelText", *card, {kTopRight, {150, 40}, {-16, -92}}, "",
                                           28, kMutedColor, TextAnchor::MiddleRight);
    // Ends 110 units from the right edge, just left of the price text, which spans 106 to 16 units
    // from that edge.
    UiImage("DiamondIcon", *card, {kTopRight, {36, 36}, {-110, -146}}, kDiamondColor);
    item->upgradeDiamondText = UiTextAligned("UpgradeDiamondText", *card, {kTopRight, {90, 56}, {-16, -136}},
                                             "", 42, kWhite, TextAnchor::MiddleRight);

    engine::Button* select = UiButton("SelectDefence", *card, {kBottomLeft, {200, 90}, {16, 16}}, "Select");
    select->AddPersistentListener(*item, "OnSelectDefence");
    AddInteractableLook(*select);
    SetLabelSize(*select, 36);
    item->selectBtn = select->gameObject();
    item->selectBtnButton = select;
    // UiButton returns the button and not its label, so the label is looked up here. The `true`
    // makes the search include inactive objects.
    item->selectBtnText = select->gameObject()->GetComponentInChildren<engine::Text>(true);
    // Upgrade and Buy take up the same rectangle, so showing one calls for hiding the other. Both
    // are active after the build, and the item keeps both objects to switch them.
    engine::Button* upgrade =
        UiButton("UpgradeBtn", *card, {kBottomRight, {200, 90}, {-16, 16}}, "Upgrade", kGoColor);
    upgrade->AddPersistentListener(*item, "OnUpgradeBtnClick");
    SetLabelSize(*upgrade, 36);
    item->upgradeBtn = upgrade->gameObject();
    engine::Button* unlock =
        UiButton("BuyDefenceBtn", *card, {kBottomRight, {200, 90}, {-16, 16}}, "Buy", kGoColor);
    unlock->AddPersistentListener(*item, "OnBuyDefenceBtnClick");
    SetLabelSize(*unlock, 36);
    item->unlockBtn = unlock->gameObject();
    item->lockObject = Padlock(*card);
}

} // namespace

// Builds both tabs' contents at the same place in the panel and opens on the guns: the guns'
// content and focus bar stay active, those of the defences are switched off. Content and bar have
// to be switched together, or the bar marks the wrong tab.
void BuildUpgradeScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    // Over the lower half: the camera moves up to the tower while this is open.
    GameObject* upgrade = AddScreen(screens, canvas, ScreenName::UpgradeScreen, {0, 0, 0, 0.25f});
    GameObject* panel = UiDialog(*upgrade, "Upgrade", {kBottom, {1000, 1100}, {0, 40}});
    UiCloseButton("CloseUpgradeScreen", *panel)->AddPersistentListener(screens, "CloseUpgradeScreen");
    UiButton("WeaponsBtn", *panel, {kTop, {440, 110}, {-230, -160}}, "Guns", kTabColor)
        ->AddPersistentListener(screens, "OnWeaponsBtnClick");
    UiButton("DefenceBtn", *panel, {kTop, {440, 110}, {230, -160}}, "Defences", kTabColor)
        ->AddPersistentListener(screens, "OnDefenceBtnClick");
    // The tabs end 160 + 110 = 270 units below the panel's top, so the bar at 275 sits 5 units
    // under its tab.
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
    UiText("Hint", *defences, {kTop, {900, 70}, {0, 0}}, "Traps and walls for the field", 36, kMutedColor);
    // Same order as DefenceType and kDefenceLooks, because the loop below uses one number for all
    // three. The pointers are read now, so the UIManager's tables have to be set before this
    // screen is built.
    const std::shared_ptr<DefenceData> tables[] = {screens.sandData, screens.lavaData, screens.wallData,
                                                   screens.spikeData};
    // A grid of two by two: type 3, for example, lands at {240, -210}. The upper row's top edge is
    // at 130 + 160 = 290, 90 units below the content's top at 380, which leaves room for the
    // 70-high hint.
    for (int type = 0; type < 4; ++type)
        DefenceCard(*defences, tables[type], static_cast<DefenceType>(type),
                    {type % 2 == 0 ? -240.0f : 240.0f, type < 2 ? 130.0f : -210.0f});
    defences->SetActive(false);
    screens.defenceContent = defences;
}

// One pop-up serves every defence, so its name, description, level and damage texts start empty
// and the UIManager keeps pointers for filling them.
void BuildDefenceUpgradeScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* popUp = AddScreen(screens, canvas, ScreenName::DefenceUpgradeScreen, kDimColor);
    GameObject* panel = UiDialog(*popUp, "Defence", {kCentre, {860, 1120}, {0, 0}});
    UiCloseButton("CloseDefenceUpgradeScreen", *panel)
        ->AddPersistentListener(screens, "CloseDefenceUpgradeScreen");
    screens.energyIcon = "circle";
    screens.defenceIcon = UiImage("DefenceIcon", *panel, {kTop, {200, 200}, {0, -170}}, kCoinColor);
    // The look component keeps a raw pointer to the UIManager, which therefore has to outlive this
    // panel.
    auto* iconLook = panel->AddComponent<DefenceIconLook>();
    iconLook->screens = &screens;
    iconLook->icon = screens.defenceIcon;
    // The colours are copied under their DefenceType numbers, so the pop-up's icon matches the
    // upgrade cards.
    for (size_t type = 0; type < std::size(kDefenceLooks); ++type)
        iconLook->colors[type] = kDefenceLooks[type].color;
    iconLook->colors[static_cast<size_t>(DefenceType::EnergyBooster)] = kEnergyColor;
    screens.defenceNameText = UiText("DefenceNameText", *panel, {kTop, {700, 90}, {0, -390}}, "", 64);
    screens.defenceDescriptionText =
        UiText("DefenceDescriptionText", *panel, {kTop, {780, 130}, {0, -490}}, "", 34);
    screens.damageTitleText =
        UiText("DamageTitleText", *panel, {kTop, {700, 70}, {0, -630}}, "", 44, kCoinColor);
    // Current values stand in the left column and next ones in the right, centred at -230 and 230.
    // At 280 wide they leave -90 to 90 free for the arrow, which needs -60 to 60.
    screens.currentLevelText = UiText("CurrentLevelText", *panel, {kTop, {280, 60}, {-230, -710}}, "", 40);
    screens.arrowObject = UiText("ArrowObject", *panel, {kTop, {120, 100}, {0, -730}}, ">", 72)->gameObject();
    screens.nextLevelText = UiText("NextLevelText", *panel, {kTop, {280, 60}, {230, -710}}, "", 40);
    screens.currentDamageText = UiText("CurrentDamageText", *panel, {kTop, {280, 70}, {-230, -780}}, "", 52);
    screens.nextDamageText = UiText("NextDamageText", *panel, {kTop, {280, 70}, {230, -780}}, "", 52);
    // Lies across the row of damage values, so it starts hidden; whatever shows it has to hide
    // those values.
    GameObject* maxLevel =
        UiText("MaxLevelText", *panel, {kTop, {700, 80}, {0, -790}}, "Max Level", 52, kCoinColor)
            ->gameObject();
    maxLevel->SetActive(false);
    screens.maxLevelText = maxLevel;
    // Built without a label: the diamond takes 40 to 104 and the price 120 to 380 of the 420
    // width.
    engine::Button* upgrade =
        UiButton("UpgradeSpecificDefence", *panel, {kBottom, {420, 130}, {0, 50}}, "", kGoColor);
    upgrade->AddPersistentListener(screens, "UpgradeSpecificDefence");
    AddInteractableLook(*upgrade);
    screens.defenceUpgradeBtn = upgrade;
    // Kept apart from the button, so the diamond can be hidden while the button stays.
    screens.diamondIcon =
        UiImage("DiamondIcon", *upgrade->gameObject(), {kLeft, {64, 64}, {40, 0}}, kDiamondColor)
            ->gameObject();
    screens.costDiamondText =
        UiText("CostDiamondText", *upgrade->gameObject(), {kCentre, {260, 100}, {40, 0}}, "0", 56);
}

// The question text starts empty and has to be written before the screen is shown. There is no
// corner X: "No" runs the close handler, while "Yes" runs only OnYesButtonClick.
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

// Taps pass through because nothing here can catch them: a backdrop with alpha 0 makes AddScreen
// add no image, and UiImage and UiText both switch raycastTarget off.
void BuildTutorialScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    // A hint over whatever screen is open; it takes no taps, the hands show what to press.
    GameObject* tutorial = AddScreen(screens, canvas, ScreenName::TutorialScreen, {0, 0, 0, 0});
    engine::Image* hint = UiImage("HintPanel", *tutorial, {kTop, {900, 130}, {0, -390}}, kPanelColor);
    UiText("HintText", *hint->gameObject(), {kCentre, {860, 110}, {0, 0}}, "Follow the hand", 48, kCoinColor);
}

} // namespace content
