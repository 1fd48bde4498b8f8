// The gun side of the shop screens: the upgrade screen's gun cards, the weapon-select screen with its three
// rows of tiles, and the gun-select pop-up through which one building buys a gun.
#include <string>

#include "Script/GunCard.h"
#include "Script/GunSelection.h"
#include "Script/GunUpgradeItemScript.h"
#include "Script/UIManager.h"
#include "content/Screens.h"
#include "content/ScreensUi.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace content {
namespace {

using engine::GameObject;
using engine::TextAnchor;

// Alpha is 1, so a card under the cover is hidden rather than tinted.
constexpr glm::vec4 kLockColor{0.08f, 0.09f, 0.13f, 1};
constexpr glm::vec4 kTickColor{0.2f, 0.8f, 0.3f, 1};
// Held as an int because BuildGunSelectScreen compares it with its loop counter, which doubles as
// the gun type.
constexpr int kChakri = static_cast<int>(BuildingType::ChakriBuilding);

// The index is not range-checked, so `type` has to be a valid index of kShopGunNames; the callers
// pass loop counters below kShopGunCount. Returning a std::string lets them append suffixes with
// +.
std::string GunName(int type) { return kShopGunNames[type]; }

/// The card's cover while its gun is not among the chosen guns; it takes the taps meant for the card.
GameObject* LockCover(GameObject& card, const std::string& gun) {
    // UiFill ties the cover to the card's full size, and GunUpgradeCard adds it last, after the
    // buy button it has to cover.
    GameObject* lock = UiFill("LockObjectBase", card);
    // The image is added by hand because UiImage switches raycastTarget off, and then taps would
    // go through the cover to the card's button.
    auto* cover = lock->AddComponent<engine::Image>();
    cover->color = kLockColor;
    cover->sprite = "rounded";
    UiText("LockTitle", *lock, {kCentre, {420, 56}, {0, 60}}, gun + " Gun", 38);
    UiText("LockText", *lock, {kCentre, {420, 56}, {0, 0}}, "Locked", 42, kMutedColor);
    UiText("LockHint", *lock, {kCentre, {420, 50}, {0, -56}}, "Choose it under Guns", 32, kMutedColor);
    // Starts hidden. The pointer returned ends up in the item's lockObjectBase, the handle for
    // showing it.
    lock->SetActive(false);
    return lock;
}

/// One gun card of the upgrade screen (460 x 240).
void GunUpgradeCard(Dunmarch::UIManager& screens, GameObject& content, int type, glm::vec2 position) {
    // `position` is the offset of the card's centre from the centre of `content`, since the anchor
    // also serves as the pivot.
    GameObject* card =
        UiImage(GunName(type) + "UpgradeCard", content, {kCentre, {460, 240}, position}, kCardColor)
            ->gameObject();
    // The item sits on the card itself and receives pointers to the parts that change. The empty
    // strings and zeros given below are only starting values.
    auto* item = card->AddComponent<GunUpgradeItemScript>();
    // Taken from the screens at build time, so gameData has to be set before the cards are built.
    item->gunData = screens.gameData;
    // The same number indexes the shop's name and colour tables and is cast to BuildingType, so
    // the tables and the enum must keep the same order.
    item->gunType = static_cast<BuildingType>(type);

    UiImage("GunIcon", *card, {kTopLeft, {56, 56}, {18, -16}}, kShopGunColors[type], "circle");
    item->titleText = UiTextAligned("TitleText", *card, {kTopLeft, {220, 56}, {84, -16}}, "", 32, kWhite,
                                    TextAnchor::MiddleLeft);
    item->levelText = UiTextAligned("LevelText", *card, {kTopRight, {140, 56}, {-18, -16}}, "", 34,
                                    kCoinColor, TextAnchor::MiddleRight);
    item->damageTitleText = UiTextAligned("DamageTitleText", *card, {kTopLeft, {220, 40}, {18, -90}},
                                          "Damage", 30, kMutedColor, TextAnchor::MiddleLeft);
    item->currentDamageText = UiTextAligned("CurrentDamageText", *card, {kTopLeft, {90, 60}, {18, -136}}, "0",
                                            46, kWhite, TextAnchor::MiddleLeft);
    // Kept as an object, so the arrow can be hidden whole. The line reads left to right without
    // overlap: current value from 18 to 108, arrow from 108 to 158, next value from 160.
    item->arrowObject =
        UiText("ArrowObject", *card, {kTopLeft, {50, 60}, {108, -136}}, ">", 46)->gameObject();
    item->nextDamageText = UiTextAligned("NextDamageText", *card, {kTopLeft, {90, 60}, {160, -136}}, "0", 46,
                                         kEnergyColor, TextAnchor::MiddleLeft);

    // The price group: the next level and the button that buys it.
    GameObject* details = UiObject("UpgradeDetailsObject", *card, {kBottomRight, {200, 150}, {-14, 14}});
    item->upgradeLevelText =
        UiText("UpgradeLevelText", *details, {kTop, {200, 44}, {0, 0}}, "", 30, kMutedColor);
    // With an empty label UiButton makes no text child, which leaves room for the icon (16 to 60)
    // and the price (64 to 184) across the 200 units of width.
    engine::Button* buy = UiButton("UpgradeDamageBtn", *details, {kBottom, {200, 96}, {0, 0}}, "", kGoColor);
    // The handler is bound by name, so renaming the method means changing this string as well.
    buy->AddPersistentListener(*item, "OnUpgradeDamageBtnClick");
    item->upgradeButton = buy;
    UiImage("DiamondIcon", *buy->gameObject(), {kLeft, {44, 44}, {16, 0}}, kDiamondColor);
    item->upgradeDiamondText =
        UiText("UpgradeDiamondText", *buy->gameObject(), {kCentre, {120, 80}, {24, 0}}, "0", 42);
    item->upgradeDetailsObject = details;

    // Lies within the price group's area in the same corner, so only one of the two can be shown
    // legibly. The card starts with the price group visible.
    GameObject* max = UiText("MaxUpgradeDetailsObject", *card, {kBottomRight, {200, 80}, {-14, 40}},
                             "Max Level", 38, kCoinColor)
                          ->gameObject();
    max->SetActive(false);
    item->maxUpgradeDetailsObject = max;
    item->lockObjectBase = LockCover(*card, GunName(type));
}

/// One tile of the weapon-select screen (138 x 190), a button of its own.
void GunTile(GameObject& rowObject, int type, int row, float x) {
    // The row number in the name tells apart the tiles of one gun, which has a tile in every row:
    // row 0 gives the suffix "Tile1".
    engine::Button* tile = UiButton(GunName(type) + "Tile" + std::to_string(row + 1), rowObject,
                                    {kBottom, {138, 190}, {x, 0}}, "", kCardColor);
    GameObject* go = tile->gameObject();
    auto* selection = go->AddComponent<GunSelection>();
    selection->gunType = static_cast<BuildingType>(type);
    // For rows 0 to 2 exactly one of these flags is true. A fourth row would leave all three false
    // and so need a flag of its own.
    selection->isFirstRawGun = row == 0;
    selection->isSecondRawGun = row == 1;
    selection->isThirdRawGun = row == 2;
    // The tap goes to the tile's own GunSelection, not to the UIManager.
    tile->AddPersistentListener(*selection, "OnSelectGun");
    UiImage("GunIcon", *go, {kTop, {84, 84}, {0, -18}}, kShopGunColors[type], "circle");
    UiText("GunName", *go, {kBottom, {134, 50}, {0, 16}}, GunName(type), 28);
    // The offset of {6, 6} from the top right corner lets the tick stick out 6 units past the tile
    // on both sides.
    GameObject* tick =
        UiImage("TickIcon", *go, {kTopRight, {56, 56}, {6, 6}}, kTickColor, "circle")->gameObject();
    UiText("Text", *tick, {kCentre, {56, 56}, {0, 0}}, "\u2713", 40);
    tick->SetActive(false);
    selection->tickIcon = tick;
}

} // namespace

// Lays the cards out in two columns, even types on the left and odd ones on the right, with 20
// units between neighbours. Type 3 gets x = 240 and y = 260 - 260 * 1 = 0. Three rows reach from
// 380 down to -380, the whole 760 height of the content object, so a seventh card would fall
// outside it.
void BuildGunUpgradeCards(Dunmarch::UIManager& screens, GameObject& content) {
    for (int type = 0; type < kShopGunCount; ++type) {
        const float x = type % 2 == 0 ? -240.0f : 240.0f;
        const float y = 260.0f - 260.0f * static_cast<float>(type / 2);
        GunUpgradeCard(screens, content, type, {x, y});
    }
}

void BuildWeaponSelectScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* select = AddScreen(screens, canvas, ScreenName::WeaponSelectScreen, kDimColor);
    GameObject* panel = UiDialog(*select, "Choose Guns", {kCentre, {940, 1300}, {0, 0}});
    UiCloseButton("CloseSelectWeaponScreen", *panel)
        ->AddPersistentListener(screens, "CloseSelectWeaponScreen");
    UiText("Hint", *panel, {kTop, {860, 50}, {0, -150}}, "Pick one gun in each row", 30, kMutedColor);
    GameObject* tiles = UiObject("Tiles", *panel, {kTop, {880, 840}, {0, -210}});
    // Needs one title for each pass of the row loop below.
    const char* const rowTitles[] = {"First gun", "Second gun", "Third gun"};
    for (int row = 0; row < 3; ++row) {
        // Rows are 260 high and start 280 apart, so the third ends at 560 + 260 = 820, inside the
        // 840 of the tiles object.
        GameObject* rowObject = UiObject("Row" + std::to_string(row + 1), *tiles,
                                         {kTop, {880, 260}, {0, -280.0f * static_cast<float>(row)}});
        UiTextAligned("RowTitle", *rowObject, {kTopLeft, {600, 56}, {4, 0}}, rowTitles[row], 38, kCoinColor,
                      TextAnchor::MiddleLeft);
        for (int type = 0; type < kShopGunCount; ++type)
            GunTile(*rowObject, type, row, -365.0f + 146.0f * static_cast<float>(type));
    }
    // The button has no label of its own. Its caption, coin and amount are placed side by side
    // from the left edge, at 28 to 258, 270 to 326 and 334 to 474 of 480.
    engine::Button* confirm = UiButton("SelectGunBtn", *panel, {kBottom, {480, 130}, {0, 50}}, "", kGoColor);
    confirm->AddPersistentListener(screens, "OnSelectGunBtnClick");
    GameObject* button = confirm->gameObject();
    UiTextAligned("Label", *button, {kLeft, {230, 100}, {28, 0}}, "Confirm", 46, kWhite,
                  TextAnchor::MiddleLeft);
    UiImage("CoinIcon", *button, {kLeft, {56, 56}, {270, 0}}, kCoinColor, "circle");
    screens.selectWeaponText = UiTextAligned("SelectWeaponText", *button, {kLeft, {140, 100}, {334, 0}}, "0",
                                             50, kWhite, TextAnchor::MiddleLeft);
}

void BuildGunSelectScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* guns = AddScreen(screens, canvas, ScreenName::GunSelectScreen, kDimColor);
    GameObject* panel = UiDialog(*guns, "Pick a Gun", {kCentre, {940, 1160}, {0, 0}});
    UiCloseButton("CloseGunSelectPopUp", *panel)->AddPersistentListener(screens, "CloseGunSelectPopUp");
    // The list is indexed by gun type, so it must be empty before the loop appends; leftover
    // entries would shift every index.
    screens.gunCardList.clear();
    // The cards on offer stand in one column, in gun-type order; hidden ones give their place up.
    GameObject* column = UiObject("Cards", *panel, {kTop, {860, 960}, {0, -170}});
    // The layout group places the cards, so the {0, 0} position they are created with does not
    // matter. With size control off they keep their own 860 x 146.
    auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 18;
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::UpperCenter;
    // Entry n of the list is the card of gun type n.
    for (int type = 0; type < kShopGunCount; ++type) {
        GameObject* card =
            UiImage(GunName(type) + "Card", *column, {kCentre, {860, 146}, {0, 0}}, kCardColor)->gameObject();
        GunCardData data;
        data.gunType = static_cast<BuildingType>(type);
        data.gunCard = card;
        data.gunIcon =
            UiImage("GunIcon", *card, {kLeft, {100, 100}, {24, 0}}, kShopGunColors[type], "circle");
        UiTextAligned("GunName", *card, {kLeft, {300, 80}, {150, 0}}, GunName(type), 48, kWhite,
                      TextAnchor::MiddleLeft);
        engine::Button* buy = UiButton("UnlockBtn", *card, {kRight, {290, 100}, {-24, 0}}, "", kGoColor);
        // The gun type travels with the listener, so a single handler serves all the cards.
        buy->AddPersistentListener(screens, "OnSelectGun", type);
        UiImage("CoinIcon", *buy->gameObject(), {kLeft, {50, 50}, {30, 0}}, kCoinColor, "circle");
        data.upgradeCost = UiText("UpgradeCost", *buy->gameObject(), {kCentre, {170, 80}, {24, 0}}, "0", 46);
        auto* script = card->AddComponent<GunCard>();
        script->SetUnlockBtn(buy);
        data.cardScript = script;
        // The tutorial's hand lands on the buy button, beside its price.
        if (type == kChakri)
            screens.chakriHandIcon =
                UiHand("ChakriHandIcon", *UiAimPoint(*buy->gameObject(), {100, 0}), {120, -100});
        // push_back copies the record, so every field has to be filled in before this line.
        screens.gunCardList.push_back(data);
    }
}

} // namespace content
