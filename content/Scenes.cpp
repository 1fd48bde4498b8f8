#include "content/Scenes.h"

#include <memory>
#include <string>

#include "EventManager.h"
#include "content/Content.h"
#include "content/KitObjects.h"
#include "content/Shapes.h"
#include "content/TestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/AnimationScript.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;

void BuildBoot() { GameObject::Create("EventManager")->AddComponent<EventManager>(); }

GameObject* BuildCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->AddComponent<engine::Camera>();
    // Above and behind the battlefield, looking down at its centre.
    go->transform()->SetPosition({0, 14, -16});
    go->transform()->LookAt({0, 0, 0});
    return go;
}

GameObject* BuildCanvas() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->SetTag("Canvas");
    canvas->AddComponent<engine::Canvas>();

    GameObject* title = GameObject::Create("Title", canvas->transform());
    auto* rect = title->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, 160};
    rect->SetAnchoredPosition({0, -80});
    auto* text = title->AddComponent<engine::Text>();
    text->SetText("Tower Defence");
    text->fontSize = 72;
    text->raycastTarget = false; // a label must not swallow taps meant for what lies under it
    return canvas;
}

/// Props that only make the scene feel alive: a turning coin, a bobbing beacon and a shuttling cart.
void BuildDecorations() {
    GameObject* coin = MakeShape("Coin", "cylinder", {1.0f, 0.82f, 0.2f, 1}, {-5, 1.5f, 4}, {1, 0.1f, 1});
    // Stood on its rim: its own z axis then points down, so turning about it spins the coin upright.
    coin->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* spin = coin->AddComponent<VarnelKit::AnimationScript>();
    spin->isAnimated = true;
    spin->isRotating = true;
    spin->rotationAngle = {0, 0, 1};
    spin->rotationSpeed = 120;

    GameObject* beacon =
        MakeShape("Beacon", "sphere", {0.3f, 0.8f, 1.0f, 1}, {5, 1.5f, 4}, {0.8f, 0.8f, 0.8f});
    // Its own z axis points up, so the bob is vertical.
    beacon->transform()->SetLocalEulerAngles({-90, 0, 0});
    auto* bob = beacon->AddComponent<VarnelKit::AnimationScript>();
    bob->isAnimated = true;
    bob->isFloating = true;
    bob->floatSpeed = 0.005f;
    bob->floatRate = 1;
    bob->isScaling = true;
    bob->startScale = {0.7f, 0.7f, 0.7f};
    bob->endScale = {0.9f, 0.9f, 0.9f};
    bob->scaleSpeed = 2;
    bob->scaleRate = 1;

    GameObject* cart = MakeShape("Cart", "box", {0.6f, 0.4f, 0.25f, 1}, {-4, 0.5f, 10}, {1.5f, 1, 1});
    auto* shuttle = cart->AddComponent<VarnelKit::AnimationScript>();
    shuttle->ShouldUseTween = true;
    shuttle->TweenMove = true;
    shuttle->TweenMoveStartPos = {-4, 0.5f, 10};
    shuttle->TweenMoveEndPos = {4, 0.5f, 10};
    shuttle->TimeDurationOfTweenMove = 3;
    shuttle->Loop = true;
}

void BuildEnvironment1() {
    BuildCamera();
    GameObject* ground = MakeShape("Ground", "box", {0.45f, 0.6f, 0.3f, 1}, {0, -0.1f, 0}, {24, 0.2f, 40});
    ground->AddComponent<engine::BoxCollider>();
    GameObject* canvas = BuildCanvas();
    AddKitObjects(*canvas);
    AddLoadingObjects(*canvas);
    BuildDecorations();
}

} // namespace

void RegisterScenes(engine::World& world) {
    world.RegisterScene(kBootScene, 0, BuildBoot);
    world.RegisterScene(kFirstGameScene, 1, BuildEnvironment1);
    world.RegisterScene(kTestScene, 2, BuildTestScene);
}

} // namespace content
