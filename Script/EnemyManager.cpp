/*
 * Runs one level's enemy schedule as coroutines. SpawnFollower walks the waves in order, starts
 * one spawner per group and then waits as long as PauseAfter says; the spawners all run SpawnGroup
 * side by side with the schedule. Each new enemy goes into two lists: enemiesList, from which
 * FindNearestEnemy hands out targets, and enemies, whose emptiness CheckPlayerWinCondition takes
 * as the win. That check starts after the last wave's pause, so a gap with no enemies between
 * waves cannot win the level. OnEnemyDie, RemoveSpecificEnemy and RemoveEnemy keep the wave bar
 * and the lists up to date from outside.
 */
#include "Script/EnemyManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"

namespace {

// Times in seconds; the two tween lengths, grow and shrink, are short enough to read as a pop.
constexpr double kFirstWaveDelay = 1.0;
constexpr double kTutorialHintDelay = 2.0;
constexpr double kWinCheckInterval = 1.0;
constexpr double kGrowSeconds = 0.25;
constexpr double kShrinkSeconds = 0.3;
constexpr double kShrinkDelay = 1.0;

// Relies on the kinds running from 0 up to Boss3; a kind numbered above Boss3 is refused here and
// its group is skipped by the schedule.
bool IsKnown(EnemyType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value <= static_cast<int32_t>(EnemyType::Boss3);
}

// Falls back to the bare number, so that a log line can still name a value outside the enum.
std::string NameOf(EnemyType type) {
    return IsKnown(type) ? EnemyTypeName(type) : "enemy type " + std::to_string(static_cast<int32_t>(type));
}

/// A wait in seconds that cannot stall the schedule: NaN and negatives become 0 (one frame).
double WaitSeconds(float value) { return value > 0 ? static_cast<double>(value) : 0.0; }

// `seconds` has a meaning only for Seconds; None goes straight on to the next group or wave
// without giving up a frame.
struct Pause {
    enum Kind { None, Frame, Seconds } kind;
    float seconds;
};

/// What follows the start of group k's spawner. A run of continuing groups starts one frame apart; the
/// pause that closes the run is its last group's time plus the time of the group just before it.
Pause PauseAfter(const std::vector<EnemyDetail>& groups, size_t k) {
    // Example with times 4, 3, 5, 2 where the middle two continue: group 0 waits one frame because
    // group 1 continues, group 1 waits one frame, group 2 closes the run with 5 + 3 = 8 s, and
    // group 3 waits its own 2 s.
    const EnemyDetail& group = groups[k];
    // The last group has no successor to look at. If it continues, there is no pause at all, and
    // the next wave or the end of the schedule follows at once.
    if (k + 1 >= groups.size())
        return group.isContinueSpawn ? Pause{Pause::None, 0} : Pause{Pause::Seconds, group.totalTimeToSpawn};
    if (groups[k + 1].isContinueSpawn) return {Pause::Frame, 0};
    if (group.isContinueSpawn && k > 0)
        return {Pause::Seconds, group.totalTimeToSpawn + groups[k - 1].totalTimeToSpawn};
    return {Pause::Seconds, group.totalTimeToSpawn};
}

// Can be null, so each caller tests it before use.
Dunmarch::UIManager* ScreenManager() { return Dunmarch::UIManager::instance.get(); }

} // namespace

// The bar gets one unit per wave: with 3 waves its maximum is 3, and the steps of 1/total that
// OnEnemyDie passes on add up to one unit for a wave.
void EnemyManager::Start() {
    Dunmarch::UIManager* ui = ScreenManager();
    if (!ui) return;
    const int count = static_cast<int>(std::min<size_t>(waves.size(), INT_MAX));
    if (engine::Slider* bar = ui->waveSlider.get()) bar->SetMaxValue(static_cast<float>(count));
    ui->SetWaveSliderDots(count);
}

// Call it once per level: each call starts another complete schedule over the same waves.
void EnemyManager::StartToSpawnEnemy() { StartCoroutine(SpawnFollower()); }

engine::Routine EnemyManager::SpawnFollower() {
    co_await engine::WaitForSeconds{kFirstWaveDelay};

    bool anyWave = false;
    // Waves never wait for kills: the next one begins as soon as the last pause of this one is over.
    for (size_t j = 0; j < waves.size(); ++j) {
        anyWave = true;
        // Summed in 64 bits and clamped afterwards, so that large group sizes cannot overflow the
        // int counter.
        int64_t total = 0;
        for (const EnemyDetail& group : waves[j].followers) total += group.totalFollowerSpawn;
        currentWaveTotalNoOfEnemy = static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
        currentWaveCountEnemy = currentWaveTotalNoOfEnemy;

        // Both bounds are tested again on each pass, because `waves` may have changed while the
        // coroutine was suspended in a pause.
        for (size_t k = 0; j < waves.size() && k < waves[j].followers.size(); ++k) {
            const EnemyType type = waves[j].followers[k].enemyType;
            if (!IsKnown(type)) continue; // no spawner and no pause
            const int wave = static_cast<int>(j), index = static_cast<int>(k);
            // The spawner is only started here, not awaited; it places its enemies while this loop
            // goes on to the pause below.
            switch (type) {
            case EnemyType::Type1:
                StartCoroutine(SpawnType1Enemy(wave, index));
                break;
            case EnemyType::Type2:
                StartCoroutine(SpawnType2Enemy(wave, index));
                break;
            case EnemyType::Type3:
                StartCoroutine(SpawnType3Enemy(wave, index));
                break;
            case EnemyType::Type4:
                StartCoroutine(SpawnType4Enemy(wave, index));
                break;
            case EnemyType::Type5:
                StartCoroutine(SpawnType5Enemy(wave, index));
                break;
            case EnemyType::Type6:
                StartCoroutine(SpawnType6Enemy(wave, index));
                break;
            case EnemyType::Boss1:
                StartCoroutine(SpawnBoss1Enemy(wave, index));
                break;
            case EnemyType::Boss2:
                StartCoroutine(SpawnBoss2Enemy(wave, index));
                break;
            case EnemyType::Boss3:
                StartCoroutine(SpawnBoss3Enemy(wave, index));
                break;
            }
            // SpawnGroup spreads its enemies over the group's whole time, so a pause of that same
            // length ends about when the group's last enemy appears.
            const Pause pause = PauseAfter(waves[j].followers, k);
            if (pause.kind == Pause::Frame)
                co_await engine::NextFrame{};
            else if (pause.kind == Pause::Seconds)
                co_await engine::WaitForSeconds{WaitSeconds(pause.seconds)};
        }
    }
    if (!anyWave) co_return; // no level reward, no hint and no win check

    // The hint is shown only while the tutorial is still open. The call is guarded so that a fault
    // in that screen does not end this coroutine before the win check is started.
    if (!PlayerDataPrefs::IsSecondUpgradeTutorialComplete()) {
        co_await engine::WaitForSeconds{kTutorialHintDelay};
        if (Dunmarch::UIManager* ui = ScreenManager())
            engine::GuardCall(*ui, "OpenTutorialScreen", [ui] { ui->OpenTutorialScreen(); });
    }
    // The reward is added before the win check starts, so it is already in place when the win
    // screen opens.
    if (Dunmarch::UIManager* ui = ScreenManager()) ui->winRewardDiamondValue += levelDiamondRewardValue;
    winCoroutine = StartCoroutine(CheckPlayerWinCondition());
}

// These nine are plain functions, not coroutines: each passes on the routine that SpawnGroup
// returns, with its kind fixed.
engine::Routine EnemyManager::SpawnType1Enemy(int j, int k) { return SpawnGroup(j, k, EnemyType::Type1); }
engine::Routine EnemyManager::SpawnType2Enemy(int j, int k) { return SpawnGroup(j, k, EnemyType::Type2); }
engine::Routine EnemyManager::SpawnType3Enemy(int j, int k) { return SpawnGroup(j, k, EnemyType::Type3); }
engine::Routine EnemyManager::SpawnType4Enemy(int j, int k) { return SpawnGroup(j, k, EnemyType::Type4); }
engine::Routine EnemyManager::SpawnType5Enemy(int j, int k) { return SpawnGroup(j, k, EnemyType::Type5); }
engine::Routine EnemyManager::SpawnType6Enemy(int j, int k) { return SpawnGroup(j, k, EnemyType::Type6); }
engine::Routine EnemyManager::SpawnBoss1Enemy(int j, int k) { return SpawnGroup(j, k, EnemyType::Boss1); }
engine::Routine EnemyManager::SpawnBoss2Enemy(int j, int k) { return SpawnGroup(j, k, EnemyType::Boss2); }
engine::Routine EnemyManager::SpawnBoss3Enemy(int j, int k) { return SpawnGroup(j, k, EnemyType::Boss3); }

// Null means either that the template is not set or that the kind is unknown; ReportUnplaceable
// treats both alike.
engine::GameObject* EnemyManager::TemplateOf(EnemyType type) const {
    switch (type) {
    case EnemyType::Type1:
        return Enemy1Prefab.get();
    case EnemyType::Type2:
        return Enemy2Prefab.get();
    case EnemyType::Type3:
        return Enemy3Prefab.get();
    case EnemyType::Type4:
        return Enemy4Prefab.get();
    case EnemyType::Type5:
        return Enemy5Prefab.get();
    case EnemyType::Type6:
        return Enemy6Prefab.get();
    case EnemyType::Boss1:
        return Boss1Prefab.get();
    case EnemyType::Boss2:
        return Boss2Prefab.get();
    case EnemyType::Boss3:
        return Boss3Prefab.get();
    }
    return nullptr;
}

// True means the group must stop, and the reason has been logged. The template is tested first, so
// only one reason is given when both are missing.
bool EnemyManager::ReportUnplaceable(int j, int k, EnemyType type) const {
    std::string reason;
    if (!TemplateOf(type))
        reason = "no " + NameOf(type) + " template is set";
    else if (spawnPoints.empty())
        reason = "the manager has no spawn points";
    else
        return false;
    engine::Debug::LogError("EnemyManager '" + gameObject()->name() + "': wave " + std::to_string(j) +
                            " group " + std::to_string(k) + " places no enemy: " + reason);
    return true;
}

engine::Routine EnemyManager::SpawnGroup(int j, int k, EnemyType type) {
    // The group is read from `waves` at every step; a group that has gone ends its spawner.
    auto group = [this, j, k]() -> const EnemyDetail* {
        if (j < 0 || static_cast<size_t>(j) >= waves.size()) return nullptr;
        const auto& followers = waves[static_cast<size_t>(j)].followers;
        return k >= 0 && static_cast<size_t>(k) < followers.size() ? &followers[static_cast<size_t>(k)]
                                                                   : nullptr;
    };
    // A group of zero or fewer enemies ends on the first pass, before the division below, so the
    // divisor there is at least 1.
    for (int i = 0;; ++i) {
        const EnemyDetail* detail = group();
        if (!detail || i >= detail->totalFollowerSpawn) co_return;
        // Reported once, at the group's turn; the schedule and the other groups go on.
        if (ReportUnplaceable(j, k, type)) co_return;
        // The wait comes before each enemy: 5 enemies in 10 s give a step of 2 s, with the first
        // at about 2 s and the fifth at about 10 s.
        const float step = detail->totalTimeToSpawn / static_cast<float>(detail->totalFollowerSpawn);
        co_await engine::WaitForSeconds{WaitSeconds(step)};

        // Tested again because the template or the spawn points may have gone during the wait, and
        // the pick below needs a list that is not empty.
        if (ReportUnplaceable(j, k, type)) co_return;
        const int pick =
            engine::Random::Range(0, static_cast<int>(std::min<size_t>(spawnPoints.size(), INT_MAX)));
        engine::Transform* point = spawnPoints[static_cast<size_t>(pick)].get();
        if (!point) {
            engine::Debug::LogError("EnemyManager '" + gameObject()->name() + "': wave " + std::to_string(j) +
                                    " group " + std::to_string(k) + " places no more enemies: spawn point " +
                                    std::to_string(pick) + " is gone");
            co_return;
        }
        engine::GameObject* prefab = TemplateOf(type);
        engine::GameObject* enemy =
            engine::Instantiate(prefab, point->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (!enemy) co_return;
        // Set to zero before the tween, so the enemy grows from nothing. The final size is read
        // from the template, since the new enemy's own scale has just been overwritten.
        enemy->transform()->SetLocalScale(glm::vec3(0.0f));
        engine::Tween::Scale(*enemy->transform(), prefab->transform()->localScale(), kGrowSeconds);
        // Both lists are needed: a claimed enemy leaves enemiesList while it is still alive, but
        // it stays in `enemies` and so holds back the win.
        enemiesList.emplace_back(enemy);
        enemies.emplace_back(enemy);
    }
}

// Polls `enemies` once a second, so the win comes up to a second after the last enemy has left the
// list.
engine::Routine EnemyManager::CheckPlayerWinCondition() {
    for (;;) {
        co_await engine::WaitForSeconds{kWinCheckInterval};
        if (!enemies.empty()) continue;
        // Guarded: a fault in the win screen must not keep the player on this level.
        if (Dunmarch::UIManager* ui = ScreenManager())
            engine::GuardCall(*ui, "OpenGameWinScreen", [ui] { ui->OpenGameWinScreen(); });
        // Raised after the win screen has read the level it reports.
        const int level = PlayerDataPrefs::CurrentLevel();
        // Stays at INT_MAX rather than overflowing.
        if (level < INT_MAX) PlayerDataPrefs::SetCurrentLevel(level + 1);
        StopCoroutine(winCoroutine);
        co_return;
    }
}

// In a wave of 20 each death passes on a step of 1/20 = 0.05. The count goes down even when there
// is no UI.
void EnemyManager::OnEnemyDie() {
    --currentWaveCountEnemy;
    Dunmarch::UIManager* ui = ScreenManager();
    if (!ui) return;
    // A wave of no enemies fills the bar: the largest float rather than infinity, which the bar would
    // refuse as not finite.
    const float step = currentWaveTotalNoOfEnemy != 0 ? 1.0f / static_cast<float>(currentWaveTotalNoOfEnemy)
                                                      : std::numeric_limits<float>::max();
    engine::GuardCall(*ui, "SetWaveSliderValue", [ui, step] { ui->SetWaveSliderValue(step); });
}

// Takes the enemy out of the claimable list only; it still counts as alive for the win. An enemy
// that was already claimed is not found, and nothing happens.
void EnemyManager::RemoveSpecificEnemy(engine::GameObject* obj) {
    if (!obj) return;
    auto it = std::find_if(enemiesList.begin(), enemiesList.end(), [obj](const auto& e) { return e == obj; });
    if (it != enemiesList.end()) enemiesList.erase(it);
}

// The win depends on this call: an enemy that dies without leaving `enemies` keeps the list from
// ever becoming empty.
void EnemyManager::RemoveEnemy(engine::GameObject* obj) {
    if (!obj) return;
    auto it = std::find_if(enemies.begin(), enemies.end(), [obj](const auto& e) { return e == obj; });
    if (it != enemies.end()) enemies.erase(it);
}

void EnemyManager::ScaleAndDestroyEnemies() { StartCoroutine(ScaleAndDestroyRoutine()); }

// Enemies go one after another, not together: 5 of them take about 1 + 5 × 0.3 = 2.5 s. The
// routine does not erase entries itself, so it does not empty the list that the win check reads.
engine::Routine EnemyManager::ScaleAndDestroyRoutine() {
    co_await engine::WaitForSeconds{kShrinkDelay};
    for (size_t i = 0; i < enemies.size();) {
        // A copy, not a reference into the list: the list can grow, shrink or move its storage
        // during the wait below.
        const engine::Ref<engine::GameObject> enemy = enemies[i];
        if (!enemy) {
            ++i;
            continue;
        }
        engine::Tween::Scale(*enemy->transform(), glm::vec3(0.0f), kShrinkSeconds);
        co_await engine::WaitForSeconds{kShrinkSeconds};
        engine::Destroy(enemy);
        // Go on after this enemy wherever it stands now; if it died meanwhile and left the list, its
        // successor has moved into its place.
        const auto at = std::find_if(enemies.begin(), enemies.end(), [&enemy](const auto& e) {
            // Compares the references themselves rather than the object, which has just been
            // handed to Destroy.
            return static_cast<const engine::RefBase&>(e) == enemy;
        });
        if (at != enemies.end()) i = static_cast<size_t>(at - enemies.begin()) + 1;
    }
}

// The distance must be strictly smaller than minDistance: an enemy offset by (3, 10, 4) is 5 away,
// so it is found with 6 but not with 5. At equal distances the one earlier in the list wins.
engine::GameObject* EnemyManager::FindNearestEnemy(float minDistance, engine::Transform* building) {
    if (!building) return nullptr;
    const glm::vec3 from = building->position();
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : enemiesList) {
        engine::GameObject* enemy = ref.get();
        if (!enemy) continue;
        const glm::vec3 at = enemy->transform()->position();
        const float dx = at.x - from.x, dz = at.z - from.z; // heights do not count
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (distance < bestDistance && distance < minDistance) {
            best = enemy;
            bestDistance = distance;
        }
    }
    // Claiming the enemy here keeps a second building from getting the same one. With no match
    // `best` is null, which the call ignores.
    RemoveSpecificEnemy(best);
    return best;
}

// Of these, only spawnPoints is required: without a point no group can place anything, whatever
// its kind.
void EnemyManager::VisitRefs(engine::RefVisitor& visitor) {
    visitor.optional("enemiesList", enemiesList);
    visitor.optional("enemies", enemies);
    visitor.required("spawnPoints", spawnPoints);
    // A level need not use every kind; a group whose template is missing reports itself when its turn comes.
    visitor.optional("Enemy1Prefab", Enemy1Prefab);
    visitor.optional("Enemy2Prefab", Enemy2Prefab);
    visitor.optional("Enemy3Prefab", Enemy3Prefab);
    visitor.optional("Enemy4Prefab", Enemy4Prefab);
    visitor.optional("Enemy5Prefab", Enemy5Prefab);
    visitor.optional("Enemy6Prefab", Enemy6Prefab);
    visitor.optional("Boss1Prefab", Boss1Prefab);
    visitor.optional("Boss2Prefab", Boss2Prefab);
    visitor.optional("Boss3Prefab", Boss3Prefab);
}
