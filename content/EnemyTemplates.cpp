/*
 * Assembles one enemy template per stats record from plain shapes, components and the references
 * between them. BuildEnemyTemplates picks the Look at the record's type value and passes both to
 * MakeEnemy, so appearance comes from the table here and tuning from the data. MakeEnemy sets up
 * the root with its collider and agent, lets MakeBody build the figure, then adds one of two
 * animation set-ups and the parts around it. The Body struct carries the pieces that later steps
 * must wire into the pose and the EnemyController. The white material and the bullet hole are made
 * once and shared between the templates.
 */
#include "content/EnemyTemplates.h"

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "Script/AutoDestroy.h"
#include "Script/BulletHole.h"
#include "Script/EnemyAttack.h"
#include "Script/EnemyBullet.h"
#include "Script/EnemyController.h"
#include "Script/HealthController.h"
#include "Script/ThrowHeadObject.h"
#include "content/EnemyDataReader.h"
#include "content/Shapes.h"
#include "content/TemplateParts.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/MeshAnimator.h"
#include "engine/anim/ProceduralPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;

// Length of kLooks and the upper bound for a type value used as an index.
constexpr int kKindCount = 9;
// Values below this go to the type array and the rest to boss, shifted down by it: 9 - 6 = 3
// entries, the size of that array.
constexpr int kTypeCount = 6;

// Body proportions in the template's own units (its scale makes a kind big or small); the origin is at
// the feet, +z is where it faces.
constexpr float kHipY = 0.8f;
// With arms 0.7 long the hands hang at 1.55 - 0.7 = 0.85, just above the hips.
constexpr float kShoulderY = 1.55f;
constexpr float kHeadY = 1.85f;
constexpr float kHeadSize = 0.45f;
constexpr float kArmLength = 0.7f;
// Clear of the collider's top at 2.1. The root's scale multiplies it, so on the Warlord at size
// 2.1 the bar floats about 5.1 above the feet.
constexpr float kBarY = 2.45f;
constexpr glm::vec2 kBarSize{120, 14};
constexpr float kAgentRadius = 0.45f;
// Where in the attack pass the blow lands; a shooter fires a little later, when its arm, and the gun in
// its hand, points straight ahead again, so its bullets leave below the top of a one-storey tower.
constexpr float kHitAt = 0.85f;
constexpr float kShotAt = 0.9f;
// Used for both the visible ball and its trigger, so the two stay the same size.
constexpr float kBulletRadius = 0.15f;

// Each value needs its own case in MakeWeapon, because the case sets the main part whose renderer
// is read after the switch.
enum class Weapon { Club, Dagger, Rifle, Axe, Crossbow, SwordAndShield, Hammer, Cannon, GreatSword };
enum class Headgear { None, Cap, Hood, Helmet, Horns, Crown };

// The appearance of one kind. Skin covers head and arms; cloth covers the torso, darkened for the
// legs, and much of the headgear.
struct Look {
    // Also the stem of the other template names: "Grunt" gives "GruntHead", and a shooter such as
    // "Gunner" also gives "GunnerBullet".
    const char* name;
    glm::vec4 skin;
    glm::vec4 cloth;
    // Colours the striking part; an axe or hammer keeps a wooden handle. A darker shade of it
    // colours the shooter's bullets.
    glm::vec4 weaponColor;
    // Uniform scale of the whole template. Objects made outside the root, such as the thrown head,
    // do not inherit it.
    float size;
    // Widens torso, limbs, collider and agent but leaves heights alone, so joints and the bar sit
    // at the same local height for every kind.
    float bulk;
    Weapon weapon;
    Headgear headgear;
    // Chooses between the two animation set-ups; a ragdoll is built only when this is true.
    bool meshAnimated;
};

// One look per EnemyType, in that order.
const Look kLooks[kKindCount] = {
    {"Grunt",
     {0.45f, 0.7f, 0.3f, 1},
     {0.45f, 0.3f, 0.18f, 1},
     {0.5f, 0.33f, 0.18f, 1},
     1.0f,
     1.0f,
     Weapon::Club,
     Headgear::None,
     false},
    {"Runner",
     {0.95f, 0.6f, 0.2f, 1},
     {0.3f, 0.2f, 0.15f, 1},
     {0.82f, 0.82f, 0.88f, 1},
     0.85f,
     0.8f,
     Weapon::Dagger,
     Headgear::None,
     true},
    {"Gunner",
     {0.85f, 0.7f, 0.55f, 1},
     {0.2f, 0.4f, 0.85f, 1},
     {0.15f, 0.15f, 0.18f, 1},
     1.0f,
     1.0f,
     Weapon::Rifle,
     Headgear::Cap,
     false},
    {"Brute",
     {0.6f, 0.4f, 0.75f, 1},
     {0.35f, 0.2f, 0.45f, 1},
     {0.55f, 0.55f, 0.6f, 1},
     1.3f,
     1.35f,
     Weapon::Axe,
     Headgear::None,
     true},
    {"Slinger",
     {0.85f, 0.7f, 0.55f, 1},
     {0.9f, 0.78f, 0.2f, 1},
     {0.45f, 0.3f, 0.15f, 1},
     0.95f,
     0.9f,
     Weapon::Crossbow,
     Headgear::Hood,
     true},
    {"Knight",
     {0.85f, 0.7f, 0.55f, 1},
     {0.62f, 0.64f, 0.7f, 1},
     {0.88f, 0.88f, 0.92f, 1},
     1.1f,
     1.1f,
     Weapon::SwordAndShield,
     Headgear::Helmet,
     false},
    {"Ogre",
     {0.8f, 0.25f, 0.18f, 1},
     {0.35f, 0.22f, 0.12f, 1},
     {0.35f, 0.35f, 0.4f, 1},
     1.8f,
     1.4f,
     Weapon::Hammer,
     Headgear::Horns,
     false},
    {"Cannoneer",
     {0.2f, 0.55f, 0.55f, 1},
     {0.12f, 0.3f, 0.32f, 1},
     {0.2f, 0.2f, 0.22f, 1},
     1.9f,
     1.3f,
     Weapon::Cannon,
     Headgear::Helmet,
     true},
    {"Warlord",
     {0.25f, 0.25f, 0.3f, 1},
     {0.1f, 0.1f, 0.12f, 1},
     {0.9f, 0.75f, 0.2f, 1},
     2.1f,
     1.3f,
     Weapon::GreatSword,
     Headgear::Crown,
     false},
};

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kEyes{0.08f, 0.08f, 0.1f, 1};
const glm::vec4 kGold{0.95f, 0.78f, 0.2f, 1};
const glm::vec4 kSteel{0.6f, 0.62f, 0.66f, 1};
const glm::vec4 kBone{0.92f, 0.88f, 0.78f, 1};
const glm::vec4 kWood{0.45f, 0.3f, 0.15f, 1};
// Because of the turn, the y of the scale becomes the length along z: the club, 0.8 long and
// centred at 0.35, ends at 0.75, where its knob sits.
const glm::vec3 kAlongZ{90, 0, 0}; // a cylinder lying along +z

// Scales the colour channels and keeps alpha, so a translucent colour stays as translucent as it
// was.
glm::vec4 Darker(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Reads through the pointer unchecked, so it must be given an existing object.
engine::MeshRenderer* RendererOf(GameObject* go) { return go->GetComponent<engine::MeshRenderer>(); }

// --- Body -----------------------------------------------------------------------------------------

struct Body {
    // Kept as a renderer, not an object, because the controller needs the renderer and AddPose can
    // still reach its transform.
    engine::MeshRenderer* torso = nullptr;
    GameObject* head = nullptr;
    // The four limb entries are the empty pivots at the joints, not the boxes that hang from them.
    Transform* leftArm = nullptr;
    Transform* rightArm = nullptr;
    Transform* leftLeg = nullptr;
    Transform* rightLeg = nullptr;
    engine::MeshRenderer* weapon = nullptr;
    GameObject* muzzle = nullptr;
};

// Offsets and sizes are in the head's own units, as the pieces are its children: 0.42 up is 0.42 *
// 0.45 = 0.19 in the template's units.
void MakeHeadgear(const Look& look, Transform* head) {
    switch (look.headgear) {
    case Headgear::None:
        break;
    case Headgear::Cap:
        Part("Cap", "cylinder", look.cloth, {0, 0.42f, 0}, {0.95f, 0.25f, 0.95f}, head);
        Part("Peak", "box", Darker(look.cloth, 0.7f), {0, 0.32f, 0.45f}, {0.7f, 0.06f, 0.4f}, head);
        break;
    case Headgear::Hood:
        Part("Hood", "cone", look.cloth, {0, 0.55f, 0}, {1.05f, 0.9f, 1.05f}, head);
        break;
    case Headgear::Helmet:
        Part("Helmet", "sphere", kSteel, {0, 0.22f, 0}, {1.1f, 0.8f, 1.1f}, head);
        Part("Crest", "box", Darker(look.cloth, 0.8f), {0, 0.62f, 0}, {0.12f, 0.3f, 0.8f}, head);
        break;
    case Headgear::Horns:
        // The opposite turns about z lean the tips outwards, away from each other.
        Part("LeftHorn", "cone", kBone, {-0.4f, 0.45f, 0}, {0.22f, 0.6f, 0.22f}, head, {0, 0, 30});
        Part("RightHorn", "cone", kBone, {0.4f, 0.45f, 0}, {0.22f, 0.6f, 0.22f}, head, {0, 0, -30});
        break;
    case Headgear::Crown:
        Part("Crown", "cylinder", kGold, {0, 0.5f, 0}, {0.8f, 0.25f, 0.8f}, head);
        // Gives x of -0.25, 0 and 0.25, a row along the front of the crown.
        for (int i = 0; i < 3; ++i)
            Part("Spike" + std::to_string(i + 1), "cone", kGold,
                 {-0.25f + 0.25f * static_cast<float>(i), 0.75f, 0.3f}, {0.15f, 0.3f, 0.15f}, head);
        break;
    }
}

// The weapon in the right hand, pointing forward while the arm hangs; the muzzle is where bullets start.
void MakeWeapon(const Look& look, Body& body) {
    // Placed at the hand end of the arm's pivot and made its child, so weapon and muzzle follow
    // every swing.
    GameObject* weapon = Group("Weapon", body.rightArm, {0, -kArmLength, 0.05f});
    Transform* w = weapon->transform();
    const glm::vec4 c = look.weaponColor;
    GameObject* main = nullptr;
    // Tips are in the weapon group's space, and every case replaces this starting value.
    glm::vec3 tip{0, 0, 0.6f};
    switch (look.weapon) {
    case Weapon::Club:
        main = Part("Club", "cylinder", c, {0, 0, 0.35f}, {0.14f, 0.8f, 0.14f}, w, kAlongZ);
        Part("Knob", "sphere", Darker(c, 0.8f), {0, 0, 0.75f}, glm::vec3(0.24f), w);
        tip = {0, 0, 0.8f};
        break;
    case Weapon::Dagger:
        main = Part("Blade", "box", c, {0, 0, 0.25f}, {0.06f, 0.04f, 0.42f}, w);
        Part("Hilt", "box", kWood, {0, 0, 0.02f}, {0.16f, 0.05f, 0.06f}, w);
        tip = {0, 0, 0.46f};
        break;
    case Weapon::Rifle:
        main = Part("Barrel", "box", c, {0, 0.02f, 0.4f}, {0.1f, 0.12f, 1.0f}, w);
        Part("Stock", "box", kWood, {0, -0.06f, -0.08f}, {0.12f, 0.2f, 0.28f}, w);
        // The barrel is centred at 0.4 and 1.0 long, so it ends at 0.9; the tip lies just beyond,
        // and a bullet starts outside the gun.
        tip = {0, 0.02f, 0.92f};
        break;
    case Weapon::Axe:
        main = Part("Handle", "cylinder", kWood, {0, 0, 0.45f}, {0.09f, 1.0f, 0.09f}, w, kAlongZ);
        Part("AxeHead", "box", c, {0, 0.18f, 0.85f}, {0.06f, 0.5f, 0.35f}, w);
        tip = {0, 0.18f, 0.95f};
        break;
    case Weapon::Crossbow:
        main = Part("Stock", "box", c, {0, 0, 0.3f}, {0.1f, 0.1f, 0.7f}, w);
        Part("Bow", "box", Darker(c, 0.6f), {0, 0, 0.6f}, {0.8f, 0.06f, 0.06f}, w);
        tip = {0, 0.02f, 0.68f};
        break;
    // The braces give the shield variable a scope of its own; without them the later case labels
    // would jump over its initialisation, which does not compile.
    case Weapon::SwordAndShield: {
        main = Part("Blade", "box", c, {0, 0, 0.5f}, {0.07f, 0.04f, 0.9f}, w);
        Part("Guard", "box", kGold, {0, 0, 0.06f}, {0.32f, 0.05f, 0.05f}, w);
        // Hangs from the left arm, so both arms must exist before the weapon is made.
        GameObject* shield = Group("Shield", body.leftArm, {-0.05f, -kArmLength * 0.7f, 0.16f});
        // The quarter turn about y brings the thin 0.08 side to face forward, leaving a board 0.5
        // wide and 0.6 high in front of the arm.
        Part("Board", "box", look.cloth, {0, 0, 0}, {0.08f, 0.6f, 0.5f}, shield->transform(), {0, 90, 0});
        Part("Boss", "sphere", kGold, {0, 0, 0.05f}, glm::vec3(0.14f), shield->transform());
        tip = {0, 0, 0.95f};
        break;
    }
    case Weapon::Hammer:
        main = Part("Handle", "cylinder", kWood, {0, 0, 0.55f}, {0.12f, 1.3f, 0.12f}, w, kAlongZ);
        Part("HammerHead", "box", c, {0, 0, 1.2f}, {0.5f, 0.5f, 0.7f}, w);
        tip = {0, 0, 1.55f};
        break;
    case Weapon::Cannon: // carried low, at the hip: the boss is tall and the tower's first storey is not
        main = Part("Barrel", "cylinder", c, {0, -0.1f, 0.45f}, {0.42f, 1.2f, 0.42f}, w, kAlongZ);
        Part("Band", "cylinder", kGold, {0, -0.1f, 0.95f}, {0.48f, 0.1f, 0.48f}, w, kAlongZ);
        // Same rule as for the rifle: 0.45 + 1.2 / 2 = 1.05 is the barrel's end, and the tip sits
        // 0.03 past it.
        tip = {0, -0.1f, 1.08f};
        break;
    case Weapon::GreatSword:
        main = Part("Blade", "box", c, {0, 0, 0.9f}, {0.12f, 0.05f, 1.6f}, w);
        Part("Guard", "box", Darker(c, 0.7f), {0, 0, 0.08f}, {0.55f, 0.08f, 0.08f}, w);
        tip = {0, 0, 1.7f};
        break;
    }
    body.weapon = RendererOf(main);
    // Made for melee weapons too, so every enemy has a spawn position even though only shooters
    // get a bullet.
    body.muzzle = Group("BulletSpawnPosition", w, tip);
}

// Builds the figure under the given model transform and returns the pieces that later steps have
// to wire up.
Body MakeBody(const Look& look, Transform* model) {
    Body body;
    const float b = look.bulk;
    const glm::vec4 legs = Darker(look.cloth, 0.65f);
    body.torso =
        RendererOf(Part("Body", "box", look.cloth, {0, 1.2f, 0}, {0.7f * b, 0.8f, 0.45f * b}, model));

    body.head = Part("Head", "sphere", look.skin, {0, kHeadY, 0}, glm::vec3(kHeadSize), model);
    Transform* head = body.head->transform();
    // Also in head units: the eyes lie about 0.48 from the centre of a sphere of radius 0.5, so
    // they bulge out of its front.
    Part("LeftEye", "sphere", kEyes, {-0.22f, 0.08f, 0.42f}, glm::vec3(0.16f), head);
    Part("RightEye", "sphere", kEyes, {0.22f, 0.08f, 0.42f}, glm::vec3(0.16f), head);
    MakeHeadgear(look, head);

    // Limbs hang from pivots at the shoulders and hips, so a pose turns them about the joint.
    const float shoulder = 0.35f * b + 0.1f;
    // At bulk 1 the pivot is 0.45 out, the torso reaches 0.35 and the arm is 0.09 to each side, so
    // the arm just clears the body.
    body.leftArm = Group("LeftArm", model, {-shoulder, kShoulderY, 0})->transform();
    body.rightArm = Group("RightArm", model, {shoulder, kShoulderY, 0})->transform();
    // The box is centred half its length below the pivot, which puts its upper end at the joint.
    for (Transform* arm : {body.leftArm, body.rightArm})
        Part("Arm", "box", look.skin, {0, -kArmLength / 2, 0}, {0.18f * b, kArmLength, 0.18f * b}, arm);
    const float hip = 0.18f * b;
    body.leftLeg = Group("LeftLeg", model, {-hip, kHipY, 0})->transform();
    body.rightLeg = Group("RightLeg", model, {hip, kHipY, 0})->transform();
    // Each leg is as long as the hip is high, so the feet end at y 0, the template's origin.
    for (Transform* leg : {body.leftLeg, body.rightLeg})
        Part("Leg", "box", legs, {0, -kHipY / 2, 0}, {0.22f * b, kHipY, 0.24f * b}, leg);

    // Has to follow the arms, since it hangs its groups from the pivots stored in body.
    MakeWeapon(look, body);
    return body;
}

// --- Animation ------------------------------------------------------------------------------------

engine::AnimationClip Clip(const char* name, float length, bool loop) {
    // Sets only name, length and loop flag. No limb motion is put in the clip; the limbs
    // themselves go to the ProceduralPose in AddPose.
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    return clip;
}

// Shared by both animation set-ups, so a kind strikes at the same point of the pass whichever it
// uses. The clip loops, so the enemy goes on striking for as long as it plays.
engine::AnimationClip AttackClip(const EnemyKindData& stats) {
    engine::AnimationClip clip = Clip("Attack", stats.attackSeconds, true);
    const bool shooter = stats.enemyShootType == EnemyShootingType::ShootingEnemy;
    // The method is named as text, so the compiler will not notice if it is renamed elsewhere.
    clip.AddEvent(shooter ? kShotAt : kHitAt, "AttackOnBuild");
    return clip;
}

// The controller starts walking (enemies walk from the moment they appear); each pose sets exactly one of
// its three parameters, so a transition from any state is enough.
void AddController(GameObject& model, const EnemyKindData& stats, EnemyController& enemy) {
    auto* animator = model.AddComponent<engine::Animator>();
    animator->SetClip("Walk", Clip("Walk", 1, true));
    animator->SetClip("Attack", AttackClip(stats));
    animator->SetClip("Idle", Clip("Idle", 2, true));
    // The empty first argument is what makes a transition leave from any state. Parameter and clip
    // names are plain text and must match those used by the code that sets them.
    animator->AddTransition("", "isAttack", true, "Attack");
    animator->AddTransition("", "isWalking", true, "Walk");
    animator->AddTransition("", "isIdel", true, "Idle");
    enemy.animator = animator;
    // This flag and the animator reference go together; AddMeshPlayer sets the opposite value with
    // its own player.
    enemy.isUseMeshAnimator = false;
}

// Clips in the order the enemy plays them by index: walk, attack, death, idle.
void AddMeshPlayer(GameObject& model, const EnemyKindData& stats, EnemyController& enemy) {
    auto* player = model.AddComponent<engine::MeshAnimator>();
    // The order of the pushes is the index: walk 0, attack 1, death 2, idle 3. A clip inserted in
    // between would shift the ones after it.
    player->clips.push_back(Clip("Walk", 1, true));
    player->clips.push_back(AttackClip(stats));
    // The one clip that does not loop, so a dying enemy does not fall again and again.
    player->clips.push_back(Clip("Death", 1, false));
    player->clips.push_back(Clip("Idle", 2, true));
    player->defaultClip = 0;
    enemy.meshAnimator = player;
    enemy.isUseMeshAnimator = true;
    enemy.meshAnimatorObject = &model;
}

// Used for both animation set-ups. It needs a finished Body, as it reads through the torso and
// head pointers.
void AddPose(GameObject& model, const Body& body) {
    auto* pose = model.AddComponent<engine::ProceduralPose>();
    pose->body = body.torso->transform();
    pose->head = body.head->transform();
    pose->leftArm = body.leftArm;
    pose->rightArm = body.rightArm; // the weapon swings with the arm that holds it
    pose->leftLeg = body.leftLeg;
    pose->rightLeg = body.rightLeg;
}

// What the mesh-animated kinds show at death in place of their body: a white figure lying on its back.
GameObject* MakeRagdoll(const Look& look, Transform* root, const std::shared_ptr<engine::Material>& white) {
    // A child of the root, not of the model, so the model can be hidden without hiding this figure
    // too.
    GameObject* ragdoll = Group("Ragdoll", root);
    const float b = look.bulk;
    // The torso runs from z -0.85 to -0.05 and the legs from there to 0.75, so they meet without a
    // gap. Each shape then gets the shared white material in place of its own.
    for (GameObject* shape :
         {Part("Torso", "box", kWhite, {0, 0.22f, -0.45f}, {0.7f * b, 0.45f * b, 0.8f}, ragdoll->transform()),
          Part("Legs", "box", kWhite, {0, 0.15f, 0.35f}, {0.5f * b, 0.3f * b, 0.8f}, ragdoll->transform()),
          Part("Arms", "box", kWhite, {0, 0.12f, -0.45f}, {1.2f * b, 0.18f * b, 0.18f * b},
               ragdoll->transform())})
        RendererOf(shape)->SetSharedMaterial(white);
    // Hidden in the template, so a fresh enemy does not appear with its corpse beside it.
    ragdoll->SetActive(false);
    return ragdoll;
}

// --- Parts around the body -------------------------------------------------------------------------

// The enemy burning: off until a flame's hit switches it on.
engine::ParticleSystem* MakeFireParticle(Transform* root) {
    // Centred at 1.2, the middle of the torso, and scaled with the enemy as a child of the root.
    engine::ParticleSystem* fire = MakeEffect(
        "FireParticle", root, {0, 1.2f, 0}, glm::vec3(0),
        {.rate = 30, .lifetime = 0.6f, .speed = 1.5f, .size = 0.25f, .cone = 30}, {1, 0.5f, 0.1f, 1});
    // Without this the flames would start as soon as an enemy appears.
    fire->playOnAwake = false;
    return fire;
}

// The head thrown off by a Chakri kill: the kind's head at its size, fading before it goes.
GameObject* MakeHeadTemplate(const Look& look) {
    // A template of its own, outside the enemy's hierarchy, so the kind's size has to be
    // multiplied in by hand: the Ogre's head is 0.45 * 1.8 = 0.81. Its headgear is not copied.
    GameObject* head = GameObject::CreateTemplate(std::string(look.name) + "Head");
    head->transform()->SetLocalScale(glm::vec3(kHeadSize * look.size));
    engine::MeshRenderer* renderer = AddShapeRenderer(*head, "sphere", look.skin);
    // The same offsets as in MakeBody; change both together, or the eyes will jump when the head
    // comes off.
    Part("LeftEye", "sphere", kEyes, {-0.22f, 0.08f, 0.42f}, glm::vec3(0.16f), head->transform());
    Part("RightEye", "sphere", kEyes, {0.22f, 0.08f, 0.42f}, glm::vec3(0.16f), head->transform());
    // Half a unit in local space; the object's scale brings it to the visible sphere's size.
    head->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    auto* body = head->AddComponent<engine::Rigidbody>();
    auto* thrower = head->AddComponent<ThrowHeadObject>();
    thrower->rb = body;
    auto* fade = head->AddComponent<AutoDestroy>();
    fade->isHead = true;
    fade->renderer = renderer;
    return head;
}

// A flat dark disc, slightly see-through, whose BulletHole component is given the sprite renderer
// directly.
GameObject* MakeHoleTemplate() {
    GameObject* hole = GameObject::CreateTemplate("BulletHole");
    hole->transform()->SetLocalScale(glm::vec3(0.3f));
    auto* sprite = hole->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "circle";
    sprite->color = {0.08f, 0.07f, 0.06f, 0.9f};
    hole->AddComponent<BulletHole>()->bulletHoleSpriteRenderer = sprite;
    return hole;
}

// The root's scale does not reach this separate template, so every shooter's bullet has the same
// size whatever its look.
GameObject* MakeBulletTemplate(const Look& look, float speed, GameObject* hole) {
    GameObject* bullet = GameObject::CreateTemplate(std::string(look.name) + "Bullet");
    bullet->SetActive(false); // pooled: a shot switches it on
    // Doubled because the scale is a diameter: 2 * 0.15 = 0.3 across, matching the trigger's
    // radius.
    Part("Body", "sphere", Darker(look.weaponColor, 0.6f), glm::vec3(0), glm::vec3(2 * kBulletRadius),
         bullet->transform());
    auto* collider = bullet->AddComponent<engine::SphereCollider>();
    collider->SetRadius(kBulletRadius);
    collider->SetIsTrigger(true);
    auto* shot = bullet->AddComponent<EnemyBullet>();
    shot->speed = speed;
    shot->holePrefab = hole;
    return bullet;
}

// Expects a hole whenever the stats describe a shooter; for melee kinds it may be null, as it is
// not used.
GameObject* MakeEnemy(const Look& look, const EnemyKindData& stats,
                      const std::shared_ptr<engine::Material>& white, GameObject* hole) {
    GameObject* root = GameObject::CreateTemplate(look.name);
    root->SetTag("Enemy");
    // Scales all that hangs below the root, which is why the parts can be laid out in one set of
    // proportions.
    root->transform()->SetLocalScale(glm::vec3(look.size));
    Transform* t = root->transform();

    // The collider the guns and defences meet; the kinematic body lets its contacts be reported.
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    // Centre 1.05 and height 2.1 make the capsule run from the feet at 0 to just over the top of
    // the bare head.
    capsule->SetCenter({0, 1.05f, 0});
    capsule->SetRadius(0.4f * look.bulk);
    capsule->SetHeight(2.1f);
    capsule->SetIsTrigger(true);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);

    auto* health = root->AddComponent<HealthController>();
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    // Unlike the capsule's radius, this one has the size multiplied in explicitly: 0.45 * 1.4 *
    // 1.8 = 1.13 for the Ogre.
    agent->SetRadius(kAgentRadius * look.bulk * look.size);
    agent->SetAngularSpeed(360);

    auto* enemy = root->AddComponent<EnemyController>();
    enemy->rewardType = stats.rewardType;
    enemy->enemyShootType = stats.enemyShootType;
    enemy->properties = stats.properties;
    enemy->agent = agent;
    enemy->healthController = health;
    enemy->maincollider = capsule;
    enemy->whiteMaterial = white;
    enemy->canWeShowHealthBar = true;

    // Animation, pose and figure live on this child, while collider, agent, health and controller
    // stay on the root.
    GameObject* model = Group("Model", t);
    const Body parts = MakeBody(look, model->transform());
    // Exactly one branch runs, so a kind has either a mesh player with a ragdoll or an animator
    // without one.
    if (look.meshAnimated) {
        AddMeshPlayer(*model, stats, *enemy);
        enemy->ragdollObject = MakeRagdoll(look, t, white);
    } else {
        AddController(*model, stats, *enemy);
    }
    // Sits on the same object as the animation component whose attack clip raises the event, and
    // points back to the controller on the root.
    model->AddComponent<EnemyAttack>()->controller = enemy;
    AddPose(*model, parts);

    // Despite the field's name this is the torso's plain mesh renderer; head and limbs have
    // renderers of their own.
    enemy->enemySkinnedMeshRenderer = parts.torso;
    enemy->weaponRenderer = parts.weapon;
    enemy->headTransform = parts.head;
    enemy->bulletSpawnPosition = parts.muzzle;
    enemy->headPrefab = MakeHeadTemplate(look);

    // Turned to read the right way round from the front: enemies mostly walk towards the camera's side.
    engine::Slider* bar = MakeHealthBar(t, {0, kBarY, 0}, {0, 180, 0}, kBarSize, {0.85f, 0.2f, 0.2f, 1}, "");
    health->healthSlider = bar;
    // The slider is only part of the bar; its parent is kept so that the bar can be shown or
    // hidden as a whole.
    enemy->healthBar = bar->transform()->parent();
    health->floatDamageFeedback = MakeFeedback("FloatDamage", t, {0, kBarY, 0}, "FloatDamage",
                                               engine::FeedbackKind::FloatingText, 0.6f);
    enemy->fireParticle = MakeFireParticle(t);

    // Melee kinds keep the controller's own defaults here, and a pool size given in their stats is
    // not passed on.
    if (stats.enemyShootType == EnemyShootingType::ShootingEnemy) {
        enemy->bulletPrefab = MakeBulletTemplate(look, stats.bulletSpeed, hole);
        enemy->bulletPoolSize = stats.bulletPoolSize;
    }
    return root;
}

} // namespace

// Undoes the split made when building: value 2 is type[2], value 7 is boss[7 - 6] = boss[1]. A
// value outside 0 to 8 gives null instead of reading past an array.
GameObject* EnemyTemplates::For(EnemyType kind) const {
    const int index = static_cast<int>(kind);
    if (index >= 0 && index < kTypeCount) return type[index];
    if (index >= kTypeCount && index < kKindCount) return boss[index - kTypeCount];
    return nullptr;
}

// Passes no error pointer because the caller learns of a failure from the null entries alone.
EnemyTemplates BuildEnemyTemplates() {
    const std::shared_ptr<const EnemyData> data = LoadEnemyDataAsset(nullptr);
    return data ? BuildEnemyTemplates(*data) : EnemyTemplates{};
}

EnemyTemplates BuildEnemyTemplates(const EnemyData& data) {
    EnemyTemplates templates;
    // One instance serves every enemy and ragdoll, so changing its colour at run time would change
    // them all.
    auto white = std::make_shared<engine::Material>();
    white->name = "EnemyWhite";
    white->color = kWhite;
    GameObject* hole = nullptr; // made once, for the first shooter
    for (const EnemyKindData& stats : data.kinds) {
        const int index = static_cast<int>(stats.type);
        // Guards both kLooks and the two result arrays, as data given directly need not have gone
        // through the reader.
        if (index < 0 || index >= kKindCount) continue;
        // Must run before MakeEnemy, which hands the hole to the bullet template. Data without a
        // shooter never creates one.
        if (stats.enemyShootType == EnemyShootingType::ShootingEnemy && !hole) hole = MakeHoleTemplate();
        GameObject* enemy = MakeEnemy(kLooks[index], stats, white, hole);
        // The slot follows from the type, not from the position in the list, so entries may come
        // in any order; if a kind occurs twice, the later one is kept.
        if (index < kTypeCount)
            templates.type[index] = enemy;
        else
            templates.boss[index - kTypeCount] = enemy;
    }
    return templates;
}

} // namespace content
