#pragma once
// Keeps the player's tower (up to six buildings stacked at x 0, z 0; index 0 of `buildingsList` is the top,
// `buildIndex` 1 is the top, the ground slot is at y 0.5 and slots are 2.3 apart). At its first frame it
// picks the level's wave set, makes sure the level's environment scene is the one running and starts the
// tower anew after a change of environment. It spawns, restores, drags, saves and removes buildings, and
// points enemies at the bottom building.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Script/BuildingUIData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshSource.h"

class Building;
class EnemyManager;

// Fields keep their declaration order; "editor" ones are scene data of each environment.
class BuildingManager : public engine::Component {
public:
    BuildingManager();
    BuildingManager(const BuildingManager&) = default;

    static inline engine::Ref<BuildingManager> instance;
    /// The chosen gun types offered on gun cards ("PlayerNumbers").
    std::vector<int> unlockGunNumber;
    /// The layout: one state record per building owned (shared with the buildings).
    std::vector<std::shared_ptr<BuildingUIData>> buildingUIData;
    std::vector<BuildUIData> copyBuildData;
    /// The standing buildings, top first.
    std::vector<engine::Ref<Building>> buildingsList;
    /// The data folder followed by "/Building.json".
    std::string filePath;
    engine::Ref<engine::GameObject> buildingPrefab;
    engine::Ref<engine::GameObject> dragBuildingReference;
    bool isStartDragging = false;
    /// Editor: its y is the slot spacing (2.3).
    glm::vec3 spawnOffcet{0, 0, 0};
    /// Editor: the ground slot; a story drop raises its y to 20.
    glm::vec3 spawnPoint{0, 0, 0};
    /// The slot heights of the standing buildings, bottom slot first.
    std::vector<float> buildingYPositions;
    float SelectedBuildYPosition = 0;
    engine::Ref<engine::NavMeshSource> navMeshSurface;
    bool canWeStartPlayGame = false;
    /// Editor: this environment's wave sets, indexed by the level-index rule.
    std::vector<engine::Ref<EnemyManager>> levelList;
    engine::Ref<EnemyManager> currentLevelEnemyManager;
    int currentLevel = 0;
    int firstSceneLevelNo = 0;
    int secondSceneLevelNo = 0;
    int thirdSceneLevelNo = 0;
    float lastValue = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    /// Index into `levelList` of level `level` for band lengths F, S, T.
    static int LevelIndex(int level, int F, int S, int T);
    /// The environment scene that level `level` is played in.
    static const char* EnvironmentSceneName(int level, int F, int S, int T);

    void SpawnBuilding(bool isNewBuilding, int buildIndex, bool isAddUsingBtn, bool isStory);
    /// The slot height within 1.25 of `target` (the later of two equally near), or -1.
    float FindNearestValue(float target) const;
    int FindSwapObjectIndex(float pos) const;
    void SortBuildingUIData();
    void SortBuildingData();
    void CheckingForPlayGame();
    void CheckForRemoveBtn();
    void RemoveBuilding(Building* building, bool canRemoveUsingBtn);
    void SellBuildingUsingCoin(const std::shared_ptr<BuildingUIData>& targetData, Building* building);
    Building* GetTargetForEnemy() const;
    Building* GetSecondTargetForEnemy() const;

    // The layout file and the chosen guns.
    void GetPlayerGunData();
    void SetPlayerGunData();
    void FetchGameData();
    engine::Routine RetrieveJsonData();
    void SaveBuildingAllUIData();
    void DeleteAvailableJson();

    /// True once this scene's restore has placed every saved building (or the one new building).
    bool isTowerRestored() const { return towerRestored_; }

    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    engine::Routine StartUp();
    /// Keeps `buildingYPositions` equal to the slots of the buildings standing.
    void RebuildYPositions();
    enum class LayoutRead { Absent, Unusable, Read };
    /// Reads the layout file (or its last good copy) into `copyBuildData`: odd values repaired, repeated
    /// indices collapsed, at most six buildings. A file that cannot be used is logged once and moved
    /// aside; Unusable tells the caller to start from one new building.
    LayoutRead ReadLayoutFile();

    /// Set once this scene's restore has placed every saved building: until then the tower in memory is
    /// not the saved one, and a save at quit would overwrite the file with a partial tower.
    bool towerRestored_ = false;
    /// Set while the restore places the saved buildings one by one: the records of `copyBuildData` not yet
    /// placed belong to the tower, and a save keeps them.
    bool placingSaved_ = false;
};
