#pragma once
// The kit's per-scene manager: lowers the screen resolution when the scene starts, owns the sound, haptic
// and music settings (shared through `settingPreset`, stored under their own keys) and opens a small pause
// panel on P and closes it on R in every build. In a development build it also opens the developer option
// screen on one of three gestures (F9 three times, a long hold top right, three taps on the option button).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Rect.h"
#include "kit/SettingPreset.h"

namespace VarnelKit {

class GameManager : public engine::Component {
public:
    int tapCount = 0;
    float lastTapTime = 0;
    static constexpr float TAP_THRESHOLD = 0.5f;
    static constexpr float TRIPLE_TAP_THRESHOLD = 2.0f;
    engine::Ref<engine::InputField> customLevelInputField;
    engine::Ref<engine::GameObject> optionBtn;
    /// Percentage by which the resolution is lowered at creation.
    int decreaseResolutionRate = 0;
    float longPressDuration = 5.0f;
    float pressTime = 0;
    bool isPressing = false;
    /// Screen pixels, origin bottom-left: the right 33 % of the screen by its top 20 %, set at the first
    /// frame.
    engine::Rect topRightArea;
    bool isOptionScreenOpen = false;
    engine::Ref<engine::GameObject> optionScreen;
    int f9PressCount = 0;
    float pressWindow = 2.0f;
    float timeSinceLastPress = 0;
    static inline engine::Ref<GameManager> Instance;
    /// Null until the first kit game manager's first frame; each later one replaces it.
    static inline std::shared_ptr<SettingPreset> settingPreset;
    /// The time scale saved when the pause panel opened.
    float GameTimeScale = 0;
    /// The open pause panel (the copy of the template), or null.
    engine::Ref<engine::GameObject> PauseScreenPrefab;
    engine::Ref<engine::Button> ResumeButton;
    engine::Ref<engine::Button> RestartButton;
    engine::Ref<engine::Button> QuitButton;
    int result = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Saves the time scale, stops time and opens the pause panel on the canvas. Does nothing while the
    /// panel is already open.
    void PauseGame();
    /// Gives the saved time scale back and closes the panel. Does nothing while no panel is open.
    void ResumeGame();
    void RestartGame();
    void QuitGame();

    /// Each sets its setting to 1 (true) or 0, stores it under its key and saves the store at once.
    void ShouldEnableGameSound(bool Value);
    void ShouldEnableGameHaptic(bool Value);
    void ShouldEnableGameMusic(bool Value);

    /// Development builds only: counts a tap on the option button while the option screen is closed.
    void ClickOnTopRightSideOptionBtn();
    /// Hides the option button.
    void CloseOptionBtn();
    void CloseOptionScreen();
    /// Shows the option screen and the option button.
    void OpenOptionScreen();
    void Add1000Coins();
    void GameWinScreen();
    void GameLoseScreen();
    /// Stores the typed level as `CurrentLevel` and loads the environment the developer table gives it.
    void PlayGameCustomLevel();

    /// The developer table: levels up to 10, 21 to 30 and above 40 in "Environment1", the others in
    /// "Environment2".
    static const char* CustomLevelEnvironment(int level);
    /// A whole number from 0 to 2147483647, with optional surrounding blanks and sign; false for anything
    /// else (a negative level is not a level).
    static bool ParseCustomLevel(const std::string& text, int& level);

    static void RegisterMethods(engine::MethodTable& table);
    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    void UpdateGestures();
    void TriggerAction();
    void HandleTap();

    // Open from PauseGame to ResumeGame, with or without a panel object (a scene without a canvas pauses
    // all the same).
    bool isKitPaused_ = false;
};

} // namespace VarnelKit
