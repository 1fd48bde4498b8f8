#include "kit/GameManager.h"

#include "kit/Singleton.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "kit/AudioManager.h"
#include "kit/VarnelUtilities.h"

namespace VarnelKit {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Screen;
using engine::Time;

void GameManager::Awake() {
    ClaimSingleton(Instance, *this);
    // Every kit game manager lowers the size it finds, the duplicate included.
    const float f = 1.0f - static_cast<float>(decreaseResolutionRate) / 100.0f;
    const int width = static_cast<int>(f * static_cast<float>(Screen::width()));
    const int height = static_cast<int>(f * static_cast<float>(Screen::height()));
    Screen::SetResolution(width, height, Screen::fullScreen());
}

void GameManager::Start() {
    settingPreset = std::make_shared<SettingPreset>();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    topRightArea = engine::Rect(w - 0.33f * w, h - 0.2f * h, 0.33f * w, 0.2f * h);
    settingPreset->IsSoundEnable = PlayerPrefs::GetInt("IsSoundEnable", 1);
    settingPreset->IsHapticEnable = PlayerPrefs::GetInt("IsHapticEnable", 1);
    settingPreset->IsMusicEnable = PlayerPrefs::GetInt("IsMusicEnable", 1);
    // Music that plays on from the last scene follows the setting as read now.
    if (AudioManager* audio = AudioManager::instance.get()) audio->ApplyMusicSetting();
}

void GameManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::P))
        PauseGame();
    else if (engine::Input::GetKeyDown(engine::KeyCode::R))
        ResumeGame();
}

void GameManager::PauseGame() {
    if (isKitPaused_) return;
    isKitPaused_ = true;
    GameTimeScale = Time::timeScale();
    Time::SetTimeScale(0);

    GameObject* canvas = GameObject::FindWithTag("Canvas");
    VarnelUtilities* utilities = VarnelUtilities::instance.get();
    if (!canvas || !utilities || !utilities->PauseScreenPrefab) return;
    GameObject* panel = engine::Instantiate(utilities->PauseScreenPrefab.get(), canvas->transform());
    PauseScreenPrefab = panel;
    if (!panel) return;

    auto buttonOf = [panel](const char* name) -> engine::Button* {
        GameObject* found = VarnelUtilities::FindChildByName(panel->transform(), name);
        return found ? found->GetComponent<engine::Button>() : nullptr;
    };
    RestartButton = buttonOf("Restart Button");
    ResumeButton = buttonOf("Resume Button");
    QuitButton = buttonOf("Home Button");
    if (!RestartButton || !ResumeButton || !QuitButton) return;

    const engine::Ref<GameManager> self(this);
    ResumeButton->onClick.AddListener([self] {
        if (GameManager* manager = self.get()) manager->ResumeGame();
    });
    RestartButton->onClick.AddListener([self] {
        if (GameManager* manager = self.get()) manager->RestartGame();
    });
    QuitButton->onClick.AddListener([self] {
        if (GameManager* manager = self.get()) manager->QuitGame();
    });
}

void GameManager::ResumeGame() {
    if (!isKitPaused_) return;
    isKitPaused_ = false;
    Time::SetTimeScale(GameTimeScale);
    engine::Destroy(PauseScreenPrefab);
}

void GameManager::RestartGame() { engine::Debug::Log("Restarting Game"); }

void GameManager::QuitGame() { engine::Debug::Log("Quitting Game"); }

void GameManager::ShouldEnableGameSound(bool Value) {
    const int v = Value ? 1 : 0;
    if (settingPreset) settingPreset->IsSoundEnable = v;
    PlayerPrefs::SetInt("IsSoundEnable", v);
    PlayerPrefs::Save();
}

void GameManager::ShouldEnableGameHaptic(bool Value) {
    const int v = Value ? 1 : 0;
    if (settingPreset) settingPreset->IsHapticEnable = v;
    PlayerPrefs::SetInt("IsHapticEnable", v);
    PlayerPrefs::Save();
}

void GameManager::ShouldEnableGameMusic(bool Value) {
    const int v = Value ? 1 : 0;
    if (settingPreset) settingPreset->IsMusicEnable = v;
    PlayerPrefs::SetInt("IsMusicEnable", v);
    PlayerPrefs::Save();
    if (AudioManager* audio = AudioManager::instance.get()) audio->ApplyMusicSetting();
}

void GameManager::RegisterMethods(engine::MethodTable& table) {
    table.Add<GameManager, &GameManager::PauseGame>("PauseGame");
    table.Add<GameManager, &GameManager::ResumeGame>("ResumeGame");
    table.Add<GameManager, &GameManager::RestartGame>("RestartGame");
    table.Add<GameManager, &GameManager::QuitGame>("QuitGame");
}

void GameManager::VisitRefs(engine::RefVisitor& visitor) {
    visitor.optional("customLevelInputField", customLevelInputField);
    visitor.optional("optionBtn", optionBtn);
    visitor.optional("optionScreen", optionScreen);
    visitor.optional("PauseScreenPrefab", PauseScreenPrefab);
    visitor.optional("ResumeButton", ResumeButton);
    visitor.optional("RestartButton", RestartButton);
    visitor.optional("QuitButton", QuitButton);
}

} // namespace VarnelKit
