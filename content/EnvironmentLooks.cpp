/*
 * Gives the three battlefields their scenery and colours. Each public builder packs a scene name,
 * two colours and a props function into an EnvironmentLook for BuildEnvironment, so the props
 * function is passed on here, not called. When run, it creates one root object and hangs its
 * shapes beneath it, using small helpers for the repeated props. Props that move get a
 * VarnelKit::AnimationScript, set up once and then left to run.
 */
#include "content/EnvironmentLooks.h"

#include <cmath>
#include <string>

#include "content/Environment.h"
#include "content/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "kit/AnimationScript.h"

namespace content {
namespace {

using engine::GameObject;

// Props stand beside the field (|x| from 9 on), never on the enemies' path or the tower's slots.
struct Spot {
    // Ground position and a size. The helpers multiply their own proportions by the size, while
    // the dune and lava pool loops use it directly as the x scale, so values are not
    // interchangeable between them.
    float x, z, size;
};

// The trunk's centre height and y scale share the factor 0.9, so change both together. Size also
// tints the crown: 0.9 gives a green of 0.545, 1.4 gives 0.57.
void Tree(GameObject& parent, const Spot& at) {
    MakeShape("Trunk", "cylinder", {0.45f, 0.3f, 0.18f, 1}, {at.x, 0.9f * at.size, at.z},
              {0.4f * at.size, 0.9f * at.size, 0.4f * at.size}, parent.transform());
    MakeShape("Crown", "sphere", {0.2f, 0.5f + 0.05f * at.size, 0.2f, 1}, {at.x, 2.4f * at.size, at.z},
              {1.8f * at.size, 1.8f * at.size, 1.8f * at.size}, parent.transform());
}

void Cactus(GameObject& parent, const Spot& at) {
    const glm::vec4 green{0.3f, 0.55f, 0.3f, 1};
    MakeShape("Stem", "capsule", green, {at.x, 1.2f * at.size, at.z},
              {0.6f * at.size, 1.2f * at.size, 0.6f * at.size}, parent.transform());
    MakeShape("Arm", "capsule", green, {at.x + 0.55f * at.size, 1.5f * at.size, at.z},
              {0.35f * at.size, 0.5f * at.size, 0.35f * at.size}, parent.transform());
    MakeShape("Arm", "capsule", green, {at.x - 0.5f * at.size, 1.1f * at.size, at.z},
              {0.35f * at.size, 0.4f * at.size, 0.35f * at.size}, parent.transform());
}

// The centre lies at 0.25 of the size, less than half the 0.7 y scale, so the underside sinks
// slightly below height 0.
void Rock(GameObject& parent, const Spot& at, glm::vec4 color) {
    MakeShape("Rock", "sphere", color, {at.x, 0.25f * at.size, at.z},
              {1.2f * at.size, 0.7f * at.size, at.size}, parent.transform());
}

/// Sits on a prop and turns it, bobs it or shuttles it, as the kit's decoration does.
void Spin(GameObject& prop, float speed) {
    auto* spin = prop.AddComponent<VarnelKit::AnimationScript>();
    spin->isAnimated = true;
    spin->isRotating = true;
    // The axis is z, so a disc must be tipped 90 degrees about x, as the coin and the sun are, to
    // spin upright instead of tumbling.
    spin->rotationAngle = {0, 0, 1};
    spin->rotationSpeed = speed;
}

// --- A green meadow with trees, a pond and a few moving curiosities ---------------------------------

void MeadowProps() {
    GameObject* props = GameObject::Create("Meadow");
    for (const Spot& at : {Spot{-11, -4, 1.1f}, Spot{12, -2, 1.3f}, Spot{-13, 8, 1.0f}, Spot{10.5f, 12, 0.9f},
                           Spot{-10, 20, 1.2f}, Spot{13, 24, 1.4f}, Spot{-14, 34, 1.3f}, Spot{11, 40, 1.0f}})
        Tree(*props, at);
    MakeShape("Pond", "cylinder", {0.3f, 0.55f, 0.85f, 1}, {-11, 0.02f, 28}, {6, 0.04f, 4},
              props->transform());
    for (const Spot& at : {Spot{9.5f, 4, 0.6f}, Spot{-9.5f, 14, 0.7f}, Spot{10, 30, 0.5f}})
        MakeShape("Bush", "sphere", {0.3f, 0.62f, 0.28f, 1}, {at.x, 0.35f, at.z},
                  {at.size * 2, at.size, at.size * 2}, props->transform());

    // A turning coin, a bobbing beacon and a cart shuttling along the meadow's edge.
    GameObject* coin = MakeShape("Coin", "cylinder", {1.0f, 0.82f, 0.2f, 1}, {-9, 1.5f, 2}, {1, 0.1f, 1},
                                 props->transform());
    // Stood on its rim: its own z axis then points down, so turning about it spins the coin upright.
    coin->transform()->SetLocalEulerAngles({90, 0, 0});
    Spin(*coin, 120);

    GameObject* beacon = MakeShape("Beacon", "sphere", {0.3f, 0.8f, 1.0f, 1}, {9, 1.5f, 8},
                                   {0.8f, 0.8f, 0.8f}, props->transform());
    // Its own z axis points up, so the bob is vertical.
    beacon->transform()->SetLocalEulerAngles({-90, 0, 0});
    // One script both bobs and pulses the beacon; the pulse runs from 0.7 to 0.9, around the 0.8
    // it is built with.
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

    GameObject* cart =
        MakeShape("Cart", "box", {0.6f, 0.4f, 0.25f, 1}, {13, 0.5f, 6}, {1, 1, 1.5f}, props->transform());
    auto* shuttle = cart->AddComponent<VarnelKit::AnimationScript>();
    shuttle->ShouldUseTween = true;
    shuttle->TweenMove = true;
    // Matches where the cart is built, so it does not jump when the tween begins. Only z differs
    // at the end, 12 units on. Keep x 13 between z 6 and 18 clear, or the cart drives through
    // whatever stands there.
    shuttle->TweenMoveStartPos = {13, 0.5f, 6};
    shuttle->TweenMoveEndPos = {13, 0.5f, 18};
    shuttle->TimeDurationOfTweenMove = 3;
    shuttle->Loop = true;
}

// --- A desert of dunes, cacti and a far pyramid ------------------------------------------------------

void DesertProps() {
    GameObject* props = GameObject::Create("Desert");
    for (const Spot& at : {Spot{-10, -3, 1.0f}, Spot{11, 5, 1.2f}, Spot{-12, 15, 0.9f}, Spot{10, 22, 1.1f},
                           Spot{-11, 33, 1.3f}, Spot{12, 38, 1.0f}})
        Cactus(*props, at);
    // Centred at height 0, so just the upper half of each sphere rises as a mound. Size 6 scales
    // to 6 by 2.1 by 9.6, longest along z.
    for (const Spot& at : {Spot{-15, 8, 6}, Spot{15, 16, 7}, Spot{-15, 42, 8}})
        MakeShape("Dune", "sphere", {0.88f, 0.76f, 0.5f, 1}, {at.x, 0, at.z},
                  {at.size, at.size * 0.35f, at.size * 1.6f}, props->transform());
    for (const Spot& at : {Spot{9, -1, 0.8f}, Spot{-9.5f, 26, 1.1f}, Spot{9.5f, 31, 0.7f}})
        Rock(*props, at, {0.62f, 0.5f, 0.38f, 1});
    // Backdrop beyond the last dune at z 42, hence an x closer to the middle than the props beside
    // the field. Cones are centred at half their y scale, here 5 of 10, to stand on the ground.
    MakeShape("Pyramid", "cone", {0.85f, 0.7f, 0.42f, 1}, {-6, 5, 60}, {14, 10, 14}, props->transform());
    GameObject* sun = MakeShape("SunDisc", "cylinder", {1.0f, 0.85f, 0.4f, 1}, {14, 24, 66}, {6, 0.1f, 6},
                                props->transform());
    sun->transform()->SetLocalEulerAngles({90, 0, 0});
    Spin(*sun, 10);
}

// --- A volcanic waste: black rock, lava pools and a smoking volcano ---------------------------------

void VolcanicProps() {
    GameObject* props = GameObject::Create("Volcanic");
    const glm::vec4 basalt{0.2f, 0.18f, 0.19f, 1};
    for (const Spot& at : {Spot{-10, -2, 1.2f}, Spot{11, 3, 1.5f}, Spot{-12, 14, 1.8f}, Spot{10, 21, 1.1f},
                           Spot{-10.5f, 30, 1.4f}, Spot{12, 36, 1.7f}})
        Rock(*props, at, basalt);
    for (const Spot& at : {Spot{-11, 6, 3}, Spot{12, 14, 2.5f}, Spot{-12, 24, 3.5f}, Spot{11, 44, 3}})
        MakeShape("LavaPool", "cylinder", {1.0f, 0.4f, 0.08f, 1}, {at.x, 0.02f, at.z},
                  {at.size, 0.04f, at.size * 0.7f}, props->transform());
    for (const Spot& at : {Spot{9.5f, 9, 0.6f}, Spot{-9.5f, 38, 0.8f}})
        MakeShape("Crystal", "cone", {0.75f, 0.3f, 0.9f, 1}, {at.x, at.size, at.z},
                  {at.size, at.size * 2, at.size}, props->transform());

    MakeShape("Volcano", "cone", {0.28f, 0.22f, 0.2f, 1}, {8, 7, 62}, {26, 14, 26}, props->transform());
    // The volcano, centred at 7 with a y scale of 14, peaks at 14; this flattened sphere at 13.5
    // covers the tip.
    GameObject* crater = MakeShape("Crater", "sphere", {1.0f, 0.45f, 0.1f, 1}, {8, 13.5f, 62}, {4, 1.5f, 4},
                                   props->transform());
    auto* smoke = GameObject::Create("Smoke", crater->transform())->AddComponent<engine::ParticleSystem>();
    // Uses the same coordinates as the crater, not an offset from it, so cone, crater and smoke
    // must be moved together.
    smoke->transform()->SetPosition({8, 14.5f, 62});
    // Six particles a second living four seconds make about 24 at once, under the cap of 40.
    smoke->emissionRate = 6;
    smoke->startLifetime = 4;
    smoke->startSpeed = 1.5f;
    smoke->startSize = 1.5f;
    smoke->startColor = {0.35f, 0.33f, 0.33f, 0.7f};
    smoke->coneAngle = 15;
    smoke->maxParticles = 40;
}

} // namespace

// The look is filled by position, and ground and path colours share a type, so swapping them would
// still compile.
void BuildEnvironment1() {
    BuildEnvironment({kEnvironment1, {0.42f, 0.62f, 0.3f, 1}, {0.58f, 0.47f, 0.32f, 1}, MeadowProps});
}

void BuildEnvironment2() {
    BuildEnvironment({kEnvironment2, {0.86f, 0.73f, 0.47f, 1}, {0.72f, 0.57f, 0.36f, 1}, DesertProps});
}

void BuildEnvironment3() {
    BuildEnvironment({kEnvironment3, {0.27f, 0.24f, 0.24f, 1}, {0.4f, 0.22f, 0.16f, 1}, VolcanicProps});
}

} // namespace content
