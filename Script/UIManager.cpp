/*
 * Switches the screens of a scene, shows the stored balances and runs the way from splash to home.
 * Start picks the splash or the home screen; the splash's fill routine ends by opening home, which
 * rebuilds its texts and button groups from the store and then has the tower fetch its data.
 * Balance changes take one path: read the store, add through the clamping helper, write back, then
 * refresh the texts from the store, so no coin or diamond balance is cached here. An empty editor
 * reference drops its own effect and leaves the rest running.
 */
#include "Script/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Script/Actions.h"
#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/ScreenCalls.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace Dunmarch {
namespace {

using screen_calls::SetInteractable;
using screen_calls::SetShown;
using screen_calls::SetText;

// The bar's share as a whole percentage; halves go to the even neighbour, as the platform's rounding does.
std::string PercentText(float share) {
    // A share of 0.125 gives 12.5 and reads "12%", while 0.375 gives 37.5 and reads "38%".
    const float percent = share * 100.0f;
    return std::to_string(static_cast<long>(std::nearbyint(percent))) + "%";
}

std::string ChapterText(int level) { return level != 0 ? "Chapter " + std::to_string(level) : "Tutorial"; }

// "0.##" of a float of 1 or more: the float is first written with the seven significant digits a
// single-precision number carries (so 1.015f reads 1.015, not 1.01499...), and that decimal is rounded to
// two places with halves away from zero. The point is the separator whatever the locale.
std::string TwoDecimals(float value) {
    // For 1.015f the text is "1.015000e+00": mantissa 1015000, exponent 0, shift -4, divisor
    // 10000. Then (1015000 + 5000) / 10000 is 102 hundredths, which reads "1.02".
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.6e", static_cast<double>(value));
    // "d.dddddde+XX": seven digits and a decimal exponent.
    long mantissa = 0;
    // Only digits are collected, so whatever decimal separator the locale prints drops out.
    for (const char* c = digits; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + (*c - '0');
    const char* e = std::strchr(digits, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    // value = mantissa * 10^(exponent - 6); in hundredths that is mantissa * 10^(exponent - 4).
    long hundredths = 0;
    // The largest int balance, shown in millions, is 2.147484e+03: shift -1, 214748 hundredths,
    // "2147.48". Balances therefore take the dividing branch below.
    const int shift = exponent - 4;
    if (shift >= 0) {
        hundredths = mantissa;
        for (int i = 0; i < shift; ++i) hundredths *= 10;
    } else if (shift >= -9) {
        // The bound of -9 keeps the divisor at 10^9 or less, which fits even a 32-bit long. Adding
        // half the divisor before the integer division is what rounds halves up.
        long divisor = 1;
        for (int i = 0; i < -shift; ++i) divisor *= 10;
        hundredths = (mantissa + divisor / 2) / divisor;
    }
    std::string text = std::to_string(hundredths / 100);
    const long cents = hundredths % 100;
    if (cents != 0) {
        text += '.';
        // The tens digit is written even when it is 0, so 5 cents reads ".05"; a trailing 0 is
        // left out, so 20 cents reads ".2" and a whole number gets no point at all.
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
    }
    return text;
}

} // namespace

void UIManager::Awake() {
    // The slot is taken when empty or when its manager is gone; a duplicate stays alive, unregistered.
    if (!instance) instance = this;
}

void UIManager::Start() {
    if (BuildingManager* tower = BuildingManager::instance.get()) {
        firstSceneLevelNo = tower->firstSceneLevelNo;
        secondSceneLevelNo = tower->secondSceneLevelNo;
        thirdSceneLevelNo = tower->thirdSceneLevelNo;
    } else {
        engine::Debug::LogError("UIManager: no BuildingManager in the scene; the tower is not restored");
    }
    if (!gameData) engine::Debug::LogError("UIManager: gameData is not set; the add-building price shows 0");
    // The flag is static, so it outlives this manager: once cleared here, later scene loads go
    // straight to the home screen.
    if (isGameStartFromStart) {
        OpenSplashScreen();
        isGameStartFromStart = false;
    } else {
        OpenHomeScreen();
    }
}

// --- Screen switching ----------------------------------------------------------------------------

void UIManager::OpenSpecificGameScreen(ScreenName screenName) {
    // One pass shows the match and hides every other entry, pop-ups included. With an empty list
    // the current name stays as it was.
    for (const Screens& screen : gameScreens) {
        SetShown(screen.screenObject, screen.name == screenName);
        currentScreenName = screenName;
    }
}

void UIManager::OpenPopUpScreen(ScreenName screenName) {
    for (const Screens& screen : gameScreens)
        if (screen.name == screenName) {
            // The other screens are left alone, so the one underneath stays visible and
            // ClosePopUpScreen can find it again.
            SetShown(screen.screenObject, true);
            currentScreenName = screenName;
        }
}

void UIManager::ClosePopUpScreen(ScreenName screenName) {
    for (const Screens& screen : gameScreens)
        if (screen.name == screenName) SetShown(screen.screenObject, false);
    // The last screen still shown, in list order, is the current one.
    for (const Screens& screen : gameScreens)
        if (const engine::GameObject* go = screen.screenObject.get(); go && go->activeSelf())
            currentScreenName = screen.name;
}

// --- Balances and the battlefield's services -----------------------------------------------------

void UIManager::AddPlayerCoin(int amount) {
    // The store must be written before the refresh, because UpdateCoinValue takes the number from
    // the store and not from here.
    PlayerDataPrefs::SetPlayerCoin(PlayerDataPrefs::AddToBalance(PlayerDataPrefs::PlayerCoin(), amount));
    UpdateCoinValue();
}

void UIManager::DeductPlayerCoin(int amount) {
    // The amount is widened before the minus sign: negating the lowest int as an int would
    // overflow.
    PlayerDataPrefs::SetPlayerCoin(
        PlayerDataPrefs::AddToBalance(PlayerDataPrefs::PlayerCoin(), -static_cast<long long>(amount)));
    UpdateCoinValue();
}

void UIManager::UpdateCoinValue() {
    const std::string text = GetCoinTextValue(PlayerDataPrefs::PlayerCoin());
    SetText(homeCoinText, text);
    SetText(gameCoinText, text);
    // Raised on every refresh, including the one made by opening the home screen, so listeners may
    // be called when the balance has not changed.
    Actions::CheckUnlockGunButtonStatus.Raise(0);
}

void UIManager::AddPlayerDiamond(int amount) {
    PlayerDataPrefs::SetPlayerDiamond(
        PlayerDataPrefs::AddToBalance(PlayerDataPrefs::PlayerDiamond(), amount));
    UpdateDiamondValue();
}

void UIManager::DeductPlayerDiamond(int amount) {
    PlayerDataPrefs::SetPlayerDiamond(
        PlayerDataPrefs::AddToBalance(PlayerDataPrefs::PlayerDiamond(), -static_cast<long long>(amount)));
    UpdateDiamondValue();
}

void UIManager::UpdateDiamondValue() {
    SetText(homeDiamondText, GetCoinTextValue(PlayerDataPrefs::PlayerDiamond()));
}

std::string UIManager::GetCoinTextValue(int value) {
    // The float division is rounded to two places by TwoDecimals: 1200 becomes 1.2 and reads
    // "1.2k", 1234567 reads "1.23M", and 999 stays "999".
    if (value >= 1000000) return TwoDecimals(static_cast<float>(value) / 1000000.0f) + "M";
    if (value >= 1000) return TwoDecimals(static_cast<float>(value) / 1000.0f) + "k";
    return std::to_string(value);
}

void UIManager::SetBuildingUpgradeCoin(int amount) {
    // The price is kept as a number next to its text, which is written in full without the "k" or
    // "M" form.
    buildingUpgradeCoinValue = amount;
    SetText(buildingAddCoinText, std::to_string(amount));
}

void UIManager::UpdateAddBuildingBtn() {
    // The building count is tested first, so a tower of six or more hides the group at any level.
    if (PlayerDataPrefs::PlayerBuildCount() >= 6)
        SetShown(addBuildingBase, false);
    else if (PlayerDataPrefs::CurrentLevel() >= 2)
        SetShown(addBuildingBase, true);
    // Levels 0 and 1 leave the group as the home screen set it.
}

void UIManager::StarBtnAnimation() {
    // The tag search runs only while the reference is empty; its result is kept for later calls.
    if (!playBtn) playBtn = engine::GameObject::FindWithTag("PlayBtn");
    engine::GameObject* button = playBtn.get();
    if (!button) return;
    size_t buildings = 0;
    if (const BuildingManager* tower = BuildingManager::instance.get())
        buildings = tower->buildingUIData.size();
    // The tween may finish after this manager is gone, so the callback holds a reference it can
    // test instead of a bare this. The delay is 0.25 s per building: four buildings hold the
    // button back for 1 s, and a missing tower means no delay.
    const engine::Ref<UIManager> self(this);
    engine::Tween::LocalMoveY(*button->transform(), 80, 0.25)
        .SetDelay(0.25 * static_cast<double>(buildings))
        .OnComplete([self] {
            UIManager* screens = self.get();
            if (!screens || PlayerDataPrefs::IsTutorialComplete()) return;
            if (engine::GameObject* hand = screens->playBtnHandIcon.get()) {
                hand->SetActive(true);
                engine::Tween::LocalMove(*hand->transform(), glm::vec3(0, 0, 0), 0.75);
            }
        });
}

void UIManager::SetWaveSliderDots(int n) {
    engine::GameObject* parent = dotParent.get();
    const engine::GameObject* dot = dotPrefab.get();
    if (!parent || !dot) return;
    // Starting at 1 makes n - 1 dots, so 4 gives three and 1 or less gives none. Dots from an
    // earlier call are not removed, so repeated calls add up.
    for (int i = 1; i < n; ++i) engine::Instantiate(dot, parent->transform());
}

void UIManager::SetWaveSliderValue(float value) {
    // The argument is a step added to the bar's present value, not a new position.
    if (engine::Slider* bar = waveSlider.get()) bar->SetValue(bar->value() + value);
}

// --- Splash and home -------------------------------------------------------------------------------

void UIManager::OpenSplashScreen() {
    OpenSpecificGameScreen(ScreenName::SplashScreen);
    // The bar is emptied before the routine starts, because the first FillToTarget begins from
    // whatever value the bar holds.
    if (engine::Slider* bar = splashSlider.get()) bar->SetValue(0);
    StartCoroutine(FillSliderOverTime());
}

engine::Routine UIManager::FillSliderOverTime() {
    // Each stage is awaited before the next, so the stages never move the bar at the same time.
    // Fills and pauses add up to about 5.25 s: 2 + 0.5 + 1.5 + 0.25 + 1.
    co_await StartCoroutine(FillToTarget(0.5f, 2));
    co_await engine::WaitForSeconds{0.5};
    co_await StartCoroutine(FillToTarget(0.9f, 1.5f));
    co_await engine::WaitForSeconds{0.25};
    co_await StartCoroutine(FillToTarget(1, 1));
    OpenHomeScreen();
}

engine::Routine UIManager::FillToTarget(float targetValue, float duration) {
    engine::Slider* bar = splashSlider.get();
    const float start = bar ? bar->value() : 0;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        // The clamp stops a long last frame from overshooting the target. Going from 0.5 to 0.9 in
        // 1.5 s, an elapsed 0.75 s gives t = 0.5, a bar at 0.7 and the text "70%".
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // The slider is fetched again each frame, since it may disappear while the routine is
        // suspended.
        if (engine::Slider* b = splashSlider.get()) {
            b->SetValue(start + t * (targetValue - start));
            SetText(sliderPercentageText, PercentText(b->value()));
        }
        co_await engine::NextFrame{};
    }
    // Sets the exact target without interpolation rounding, and covers a duration of 0 or less,
    // for which the loop never runs.
    if (engine::Slider* b = splashSlider.get()) b->SetValue(targetValue);
    SetText(sliderPercentageText, PercentText(targetValue));
}

void UIManager::OpenHomeScreen() {
    SetBuildingUpgradeCoin(gameData ? gameData->buildingPrice : 0);

    // The fill rate lives in the store, the shared asset and here; the store is the truth.
    const float fillRate = PlayerDataPrefs::EnergyFillRate();
    if (gameData) gameData->energyFillValue = fillRate;
    energyFillValue = fillRate;

    ShowEnergyFillUpgrade(PlayerDataPrefs::EnergyFillLevel());

    if (engine::Slider* bar = energySlider.get()) bar->SetValue(0);
    UpdateCoinValue();
    UpdateDiamondValue();
    SetText(currentChapterText, ChapterText(PlayerDataPrefs::CurrentLevel()));
    SetInteractable(boosterButton, false);

    // During a restart the home screen is not opened: the Play handler is called by name after
    // 1.25 s, so its registered name must stay the same as this string.
    if (PlayerDataPrefs::IsTutorialComplete()) {
        SetShown(upgradeEnergyBase, true);
        SetShown(weaponLevelUpBase, true);
        SetShown(selectGunBase, true);
        if (isRestartGame)
            Invoke("OnPlayBtnClick", 1.25);
        else
            OpenSpecificGameScreen(ScreenName::HomeScreen);
        UpdateAddBuildingBtn();
    } else {
        SetShown(addBuildingBase, false);
        SetShown(upgradeEnergyBase, false);
        SetShown(weaponLevelUpBase, false);
        SetShown(selectGunBase, false);
        OpenSpecificGameScreen(ScreenName::HomeScreen);
        // The pop-up must come second, because opening the home screen hides every other entry in
        // the list.
        OpenPopUpScreen(ScreenName::TutorialScreen);
    }

    if (BuildingManager* tower = BuildingManager::instance.get()) tower->FetchGameData();

    // This has to follow the branch above: on level 1 with the tutorial finished, that branch has
    // just shown the upgrade, weapon and gun groups, and they are hidden again here.
    if (PlayerDataPrefs::CurrentLevel() <= 1) {
        SetShown(addBuildingBase, false);
        SetShown(upgradeEnergyBase, false);
        SetShown(weaponLevelUpBase, false);
        SetShown(selectGunBase, false);
    }
    if (engine::Image* lock = energyBoosterLockIcon.get())
        lock->gameObject()->SetActive(!PlayerDataPrefs::IsEnergyBooster());
}

// The level flow, its handlers and their registration by name are in UIManagerLevel.cpp.

void UIManager::VisitRefs(engine::RefVisitor& v) {
    // Every entry of the list reports under the same name, so that name alone does not tell which
    // screen is empty.
    for (Screens& screen : gameScreens) v.required("gameScreens.screenObject", screen.screenObject);
    v.required("splashSlider", splashSlider);
    v.required("sliderPercentageText", sliderPercentageText);
    v.required("homeCoinText", homeCoinText);
    v.required("buildingAddCoinText", buildingAddCoinText);
    v.required("energyFillUpgradeText", energyFillUpgradeText);
    v.required("energyUpdateCoinValueText", energyUpdateCoinValueText);
    v.required("homeDiamondText", homeDiamondText);
    v.required("currentChapterText", currentChapterText);
    // May stay empty: the button is then found by its tag.
    v.optional("playBtn", playBtn);
    v.required("energyUpdateCoinIcon", energyUpdateCoinIcon);
    v.required("addBuildingBase", addBuildingBase);
    v.required("upgradeEnergyBase", upgradeEnergyBase);
    v.required("weaponLevelUpBase", weaponLevelUpBase);
    v.required("selectGunBase", selectGunBase);
    v.required("energyUpdateCoinButton", energyUpdateCoinButton);
    v.required("energyBoosterLockIcon", energyBoosterLockIcon);
    v.required("boostBase", boostBase);
    v.required("energySlider", energySlider);
    v.required("gameCoinText", gameCoinText);
    v.required("chapterText", chapterText);
    v.required("boosterButton", boosterButton);
    v.required("waveSlider", waveSlider);
    v.required("dotPrefab", dotPrefab);
    v.required("dotParent", dotParent);
    v.required("gameOverScreenCoinText", gameOverScreenCoinText);
    v.required("gameOverScreenDiamondText", gameOverScreenDiamondText);
    v.required("winScreenCoinText", winScreenCoinText);
    v.required("winScreenDiamondText", winScreenDiamondText);
    v.required("weaponsContent", weaponsContent);
    v.required("defenceContent", defenceContent);
    v.required("weaponFocus", weaponFocus);
    v.required("defenceFocus", defenceFocus);
    v.required("soundImage", soundImage);
    v.required("musicImage", musicImage);
    v.required("hapticImage", hapticImage);
    v.required("defenceNameText", defenceNameText);
    v.required("currentLevelText", currentLevelText);
    v.required("currentDamageText", currentDamageText);
    v.required("nextDamageText", nextDamageText);
    v.required("costDiamondText", costDiamondText);
    v.required("nextLevelText", nextLevelText);
    v.required("damageTitleText", damageTitleText);
    v.required("defenceDescriptionText", defenceDescriptionText);
    v.required("diamondIcon", diamondIcon);
    v.required("maxLevelText", maxLevelText);
    v.required("arrowObject", arrowObject);
    v.required("defenceUpgradeBtn", defenceUpgradeBtn);
    v.required("defenceIcon", defenceIcon);
    v.required("sellDescriptionText", sellDescriptionText);
    v.optional("buildingScript", buildingScript);
    v.required("selectWeaponText", selectWeaponText);
    // Each card reports its own references, so a reference added to a card belongs in the card's
    // VisitRefs, not here.
    for (GunCardData& card : gunCardList) card.VisitRefs(v);
    v.required("groundDefence", groundDefence);
    v.required("groundDefenceRenderer", groundDefenceRenderer);
    v.required("wallObjects", wallObjects);
    v.required("spikeObjects", spikeObjects);
    v.required("boostParticleSystem", boostParticleSystem);
    v.required("playBtnHandIcon", playBtnHandIcon);
    v.required("boosterHandIcon", boosterHandIcon);
    v.required("chakriHandIcon", chakriHandIcon);
}

} // namespace Dunmarch
