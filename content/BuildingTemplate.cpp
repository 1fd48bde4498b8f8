#include "content/BuildingTemplate.h"

#include <algorithm>
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "Script/AutoDestroy.h"
#include "Script/Building.h"
#include "Script/Bullet.h"
#include "Script/Chakri.h"
#include "Script/FireCollider.h"
#include "Script/GameData.h"
#include "Script/Grenade.h"
#include "Script/GunCard.h"
#include "Script/HealthController.h"
#include "content/GameDataReader.h"
#include "content/ScreensUi.h"
#include "content/TemplateParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;

// The storey stands on its slot: the building's origin is 0.5 above the floor and storeys are 2.3 apart, so
// the body spans local y -0.5 .. 1.7 and leaves a thin gap under the next one.
constexpr float kBodyBottom = -0.5f;
constexpr float kBodyHeight = 2.2f;
constexpr float kBodyWidth = 3.0f;
constexpr float kFrontZ = -kBodyWidth / 2;       // the face the home camera looks at
constexpr float kPanelZ = kFrontZ - 0.1f;        // the panels float just in front of it
constexpr glm::vec2 kPanelSize{300, 200};        // canvas units of the two side panels
constexpr float kPanelX = kBodyWidth / 2 + 1.7f; // beside the storey, clear of its face
constexpr float kMountY = 0.7f;                  // the gun mount sits at the storey's middle
constexpr float kHandZ = kFrontZ - 0.35f;        // the gun hand stands just off the front face
// Tutorial hands: big enough to read at the home view's scale, sliding in from below right onto their
// control.
constexpr float kHandSize = 80;
constexpr float kHandOffset = 70;
// Editor values of the firing: the pooled bullets per storey and the claim's horizontal reach.
constexpr int kBulletPool = 10;
constexpr float kDetectRange = 14;
constexpr float kBulletSpeed = 25;
constexpr float kBulletHitRadius = 0.15f;
constexpr float kBladeRadius = 0.45f;
// The Chakri's hand turns about the storey's vertical axis and carries the blade round the tower at this
// distance: past the walls, where the melee kinds stop to strike; the shooters stand beyond it.
constexpr float kBladeOrbit = 2.5f;
// The blade's edge is a column from just above the blade down to the ground, sized for the top storey (its
// slot at y 12, the blade 0.7 above that), so melee enemies meet it under every storey.
constexpr float kBladeAbove = 0.8f;
constexpr float kBladeBelow = 12 + kMountY;
// Thrown with an impulse of 5 along the aim, this mass makes it a 10 units per second throw that lands and
// rolls on; the blast radius then covers every target in the claim's range from every storey.
constexpr float kGrenadeMass = 0.5f;
constexpr float kExplosionRadius = 5.5f;
constexpr float kFirePatchSize = 2.5f;

constexpr std::array<const char*, 6> kGunNames = {"Bullet", "Laser", "Fire", "Tesla", "Chakri", "Grenade"};

const glm::vec4 kPanelColor{0.08f, 0.1f, 0.16f, 0.8f};
const glm::vec4 kGold{0.95f, 0.78f, 0.2f, 1};
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kHandColor{1.0f, 0.9f, 0.75f, 1};
const glm::vec4 kHandMarkColor{0.3f, 0.2f, 0.1f, 1};

// The walls of one level's model, bottom on the floor.
void Walls(GameObject& model, glm::vec4 color, float inset = 0) {
    const float w = kBodyWidth - inset;
    Part("Walls", "box", color, {0, kBodyBottom + kBodyHeight / 2, 0}, {w, kBodyHeight, w},
         model.transform());
}

GameObject* MakeLevelModel(int level, Transform* parent) {
    GameObject* model = Group("Level" + std::to_string(level) + "Model", parent);
    Transform* t = model->transform();
    const float top = kBodyBottom + kBodyHeight;
    switch (level) {
    case 1: // a timber hut
        Walls(*model, {0.66f, 0.46f, 0.26f, 1});
        Part("Roof", "box", {0.42f, 0.26f, 0.14f, 1}, {0, top - 0.1f, 0}, {3.2f, 0.2f, 3.2f}, t);
        Part("Door", "box", {0.3f, 0.18f, 0.1f, 1}, {-0.9f, kBodyBottom + 0.5f, kFrontZ - 0.02f},
             {0.6f, 1.0f, 0.05f}, t);
        break;
    case 2: // stone with corner pillars
        Walls(*model, {0.58f, 0.58f, 0.6f, 1}, 0.2f);
        for (int i = 0; i < 4; ++i) {
            const float x = (i % 2 ? 1 : -1) * 1.35f, z = (i / 2 ? 1 : -1) * 1.35f;
            Part("Pillar" + std::to_string(i + 1), "cylinder", {0.75f, 0.75f, 0.72f, 1},
                 {x, kBodyBottom + kBodyHeight / 2, z}, {0.45f, kBodyHeight, 0.45f}, t);
        }
        Part("Roof", "box", {0.38f, 0.42f, 0.5f, 1}, {0, top - 0.1f, 0}, {3.1f, 0.2f, 3.1f}, t);
        break;
    case 3: // red brick with battlements and windows
        Walls(*model, {0.7f, 0.28f, 0.22f, 1});
        for (int i = 0; i < 3; ++i)
            Part("Window" + std::to_string(i + 1), "box", {0.15f, 0.12f, 0.12f, 1},
                 {-1.0f + 1.0f * static_cast<float>(i), 0.9f, kFrontZ - 0.02f}, {0.4f, 0.5f, 0.05f}, t);
        for (int i = 0; i < 4; ++i) {
            const float x = (i % 2 ? 1 : -1) * 1.25f, z = (i / 2 ? 1 : -1) * 1.25f;
            Part("Merlon" + std::to_string(i + 1), "box", {0.8f, 0.38f, 0.3f, 1}, {x, top - 0.15f, z},
                 {0.5f, 0.3f, 0.5f}, t);
        }
        break;
    default: // steel keep with gold bands and round towers
        Walls(*model, {0.28f, 0.38f, 0.6f, 1}, 0.3f);
        for (int i = 0; i < 4; ++i) {
            const float x = (i % 2 ? 1 : -1) * 1.3f, z = (i / 2 ? 1 : -1) * 1.3f;
            Part("Tower" + std::to_string(i + 1), "cylinder", {0.22f, 0.3f, 0.5f, 1},
                 {x, kBodyBottom + kBodyHeight / 2, z}, {0.7f, kBodyHeight, 0.7f}, t);
        }
        Part("LowerBand", "box", kGold, {0, kBodyBottom + 0.35f, 0}, {2.85f, 0.12f, 2.85f}, t);
        Part("UpperBand", "box", kGold, {0, top - 0.3f, 0}, {2.85f, 0.12f, 2.85f}, t);
        Part("Emblem", "sphere", kGold, {0, 1.15f, kFrontZ + 0.12f}, {0.5f, 0.5f, 0.1f}, t);
        break;
    }
    model->SetActive(level == 1);
    return model;
}

// --- Guns -------------------------------------------------------------------------------------------
// Each gun points along its mount's +z, the way the mount turns to face a shot.

GameObject* Marker(const std::string& name, Transform* parent, glm::vec3 local) {
    return Group(name, parent, local);
}

engine::LineRenderer* AddLine(GameObject& go, glm::vec4 color) {
    auto* line = go.AddComponent<engine::LineRenderer>();
    line->SetColor(color);
    return line;
}

void MakeGuns(Building& b, Transform* mount) {
    const glm::vec4 steel{0.3f, 0.32f, 0.36f, 1};
    const glm::vec3 along(90, 0, 0); // a cylinder lying along +z

    GameObject* bullet = Group("BulletGun", mount);
    Part("Base", "box", steel, {0, 0, 0}, {0.6f, 0.4f, 0.6f}, bullet->transform());
    Part("Barrel", "cylinder", {0.15f, 0.15f, 0.17f, 1}, {0, 0.05f, 0.6f}, {0.16f, 0.9f, 0.16f},
         bullet->transform(), along);
    b.bulletSpawnPosition = Marker("BulletSpawnPosition", bullet->transform(), {0, 0.05f, 1.1f})->transform();
    b.bulletGunObject = bullet;

    GameObject* laser = Group("LaserGun", mount);
    Part("Base", "box", {0.85f, 0.85f, 0.9f, 1}, {0, 0, 0}, {0.5f, 0.3f, 0.5f}, laser->transform());
    Part("Emitter", "cylinder", {0.9f, 0.9f, 0.95f, 1}, {0, 0.05f, 0.5f}, {0.08f, 0.8f, 0.08f},
         laser->transform(), along);
    Part("Lens", "sphere", {1, 0.1f, 0.15f, 1}, {0, 0.05f, 0.92f}, {0.16f, 0.16f, 0.16f}, laser->transform());
    b.laserStartPoint = Marker("LaserStartPoint", laser->transform(), {0, 0.05f, 1.0f})->transform();
    b.laserShooterLineRenderer = AddLine(*Group("LaserBeam", laser->transform()), {1, 0.15f, 0.2f, 1});
    b.laserEndPointParticle = MakeFeedback("LaserEndPoint", laser->transform(), glm::vec3(0), "LaserEnd",
                                           engine::FeedbackKind::BeamEnd, 0.2f);
    b.laserGunObject = laser;

    GameObject* fire = Group("FlameThrowerGun", mount);
    Part("Tank", "capsule", {0.8f, 0.2f, 0.1f, 1}, {0, 0, -0.1f}, {0.35f, 0.25f, 0.35f}, fire->transform(),
         along);
    Part("Nozzle", "cone", {0.25f, 0.25f, 0.25f, 1}, {0, 0, 0.55f}, {0.3f, 0.5f, 0.3f}, fire->transform(),
         along);
    GameObject* muzzle = Marker("FireStartSpawnPosition", fire->transform(), {0, 0, 0.85f});
    b.fireStartSpawnPosition = muzzle->transform();
    GameObject* flame = Group("FireEffect", fire->transform(), {0, 0, 0.85f}, along); // emits along +z
    auto* flames = AddEmitter(*flame, {.rate = 60, .lifetime = 0.5f, .speed = 6, .size = 0.3f, .cone = 12},
                              {1, 0.55f, 0.1f, 1});
    flames->playOnAwake = false;
    b.fireEffect = flames;
    b.flameThrowerGun = fire;

    GameObject* tesla = Group("TeslaTower", mount);
    Part("Base", "cylinder", steel, {0, -0.1f, 0}, {0.5f, 0.2f, 0.5f}, tesla->transform());
    for (int i = 0; i < 3; ++i)
        Part("Coil" + std::to_string(i + 1), "cylinder", {0.75f, 0.45f, 0.2f, 1},
             {0, 0.05f + 0.14f * static_cast<float>(i), 0},
             {0.42f - 0.06f * static_cast<float>(i), 0.07f, 0.42f}, tesla->transform());
    Part("Orb", "sphere", {0.4f, 0.85f, 1, 1}, {0, 0.55f, 0}, {0.28f, 0.28f, 0.28f}, tesla->transform());
    b.teslaStartSpawnPosition =
        Marker("TeslaStartSpawnPosition", tesla->transform(), {0, 0.55f, 0})->transform();
    b.teslaLineRenderer = AddLine(*Group("TeslaArc", tesla->transform()), {0.5f, 0.9f, 1, 1});
    b.teslaTowerObject = tesla;

    // The mount stands on the hand, turned half round: back along its -z by the hand's own offset is the
    // storey's axis, where the Chakri's hand pivots.
    GameObject* chakri = Group("ChakriContainer", mount, {0, 0, kHandZ});
    Part("Hub", "cylinder", steel, {0, 0, 0}, {0.35f, 0.3f, 0.35f}, chakri->transform());
    Part("Arm", "box", steel, {0, 0, kBladeOrbit / 2}, {0.12f, 0.12f, kBladeOrbit - 0.2f},
         chakri->transform());
    GameObject* blade = Group("ChakriBlade", chakri->transform(), {0, 0, kBladeOrbit});
    Part("Disc", "cylinder", {0.82f, 0.84f, 0.88f, 1}, {0, 0, 0}, {0.8f, 0.05f, 0.8f}, blade->transform());
    for (int i = 0; i < 6; ++i)
        Part("Tooth" + std::to_string(i + 1), "box", {0.9f, 0.92f, 0.95f, 1},
             glm::vec3(0.42f * glm::cos(glm::radians(60.0f * i)), 0,
                       0.42f * glm::sin(glm::radians(60.0f * i))),
             {0.16f, 0.04f, 0.16f}, blade->transform(), {0, 60.0f * static_cast<float>(i) + 45, 0});
    blade->AddComponent<Chakri>();
    b.chakriObject = blade;
    b.chakriContainer = chakri;

    GameObject* grenade = Group("GrenadeGun", mount);
    Part("Base", "box", {0.35f, 0.4f, 0.22f, 1}, {0, -0.05f, 0}, {0.7f, 0.3f, 0.7f}, grenade->transform());
    // A short, wide tube tipped up at 45 degrees.
    Part("Mortar", "cylinder", {0.25f, 0.3f, 0.18f, 1}, {0, 0.25f, 0.15f}, {0.4f, 0.6f, 0.4f},
         grenade->transform(), {45, 0, 0});
    b.grenadeSpawnPoint = Marker("GrenadeSpawnPoint", grenade->transform(), {0, 0.5f, 0.4f})->transform();
    b.grenadeGunObject = grenade;

    for (GameObject* gun : {bullet, laser, fire, tesla, chakri, grenade}) gun->SetActive(false);
}

// --- Shots and effects ------------------------------------------------------------------------------

// The beam, the flame and the arc: hidden until a shot shows them, bright enough to read against any ground.
void SetUpGunEffects(Building& b) {
    if (engine::ParticleSystem* flame = b.fireEffect.get()) flame->gameObject()->SetActive(false);
    if (engine::LineRenderer* beam = b.laserShooterLineRenderer.get()) {
        beam->startColor = {1, 0.9f, 0.9f, 1}; // white-hot at the lens, red at the target
        beam->endColor = {1, 0.1f, 0.15f, 1};
        beam->SetEnabled(false);
    }
    if (engine::LineRenderer* arc = b.teslaLineRenderer.get()) {
        arc->startColor = {0.85f, 0.97f, 1, 1};
        arc->endColor = {0.35f, 0.75f, 1, 1};
        arc->gameObject()->SetActive(false);
    }

    // The blade hits what it sweeps through: a trigger carried by a kinematic body, so the moving blade
    // meets enemies without pushing them. The trigger reaches the ground whatever the storey, since the
    // enemies it is for walk there. Its hand is the arm it swings on.
    GameObject* blade = b.chakriObject.get();
    if (!blade) return;
    auto* edge = blade->AddComponent<engine::BoxCollider>();
    edge->SetIsTrigger(true);
    edge->SetCenter({0, (kBladeAbove - kBladeBelow) / 2, 0});
    edge->SetSize({2 * kBladeRadius, kBladeAbove + kBladeBelow, 2 * kBladeRadius});
    blade->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    Chakri* chakri = blade->GetComponent<Chakri>();
    if (!chakri) chakri = blade->AddComponent<Chakri>();
    if (GameObject* arm = b.chakriContainer.get()) chakri->hand = arm->transform();
    chakri->sparkParticles = MakeFeedback("ChakriSparks", blade->transform(), glm::vec3(0), "ChakriSpark",
                                          engine::FeedbackKind::Sparks, 0.2f);
}

// A pooled bullet: it waits switched off; its trigger meets enemies, its kinematic body carries the trigger
// along the flight.
GameObject* MakeBulletTemplate() {
    GameObject* root = GameObject::CreateTemplate("Bullet");
    root->SetActive(false);
    Part("Body", "sphere", {1, 0.85f, 0.2f, 1}, glm::vec3(0), glm::vec3(0.18f), root->transform());
    root->AddComponent<Bullet>()->speed = kBulletSpeed;
    auto* hit = root->AddComponent<engine::SphereCollider>();
    hit->SetIsTrigger(true);
    hit->SetRadius(kBulletHitRadius);
    root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return root;
}

// The burst of a grenade's explosion, gone by itself once its particles have died.
GameObject* MakeBlastTemplate() {
    GameObject* root = GameObject::CreateTemplate("GrenadeBlast");
    auto* burst = AddEmitter(*root, {.rate = 0, .lifetime = 0.6f, .speed = 7, .size = 0.45f, .cone = 180},
                             {1, 0.6f, 0.15f, 1});
    burst->loop = false;
    burst->duration = 0.2f;
    burst->burstCount = 60;
    burst->gravityModifier = 0.5f;
    root->AddComponent<AutoDestroy>()->timeToDestroy = 1.0f;
    return root;
}

// A thrown grenade: a solid ball under gravity that lands and rolls where the throw takes it.
GameObject* MakeGrenadeTemplate() {
    GameObject* root = GameObject::CreateTemplate("Grenade");
    Part("Body", "sphere", {0.25f, 0.35f, 0.15f, 1}, glm::vec3(0), glm::vec3(0.3f), root->transform());
    Part("Pin", "cylinder", {0.75f, 0.75f, 0.7f, 1}, {0, 0.17f, 0}, {0.08f, 0.08f, 0.08f}, root->transform());
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(kGrenadeMass);
    root->AddComponent<engine::SphereCollider>()->SetRadius(0.15f);
    auto* grenade = root->AddComponent<Grenade>();
    grenade->explosionRadius = kExplosionRadius;
    grenade->blastParticleSystem = MakeBlastTemplate();
    return root;
}

// The flame patch, spawned with its centre at height 1: a trigger box from the ground to 2 units up (an
// enemy's body), a glowing floor and flames rising from it.
GameObject* MakeFirePatchTemplate() {
    GameObject* root = GameObject::CreateTemplate("FireCollider");
    Part("Glow", "box", {1, 0.45f, 0.1f, 0.45f}, {0, -0.97f, 0}, {kFirePatchSize, 0.05f, kFirePatchSize},
         root->transform());
    auto* area = root->AddComponent<engine::BoxCollider>();
    area->SetIsTrigger(true);
    area->SetSize({kFirePatchSize, 2, kFirePatchSize});
    root->AddComponent<FireCollider>();
    AddEmitter(*Group("Flames", root->transform(), {0, -0.95f, 0}),
               {.rate = 50, .lifetime = 0.6f, .speed = 2.5f, .size = 0.35f, .cone = 25}, {1, 0.5f, 0.1f, 1});
    return root;
}

// --- UI ---------------------------------------------------------------------------------------------

RectTransform* Place(GameObject& go, glm::vec2 size, glm::vec2 position) {
    auto* rect = go.AddComponent<RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

GameObject* Ui(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 position) {
    GameObject* go = GameObject::Create(name, parent);
    Place(*go, size, position);
    return go;
}

engine::Image* AddImage(GameObject& go, glm::vec4 color, const std::string& sprite = "rounded",
                        bool takesHits = true) {
    auto* image = go.AddComponent<engine::Image>();
    image->color = color;
    image->sprite = sprite;
    image->raycastTarget = takesHits;
    return image;
}

engine::Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                    glm::vec2 size, glm::vec2 position, glm::vec4 color = kWhite) {
    GameObject* go = Ui(name, parent, size, position);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

engine::Button* MakeButton(const std::string& name, Transform* parent, glm::vec4 color, glm::vec2 size,
                           glm::vec2 position) {
    GameObject* go = Ui(name, parent, size, position);
    AddImage(*go, color);
    return go->AddComponent<engine::Button>();
}

// A hand of the tutorial, hidden until the progress asks for it. Made after its control's other children,
// so it is drawn over them; it takes no taps, so the control under it still gets them.
GameObject* Hand(const std::string& name, Transform* parent, glm::vec2 position = {kHandOffset, -kHandOffset},
                 float size = kHandSize) {
    GameObject* hand = Ui(name, parent, {size, size}, position);
    AddImage(*hand, kHandColor, "circle", false);
    Label("Mark", hand->transform(), "^", static_cast<int>(size * 0.7f), {size, size}, {0, 0},
          kHandMarkColor);
    hand->SetActive(false);
    return hand;
}

void MakeBuildingPanel(Building& b, const GameData* data, Transform* building) {
    GameObject* canvas =
        WorldCanvas("BuildingDataCanvas", building, {-kPanelX, kMountY, kPanelZ}, kPanelSize);
    GameObject* panel = Ui("BuildingDataContainer", canvas->transform(), kPanelSize, {0, 0});
    AddImage(*panel, kPanelColor, "rounded", false);
    BuildingUIData& record = *b.buildData;
    record.buildingDataContainer = panel;

    // A new building's starting record: level 1 with the first row's health and price.
    record.buildingLevel = 1;
    if (data && !data->buildData.empty()) {
        record.hpValue = data->buildData[0].health;
        record.upgradeValue = data->buildData[0].upgradeCost;
    }
    Transform* p = panel->transform();
    record.buildingLevelText = Label("BuildingLevelText", p, "LVL . 1", 34, {280, 44}, {0, 72});
    record.buildingHPText =
        Label("BuildingHPText", p, "HP  " + std::to_string(record.hpValue), 30, {280, 40}, {0, 30});

    GameObject* upgradeUi = Ui("BuildingHealthUpgradeUI", p, {280, 70}, {0, -25});
    upgradeUi->SetActive(false); // shown once the building carries a gun
    record.buildingHealthUpgradeUI = upgradeUi;
    engine::Button* upgrade =
        MakeButton("UpgradeBtn", upgradeUi->transform(), {0.2f, 0.65f, 0.3f, 1}, {200, 60}, {0, 0});
    upgrade->AddPersistentListener(b, "OnUpgradeBuildingBtnClick");
    record.upgradeButton = upgrade;
    record.buildingUpgradeText = Label("BuildingUpgradeText", upgrade->transform(),
                                       std::to_string(record.upgradeValue), 30, {120, 50}, {20, 0});
    GameObject* coin = Ui("CoinIcon", upgrade->transform(), {34, 34}, {-60, 0});
    AddImage(*coin, kGold, "circle", false);
    record.coinIcon = coin;
    b.upgradeHealthHandIcon = Hand("UpgradeHealthHandIcon", upgrade->transform());

    engine::Button* sell = MakeButton("RemoveBuildBtn", p, {0.75f, 0.2f, 0.2f, 1}, {140, 44}, {0, -78});
    Label("Text", sell->transform(), "SELL", 26, {140, 44}, {0, 0});
    sell->AddPersistentListener(b, "OnSellBuilding");
    sell->gameObject()->SetActive(false); // shown while more than one building stands
    b.removeBuildBtn = sell;
}

void MakeGunCard(Building& b, int type, const GameData* data, Transform* row) {
    const std::string gun = kGunNames[static_cast<size_t>(type)];
    GameObject* card = Ui(gun + "Card", row, {90, 150}, {0, 0});
    AddImage(*card, {0.16f, 0.2f, 0.3f, 1}, "rounded", false);
    auto* script = card->AddComponent<GunCard>();
    Transform* c = card->transform();
    Label("NameText", c, gun, 22, {90, 28}, {0, 58});
    // Each gun in the colour the gun-select pop-up gives it, so the two read alike.
    GameObject* icon = Ui("Icon", c, {52, 52}, {0, 20});
    engine::Image* iconImage =
        AddImage(*icon, kShopGunColors[static_cast<size_t>(type)], gun + "Icon", false);
    engine::Button* buy = MakeButton("UnlockBtn", c, {0.2f, 0.65f, 0.3f, 1}, {84, 44}, {0, -45});
    const int price = data && static_cast<size_t>(type) < data->weapons.size()
                          ? data->weapons[static_cast<size_t>(type)].gunUnlockCost
                          : 0;
    engine::Text* priceText =
        Label("PriceText", buy->transform(), std::to_string(price), 20, {60, 40}, {10, 0});
    AddImage(*Ui("CoinIcon", buy->transform(), {20, 20}, {-28, 0}), kGold, "circle", false);
    buy->AddPersistentListener(b, "OnSelectGun", type);
    script->SetUnlockBtn(buy);
    script->unlockCost = price;
    card->SetActive(false);

    GunCardData entry;
    entry.gunType = static_cast<BuildingType>(type);
    entry.cardScript = script;
    entry.gunCard = card;
    entry.upgradeCost = priceText;
    entry.gunIcon = iconImage;
    b.gunCardList.push_back(entry);
    // Shown where they stand, on the card's buy button.
    if (type == static_cast<int>(BuildingType::BulletBuilding))
        b.bulletHandIcon = Hand("BulletHandIcon", c, {20, -70});
    if (type == static_cast<int>(BuildingType::ChakriBuilding))
        b.chakriHandIcon = Hand("ChakriHandIcon", c, {20, -70});
}

// Separators on the step bar: after an always-present first cell, each shown line takes an equal cell and
// draws its mark on the cell's left edge, so n - 1 lines mark the steps of an n-step bar.
void MakeSliderLines(Building& b, Transform* slider, glm::vec2 size, int count) {
    GameObject* row = Ui("Lines", slider, size, {0, 0});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childControlWidth = false;
    layout->childForceExpandWidth = true;
    layout->childAlignment = engine::TextAnchor::MiddleLeft;
    Ui("LineStart", row->transform(), {0, size.y}, {0, 0});
    for (int i = 0; i < count; ++i) {
        GameObject* line = Ui("Line" + std::to_string(i + 1), row->transform(), {0, size.y}, {0, 0});
        GameObject* mark = GameObject::Create("Mark", line->transform());
        auto* rect = mark->AddComponent<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0, 1};
        rect->sizeDelta = {4, 0};
        AddImage(*mark, {0.9f, 0.9f, 0.95f, 1}, "", false);
        line->SetActive(false);
        b.lines.emplace_back(line);
    }
}

int LargestStepCount(const GameData* data) {
    size_t largest = 5;
    if (data)
        for (const weaponData& weapon : data->weapons)
            for (const weaponLevelData& level : weapon.levelData)
                largest = std::max(largest, level.weaponLevelDetailData.size());
    return static_cast<int>(largest);
}

void MakeGunPanel(Building& b, const GameData* data, Transform* building) {
    GameObject* canvas = WorldCanvas("GunCanvas", building, {kPanelX, kMountY, kPanelZ}, kPanelSize);
    Transform* root = canvas->transform();

    // The select-gun button holds the offered cards, so they go with it once a gun is bought.
    engine::Button* select = MakeButton("SelectGunBtn", root, kPanelColor, kPanelSize, {0, 0});
    select->AddPersistentListener(b, "OnGunSelectBtnClick");
    Transform* s = select->transform();
    Label("Text", s, "SELECT GUN", 28, {280, 36}, {0, 78});
    GameObject* cards = Ui("GunCardParent", s, {290, 150}, {0, -18});
    auto* row = cards->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 6;
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    b.gunCardParent = cards;
    for (int type = 0; type < static_cast<int>(kGunNames.size()); ++type)
        MakeGunCard(b, type, data, cards->transform());
    // The hand lands in the button's top corner beside its title, clear of the cards' names and prices, so a
    // tap on the hand opens the gun choice.
    GameObject* handPoint = Ui("SelectBtnHandPoint", s, {0, 0}, {-112, 94});
    b.selectBtnHandIcon = Hand("SelectBtnHandIcon", handPoint->transform(), {kHandOffset, -kHandOffset}, 64);
    select->gameObject()->SetActive(false); // a new building's spawn shows it
    b.selectGunBtn = select->gameObject();

    GameObject* card = Ui("GunUpgradeCard", root, kPanelSize, {0, 0});
    AddImage(*card, kPanelColor, "rounded", false);
    Transform* c = card->transform();
    GameObject* icon = Ui("GunUpgradeIcon", c, {60, 60}, {-110, 62});
    b.gunUpgradeIcon = AddImage(*icon, {0.85f, 0.85f, 0.9f, 1}, "BulletIcon", false);
    b.levelText = Label("LevelText", c, "LVL . 1", 32, {180, 44}, {30, 62});
    const glm::vec2 barSize{260, 26};
    engine::Slider* bar =
        AddBar(*Ui("UpgradeSlider", c, barSize, {0, 16}), barSize, {0.3f, 0.75f, 1, 1}, "rounded");
    bar->SetWholeNumbers(true);
    b.upgradeSlider = bar;
    MakeSliderLines(b, bar->transform(), barSize, LargestStepCount(data) - 1);
    Label("DamageLabel", c, "DMG", 24, {70, 34}, {-95, -24});
    b.damageText = Label("DamageText", c, "0", 28, {120, 34}, {0, -24});
    engine::Button* upgrade = MakeButton("UpgradeGunBtn", c, {0.2f, 0.65f, 0.3f, 1}, {200, 54}, {0, -70});
    upgrade->AddPersistentListener(b, "OnUpgradeGun");
    b.upgradeCostText = Label("UpgradeCostText", upgrade->transform(), "0", 28, {120, 46}, {20, 0});
    AddImage(*Ui("CoinIcon", upgrade->transform(), {30, 30}, {-60, 0}), kGold, "circle", false);
    b.upgradeGunHandIcon = Hand("UpgradeGunHandIcon", upgrade->transform());
    card->SetActive(false); // shown once a gun is mounted
    b.gunUpgradeCard = card;
}

} // namespace

GameObject* BuildBuildingTemplate(const std::shared_ptr<GameData>& given) {
    // The shipped asset unless the caller brings its own numbers.
    const std::shared_ptr<GameData> gameData = given ? given : LoadGameDataAsset(nullptr);
    const GameData* data = gameData.get();
    GameObject* root = GameObject::CreateTemplate("Building");
    root->SetTag("Building");
    Transform* t = root->transform();
    auto* body = root->AddComponent<engine::BoxCollider>();
    body->SetCenter({0, kBodyBottom + kBodyHeight / 2, 0});
    body->SetSize({kBodyWidth, kBodyHeight, kBodyWidth});
    // The guns sit on the face away from the field and shoot through their own tower: a trigger meets the
    // enemies' bullets without stopping a thrown grenade.
    body->SetIsTrigger(true);

    auto* health = root->AddComponent<HealthController>();
    health->isBuilding = true;
    auto* b = root->AddComponent<Building>();
    b->healthController = health;
    b->gameData = gameData;
    b->thresholdDistanceToDetectEnemy = kDetectRange;
    b->bulletPoolSize = kBulletPool;
    for (const char* gun : kGunNames) b->gunIconList.push_back(std::string(gun) + "Icon");

    GameObject* levels = Group("Levels", t);
    for (int level = 1; level <= 4; ++level)
        b->buildingLevels.emplace_back(MakeLevelModel(level, levels->transform()));
    b->centerTransform = Group("Center", t, {0, kMountY, 0})->transform();

    GameObject* hand = Group("HandParent", t, {0, kMountY, kHandZ});
    hand->SetActive(false); // the first frame shows it for a mounted gun
    b->handParent = hand;
    GameObject* gunParent = Group("GunParent", hand->transform());
    b->gunParentTransform = gunParent->transform();
    // Aiming turns the mount's forward axis away from the target, so the guns face the mount's back.
    MakeGuns(*b, Group("Guns", gunParent->transform(), glm::vec3(0), {0, 180, 0})->transform());

    SetUpGunEffects(*b);

    b->bulletPrefab = MakeBulletTemplate();
    b->grenadePrefab = MakeGrenadeTemplate();
    b->fireCollidePrefab = MakeFirePatchTemplate();

    MakeBuildingPanel(*b, data, t);
    MakeGunPanel(*b, data, t);

    engine::Slider* slider = MakeHealthBar(t, {0, kBodyBottom + kBodyHeight + 0.05f, kPanelZ}, glm::vec3(0),
                                           {240, 24}, {0.3f, 0.85f, 0.3f, 1}, "rounded");
    health->healthSlider = slider;
    b->healthBar = slider->transform()->parent()->gameObject();

    // The first building's drop from the sky: a rocket flame under it, then smoke where it lands.
    b->buildingRocketParticle =
        MakeEffect("BuildingRocketParticle", t, {0, kBodyBottom, 0}, {180, 0, 0},
                   {.rate = 80, .lifetime = 0.5f, .speed = 6, .size = 0.35f, .cone = 15}, {1, 0.6f, 0.15f, 1})
            ->gameObject();
    engine::ParticleSystem* smoke = MakeEffect(
        "BuildingSmokeParticle", t, {0, kBodyBottom + 0.1f, 0}, {0, 0, 0},
        {.rate = 15, .lifetime = 1.5f, .speed = 1.5f, .size = 0.6f, .cone = 85}, {0.7f, 0.7f, 0.7f, 0.8f});
    smoke->loop = false;
    smoke->duration = 1.5f;
    smoke->burstCount = 30;
    b->buildingSmokeParticle = smoke->gameObject();
    return root;
}

} // namespace content
