// The screens of a level: the game screen, the pause pop-up and the two result screens.
#include "Script/UIManager.h"
#include "content/BoosterButtonsLook.h"
#include "content/InteractableLook.h"
#include "content/Screens.h"
#include "content/ScreensUi.h"
#include "content/ToggleIconLook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using engine::GameObject;

constexpr glm::vec4 kWaveColor{0.95f, 0.45f, 0.25f, 1};
constexpr glm::vec4 kWinColor{0.08f, 0.22f, 0.14f, 0.96f};

/// One wave divider of the wave bar.
GameObject* MakeDotTemplate() {
    GameObject* dot = GameObject::CreateTemplate("Dot");
    auto* rect = dot->AddComponent<engine::RectTransform>();
    // Two units short of the 44-unit wave bar at the top and at the bottom.
    rect->sizeDelta = {14, 40};
    auto* image = dot->AddComponent<engine::Image>();
    image->color = {1, 1, 1, 0.85f};
    image->raycastTarget = false;
    return dot;
}

/// "Coins" and "Diamonds" earned, as a result screen shows them.
void Rewards(GameObject& panel, const std::string& coinName, const std::string& diamondName,
             engine::Ref<engine::Text>& coinText, engine::Ref<engine::Text>& diamondText) {
    // Shared by both result screens. The two Ref parameters are the screen manager's own fields,
    // so assigning them here is what connects the manager to these texts. Offsets count from the
    // panel's centre, and the lowest text ends at -85, which is where the room for a caller's
    // buttons begins.
    UiText("Earned", panel, {kCentre, {600, 80}, {0, 190}}, "Rewards", 52);
    UiImage("CoinIcon", panel, {kCentre, {70, 70}, {-150, 80}}, kCoinColor, "circle");
    coinText = UiText(coinName, panel, {kCentre, {300, 90}, {50, 80}}, "0", 64, kCoinColor);
    UiImage("DiamondIcon", panel, {kCentre, {70, 70}, {-150, -40}}, kDiamondColor);
    diamondText = UiText(diamondName, panel, {kCentre, {300, 90}, {50, -40}}, "0", 64, kDiamondColor);
}

} // namespace

void BuildGameScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    // A fully transparent background, so the level stays visible behind the game screen.
    GameObject* game = AddScreen(screens, canvas, ScreenName::GameScreen, {0, 0, 0, 0});
    GameObject* coinBar =
        UiImage("CoinBar", *game, {kTopLeft, {330, 100}, {30, -110}}, kPanelColor)->gameObject();
    UiImage("CoinIcon", *coinBar, {kLeft, {70, 70}, {15, 0}}, kCoinColor, "circle");
    screens.gameCoinText = UiText("GameCoinText", *coinBar, {kRight, {220, 90}, {-15, 0}}, "0", 56);
    UiButton("PauseBtn", *game, {kTopRight, {120, 120}, {-30, -100}}, "II")
        ->AddPersistentListener(screens, "OnPauseBtnClick");
    screens.chapterText = UiText("ChapterText", *game, {kTop, {600, 100}, {0, -240}}, "", 60);

    engine::Slider* waves = UiSlider("WaveSlider", *game, {kTop, {800, 44}, {0, -340}}, kWaveColor);
    screens.waveSlider = waves;
    // Fills the slider's own rectangle and is added after the slider's parts, so the dividers lie
    // over the bar.
    GameObject* dots = UiFill("DotParent", *waves->gameObject());
    auto* row = dots->AddComponent<engine::HorizontalLayoutGroup>();
    // With child control off in both directions the layout group places the dividers but leaves
    // them the size set in MakeDotTemplate.
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    screens.dotParent = dots;
    screens.dotPrefab = MakeDotTemplate();

    // The energy bar and the booster, shown once the booster is bought.
    GameObject* boost = UiObject("BoostBase", *game, {kBottom, {1000, 260}, {0, 60}});
    UiText("EnergyLabel", *boost, {kBottomLeft, {300, 60}, {40, 100}}, "Energy", 44, kEnergyColor);
    // In the 1000-unit base the bar covers 40 to 660 from the left and the buttons 720 to 980.
    // Widening either one eats into the 60 units between them.
    screens.energySlider = UiSlider("EnergySlider", *boost, {kBottomLeft, {620, 50}, {40, 40}}, kEnergyColor);
    // BOOST and STOP share one place: the look shows the one that fits the booster's state.
    engine::Button* start = UiButton("BoosterStartBtn", *boost, {kBottomRight, {260, 140}, {-20, 30}},
                                     "BOOST", {0.4f, 0.72f, 0.28f, 1});
    start->AddPersistentListener(screens, "OnBoosterStartBtnClick");
    AddInteractableLook(*start);
    screens.boosterButton = start;
    // A child of the start button, so it disappears with that button whenever STOP takes its
    // place.
    screens.boosterHandIcon = UiHand("BoosterHandIcon", *start->gameObject(), {140, -100});
    engine::Button* end =
        UiButton("BoosterEndBtn", *boost, {kBottomRight, {260, 140}, {-20, 30}}, "STOP", kStopColor);
    end->AddPersistentListener(screens, "OnBoosterEndBtnClick");
    // Starts hidden so that the two overlapping buttons are not both up before the look has run.
    end->gameObject()->SetActive(false);
    // Sits on the shared parent instead of on one of the buttons, because the buttons are the
    // objects being switched on and off and a component on an inactive object gets no updates.
    auto* look = boost->AddComponent<BoosterButtonsLook>();
    look->screens = &screens;
    look->startButton = start->gameObject();
    look->endButton = end->gameObject();
    boost->SetActive(false);
    screens.boostBase = boost;
}

void BuildPauseScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* pause = AddScreen(screens, canvas, ScreenName::PauseScreen, kDimColor);
    GameObject* panel = UiDialog(*pause, "Paused", {kCentre, {800, 1150}, {0, 0}});
    // The toggles: an icon whose sprite says on or off, beside the setting's name; the icon's look and
    // the "On"/"Off" text follow the sprite.
    struct Toggle {
        const char* button;
        const char* image;
        const char* label;
        const char* handler;
        // Offset from the panel's centre; steps of 140 leave 20 units between the 120-high
        // buttons.
        float y;
        // Points at the screen manager's field for this icon, which lets one loop fill three
        // different fields.
        engine::Ref<engine::Image>* field;
    };
    const Toggle toggles[] = {
        {"SoundBtn", "SoundImage", "Sound", "SoundBtnClick", 300, &screens.soundImage},
        {"MusicBtn", "MusicImage", "Music", "MusicBtnClick", 160, &screens.musicImage},
        {"HapticBtn", "HapticImage", "Haptic", "HapticBtnClick", 20, &screens.hapticImage},
    };
    // The "un" sprites stand for a setting that is on. They have to stay the same name as the
    // onSprite given to each look below, since the look tells on from off by the sprite.
    screens.unmuteSound = screens.unmuteMusic = screens.unmuteVibration = "circle";
    screens.muteSound = screens.muteMusic = screens.muteVibration = "rounded";
    for (const Toggle& t : toggles) {
        engine::Button* button = UiButton(t.button, *panel, {kCentre, {560, 120}, {0, t.y}}, t.label);
        button->AddPersistentListener(screens, t.handler);
        GameObject* go = button->gameObject();
        engine::Image* icon = UiImage(t.image, *go, {kLeft, {80, 80}, {25, 0}}, kWhite, "circle");
        *t.field = icon;
        // A child of the icon, so it moves with it. The 104-unit bar is centred on an 80-unit
        // circle and turned by 45 degrees, so it sticks out 12 units at either end.
        engine::Image* strike =
            UiImage("Strike", *icon->gameObject(), {kCentre, {104, 12}, {0, 0}}, {0.9f, 0.15f, 0.15f, 1}, "");
        strike->transform()->SetLocalEulerAngles({0, 0, 45});
        auto* look = go->AddComponent<ToggleIconLook>();
        look->icon = icon;
        look->strike = strike->gameObject();
        look->stateText = UiText("StateText", *go, {kRight, {120, 80}, {-20, 0}}, "On", 44);
        look->onSprite = "circle";
        // Relies on UiButton having put an image on the button, as the next line reads its colour
        // without a check. That colour is the one kept for the "on" state.
        look->back = go->GetComponent<engine::Image>();
        look->onBackColor = look->back->color;
    }
    UiButton("ResumeBtn", *panel, {kCentre, {560, 120}, {0, -140}}, "Resume", kGoColor)
        ->AddPersistentListener(screens, "OnResumeBtnClick");
    // Restart and Quit use the same two handlers as the buttons of the game over screen, so a
    // change to either handler affects both screens.
    UiButton("RestartBtn", *panel, {kCentre, {560, 120}, {0, -280}}, "Restart")
        ->AddPersistentListener(screens, "OnRestartBtnClick");
    UiButton("QuitBtn", *panel, {kCentre, {560, 120}, {0, -420}}, "Quit", kStopColor)
        ->AddPersistentListener(screens, "OnQuitBtnClick");
}

void BuildGameOverScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* over = AddScreen(screens, canvas, ScreenName::GameOverScreen, kDimColor);
    // The panel reaches 410 units below its centre and the lower button ends at -390, so a third
    // button would need a taller panel.
    GameObject* panel = UiDialog(*over, "Game Over", {kCentre, {800, 820}, {0, 0}});
    Rewards(*panel, "GameOverScreenCoinText", "GameOverScreenDiamondText", screens.gameOverScreenCoinText,
            screens.gameOverScreenDiamondText);
    UiButton("RestartBtn", *panel, {kCentre, {500, 120}, {0, -190}}, "Restart", kGoColor)
        ->AddPersistentListener(screens, "OnRestartBtnClick");
    // Captioned "Home" here and "Quit" on the pause screen, with the same object name and handler
    // on both.
    UiButton("QuitBtn", *panel, {kCentre, {500, 120}, {0, -330}}, "Home")
        ->AddPersistentListener(screens, "OnQuitBtnClick");
}

void BuildWinScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* win = AddScreen(screens, canvas, ScreenName::WinScreen, kWinColor);
    GameObject* panel = UiDialog(*win, "Victory!", {kCentre, {800, 720}, {0, 0}});
    Rewards(*panel, "WinScreenCoinText", "WinScreenDiamondText", screens.winScreenCoinText,
            screens.winScreenDiamondText);
    // The only button added to this screen besides what UiDialog makes. Its top edge is at -155,
    // 70 units below the rewards.
    UiButton("ClaimBtn", *panel, {kCentre, {500, 130}, {0, -220}}, "Claim", kGoColor)
        ->AddPersistentListener(screens, "OnClaimBtnClick");
}

} // namespace content
