// The screen manager's energy bar and booster: the bar fills during a level, the bought booster starts from
// a fifth of the bar and drains it while every gun fires doubled, and between levels the fill rate can be
// bought faster with coins, ten times at most.
#include <cctype>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "Script/Actions.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/ScreenCalls.h"
#include "Script/UIManager.h"
#include "engine/core/TextNumber.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace Dunmarch {
namespace {

using screen_calls::PlaySound;
using screen_calls::SetInteractable;
using screen_calls::SetShown;
using screen_calls::SetText;

constexpr float kBoosterThreshold = 0.2f;
constexpr float kFullBar = 1;
constexpr float kFillRateStep = 0.005f;
constexpr int kMaxFillLevel = 10;
constexpr double kEffectSeconds = 0.5;

// The booster effect grows in or shrinks away; a tween still running on it gives way, so a quick start and
// end cannot leave the two fighting over its scale.
void ScaleEffect(const engine::Ref<engine::ParticleSystem>& effect, float to) {
    engine::ParticleSystem* particles = effect.get();
    if (!particles) return;
    engine::Transform& t = *particles->transform();
    engine::Tween::Kill(t);
    engine::Tween::Scale(t, glm::vec3(to), kEffectSeconds);
}

bool Interactable(const engine::Ref<engine::Button>& button) {
    const engine::Button* b = button.get();
    return b && b->interactable();
}

// The price as the text shows it: a whole number of coins, spaces around it allowed. Anything else ("Max",
// an empty text, a sign, a number past int) is no price.
bool ReadPrice(const engine::Ref<engine::Text>& text, int& price) {
    const engine::Text* t = text.get();
    if (!t) return false;
    const std::string_view digits = engine::TrimBlank(t->text());
    return !digits.empty() && std::isdigit(static_cast<unsigned char>(digits.front())) &&
           engine::ParseWholeNumber(digits, price);
}

} // namespace

void UIManager::FixedUpdate() {
    engine::Slider* bar = energySlider.get();
    if (!bar) return;
    const float d = engine::Time::deltaTime();
    if (isFilling) {
        bar->SetValue(bar->value() + energyFillValue * d);
        if (bar->value() >= kBoosterThreshold) SetInteractable(boosterButton, true);
        if (bar->value() >= kFullBar) isFilling = false;
    }
    if (isBoosterStart) {
        bar->SetValue(bar->value() - energyDecreaseValue * d);
        if (bar->value() <= 0) {
            isBoosterStart = false;
            SetInteractable(boosterButton, false);
            if (Actions::BoosterModeOff.Count() > 0) {
                Actions::BoosterModeOff.Raise();
                ScaleEffect(boostParticleSystem, 0);
            }
        }
    }
}

void UIManager::OnBoosterStartBtnClick() {
    if (!PlayerDataPrefs::IsTutorialComplete() && !canWeBoostGameInTutorial) return;
    // A booster already running is not started again: a second raise would double the guns once more.
    if (Interactable(boosterButton) && !isBoosterStart) {
        isBoosterStart = true;
        if (Actions::BoosterModeOn.Count() > 0) {
            Actions::BoosterModeOn.Raise();
            PlaySound("Boost");
            ScaleEffect(boostParticleSystem, 1);
        }
        if (!isFilling) isFilling = true;
    }
    PlayerDataPrefs::SetIsTutorialComplete(true);
}

void UIManager::OnBoosterEndBtnClick() {
    isBoosterStart = false;
    if (Actions::BoosterModeOff.Count() > 0) {
        Actions::BoosterModeOff.Raise();
        ScaleEffect(boostParticleSystem, 0);
    }
    if (!isFilling) isFilling = true;
    if (const engine::Slider* bar = energySlider.get(); bar && bar->value() < kBoosterThreshold)
        SetInteractable(boosterButton, false);
}

void UIManager::OnClickEnergyFillValueIncrease() {
    if (!PlayerDataPrefs::IsEnergyBooster()) {
        OpenDefenceUpgradeScreen(0, DefenceType::EnergyBooster);
        return;
    }
    // Read first: a text that holds no price (the "Max" of the last level) changes nothing.
    int price = 0;
    if (!ReadPrice(energyUpdateCoinValueText, price)) return;
    if (PlayerDataPrefs::PlayerCoin() < price) {
        PlaySound("ButtonClick");
        screen_calls::ShowAlert("You do not have enough coins to upgrade");
        return;
    }
    PlaySound("Upgrade");
    energyFillValue += kFillRateStep;
    PlayerDataPrefs::SetEnergyFillRate(energyFillValue);
    if (gameData) gameData->energyFillValue = PlayerDataPrefs::EnergyFillRate();
    if (PlayerDataPrefs::EnergyFillLevel() <= kMaxFillLevel - 1) DeductPlayerCoin(price);
    PlayerDataPrefs::SetEnergyFillLevel(PlayerDataPrefs::EnergyFillLevel() + 1);

    ShowEnergyFillUpgrade(PlayerDataPrefs::EnergyFillLevel());
}

void UIManager::ShowEnergyFillUpgrade(int fillLevel) {
    if (fillLevel < kMaxFillLevel) {
        SetText(energyFillUpgradeText, "1." + std::to_string(fillLevel) + "X");
        SetText(energyUpdateCoinValueText, std::to_string(fillLevel * 100 + 100));
        SetShown(energyUpdateCoinIcon, true);
        SetInteractable(energyUpdateCoinButton, true);
    } else {
        SetText(energyFillUpgradeText, "2X");
        SetText(energyUpdateCoinValueText, "Max");
        SetShown(energyUpdateCoinIcon, false);
        SetInteractable(energyUpdateCoinButton, false);
    }
}

} // namespace Dunmarch
