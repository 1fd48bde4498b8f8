// The screen manager's level flow: Play, pause and resume, quit and restart, the two result screens, the
// claim of the level's rewards, the environment the next level is played in, and the tutorial's booster
// hint. The publisher's SDK hears of a level only from here.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "Script/Actions.h"
#include "Script/BuildingManager.h"
#include "Script/CameraManager.h"
#include "Script/EnemyManager.h"
#include "Script/FollowMainCamera.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/ScreenCalls.h"
#include "Script/UIManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/LumenarSdk.h"
#include "engine/tween/Tween.h"
#include "kit/AudioManager.h"
#include "kit/GameManager.h"
#include "kit/VarnelUtilities.h"

namespace Dunmarch {
namespace {

using screen_calls::PlaySound;
using screen_calls::SetShown;
using screen_calls::SetText;

// Level types as the publisher's SDK counts them.
constexpr int kRegularLevel = 0;
constexpr int kTutorialLevel = 1;

void SetSprite(const engine::Ref<engine::Image>& image, bool on, const std::string& onSprite,
               const std::string& offSprite) {
    if (engine::Image* i = image.get()) i->sprite = on ? onSprite : offSprite;
}

// Until the tutorial tower is given up (the claim after the first win), levels count as tutorial levels.
int LevelType() { return PlayerDataPrefs::IsSaveDataFirstTime() ? kRegularLevel : kTutorialLevel; }

int64_t StoredLevel() { return static_cast<int64_t>(PlayerDataPrefs::CurrentLevel()); }

// Both cameras move to the game's perspective look; each blend takes its own fixed time.
void BlendToPerspective() {
    if (CameraManager* cameras = CameraManager::instance.get())
        cameras->BlendToMatrix(cameras->perspective, 0.5f);
    if (FollowMainCamera* follower = FollowMainCamera::Instance.get())
        follower->BlendToMatrix(follower->perspective, 0.5f);
}

} // namespace

void UIManager::OnPlayBtnClick() {
    // After a restart the level waits for the restore to put back every saved building: one placed after
    // OnStartGame would stay draggable, with its panel up, through the whole level.
    if (isRestartGame)
        if (const BuildingManager* tower = BuildingManager::instance.get();
            tower && !tower->isTowerRestored()) {
            if (!IsInvoking("OnPlayBtnClick")) Invoke("OnPlayBtnClick", 0);
            return;
        }

    PlaySound("Bg1");
    SetShown(playBtnHandIcon, false);
    SetShown(boostBase, PlayerDataPrefs::IsTutorialComplete());
    const BuildingManager* tower = BuildingManager::instance.get();
    if (!(tower && tower->canWeStartPlayGame) && !isRestartGame) {
        if (VarnelKit::VarnelUtilities* utilities = VarnelKit::VarnelUtilities::instance.get())
            utilities->showAlertText("Choose at least one gun");
        return;
    }
    isRestartGame = false;
    OpenSpecificGameScreen(ScreenName::GameScreen);
    SetShown(boostBase, PlayerDataPrefs::IsEnergyBooster());
    if (engine::Slider* bar = waveSlider.get()) bar->SetValue(0);
    isFilling = true;
    if (CameraManager* cameras = CameraManager::instance.get())
        cameras->GameScreenCameraPriority(PlayerDataPrefs::PlayerBuildCount());
    BlendToPerspective();
    Actions::OnStartGame.Raise();
    if (tower)
        if (EnemyManager* waves = tower->currentLevelEnemyManager.get()) waves->StartToSpawnEnemy();
    PlaySound("ButtonClick");
    const int level = PlayerDataPrefs::CurrentLevel();
    SetText(chapterText, level != 0 ? "Chapter " + std::to_string(level) : "Tutorial");
    engine::LumenarSdk::GetApi().LevelStarted(LevelType(), StoredLevel(), nullptr, "");
}

void UIManager::OnPauseBtnClick() {
    PlaySound("ButtonClick");
    OpenPopUpScreen(ScreenName::PauseScreen);
    UpdatePauseScreenButton();
    engine::Time::SetTimeScale(0);
}

void UIManager::UpdatePauseScreenButton() {
    // Before the kit has read the settings there is nothing to show; the icons keep their look.
    const VarnelKit::SettingPreset* preset = VarnelKit::GameManager::settingPreset.get();
    if (!preset) return;
    SetSprite(musicImage, preset->IsMusicEnable == 1, unmuteMusic, muteMusic);
    SetSprite(soundImage, preset->IsSoundEnable == 1, unmuteSound, muteSound);
    SetSprite(hapticImage, preset->IsHapticEnable == 1, unmuteVibration, muteVibration);
}

void UIManager::OnResumeBtnClick() {
    PlaySound("ButtonClick");
    engine::Time::SetTimeScale(1);
    ClosePopUpScreen(ScreenName::PauseScreen);
}

void UIManager::OnQuitBtnClick() {
    // Nothing is paid: the level's totals go with the scene.
    PlaySound("ButtonClick");
    engine::Time::SetTimeScale(1);
    LoadNextLevelScene();
    // These move the cameras of the scene being left.
    BlendToPerspective();
    if (CameraManager* cameras = CameraManager::instance.get())
        cameras->SetVirtualCameraPriority(cameras->homeScreenStartCamera, 10);
}

void UIManager::OnRestartBtnClick() {
    PlaySound("ButtonClick");
    isRestartGame = true;
    // A restart from the pause screen would otherwise load a scene frozen at time scale 0, whose
    // automatic Play never comes.
    engine::Time::SetTimeScale(1);
    LoadNextLevelScene();
}

void UIManager::LoadNextLevelScene() {
    const char* scene = BuildingManager::EnvironmentSceneName(
        PlayerDataPrefs::CurrentLevel(), firstSceneLevelNo, secondSceneLevelNo, thirdSceneLevelNo);
    engine::SceneManager::LoadScene(scene);
}

void UIManager::OpenGameOverScreen() {
    OpenPopUpScreen(ScreenName::GameOverScreen);
    SetText(gameOverScreenCoinText, std::to_string(winRewardCoinValue));
    SetText(gameOverScreenDiamondText, std::to_string(winRewardDiamondValue));
    engine::LumenarSdk::GetApi().LevelCompleted(kRegularLevel, StoredLevel(), nullptr, "");
}

void UIManager::OpenGameWinScreen() {
    OpenSpecificGameScreen(ScreenName::WinScreen);
    SetText(winScreenCoinText, std::to_string(winRewardCoinValue));
    SetText(winScreenDiamondText, std::to_string(winRewardDiamondValue));
    // The wave scheduler raises the stored level after this, so the SDK hears the level just won.
    engine::LumenarSdk::GetApi().LevelCompleted(LevelType(), StoredLevel(), nullptr, "");
    if (!PlayerDataPrefs::IsSaveDataFirstTime()) PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(true);
}

void UIManager::OnClaimBtnClick() {
    // The first win with the tutorial tower gives it up, once: the next level starts with a new tower.
    if (!PlayerDataPrefs::IsSaveDataFirstTime() && PlayerDataPrefs::IsSecondUpgradeTutorialComplete()) {
        if (BuildingManager* tower = BuildingManager::instance.get()) tower->DeleteAvailableJson();
        PlayerDataPrefs::SetPlayerBuildCount(PlayerDataPrefs::PlayerBuildCount() - 1);
        PlayerDataPrefs::SetIsSaveDataFirstTime(true);
    }
    if (!PlayerDataPrefs::IsTutorialComplete()) PlayerDataPrefs::SetIsTutorialComplete(true);
    PlaySound("ButtonClick");
    AddPlayerCoin(winRewardCoinValue);
    AddPlayerDiamond(winRewardDiamondValue);
    winRewardCoinValue = 0;
    winRewardDiamondValue = 0;
    OnQuitBtnClick();
}

void UIManager::OpenTutorialScreen() {
    OpenPopUpScreen(ScreenName::TutorialScreen);
    if (engine::GameObject* hand = boosterHandIcon.get()) {
        engine::Tween::LocalMove(*hand->transform(), glm::vec3(0, 0, 0), 1);
        hand->SetActive(true);
    }
    SetShown(boostBase, true);
    canWeBoostGameInTutorial = true;
}

void UIManager::RegisterMethods(engine::MethodTable& table) {
    table.Add<UIManager, &UIManager::OnPlayBtnClick>("OnPlayBtnClick");
    table.Add<UIManager, &UIManager::OnPauseBtnClick>("OnPauseBtnClick");
    table.Add<UIManager, &UIManager::UpdatePauseScreenButton>("UpdatePauseScreenButton");
    table.Add<UIManager, &UIManager::OnResumeBtnClick>("OnResumeBtnClick");
    table.Add<UIManager, &UIManager::OnQuitBtnClick>("OnQuitBtnClick");
    table.Add<UIManager, &UIManager::OnRestartBtnClick>("OnRestartBtnClick");
    table.Add<UIManager, &UIManager::OpenGameOverScreen>("OpenGameOverScreen");
    table.Add<UIManager, &UIManager::OpenGameWinScreen>("OpenGameWinScreen");
    table.Add<UIManager, &UIManager::OnClaimBtnClick>("OnClaimBtnClick");
    table.Add<UIManager, &UIManager::OpenTutorialScreen>("OpenTutorialScreen");
    table.Add<UIManager, &UIManager::OnBoosterStartBtnClick>("OnBoosterStartBtnClick");
    table.Add<UIManager, &UIManager::OnBoosterEndBtnClick>("OnBoosterEndBtnClick");
    table.Add<UIManager, &UIManager::OnClickEnergyFillValueIncrease>("OnClickEnergyFillValueIncrease");
    table.Add<UIManager, &UIManager::OnAddBuildingBtnClick>("OnAddBuildingBtnClick");
    table.Add<UIManager, &UIManager::OnUpgradeWeaponsBtnClick>("OnUpgradeWeaponsBtnClick");
    table.Add<UIManager, &UIManager::OpenUpgradeScreen>("OpenUpgradeScreen");
    table.Add<UIManager, &UIManager::CloseUpgradeScreen>("CloseUpgradeScreen");
    table.Add<UIManager, &UIManager::OnWeaponsBtnClick>("OnWeaponsBtnClick");
    table.Add<UIManager, &UIManager::OnDefenceBtnClick>("OnDefenceBtnClick");
    table.Add<UIManager, &UIManager::OnBlightmoorBtnClick>("OnBlightmoorBtnClick");
    table.Add<UIManager, &UIManager::OpenBlightmoorScreen>("OpenBlightmoorScreen");
    table.Add<UIManager, &UIManager::CloseBlightmoorScreen>("CloseBlightmoorScreen");
    table.Add<UIManager, &UIManager::CloseSellScreen>("CloseSellScreen");
    table.Add<UIManager, &UIManager::OnYesButtonClick>("OnYesButtonClick");
    table.Add<UIManager, &UIManager::SoundBtnClick>("SoundBtnClick");
    table.Add<UIManager, &UIManager::MusicBtnClick>("MusicBtnClick");
    table.Add<UIManager, &UIManager::HapticBtnClick>("HapticBtnClick");
    table.Add<UIManager, &UIManager::OnSelectWeaponBtnClick>("OnSelectWeaponBtnClick");
    table.Add<UIManager, &UIManager::OnSelectGunBtnClick>("OnSelectGunBtnClick");
    table.Add<UIManager, &UIManager::CloseSelectWeaponScreen>("CloseSelectWeaponScreen");
    table.Add<UIManager, &UIManager::OpenGunSelectPopUp>("OpenGunSelectPopUp");
    table.Add<UIManager, &UIManager::CloseGunSelectPopUp>("CloseGunSelectPopUp");
    table.Add<UIManager, &UIManager::OnSelectGun>("OnSelectGun");
    RegisterDefenceMethods(table);
}

} // namespace Dunmarch
