/*
 * Assembles the pieces of game templates, with small builders feeding larger ones. An empty placed
 * object is the base for canvases, effects and feedback players, while shapes come from MakeShape
 * and are then moved into the parent's frame. A health bar stacks a world canvas, a slider object
 * and the bar's two images. Health bars and effects are handed back switched off, so whoever uses
 * them has to activate the right object.
 */
#include "content/TemplateParts.h"

#include "content/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace content {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;

// A canvas 120 units wide is 1.2 world units wide under an unscaled parent.
constexpr float kCanvasScale = 0.01f; // world units per canvas unit
// ScreensUi.h has a constant of the same name with other values; including it here would make the
// name ambiguous in AddBar.
const glm::vec4 kBarBackColor{0.05f, 0.05f, 0.07f, 0.9f};

engine::Image* AddDecoration(GameObject& go, glm::vec4 color, const std::string& sprite) {
    auto* image = go.AddComponent<engine::Image>();
    image->color = color;
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}

} // namespace

GameObject* Group(const std::string& name, Transform* parent, glm::vec3 local, glm::vec3 euler) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

GameObject* Part(const std::string& name, const std::string& mesh, glm::vec4 color, glm::vec3 local,
                 glm::vec3 scale, Transform* parent, glm::vec3 euler) {
    // MakeShape sets a world position, so the zero is only a placeholder that the local position
    // replaces on the next line. The scale needs no second step, as MakeShape already sets it
    // locally.
    GameObject* go = MakeShape(name, mesh, color, glm::vec3(0), scale, parent);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

GameObject* WorldCanvas(const std::string& name, Transform* parent, glm::vec3 local, glm::vec2 size,
                        glm::vec3 euler) {
    GameObject* go = Group(name, parent, local, euler);
    go->transform()->SetLocalScale(glm::vec3(kCanvasScale));
    go->AddComponent<RectTransform>()->sizeDelta = size;
    go->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    return go;
}

engine::Slider* AddBar(GameObject& go, glm::vec2 size, glm::vec4 fillColor, const std::string& sprite) {
    auto* slider = go.AddComponent<engine::Slider>();
    GameObject* back = GameObject::Create("Background", go.transform());
    back->AddComponent<RectTransform>()->sizeDelta = size;
    AddDecoration(*back, kBarBackColor, sprite);
    GameObject* fill = GameObject::Create("Fill", go.transform());
    auto* fillRect = fill->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size make the fill follow the rect of `go`, while
    // the background has the fixed `size`. The two line up only if `size` matches the rect of
    // `go`, as MakeHealthBar ensures by passing one size to both.
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {1, 1};
    fillRect->sizeDelta = {0, 0};
    AddDecoration(*fill, fillColor, sprite);
    slider->fillRect = fillRect;
    return slider;
}

engine::Slider* MakeHealthBar(Transform* parent, glm::vec3 local, glm::vec3 euler, glm::vec2 size,
                              glm::vec4 fillColor, const std::string& sprite) {
    GameObject* bar = WorldCanvas("HealthBar", parent, local, size, euler);
    GameObject* sliderObject = GameObject::Create("HealthSlider", bar->transform());
    sliderObject->AddComponent<RectTransform>()->sizeDelta = size;
    engine::Slider* slider = AddBar(*sliderObject, size, fillColor, sprite);
    // The range is set before the value, so that 1 means a full bar.
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetValue(1);
    // This switches off the canvas, not the slider's own object, so activating the returned
    // slider's object alone does not show the bar; its parent must be activated.
    bar->SetActive(false);
    return slider;
}

engine::ParticleSystem* AddEmitter(GameObject& go, const Emission& emission, glm::vec4 color) {
    auto* system = go.AddComponent<engine::ParticleSystem>();
    system->emissionRate = emission.rate;
    system->startLifetime = emission.lifetime;
    system->startSpeed = emission.speed;
    system->startSize = emission.size;
    system->coneAngle = emission.cone;
    system->startColor = color;
    return system;
}

engine::ParticleSystem* MakeEffect(const std::string& name, Transform* parent, glm::vec3 local,
                                   glm::vec3 euler, const Emission& emission, glm::vec4 color) {
    GameObject* go = Group(name, parent, local, euler);
    engine::ParticleSystem* effect = AddEmitter(*go, emission, color);
    go->SetActive(false);
    return effect;
}

engine::FeedbackPlayer* MakeFeedback(const std::string& name, Transform* parent, glm::vec3 local,
                                     const std::string& feedback, engine::FeedbackKind kind, float duration) {
    // Left active, unlike the object MakeEffect builds, and not rotated, since Group's default
    // angles apply.
    auto* player = Group(name, parent, local)->AddComponent<engine::FeedbackPlayer>();
    player->feedbackName = feedback;
    player->kind = kind;
    player->duration = duration;
    return player;
}

} // namespace content
