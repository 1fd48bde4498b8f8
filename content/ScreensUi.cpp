/*
 * Creates the interface objects from which the screens are put together, each as a child of a
 * given parent. UiObject places a box of fixed size and UiFill one that follows its parent; the
 * images, texts, buttons, sliders and hands are built on these two. Plain images and texts let
 * taps through, while buttons and visible backdrops keep images that can take them. AddScreen
 * makes a screen's root, hidden at first, and registers it with the UIManager; dialogs and their
 * parts then go under that root.
 */
#include "content/ScreensUi.h"

#include <algorithm>

#include "Script/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content {

using engine::GameObject;

// One point serves as both anchors and the pivot, so `position` is the distance between that point
// of the box and the same point of the parent. A 110-unit box at kTopRight with {-20, -20} keeps
// 20 units clear of the top and right edges; y grows upwards.
GameObject* UiObject(const std::string& name, GameObject& parent, const UiPlace& place) {
    GameObject* go = GameObject::Create(name, parent.transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = place.anchor;
    rect->anchorMax = place.anchor;
    rect->pivot = place.anchor;
    rect->sizeDelta = place.size;
    rect->SetAnchoredPosition(place.position);
    return go;
}

// The anchors sit in opposite corners of the parent, so sizeDelta is the difference from the
// parent's size: zero means an exact fit, also after the parent is resized.
GameObject* UiFill(const std::string& name, GameObject& parent) {
    GameObject* go = GameObject::Create(name, parent.transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return go;
}

engine::Image* UiImage(const std::string& name, GameObject& parent, const UiPlace& place, glm::vec4 color,
                       const std::string& sprite) {
    auto* image = UiObject(name, parent, place)->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = sprite;
    // Decoration must not catch taps, or an icon on a button would block it. A caller that needs a
    // tappable image adds the component itself.
    image->raycastTarget = false;
    return image;
}

engine::Text* UiText(const std::string& name, GameObject& parent, const UiPlace& place,
                     const std::string& text, int fontSize, glm::vec4 color) {
    auto* label = UiObject(name, parent, place)->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// Leaves the image's raycastTarget alone, since the image is what receives the button's taps. An
// empty label creates no text child, so callers can add their own icon and text.
engine::Button* UiButton(const std::string& name, GameObject& parent, const UiPlace& place,
                         const std::string& label, glm::vec4 color) {
    GameObject* go = UiObject(name, parent, place);
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = "rounded";
    auto* button = go->AddComponent<engine::Button>();
    if (!label.empty()) {
        auto* text = UiFill("Text", *go)->AddComponent<engine::Text>();
        text->SetText(label);
        // The text takes 42 percent of the button's height, cut to a whole number and capped at
        // 56: a height of 90 gives 37, while 140 would give 58.8 and so gets 56.
        text->fontSize = static_cast<int>(std::min(place.size.y * 0.42f, 56.0f));
        text->raycastTarget = false;
    }
    return button;
}

engine::Slider* UiSlider(const std::string& name, GameObject& parent, const UiPlace& place,
                         glm::vec4 fillColor) {
    GameObject* go = UiObject(name, parent, place);
    auto* back = go->AddComponent<engine::Image>();
    back->color = kBarBackColor;
    back->sprite = "rounded";
    back->raycastTarget = false;
    GameObject* fill = UiFill("Fill", *go);
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->color = fillColor;
    fillImage->sprite = "rounded";
    fillImage->raycastTarget = false;
    auto* slider = go->AddComponent<engine::Slider>();
    // The slider shows its value by resizing this rectangle, which starts out stretched over the
    // whole bar.
    slider->fillRect = engine::RectTransform::Of(*fill);
    slider->SetInteractable(false); // set by code only
    // Starts the bar at zero without calling change listeners.
    slider->SetValueWithoutNotify(0);
    return slider;
}

// The hand is a point without size, and its parts are placed around it, so moving this one object
// moves them all. None of the parts takes taps, so the button beneath still gets them. It starts
// hidden.
GameObject* UiHand(const std::string& name, GameObject& parent, glm::vec2 position) {
    GameObject* hand = UiObject(name, parent, {kCentre, {0, 0}, position});
    constexpr glm::vec4 kEdge{0.1f, 0.05f, 0.0f, 1};
    constexpr glm::vec4 kBright{1.0f, 0.85f, 0.1f, 1};
    // The fingertip on the spot itself, small enough to leave the label beside it readable.
    UiImage("TipEdge", *hand, {kCentre, {76, 76}, {0, 0}}, kEdge, "circle");
    // Smaller than the dark disc behind it by 16 units, which leaves an edge 8 units wide all
    // round.
    UiImage("Tip", *hand, {kCentre, {60, 60}, {0, 0}}, kBright, "circle");
    UiImage("TipCentre", *hand, {kCentre, {20, 20}, {0, 0}}, kEdge, "circle");
    // The badge, down and to the right of the tip.
    UiImage("BadgeEdge", *hand, {kCentre, {164, 88}, {84, -84}}, kEdge);
    UiImage("Badge", *hand, {kCentre, {150, 74}, {84, -84}}, kBright);
    UiText("Text", *hand, {kCentre, {150, 74}, {84, -84}}, "TAP", 48, kEdge);
    hand->SetActive(false);
    return hand;
}

// A point without size that moves along with its parent. A hand created under it touches the spot
// when its own anchored position is {0, 0}.
GameObject* UiAimPoint(GameObject& parent, glm::vec2 position) {
    return UiObject("HandPoint", parent, {kCentre, {0, 0}, position});
}

// Changes the first text found under the button, inactive ones included, and does nothing if there
// is none. It replaces the size UiButton worked out from the height.
void SetLabelSize(engine::Button& button, int fontSize) {
    if (engine::Text* label = button.gameObject()->GetComponentInChildren<engine::Text>(true))
        label->fontSize = fontSize;
}

engine::Text* UiTextAligned(const std::string& name, GameObject& parent, const UiPlace& place,
                            const std::string& text, int fontSize, glm::vec4 color,
                            engine::TextAnchor alignment) {
    engine::Text* label = UiText(name, parent, place, text, fontSize, color);
    label->alignment = alignment;
    return label;
}

// Each call appends an entry to gameScreens, so a screen should be added only once.
GameObject* AddScreen(Dunmarch::UIManager& screens, GameObject& canvas, ScreenName screen,
                      glm::vec4 backdrop) {
    GameObject* root = UiFill(ScreenObjectName(screen), canvas);
    // A visible backdrop is an image whose raycastTarget is left as created, unlike those from
    // UiImage. With alpha 0 there is no image at all, so the root itself stops no taps.
    if (backdrop.a > 0) root->AddComponent<engine::Image>()->color = backdrop;
    root->SetActive(false);
    screens.gameScreens.push_back({screen, root});
    return root;
}

GameObject* UiDialog(GameObject& screen, const std::string& title, const UiPlace& place) {
    // Opaque: whatever screen lies under a pop-up must not show through its text.
    const glm::vec4 opaque{kPanelColor.r, kPanelColor.g, kPanelColor.b, 1};
    GameObject* panel = UiImage("Panel", screen, place, opaque)->gameObject();
    // The title is 280 narrower than the panel, leaving 140 units free on each side. The close
    // button needs 110 + 20 = 130 of them on the right.
    UiText("Title", *panel, {kTop, {place.size.x - 280, 130}, {0, -30}}, title, 72);
    return panel;
}

// Only places the button; the caller has to attach the listener that closes the screen.
engine::Button* UiCloseButton(const std::string& name, GameObject& panel) {
    return UiButton(name, panel, {kTopRight, {110, 110}, {-20, -20}}, "X", kStopColor);
}

} // namespace content
