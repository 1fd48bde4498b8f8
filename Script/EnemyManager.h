#pragma once
// One level's wave set: an object of the environment scene, switched on by the tower manager when its level
// is played. It schedules the waves on a fixed timetable (waves never wait for kills), places each group's
// enemies with its own spawner, keeps the two lists of living enemies, advances the wave bar at each death,
// checks once a second for the win after the last wave, and shrinks the enemies away when the tower falls.
#include <vector>

#include "Script/Wave.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class EnemyManager : public engine::Component {
public:
    /// Living enemies no building has claimed.
    std::vector<engine::Ref<engine::GameObject>> enemiesList;
    /// Every spawned enemy that has not died.
    std::vector<engine::Ref<engine::GameObject>> enemies;
    /// Editor: where enemies appear, one picked at random per enemy.
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    engine::Ref<engine::GameObject> Enemy1Prefab;
    engine::Ref<engine::GameObject> Enemy2Prefab;
    engine::Ref<engine::GameObject> Enemy3Prefab;
    engine::Ref<engine::GameObject> Enemy4Prefab;
    engine::Ref<engine::GameObject> Enemy5Prefab;
    engine::Ref<engine::GameObject> Enemy6Prefab;
    engine::Ref<engine::GameObject> Boss1Prefab;
    engine::Ref<engine::GameObject> Boss2Prefab;
    engine::Ref<engine::GameObject> Boss3Prefab;
    int levelDiamondRewardValue = 0;
    std::vector<Wave> waves;
    int currentWaveTotalNoOfEnemy = 0;
    int currentWaveCountEnemy = 0;

private:
    engine::Coroutine winCoroutine;

public:
    void Start() override;

    void StartToSpawnEnemy();
    void OnEnemyDie();
    void RemoveSpecificEnemy(engine::GameObject* obj);
    void RemoveEnemy(engine::GameObject* obj);
    /// Shrinks away every enemy still in the field (the level is lost).
    void ScaleAndDestroyEnemies();
    /// Claims the nearest unclaimed enemy horizontally closer than `minDistance` to `building`, taking it
    /// out of `enemiesList`; null when none.
    engine::GameObject* FindNearestEnemy(float minDistance, engine::Transform* building);

    engine::Routine SpawnFollower();
    engine::Routine SpawnType1Enemy(int j, int k);
    engine::Routine SpawnType2Enemy(int j, int k);
    engine::Routine SpawnType3Enemy(int j, int k);
    engine::Routine SpawnType4Enemy(int j, int k);
    engine::Routine SpawnType5Enemy(int j, int k);
    engine::Routine SpawnType6Enemy(int j, int k);
    engine::Routine SpawnBoss1Enemy(int j, int k);
    engine::Routine SpawnBoss2Enemy(int j, int k);
    engine::Routine SpawnBoss3Enemy(int j, int k);
    engine::Routine CheckPlayerWinCondition();
    engine::Routine ScaleAndDestroyRoutine();

    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    /// The one spawner behind the nine: places group k of wave j from the template of `type`.
    engine::Routine SpawnGroup(int j, int k, EnemyType type);
    engine::GameObject* TemplateOf(EnemyType type) const;
    /// Logs why group k of wave j cannot place its enemies (no template, no spawn point); false when it can.
    bool ReportUnplaceable(int j, int k, EnemyType type) const;
};
