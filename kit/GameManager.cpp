/*
 * Runs one scene's manager from creation to the pause panel: Awake asks for the lowered
 * resolution, then Start measures the gesture corner and publishes the settings that the audio
 * manager reads through the static pointer. Update turns keys into PauseGame and ResumeGame, and
 * in development builds feeds the F9 and hold gestures. Those gestures and the tap counter meet in
 * OpenOptionScreen, whose flag keeps them quiet until CloseOptionScreen clears it. Pausing and
 * resuming share a saved time scale and a paused flag, so they must alternate.
 */
#include "kit/GameManager.h"

#include "kit/Singleton.h"

#include <charconv>
#include <string>
#include <string_view>

#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/TextNumber.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "kit/AudioManager.h"
#include "kit/VarnelUtilities.h"

namespace VarnelKit {

using engine::Debug;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Screen;
using engine::Time;

void GameManager::Awake() {
    ClaimSingleton(Instance, *this);
    // Every kit game manager lowers the size it finds, the duplicate included.
    const float f = 1.0f - static_cast<float>(decreaseResolutionRate) / 100.0f;
    // The casts drop the fraction. A rate of 25 gives f = 0.75, so 1920 by 1080 becomes 1440 by
    // 810, and a rate of 0 keeps the size.
    const int width = static_cast<int>(f * static_cast<float>(Screen::width()));
    const int height = static_cast<int>(f * static_cast<float>(Screen::height()));
    Screen::SetResolution(width, height, Screen::fullScreen());
}

void GameManager::Start() {
    settingPreset = std::make_shared<SettingPreset>();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Given as left, bottom, width and height with the origin at the bottom left. A 1000 by 500
    // screen gives 670, 400, 330, 100.
    topRightArea = engine::Rect(w - 0.33f * w, h - 0.2f * h, 0.33f * w, 0.2f * h);
    // A key that has not been stored yet counts as on. The music value must be in place before
    // ApplyMusicSetting below, which reads it back through settingPreset.
    settingPreset->IsSoundEnable = PlayerPrefs::GetInt("IsSoundEnable", 1);
    settingPreset->IsHapticEnable = PlayerPrefs::GetInt("IsHapticEnable", 1);
    settingPreset->IsMusicEnable = PlayerPrefs::GetInt("IsMusicEnable", 1);
    // Music that plays on from the last scene follows the setting as read now.
    if (AudioManager* audio = AudioManager::instance.get()) audio->ApplyMusicSetting();
}

void GameManager::Update() {
    // Letters typed into a text field (the developer screen's level number) are text, not commands.
    const bool typing = engine::EventSystem::State().focusedField() != nullptr;
    // P is tested first, so when both keys go down in one frame the game pauses.
    if (!typing && engine::Input::GetKeyDown(engine::KeyCode::P))
        PauseGame();
    else if (!typing && engine::Input::GetKeyDown(engine::KeyCode::R))
        ResumeGame();
    if (engine::Application::isDevelopmentBuild()) UpdateGestures();
}

void GameManager::UpdateGestures() {
    const float dt = Time::deltaTime();
    timeSinceLastPress += dt;

    if (engine::Input::GetKeyDown(engine::KeyCode::F9) && !isOptionScreenOpen) {
        // The window runs between neighbouring presses, not from the first one. With 2 s allowed,
        // presses at 10, 11.5 and 13 s count 1, 2, 3 and open the screen, while a gap of 2.5 s
        // starts again at 1.
        if (timeSinceLastPress > pressWindow) {
            f9PressCount = 1;
            timeSinceLastPress = 0;
        } else {
            timeSinceLastPress = 0;
            if (++f9PressCount >= 3) {
                TriggerAction();
                f9PressCount = 0;
            }
        }
    }

    // The right and top edges belong to the next area, as the screen ends there.
    const glm::vec2 p = engine::Input::mousePosition();
    const bool inArea = p.x >= topRightArea.xMin() && p.x < topRightArea.xMax() &&
                        p.y >= topRightArea.yMin() && p.y < topRightArea.yMax();
    const bool held = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
    // The flag is read again here, so a screen just opened by F9 also cancels the hold. A frame
    // spent outside the area or without a press sends the timer back to zero, so the hold must be
    // unbroken. At 0.02 s a frame, 5 s take about 250 frames.
    if (inArea && held && !isOptionScreenOpen) {
        if (!isPressing) {
            pressTime = 0;
            isPressing = true;
        }
        pressTime += dt;
        if (pressTime >= longPressDuration) {
            TriggerAction();
            pressTime = 0;
            isPressing = false;
        }
    } else {
        isPressing = false;
        pressTime = 0;
    }
}

// Both the third F9 press and a completed hold end here; the taps call OpenOptionScreen
// themselves.
void GameManager::TriggerAction() {
    Debug::Log("Long press detected in the top-right corner!");
    OpenOptionScreen();
}

void GameManager::HandleTap() {
    Debug::Log("Handle Tap Method");
    const float t = Time::time();
    if (tapCount == 0) {
        lastTapTime = t;
        tapCount = 1;
    } else if (t - lastTapTime <= TAP_THRESHOLD) {
        ++tapCount;
        lastTapTime = t;
        if (tapCount >= 3) {
            Debug::Log("Triple tap detected!");
            OpenOptionScreen();
            tapCount = 0;
        }
    } else {
        tapCount = 1;
        lastTapTime = t;
    }
}

void GameManager::ClickOnTopRightSideOptionBtn() {
    if (!engine::Application::isDevelopmentBuild()) return;
    Debug::Log("ClickOnTopRightSideOptionBtn");
    if (!isOptionScreenOpen) HandleTap();
}

// The flag is set even when no screen object is assigned, so the gestures then stay off until
// CloseOptionScreen runs.
void GameManager::OpenOptionScreen() {
    if (GameObject* screen = optionScreen.get()) screen->SetActive(true);
    isOptionScreenOpen = true;
    if (GameObject* button = optionBtn.get()) button->SetActive(true);
}

// The option button stays visible, so that it can be tapped to open the screen again;
// CloseOptionBtn hides it.
void GameManager::CloseOptionScreen() {
    if (GameObject* screen = optionScreen.get()) screen->SetActive(false);
    isOptionScreenOpen = false;
}

void GameManager::CloseOptionBtn() {
    if (GameObject* button = optionBtn.get()) button->SetActive(false);
}

void GameManager::Add1000Coins() {
    Debug::Log("Add Custom event to Add 1000 Coins");
    // This is the game's own screen manager, not the kit class of the same name. Without a live
    // one, only the log line remains.
    Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get();
    if (!screens) return;
    screens->AddPlayerCoin(1000); // saturates at the top of the range
}

void GameManager::GameWinScreen() {
    Debug::Log("Add Custom event to Game Win Screen");
    if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get()) screens->OpenGameWinScreen();
}

void GameManager::GameLoseScreen() {
    Debug::Log("Add Custom event to Game Lose Screen");
    if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get()) screens->OpenGameOverScreen();
}

bool GameManager::ParseCustomLevel(const std::string& text, int& level) {
    std::string_view digits = engine::TrimBlank(text);
    // from_chars reads a minus but not a plus.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // After one plus is removed, " +12 " has become "12" and goes on to be parsed. A lone "+" is
    // now empty and "++5" still starts with a plus, so both are refused with `level` untouched.
    if (digits.empty() || digits.front() == '+') return false;
    return engine::ParseWholeNumber(digits, level);
}

const char* GameManager::CustomLevelEnvironment(int level) {
    // The tests must stay in ascending order, since each relies on the earlier ones having failed:
    // 20 gives "Environment2", 21 falls through to the third test and gives "Environment1".
    if (level <= 10) return "Environment1";
    if (level <= 20) return "Environment2";
    if (level <= 30) return "Environment1";
    if (level <= 40) return "Environment2";
    return "Environment1";
}

void GameManager::PlayGameCustomLevel() {
    const engine::InputField* field = customLevelInputField.get();
    const std::string text = field ? field->text() : std::string();
    Debug::Log("Custom Level is : " + text);
    if (text.empty()) return;
    int level = 0;
    if (!ParseCustomLevel(text, level)) {
        Debug::Log("INVALID INPUT");
        return;
    }
    // Assigned only after a successful parse, so refused input leaves the last accepted level in
    // `result`. The level is stored before the scene load is requested.
    result = level;
    Debug::Log("Conversion successful! The integer is: " + std::to_string(result));
    Debug::Log("Add Custom event to Play Game Custom Level");
    PlayerDataPrefs::SetCurrentLevel(result);
    engine::SceneManager::LoadScene(CustomLevelEnvironment(result));
}

void GameManager::PauseGame() {
    // A second pause would save the scale of 0 set by the first, and ResumeGame would then leave
    // time stopped.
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

    // Searches only below the new panel, so a button of the same name elsewhere in the scene is
    // not picked up. Gives null when the child or its Button component is absent.
    auto buttonOf = [panel](const char* name) -> engine::Button* {
        GameObject* found = VarnelUtilities::FindChildByName(panel->transform(), name);
        return found ? found->GetComponent<engine::Button>() : nullptr;
    };
    RestartButton = buttonOf("Restart Button");
    ResumeButton = buttonOf("Resume Button");
    QuitButton = buttonOf("Home Button");
    // One absent button leaves all three without listeners; the R key still resumes.
    if (!RestartButton || !ResumeButton || !QuitButton) return;

    // The listeners hold a Ref instead of `this`, so a click that comes after the manager is gone
    // finds null and does nothing.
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
    // Gives back the saved scale, not 1: a game paused at 0.5 runs on at 0.5.
    Time::SetTimeScale(GameTimeScale);
    engine::Destroy(PauseScreenPrefab);
}

void GameManager::RestartGame() { engine::Debug::Log("Restarting Game"); }

void GameManager::QuitGame() { engine::Debug::Log("Quitting Game"); }

// The shared preset takes effect at the next Play call, and the stored value is what a later Start
// reads. Before the first Start there is no preset, so only the store is written.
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
    // Looping sources already playing need a push to change volume, and it must follow the preset
    // update because ApplyMusicSetting reads the new value from there.
    if (AudioManager* audio = AudioManager::instance.get()) audio->ApplyMusicSetting();
}

void GameManager::RegisterMethods(engine::MethodTable& table) {
    // The strings are the names bindings look up, so renaming a method must leave its string as it
    // is.
    table.Add<GameManager, &GameManager::PauseGame>("PauseGame");
    table.Add<GameManager, &GameManager::ResumeGame>("ResumeGame");
    table.Add<GameManager, &GameManager::RestartGame>("RestartGame");
    table.Add<GameManager, &GameManager::QuitGame>("QuitGame");
    table.Add<GameManager, &GameManager::ClickOnTopRightSideOptionBtn>("ClickOnTopRightSideOptionBtn");
    table.Add<GameManager, &GameManager::CloseOptionBtn>("CloseOptionBtn");
    table.Add<GameManager, &GameManager::CloseOptionScreen>("CloseOptionScreen");
    table.Add<GameManager, &GameManager::Add1000Coins>("Add1000Coins");
    table.Add<GameManager, &GameManager::GameWinScreen>("GameWinScreen");
    table.Add<GameManager, &GameManager::GameLoseScreen>("GameLoseScreen");
    table.Add<GameManager, &GameManager::PlayGameCustomLevel>("PlayGameCustomLevel");
}

void GameManager::VisitRefs(engine::RefVisitor& visitor) {
    // The first three may be left unassigned and are tested before use; the other four are filled
    // by PauseGame, so null is normal before a pause.
    visitor.optional("customLevelInputField", customLevelInputField);
    visitor.optional("optionBtn", optionBtn);
    visitor.optional("optionScreen", optionScreen);
    visitor.optional("PauseScreenPrefab", PauseScreenPrefab);
    visitor.optional("ResumeButton", ResumeButton);
    visitor.optional("RestartButton", RestartButton);
    visitor.optional("QuitButton", QuitButton);
}

} // namespace VarnelKit
