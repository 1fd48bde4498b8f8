#include "content/Environment.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Script/BuildingManager.h"
#include "Script/CameraManager.h"
#include "Script/DamageNumbers.h"
#include "Script/EnemyManager.h"
#include "Script/FollowMainCamera.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/Spike.h"
#include "Script/UIManager.h"
#include "Script/Wall.h"
#include "content/BoostEffectLook.h"
#include "content/BuildingTemplate.h"
#include "content/DefenceDataReader.h"
#include "content/EnemyTemplates.h"
#include "content/GameDataReader.h"
#include "content/KitObjects.h"
#include "content/Screens.h"
#include "content/ScreensUi.h"
#include "content/Shapes.h"
#include "content/TemplateParts.h"
#include "content/WaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/CameraBrain.h"
#include "engine/platform/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using engine::GameObject;
using engine::VirtualCamera;

// The views look down at 23 degrees; the tower manager's drag undoes exactly this tilt.
constexpr float kTilt = 23;
// Half the height of the home screen's orthographic view: a six-storey tower fits between the top bar and
// the button groups.
constexpr float kHomeViewSize = 12;
constexpr float kFieldOfView = 60;
// Renderers on this layer are drawn by the 3D-world camera only (nothing uses it yet).
constexpr int kWorld3DLayer = 8;
constexpr int kGameViews = 6;
constexpr glm::vec4 kSandColor{1.0f, 0.9f, 0.42f, 1};
// Levels this far behind the stored one can no longer be played in this scene, so they get no wave set.
constexpr int kWaveSetWindow = 100;
// A stored level so far out that its index passes this is not a level anyone reached by playing; it gets
// no wave set (the tower manager reports it) rather than a list of a billion empty entries.
constexpr int kMaxWaveSetIndex = 100000;

VirtualCamera* MakeView(const std::string& name, GameObject& parent, glm::vec3 position, float fov) {
    GameObject* go = GameObject::Create(name, parent.transform());
    go->transform()->SetPosition(position);
    go->transform()->SetLocalEulerAngles({kTilt, 0, 0});
    auto* view = go->AddComponent<VirtualCamera>();
    view->fieldOfView = fov;
    view->orthographicSize = kHomeViewSize;
    view->SetPriority(0);
    return view;
}

void BuildCameraRig() {
    GameObject* views = GameObject::Create("VirtualCameras");
    // The home view is orthographic and stands close in front of the tower: the drag maps the pointer's
    // height on the screen to a slot height relative to this camera's own height, which holds when the
    // screen's centre sees the tower about 1.4 below the camera (z -3.3 at this tilt).
    VirtualCamera* home = MakeView("HomeCamera", *views, {0, 6, -3.3f}, kFieldOfView);
    VirtualCamera* homeStart = MakeView("HomeStartCamera", *views, {0, 7, -3.8f}, kFieldOfView);
    VirtualCamera* upgrade = MakeView("UpgradeCamera", *views, {3.5f, 6, -11}, 45);
    upgrade->transform()->LookAt({0, 4, 0});
    VirtualCamera* game = nullptr;
    std::vector<engine::Ref<VirtualCamera>> gameViews;
    for (int n = 1; n <= kGameViews; ++n) {
        // Taller towers are seen from further back and higher up; every view looks over the tower at the
        // field beyond it, where the enemies walk in and fight at its foot.
        const float storeys = static_cast<float>(n - 1);
        VirtualCamera* view = MakeView("GameCamera" + std::to_string(n), *views,
                                       {0, 15 + 2.2f * storeys, -11 - 2.4f * storeys}, kFieldOfView);
        view->transform()->LookAt({0, 0.5f * storeys, 7});
        if (n == 1) game = view;
        gameViews.emplace_back(view);
    }

    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    auto* camera = main->AddComponent<engine::Camera>();
    main->AddComponent<engine::CameraBrain>();
    auto* manager = main->AddComponent<CameraManager>();
    manager->fov = kFieldOfView;
    manager->orthographicSize = kHomeViewSize;
    manager->homeScreenCamera = home;
    manager->homeScreenStartCamera = homeStart;
    manager->gameScreenCamera = game;
    manager->upgradeScreenCamera = upgrade;
    manager->gameScreenVirtualCameras = gameViews;
    main->transform()->SetPosition(home->transform()->position());
    main->transform()->SetRotation(home->transform()->rotation());

    GameObject* world3D = GameObject::Create("World3DCamera");
    auto* worldCamera = world3D->AddComponent<engine::Camera>();
    worldCamera->SetDepth(1);
    worldCamera->SetCullingMask(1u << kWorld3DLayer);
    auto* follower = world3D->AddComponent<FollowMainCamera>();
    follower->fov = kFieldOfView;
    follower->orthographicSize = kHomeViewSize;
    follower->mainCamera = camera;
    follower->world3DCamera = worldCamera;
}

GameObject* BuildGround(const EnvironmentLook& look) {
    // The field runs from behind the tower far out in front of it, where the enemies come from.
    GameObject* ground = MakeShape("Ground", "box", look.groundColor, {0, -0.1f, 20}, {90, 0.2f, 76});
    ground->AddComponent<engine::BoxCollider>();
    ground->AddComponent<engine::NavMeshSource>()->SetKind(engine::NavMeshSource::Kind::Walkable);
    MakeShape("Path", "box", look.pathColor, {0, 0.005f, 26}, {6, 0.02f, 52});
    // The home view stands so close that the ground in front of it lies behind its near plane; the lower
    // part of the screen then looks at the field's earthen front face.
    const glm::vec4 earth{look.groundColor.r * 0.55f, look.groundColor.g * 0.45f, look.groundColor.b * 0.4f,
                          1};
    MakeShape("Cliff", "box", earth, {0, -20.2f, 28}, {90, 40, 60});
    MakeShape("TowerPad", "cylinder", {0.55f, 0.55f, 0.58f, 1}, {0, 0.02f, 0}, {4.2f, 0.04f, 4.2f});
    return ground;
}

std::shared_ptr<engine::Material> MakeMaterial(const std::string& name, glm::vec4 color) {
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    material->color = color;
    return material;
}

/// The defence objects of the field, all hidden until the player places one: the ground patch (sand or
/// lava, framed by a dark rim so it stands out on every ground), one wall and one spike set per bought level
/// of those defences. Higher levels are taller walls of harder stone and denser, darker spike rows.
void BuildDefences(Dunmarch::UIManager& screens) {
    screens.sandData = LoadDefenceDataAsset(DefenceType::Sand, nullptr);
    screens.lavaData = LoadDefenceDataAsset(DefenceType::Lava, nullptr);
    screens.wallData = LoadDefenceDataAsset(DefenceType::Wall, nullptr);
    screens.spikeData = LoadDefenceDataAsset(DefenceType::Spike, nullptr);

    constexpr glm::vec3 kPatchAt{0, 0.03f, 10};
    constexpr float kPatchWidth = 10, kPatchDepth = 6;
    GameObject* patch = GameObject::Create("GroundDefence");
    patch->transform()->SetPosition(kPatchAt);
    auto* area = patch->AddComponent<engine::BoxCollider>();
    area->SetIsTrigger(true);
    area->SetSize({kPatchWidth, 0.2f, kPatchDepth});
    GameObject* surface = MakeShape("Surface", "box", kSandColor, kPatchAt, {kPatchWidth, 0.05f, kPatchDepth},
                                    patch->transform());
    const glm::vec4 rim{0.22f, 0.2f, 0.2f, 1};
    for (float side : {-1.0f, 1.0f}) {
        MakeShape("Rim", "box", rim, kPatchAt + glm::vec3(0, 0.02f, side * (kPatchDepth / 2 + 0.15f)),
                  {kPatchWidth + 0.6f, 0.1f, 0.3f}, patch->transform());
        MakeShape("Rim", "box", rim, kPatchAt + glm::vec3(side * (kPatchWidth / 2 + 0.15f), 0.02f, 0),
                  {0.3f, 0.1f, kPatchDepth}, patch->transform());
    }
    patch->SetActive(false);
    screens.groundDefence = patch;
    screens.groundDefenceRenderer = surface->GetComponent<engine::MeshRenderer>();
    screens.sandMaterial = MakeMaterial("Sand", kSandColor);
    screens.lavaMaterial = MakeMaterial("Lava", {1.0f, 0.22f, 0.02f, 1});

    // One object per bought level; a table of five bought levels makes five walls and five spike sets.
    const auto levels = [](const std::shared_ptr<DefenceData>& table) {
        return table && !table->data.empty() ? static_cast<int>(table->data.size()) - 1 : 0;
    };
    GameObject* walls = GameObject::Create("Walls");
    const int wallLevels = levels(screens.wallData);
    for (int level = 1; level <= wallLevels; ++level) {
        const float grade = wallLevels > 1 ? static_cast<float>(level - 1) / (wallLevels - 1) : 0;
        const float height = 1.2f + 0.4f * static_cast<float>(level);
        const glm::vec3 at{0, 0, 5.5f};
        GameObject* wall = GameObject::Create("Wall" + std::to_string(level), walls->transform());
        wall->transform()->SetPosition(at);
        wall->SetTag("Wall");
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->SetCenter({0, height / 2, 0});
        box->SetSize({11, height, 0.8f});
        wall->AddComponent<Wall>();
        const glm::vec4 stone{0.72f - 0.3f * grade, 0.62f - 0.22f * grade, 0.5f - 0.04f * grade, 1};
        MakeShape("Stones", "box", stone, at + glm::vec3(0, height / 2, 0), {11, height, 0.8f},
                  wall->transform());
        // Battlements along the top and a dark footing: it reads as a wall from any of the views.
        const glm::vec4 dark{stone.r * 0.6f, stone.g * 0.6f, stone.b * 0.6f, 1};
        MakeShape("Footing", "box", dark, at + glm::vec3(0, 0.15f, 0), {11.3f, 0.3f, 1.0f},
                  wall->transform());
        for (int m = 0; m < 6; ++m)
            MakeShape("Merlon", "box", stone,
                      at + glm::vec3(-5.0f + 2.0f * static_cast<float>(m), height + 0.25f, 0),
                      {1, 0.5f, 0.8f}, wall->transform());
        wall->SetActive(false);
        screens.wallObjects.emplace_back(wall);
    }

    // A spike set is raised at world y 1 and lowered at y 0, where only the tips show above the ground; its
    // trigger then lies wholly under the enemies' feet, so each rise is a new contact.
    GameObject* spikes = GameObject::Create("Spikes");
    const int spikeLevels = levels(screens.spikeData);
    constexpr float kSpikeDepth = 4;
    for (int level = 1; level <= spikeLevels; ++level) {
        const float grade = spikeLevels > 1 ? static_cast<float>(level - 1) / (spikeLevels - 1) : 0;
        const glm::vec3 at{0, 1, 8};
        GameObject* set = GameObject::Create("Spike" + std::to_string(level), spikes->transform());
        set->transform()->SetPosition(at);
        set->SetTag("Spike");
        auto* trap = set->AddComponent<engine::BoxCollider>();
        trap->SetIsTrigger(true);
        trap->SetCenter({0, -0.7f, 0});
        trap->SetSize({10, 1, kSpikeDepth});
        set->AddComponent<Spike>();
        const glm::vec4 steel{0.8f - 0.3f * grade, 0.8f - 0.35f * grade, 0.85f - 0.3f * grade, 1};
        const int columns = 3 + 2 * level;
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < columns; ++i) {
                const float x = -4.5f + 9.0f * static_cast<float>(i) / static_cast<float>(columns - 1) +
                                (row == 1 ? 0.3f : 0.0f);
                const float z = -kSpikeDepth / 2 + 0.6f + static_cast<float>(row) * (kSpikeDepth - 1.2f) / 2;
                MakeShape("Blade", "cone", steel, at + glm::vec3(x, -0.45f, z), {0.5f, 1.3f, 0.5f},
                          set->transform());
            }
        set->SetActive(false);
        screens.spikeObjects.emplace_back(set);
    }
}

/// The glow around the tower while the booster runs: sparks fanning out round its foot and rising up its
/// corners, a ring on the ground, a pulsing column and a band round the foot of each storey. It waits at
/// scale 0; its look plays and shows it while the screen manager has it scaled up.
engine::ParticleSystem* BuildBoostEffect() {
    GameObject* go = GameObject::Create("BoostParticle");
    go->transform()->SetPosition({0, 0.05f, 0});
    go->transform()->SetLocalScale({0, 0, 0});
    auto* look = go->AddComponent<BoostEffectLook>();
    constexpr glm::vec4 kSparkColor{0.85f, 1, 0.55f, 1};
    auto* effect = AddEmitter(*go, {70, 0.7f, 5, 0.5f, 88}, kSparkColor);
    effect->playOnAwake = false;
    look->sparks.emplace_back(effect);
    for (const glm::vec2 corner : {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{-1, 1}, glm::vec2{1, 1}}) {
        GameObject* riser = Group("BoostRiser", go->transform(), {1.75f * corner.x, 0, 1.75f * corner.y});
        engine::ParticleSystem* sparks = AddEmitter(*riser, {18, 1, look->sparkSpeed, 0.5f, 6}, kSparkColor);
        sparks->playOnAwake = false;
        look->sparks.emplace_back(sparks);
    }
    GameObject* glow = Group("BoostGlow", go->transform());
    Part("BoostRing", "cylinder", {kEnergyColor.r, kEnergyColor.g, kEnergyColor.b, 0.5f}, {0, 0, 0},
         {6.5f, 0.04f, 6.5f}, glow->transform());
    look->column =
        Part("BoostColumn", "cylinder", {kEnergyColor.r, kEnergyColor.g, kEnergyColor.b, look->columnAlpha},
             {0, 1, 0}, {4.2f, 2, 4.2f}, glow->transform())
            ->GetComponent<engine::MeshRenderer>();
    for (int storey = 1; storey <= 6; ++storey)
        look->bands.emplace_back(Part("BoostBand" + std::to_string(storey), "cylinder",
                                      {kEnergyColor.r, kEnergyColor.g, kEnergyColor.b, 0.55f},
                                      {0, 0.7f + look->storeyHeight * static_cast<float>(storey - 1), 0},
                                      {4.4f, 0.12f, 4.4f}, glow->transform()));
    glow->SetActive(false);
    look->glow = glow;
    return effect;
}

/// Where the enemies of an environment come onto the field: along its far edge, around the end of the
/// path, so they cross the whole field to the tower. Each environment has a front of its own.
std::vector<glm::vec3> SpawnFront(const std::string& sceneName) {
    if (sceneName == "Environment2") return {{-8, 0, 49}, {-3, 0, 52}, {3, 0, 52}, {8, 0, 49}};
    if (sceneName == "Environment3") return {{-8, 0, 47}, {-4, 0, 51}, {0, 0, 53}, {4, 0, 51}, {8, 0, 47}};
    return {{-6, 0, 50}, {0, 0, 52}, {6, 0, 50}};
}

std::vector<engine::Ref<engine::Transform>> BuildSpawnPoints(const std::string& sceneName) {
    std::vector<engine::Ref<engine::Transform>> points;
    GameObject* parent = GameObject::Create("SpawnPoints");
    int n = 0;
    for (const glm::vec3& at : SpawnFront(sceneName)) {
        GameObject* point = GameObject::Create("SpawnPoint" + std::to_string(++n), parent->transform());
        point->transform()->SetPosition(at);
        points.emplace_back(point->transform());
    }
    return points;
}

/// The nine enemy templates on a wave set.
void SetTemplates(EnemyManager& waves, const EnemyTemplates& templates) {
    waves.Enemy1Prefab = templates.For(EnemyType::Type1);
    waves.Enemy2Prefab = templates.For(EnemyType::Type2);
    waves.Enemy3Prefab = templates.For(EnemyType::Type3);
    waves.Enemy4Prefab = templates.For(EnemyType::Type4);
    waves.Enemy5Prefab = templates.For(EnemyType::Type5);
    waves.Enemy6Prefab = templates.For(EnemyType::Type6);
    waves.Boss1Prefab = templates.For(EnemyType::Boss1);
    waves.Boss2Prefab = templates.For(EnemyType::Boss2);
    waves.Boss3Prefab = templates.For(EnemyType::Boss3);
}

/// One inactive wave set per level index that this environment plays, up to the stored level; the other
/// indices stay empty. Each set has the scene's enemy templates (made once for all of them), its spawn
/// points and the waves of its level. The tower manager switches the current level's set on.
std::vector<engine::Ref<EnemyManager>> BuildWaveSets(const std::string& sceneName) {
    std::vector<engine::Ref<EnemyManager>> levelList;
    const EnemyTemplates templates = BuildEnemyTemplates();
    const std::vector<engine::Ref<engine::Transform>> spawnPoints = BuildSpawnPoints(sceneName);
    GameObject* levels = GameObject::Create("Levels");
    const int current = PlayerDataPrefs::CurrentLevel();
    const int F = kFirstSceneLevelNo, S = kSecondSceneLevelNo, T = kThirdSceneLevelNo;
    // Counted up to the stored level itself (inclusive), which may be the largest int there is.
    for (int level = current > kWaveSetWindow ? current - kWaveSetWindow : 0; level <= current; ++level) {
        const int index = BuildingManager::LevelIndex(level, F, S, T);
        if (sceneName == BuildingManager::EnvironmentSceneName(level, F, S, T) && index >= 0 &&
            index <= kMaxWaveSetIndex) {
            if (static_cast<size_t>(index) >= levelList.size())
                levelList.resize(static_cast<size_t>(index) + 1);
            GameObject* set = GameObject::Create("Level" + std::to_string(index), levels->transform());
            set->SetActive(false);
            auto* waves = set->AddComponent<EnemyManager>();
            SetTemplates(*waves, templates);
            waves->spawnPoints = spawnPoints;
            // Data that cannot be read has been logged by its reader; the set then has no waves.
            ApplyWaveSet(*waves, level);
            levelList[static_cast<size_t>(index)] = waves;
        }
        if (level == current) break;
    }
    return levelList;
}

void BuildTowerManager(const std::string& sceneName, const std::shared_ptr<GameData>& gameData,
                       GameObject& ground) {
    std::vector<engine::Ref<EnemyManager>> levelList = BuildWaveSets(sceneName);
    GameObject* object = GameObject::Create("BuildingManager");
    object->SetActive(false); // the editor's values are in place before it wakes
    auto* manager = object->AddComponent<BuildingManager>();
    // Without a template the scene still loads; the scene check names the missing reference.
    if (gameData) manager->buildingPrefab = BuildBuildingTemplate(gameData);
    manager->spawnPoint = {0, 0.5f, 0};
    manager->spawnOffcet = {0, 2.3f, 0};
    // The guns on offer until the player pays for a loadout: the Chakri the tutorial asks for, the Bullet
    // its next hint points at, and the Laser.
    manager->unlockGunNumber = {static_cast<int>(BuildingType::ChakriBuilding),
                                static_cast<int>(BuildingType::BulletBuilding),
                                static_cast<int>(BuildingType::LaserBuilding)};
    manager->firstSceneLevelNo = kFirstSceneLevelNo;
    manager->secondSceneLevelNo = kSecondSceneLevelNo;
    manager->thirdSceneLevelNo = kThirdSceneLevelNo;
    manager->navMeshSurface = ground.GetComponent<engine::NavMeshSource>();
    manager->levelList = std::move(levelList);
    object->SetActive(true);
}

GameObject* BuildCanvas() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->SetTag("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The game's name along the top edge, between the two balance bars.
    UiText("Title", *canvas, {kTop, {400, 80}, {0, -20}}, "Tower Defence", 40, {1, 1, 1, 0.8f});
    return canvas;
}

} // namespace

void BuildEnvironment(const EnvironmentLook& look) {
    const std::shared_ptr<GameData> gameData = LoadGameDataAsset(nullptr);
    BuildCameraRig();
    GameObject* ground = BuildGround(look);
    if (look.buildProps) look.buildProps();

    // The screen manager is filled in while inactive, so it wakes with its editor data in place.
    GameObject* managerObject = GameObject::Create("UIManager");
    managerObject->SetActive(false);
    auto* screens = managerObject->AddComponent<Dunmarch::UIManager>();
    screens->gameData = gameData;
    // The bar keeps filling while the booster drains it: at the first fill rate (0.05) a full bar lasts
    // 10 s of boost, and even at the fastest (0.1) it still runs out, in 20 s.
    screens->energyDecreaseValue = 0.15f;
    BuildDefences(*screens);
    screens->boostParticleSystem = BuildBoostEffect();
    BuildTowerManager(look.sceneName, gameData, *ground);
    GameObject::Create("DamageNumbers")->AddComponent<DamageNumbers>();

    GameObject* canvas = BuildCanvas();
    BuildScreens(*screens, *canvas);
    // The kit's alert, loading screen and fader lie over every screen.
    AddKitObjects(*canvas);
    AddLoadingObjects(*canvas);
    managerObject->SetActive(true);
}

} // namespace content
