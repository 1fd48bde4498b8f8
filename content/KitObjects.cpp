/*
 * Assembles the kit's manager objects, the templates they use and the loading overlay. Both public
 * builders follow one pattern: create a root object, switch it off, add the component, fill its
 * fields, then switch it on. The utilities receive the alert and pause templates made by the local
 * helpers, and the game manager receives its developer screen from AddOptionScreen. What has to be
 * drawn goes under the canvas that is passed in, except the pause template, which gets no parent
 * here. Each builder returns the last root it activated.
 */
#include "content/KitObjects.h"

#include <string>

#include <glm/glm.hpp>

#include "content/OptionScreen.h"
#include "content/SoundTable.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/AudioManager.h"
#include "kit/GameManager.h"
#include "kit/LoadingManager.h"
#include "kit/VarnelUtilities.h"

namespace content {
namespace {

using engine::GameObject;
using engine::RectTransform;

// Canvas units: the canvas scales from a 1080 x 1920 reference.
constexpr glm::vec2 kAlertSize{1000, 120};
constexpr float kAlertHeight = 250; // a little above the centre, clear of the tower's middle
constexpr glm::vec2 kPanelButtonSize{600, 140};

// Sets no anchors, so the position counts from the RectTransform's default ones; positive y is up.
RectTransform* Centred(GameObject& go, glm::vec2 size, glm::vec2 position) {
    auto* rect = go.AddComponent<RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

// With the anchors on opposite corners of the parent, sizeDelta is what is added to the parent's
// size; zero makes the rectangle match the parent and follow it when it is resized.
RectTransform* Stretched(GameObject& go) {
    auto* rect = go.AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return rect;
}

// A label fills its parent and lets taps through to whatever it sits on.
engine::Text* AddLabel(GameObject& parent, const std::string& text, int fontSize) {
    GameObject* go = GameObject::Create("Text", parent.transform());
    Stretched(*go);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->raycastTarget = false;
    return label;
}

GameObject* MakeAlertTemplate(GameObject& canvas) {
    GameObject* alert = GameObject::CreateTemplate("AlertText");
    // Alerts are made as children of the template's parent, so the template sits under the canvas.
    alert->transform()->SetParent(canvas.transform(), false);
    // Hidden before it gets its parts, because the template itself sits under the live canvas and
    // should not show there.
    alert->SetActive(false);
    // The 1000-unit strip leaves 40 units free on either side of the 1080-unit reference width.
    Centred(*alert, kAlertSize, {0, kAlertHeight});
    auto* backdrop = alert->AddComponent<engine::Image>();
    backdrop->color = {0, 0, 0, 0.55f};
    backdrop->raycastTarget = false; // an alert never blocks a tap
    engine::Text* label = AddLabel(*alert, "", 48);
    label->color = {1.0f, 0.92f, 0.45f, 1};
    return alert;
}

// Attaches no click listener. A button made here carries only its look, its caption and its object
// name, and the name differs from the caption.
void AddPanelButton(GameObject& panel, const char* name, const char* label, float y) {
    GameObject* go = GameObject::Create(name, panel.transform());
    Centred(*go, kPanelButtonSize, {0, y});
    go->AddComponent<engine::Image>()->color = {0.2f, 0.45f, 0.8f, 1};
    go->AddComponent<engine::Button>();
    AddLabel(*go, label, 56);
}

GameObject* MakePausePanelTemplate() {
    GameObject* panel = GameObject::CreateTemplate("KitPausePanel");
    Stretched(*panel);
    // The dim backdrop takes the taps, so nothing under the panel reacts while it is open.
    panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};

    GameObject* title = GameObject::Create("Title", panel->transform());
    Centred(*title, {800, 160}, {0, 380});
    auto* text = title->AddComponent<engine::Text>();
    text->SetText("Paused");
    text->fontSize = 96;
    text->raycastTarget = false;

    // The offsets step by 200 and a button is 140 high, so 60 units stay free between neighbours.
    // Keep that step when adding an entry.
    AddPanelButton(*panel, "Resume Button", "Resume", 140);
    AddPanelButton(*panel, "Restart Button", "Restart", -60);
    AddPanelButton(*panel, "Home Button", "Home", -260);
    return panel;
}

} // namespace

GameObject* AddKitObjects(GameObject& canvas) {
    // Each object is filled in while inactive, so its Awake sees the editor data even when this runs
    // outside a scene build.
    GameObject* audio = GameObject::Create("AudioManager");
    audio->SetActive(false);
    auto* audioManager = audio->AddComponent<VarnelKit::AudioManager>();
    // If no table comes back, sounds keeps its default and the rest of the scene is still built.
    if (const auto* table = LoadSoundTableAsset(nullptr)) audioManager->sounds = *table;
    audio->SetActive(true);

    GameObject* utilitiesObject = GameObject::Create("VarnelUtilities");
    utilitiesObject->SetActive(false);
    auto* utilities = utilitiesObject->AddComponent<VarnelKit::VarnelUtilities>();
    utilities->AlertTextPrefab = MakeAlertTemplate(canvas);
    utilities->PauseScreenPrefab = MakePausePanelTemplate();
    utilitiesObject->SetActive(true);

    GameObject* managerObject = GameObject::Create("GameManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<VarnelKit::GameManager>();
    manager->decreaseResolutionRate = 0; // the desktop window keeps its size
    manager->longPressDuration = 5;
    // Has to come before the activation below, since it fills the manager's optionBtn,
    // optionScreen and customLevelInputField.
    AddOptionScreen(canvas, *manager);
    managerObject->SetActive(true);
    return managerObject;
}

GameObject* AddLoadingObjects(GameObject& canvas) {
    GameObject* screen = GameObject::Create("LoadingScreen", canvas.transform());
    Stretched(*screen);
    // The image stays a raycast target, so the opaque screen also takes the taps while it is
    // shown. The fader's image below has this turned off and lets taps through.
    screen->AddComponent<engine::Image>()->color = {0.08f, 0.09f, 0.12f, 1};
    GameObject* textObject = GameObject::Create("LoadingText", screen->transform());
    Centred(*textObject, {900, 120}, {0, 0});
    auto* text = textObject->AddComponent<engine::Text>();
    text->fontSize = 56;
    text->raycastTarget = false;
    screen->SetActive(false);

    // Created after the loading screen under the same canvas, so the fader is drawn over it.
    GameObject* fader = GameObject::Create("SceneFader", canvas.transform());
    Stretched(*fader);
    auto* shade = fader->AddComponent<engine::Image>();
    shade->color = {0, 0, 0, 1};
    shade->raycastTarget = false;
    auto* animator = fader->AddComponent<engine::Animator>();
    animator->AddState("SceneFadeIn");
    animator->AddState("SceneFadeOut");
    // Both overlays end up inactive; the loader holds the references through which they can be
    // reached.
    fader->SetActive(false);

    GameObject* loaderObject = GameObject::Create("LoadingManager");
    loaderObject->SetActive(false);
    auto* loader = loaderObject->AddComponent<VarnelKit::LoadingManager>();
    loader->loadingScreen = screen;
    loader->sceneFadder = animator;
    loader->loadingText = text;
    loaderObject->SetActive(true);
    return loaderObject;
}

} // namespace content
