/*
 * Builds the developer menu under the canvas and wires it to the kit game manager. Each control
 * names its handler in a string, so renaming a handler in the manager means changing it here as
 * well. Along the way the manager gets its optionBtn, customLevelInputField and optionScreen
 * fields.
 */
#include "content/OptionScreen.h"

#include "content/ScreensUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "kit/GameManager.h"

namespace content {
namespace {

using engine::GameObject;

constexpr glm::vec4 kDeveloperColor{0.55f, 0.35f, 0.75f, 1};
constexpr glm::vec4 kFieldColor{0.92f, 0.93f, 0.96f, 1};
constexpr glm::vec4 kFieldTextColor{0.1f, 0.1f, 0.14f, 1};
constexpr glm::vec2 kEntrySize{760, 130};

// The y offset counts from the panel's top edge, so entries further down have larger negative
// values.
engine::Button* Entry(const char* name, GameObject& panel, float y, const char* label,
                      VarnelKit::GameManager& manager, const char* handler) {
    engine::Button* button = UiButton(name, panel, {kTop, kEntrySize, {0, y}}, label);
    button->onClick.AddPersistentListener(manager, handler);
    return button;
}

// The field spans x from -380 to 60 and the Play button beside it from 80 to 380; together they
// are as wide as one 760-unit entry.
engine::InputField* LevelField(GameObject& panel, float y) {
    engine::Image* box = UiImage("CustomLevelInputField", panel, {kTop, {440, 130}, {-160, y}}, kFieldColor);
    box->raycastTarget = true; // the field is focused by a tap on it
    GameObject& go = *box->gameObject();
    auto* field = go.AddComponent<engine::InputField>();
    field->characterLimit = 11; // a sign and every digit of a 32-bit number
    field->textComponent = UiText("Text", go, {kCentre, {420, 110}, {0, 0}}, "", 56, kFieldTextColor);
    return field;
}

} // namespace

void AddOptionScreen(GameObject& canvas, VarnelKit::GameManager& manager) {
    // Small and in the corner, above the balance bar and the pause button; players of a release build never
    // see it.
    engine::Button* optionBtn =
        UiButton("OptionBtn", canvas, {kTopRight, {80, 80}, {-20, -12}}, "D", kDeveloperColor);
    optionBtn->onClick.AddPersistentListener(manager, "ClickOnTopRightSideOptionBtn");
    // The button is created in every build and only its active state differs, so manager.optionBtn
    // is set in release builds too.
    optionBtn->gameObject()->SetActive(engine::Application::isDevelopmentBuild());
    manager.optionBtn = optionBtn->gameObject();

    GameObject* screen = UiFill("OptionScreen", canvas);
    // The dim backdrop takes the taps meant for the screens below.
    screen->AddComponent<engine::Image>()->color = kDimColor;
    GameObject* panel = UiDialog(*screen, "Developer", {kCentre, {900, 1060}, {0, 40}});
    UiCloseButton("CloseOptionScreenBtn", *panel)
        ->onClick.AddPersistentListener(manager, "CloseOptionScreen");

    // Entries are 130 high and 170 apart, which leaves a 40-unit gap.
    Entry("Add1000CoinsBtn", *panel, -200, "Add 1000 Coins", manager, "Add1000Coins");
    Entry("GameWinScreenBtn", *panel, -370, "Win Screen", manager, "GameWinScreen");
    Entry("GameLoseScreenBtn", *panel, -540, "Game Over Screen", manager, "GameLoseScreen");

    UiText("CustomLevelLabel", *panel, {kTop, {760, 70}, {0, -720}}, "Level number to play", 44);
    manager.customLevelInputField = LevelField(*panel, -800);
    UiButton("PlayGameCustomLevelBtn", *panel, {kTop, {300, 130}, {230, -800}}, "Play", kGoColor)
        ->onClick.AddPersistentListener(manager, "PlayGameCustomLevel");

    // Only the screen's root is switched off; the panel and its controls appear with it when it is
    // activated.
    screen->SetActive(false);
    manager.optionScreen = screen;
}

} // namespace content
