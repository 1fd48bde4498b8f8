/*
 * Builds, restores, reorders and saves the tower of buildings, and picks the level's wave set and
 * environment scene. Start-up runs in two timed routines: StartUp settles the scene and drops the
 * old tower on a change of environment, and RetrieveJsonData reads the layout file and places its
 * buildings one by one. `buildingsList` holds the standing buildings from top to ground,
 * `buildingUIData` shares their live records, and `copyBuildData` is the plain copy that goes to
 * and from the file. Spawning appends at the ground and lifts the rest, while removal lowers those
 * above the gap; both rebuild `buildingYPositions`, which dragging searches.
 */
#include "Script/BuildingManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "Script/Actions.h"
#include "Script/Building.h"
#include "Script/EnemyManager.h"
#include "Script/PlayerData.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SavedFile.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

using engine::Debug;
using engine::GameObject;

namespace {

// The stored loadout is found under this exact text, so a changed key would leave the player's
// chosen guns unread.
constexpr const char* kPlayerNumbersKey = "PlayerNumbers";
constexpr const char* kPlayerNumbersCorruptKey = "PlayerNumbers.corrupt";
constexpr float kGroundSlotY = 0.5f;
constexpr float kSlotSpacing = 2.3f;
// Slightly more than half of kSlotSpacing (1.15), so a height between two neighbouring slots is
// within reach of at least one of them.
constexpr float kNearestSlotRange = 1.25f;
constexpr int kGunTypes = 6;                                 // BulletBuilding .. GrenadeBuilding
constexpr int kNoGun = static_cast<int>(BuildingType::None); // 6

// Slot 0 is the ground: slots 0, 1 and 2 lie at 0.5, 2.8 and 5.1.
float SlotHeight(int slot) { return static_cast<float>(slot) * kSlotSpacing + kGroundSlotY; }

// The engine's approximate float equality: relative 1e-6, with a floor of a few denormals near zero.
bool Approximately(float a, float b) {
    // The denormal floor keeps the tolerance above zero, so that 0 compared with 0 passes the
    // strict test below. At a height of 2.8 the tolerance is about 0.0000028.
    const float tolerance = std::max(0.000001f * std::max(std::abs(a), std::abs(b)),
                                     8 * std::numeric_limits<float>::denorm_min());
    return std::abs(b - a) < tolerance;
}

// The tower never stands taller than this (the add-building button hides at six).
constexpr size_t kMaxBuildings = 6;

// Empty when `text` has the layout's shape: every record with every field, no member named twice.
std::string LayoutProblem(const std::string& text) {
    BuildUIDataListWrapper wrapper;
    std::string error;
    if (engine::JsonRecord::FromJsonExact(text, wrapper, error)) return {};
    // An empty string means the text is sound, so a failed parse that gives no message still has
    // to return some words.
    return error.empty() ? std::string("cannot be read") : error;
}

// Brings one field into [low, high], logging the change under the record's name.
void Repair(int& value, int low, int high, const std::string& record, const char* field,
            const std::string& file) {
    // `low` must not exceed `high`, or std::clamp is undefined. A buildLevel of 9 with the range 1
    // to 5 becomes 5.
    const int repaired = std::clamp(value, low, high);
    if (repaired == value) return;
    Debug::LogError("The tower layout " + file + ": " + record + "." + field + " is " +
                    std::to_string(value) + ", out of range; repaired to " + std::to_string(repaired));
    value = repaired;
}

// Values no save of ours can hold, set to the nearest sound one, so the building never reads its tables
// with them and the rest of the tower is kept.
void RepairRecord(BuildUIData& r, size_t i, const std::string& file) {
    const std::string name = "buildUIDataList[" + std::to_string(i) + "]";
    constexpr int kMax = std::numeric_limits<int>::max();
    Repair(r.buildIndex, 0, kMax, name, "buildIndex", file);
    Repair(r.buildLevel, 1, 5, name, "buildLevel", file);
    // This comes before the isContainGun test and clears that flag too, so one bad gun index is
    // reported once and not a second time as a mismatch.
    if (r.gunIndex < 0 || r.gunIndex > kNoGun) {
        Debug::LogError("The tower layout " + file + ": " + name + ".gunIndex is " +
                        std::to_string(r.gunIndex) + ", not a gun type; repaired to no gun");
        r.gunIndex = kNoGun;
        r.isContainGun = false;
    }
    // The gun index decides and the flag follows it: gunIndex 2 with the flag false gives true,
    // and gunIndex 6 with the flag true gives false.
    if (r.isContainGun != (r.gunIndex != kNoGun)) {
        Debug::LogError("The tower layout " + file + ": " + name + ".isContainGun is " +
                        (r.isContainGun ? "true" : "false") + " with gunIndex " + std::to_string(r.gunIndex) +
                        "; repaired to " + (r.isContainGun ? "false" : "true"));
        r.isContainGun = r.gunIndex != kNoGun;
    }
    // From here on the upper bound is the largest int, so just negative values are changed. A
    // level too high for the gun's table passes through and has to be caught where the table is
    // read.
    Repair(r.gunLevel, 0, kMax, name, "gunLevel", file);
    Repair(r.gunUpgradeValue, 0, kMax, name, "gunUpgradeValue", file);
    Repair(r.hpValue, 0, kMax, name, "hpValue", file);
    Repair(r.upgradeValue, 0, kMax, name, "upgradeValue", file);
    Repair(r.totalCoinSpend, 0, kMax, name, "totalCoinSpend", file);
}

// Records of one buildIndex collapse to one: the place of the first, the values of the last (a later
// record overwrites an earlier one). Returns the indices that were repeated.
std::vector<int> CollapseRepeated(std::vector<BuildUIData>& records) {
    // Records with indices 1, 2, 1 give two records: index 1 stays in front but carries the third
    // record's values, and the returned list is {1}.
    std::vector<BuildUIData> kept;
    std::vector<int> repeated;
    for (const BuildUIData& r : records) {
        auto same = std::find_if(kept.begin(), kept.end(),
                                 [&](const BuildUIData& k) { return k.buildIndex == r.buildIndex; });
        if (same == kept.end()) {
            kept.push_back(r);
            continue;
        }
        *same = r;
        // An index that occurs three or more times is still listed once for the log line.
        if (std::find(repeated.begin(), repeated.end(), r.buildIndex) == repeated.end())
            repeated.push_back(r.buildIndex);
    }
    records = std::move(kept);
    return repeated;
}

// Computed wide, so a stored level far out of range cannot overflow; the result is checked by the caller.
int64_t WideLevelIndex(int64_t L, int64_t F, int64_t S, int64_t T) {
    // The tests run from the highest bound down, so the first that holds picks the stretch the
    // level lies in. With F = 10, S = 5 and T = 5 the bounds are 35, 30, 20, 15 and 10: level 12
    // gives 12 - 10 = 2, level 17 gives 17 - 10 + 5 = 12, and level 8 stays 8.
    if (L > 2 * F + 2 * S + T) return L + T + 2 * S;
    if (L > 2 * F + S + T) return L + S + T;
    if (L > F + S + T) return L - F + S + T;
    if (L > F + S) return L - F + S;
    if (L > F) return L - F;
    return L;
}

} // namespace

BuildingManager::BuildingManager() : filePath(engine::DataFolder::Path().string() + "/Building.json") {}

void BuildingManager::Awake() {
    // A second manager stays alive but unregistered; a stale slot (its manager gone) is taken over.
    if (!instance) instance = this;
}

// Fills `unlockGunNumber`, which SpawnBuilding hands to the gun card screen of a new building.
void BuildingManager::OnEnable() { GetPlayerGunData(); }

void BuildingManager::Start() { StartCoroutine(StartUp()); }

// Wave set first, then the scene check, then the wipe of the old tower. The order matters: a scene
// about to be replaced leaves at `co_return`, before it could touch the layout file or the
// remembered scene name.
engine::Routine BuildingManager::StartUp() {
    engine::Application::SetTargetFrameRate(60);
    const int L = PlayerDataPrefs::CurrentLevel();
    const int F = firstSceneLevelNo, S = secondSceneLevelNo, T = thirdSceneLevelNo;

    currentLevel = LevelIndex(L, F, S, T);
    // Cleared before the lookup, so an index outside `levelList` leaves no wave set from an
    // earlier run for the buildings to search.
    currentLevelEnemyManager = nullptr;
    EnemyManager* waveSet = currentLevel >= 0 && currentLevel < static_cast<int>(levelList.size())
                                ? levelList[currentLevel].get()
                                : nullptr;
    if (waveSet) {
        currentLevelEnemyManager = waveSet;
        waveSet->gameObject()->SetActive(true);
    }

    const std::string sceneName = EnvironmentSceneName(L, F, S, T);
    if (engine::SceneManager::GetActiveScene().name != sceneName) {
        // This manager goes with its scene; the loaded scene's own manager runs the start-up again. A load
        // the build cannot make has been logged by the engine, and the tower goes on here.
        if (engine::SceneManager::LoadScene(sceneName)) co_return;
    }
    // Reported only by the scene that stays: the one being left may lack other environments' wave sets.
    if (!waveSet)
        Debug::LogError("BuildingManager: level " + std::to_string(L) + " has no wave set at index " +
                        std::to_string(currentLevel) + " of levelList (" + std::to_string(levelList.size()) +
                        " entries) in '" + engine::SceneManager::GetActiveScene().name + "'");

    // RetrieveJsonData waits 0.6 s, so when both routines start together this shorter wait ends
    // first and an outdated layout is gone before it would be read.
    co_await engine::WaitForSeconds{0.5};

    const std::string active = engine::SceneManager::GetActiveScene().name;
    if (PlayerDataPrefs::LastLoadedSceneName() != active) {
        // A new environment: a new tower, and the field's upgrades start over. Balances and levels stay.
        DeleteAvailableJson();
        PlayerDataPrefs::SetEnergyFillRate(0.05f);
        PlayerDataPrefs::SetEnergyFillLevel(0);
        // Zero, because the first building of the new tower is spawned as a new one and
        // SpawnBuilding then counts it.
        PlayerDataPrefs::SetPlayerBuildCount(0);
        PlayerDataPrefs::SetIsLavaOn(false);
        PlayerDataPrefs::SetIsSandOn(false);
        PlayerDataPrefs::SetIsSpikeOn(false);
        PlayerDataPrefs::SetIsWallOn(false);
    }
    // Written after the comparison above. Written earlier, it would make the names equal and the
    // old tower would be carried into the new environment.
    PlayerDataPrefs::SetLastLoadedSceneName(active);
}

int BuildingManager::LevelIndex(int level, int F, int S, int T) {
    // Clamped rather than cast straight down, so a huge stored level becomes an index far outside
    // `levelList`, which StartUp's bounds test turns into no wave set, instead of wrapping to a
    // valid one.
    const int64_t index = WideLevelIndex(level, F, S, T);
    return static_cast<int>(
        std::clamp<int64_t>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const char* BuildingManager::EnvironmentSceneName(int level, int F, int S, int T) {
    // The bounds are those of WideLevelIndex, in the same order, and both must change together, or
    // a level would get its wave set index from one stretch and its scene from another. With F =
    // 10, S = 5 and T = 5, level 12 plays in Environment2, level 17 in Environment3 and level 25
    // in Environment1. The sums are made in 64 bits so large counts cannot overflow.
    const int64_t L = level;
    const int64_t f = F, s = S, t = T;
    if (L > 2 * f + 2 * s + t) return "Environment3";
    if (L > 2 * f + s + t) return "Environment2";
    if (L > f + s + t) return "Environment1";
    if (L > f + s) return "Environment3";
    if (L > f) return "Environment2";
    return "Environment1";
}

// Moves the dragged building with the pointer and announces a swap when it comes near another
// slot. Nothing happens without a drag, a live dragged object and a main camera.
void BuildingManager::Update() {
    if (!isStartDragging) return;
    GameObject* dragged = dragBuildingReference.get();
    engine::Camera* camera = engine::Camera::main();
    if (!dragged || !camera) return;

    const glm::vec2 pointer = engine::Input::mousePosition();
    const glm::vec3 p = camera->ScreenToWorldPoint(glm::vec3(pointer.x, pointer.y, 0));
    const glm::vec3 c = camera->transform()->position();
    const glm::vec3 v(p.x - c.x, p.y - c.y - 1.5f, p.z);
    // Undo the game view's 23 degree tilt, so the building follows the pointer up the tower.
    const glm::vec3 r = glm::inverse(engine::Transform::EulerToQuat(glm::vec3(23, 0, 0))) * v;
    // Depth is pinned to 0, so dragging moves the building in the tower's plane alone.
    dragged->transform()->SetPosition(glm::vec3(r.x + c.x, r.y + c.y, 0));

    const float n = FindNearestValue(dragged->transform()->position().y);
    // Slots lie at 0.5 or higher, so -1 can stand for "none near". The exact comparisons work
    // because `n` is copied from `buildingYPositions`. `lastValue` keeps the event from being
    // raised again on each frame the building hovers at the same slot.
    if (n == -1 || n == SelectedBuildYPosition || n == lastValue) return;
    lastValue = n;
    Actions::OnSwapBuildPosition.Raise(n, SelectedBuildYPosition, dragged);
}

// Puts one building on the ground slot, either new (`isNewBuilding`) or refilled from the saved
// record with index `buildIndex`. The record has to be complete before the panels are shown, and
// the building has to be in both lists before the slot heights, the play flag and the sell buttons
// are worked out from them.
void BuildingManager::SpawnBuilding(bool isNewBuilding, int buildIndex, bool /*isAddUsingBtn*/,
                                    bool isStory) {
    GameObject* prefab = buildingPrefab.get();
    if (!prefab || !prefab->GetComponent<Building>()) {
        Debug::LogError(
            "BuildingManager: buildingPrefab is not set or carries no Building; no building spawned");
        return;
    }

    // A building destroyed some other way than RemoveBuilding must not count as standing.
    std::erase_if(buildingsList, [](const engine::Ref<Building>& b) { return !b; });

    if (isStory) {
        // The story building starts high up and is brought down to the ground slot by the 3 s move
        // below.
        spawnPoint.y = 20;
        if (engine::Camera* camera = engine::Camera::main()) {
            camera->SetOrthographic(false);
            camera->SetOrthographic(true);
        }
    }

    GameObject* object = engine::Instantiate(prefab, spawnPoint, glm::quat(1, 0, 0, 0));
    Building* building = object ? object->GetComponent<Building>() : nullptr;
    if (!building) return;
    // A template without a record would leave nothing to fill, and the reference taken on the next
    // line needs an object behind it.
    if (!building->buildData) building->buildData = std::make_shared<BuildingUIData>();
    BuildingUIData& record = *building->buildData;
    engine::Transform* t = object->transform();
    // Read from the prefab, since the copy's own scale is set to zero on the next line to let it
    // grow.
    const glm::vec3 scale = prefab->transform()->localScale();
    t->SetLocalScale(glm::vec3(0));
    engine::Tween::Scale(*t, scale, 0.25);

    if (!isStory) {
        // Counted before the new building joins the list, so `n - i` is the slot each older one
        // rises to. With two standing and an offset of 2.3, the top one goes to 2 * 2.3 + 0.5 =
        // 5.1 and the other to 2.8. The targets match `buildingYPositions` just as long as
        // `spawnOffcet.y` equals kSlotSpacing.
        const int n = static_cast<int>(buildingsList.size());
        for (int i = 0; i < n; ++i)
            if (Building* above = buildingsList[i].get())
                engine::Tween::MoveY(*above->transform(), spawnOffcet.y * static_cast<float>(n - i) + 0.5f,
                                     0.25);
    }
    // Appending makes the newcomer the last entry, which the rest of the class takes for the
    // ground floor.
    buildingsList.emplace_back(building);

    if (isStory) {
        if (GameObject* panel = record.buildingDataContainer.get()) panel->SetActive(false);
        if (GameObject* rocket = building->buildingRocketParticle.get()) rocket->SetActive(true);
        // A weak handle, because the building may be gone by the time the 3 s move completes.
        const engine::Ref<Building> landed(building);
        engine::Tween::MoveY(*t, kGroundSlotY, 3).SetEase(engine::Ease::OutQuart).OnComplete([landed] {
            Building* b = landed.get();
            if (!b) return;
            if (GameObject* rocket = b->buildingRocketParticle.get()) rocket->SetActive(false);
            if (GameObject* smoke = b->buildingSmokeParticle.get()) smoke->SetActive(true);
            if (b->buildData)
                if (GameObject* panel = b->buildData->buildingDataContainer.get()) panel->SetActive(true);
            // Set on landing, not at the start, so a drop that is cut short is shown again next
            // time.
            PlayerDataPrefs::SetIsStoryComplete(true);
        });
    }

    if (!isNewBuilding) {
        // The restore passes an index taken from this same list, and CollapseRepeated has left one
        // record per index, so a single record matches.
        for (const BuildUIData& saved : copyBuildData) {
            if (saved.buildIndex != buildIndex) continue;
            record.buildIndex = buildIndex;
            record.buildingLevel = saved.buildLevel;
            record.upgradeValue = saved.upgradeValue;
            record.hpValue = saved.hpValue;
            record.isContainGun = saved.isContainGun;
            record.gunIndex = saved.gunIndex;
            record.gunUpgradeValue = saved.gunUpgradeValue;
            record.gunLevel = saved.gunLevel;
            record.coinSpendToUpgrade = saved.totalCoinSpend;
            // Firing switches on `buildingType` while target search and saving use `gunIndex`, so
            // both must name the same gun. For records read from the file RepairRecord has kept
            // the index within 0 to 6.
            building->buildingType = static_cast<BuildingType>(saved.gunIndex);
            // The shared pointer itself goes into the list, not a copy, so later changes on the
            // building reach the next save.
            buildingUIData.push_back(building->buildData);
        }
    } else {
        // Taken after the append, so indices count from 1 and the first building of a tower gets
        // 1.
        record.buildIndex = static_cast<int>(buildingsList.size());
        buildingUIData.push_back(building->buildData);
        if (GameObject* button = building->selectGunBtn.get()) button->SetActive(true);
        building->TurnOnGunCardScreen(unlockGunNumber);
        building->buildingType = BuildingType::None;
        // Restored buildings skip this: RetrieveJsonData has already set the count from the file.
        PlayerDataPrefs::SetPlayerBuildCount(PlayerDataPrefs::PlayerBuildCount() + 1);
    }

    // Named first, so anything the panels log names this building.
    object->SetName("Building" + std::to_string(record.buildIndex));
    building->DisplayBuildingData();
    building->DisplayGunData(false, true);
    RebuildYPositions();

    if (PlayerDataPrefs::IsTutorialComplete())
        if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get())
            screens->UpdateAddBuildingBtn();
    // This and the next call read `buildingUIData`, so they have to follow the push above.
    CheckingForPlayGame();
    CheckForRemoveBtn();
}

void BuildingManager::RebuildYPositions() {
    // Heights come from the number of live buildings and not from their transforms, which may
    // still be moving to their slots. Three standing give 0.5, 2.8 and 5.1, in ascending order.
    buildingYPositions.clear();
    int standing = 0;
    for (const engine::Ref<Building>& b : buildingsList)
        if (b) ++standing;
    for (int slot = 0; slot < standing; ++slot) buildingYPositions.push_back(SlotHeight(slot));
}

float BuildingManager::FindNearestValue(float target) const {
    float best = kNearestSlotRange;
    float answer = -1;
    for (float y : buildingYPositions) {
        const float d = std::abs(target - y);
        // `best` starts as the range limit and shrinks with each hit; on an equal distance the
        // later, higher slot wins.
        if (d <= best) {
            best = d;
            answer = y;
        }
    }
    return answer;
}

// Turns a slot height into a build index. Slots count up from the ground and indices count down
// from the top, so with three buildings 0.5 gives 3 and 5.1 gives 1.
int BuildingManager::FindSwapObjectIndex(float pos) const {
    const int count = static_cast<int>(buildingYPositions.size());
    int k = -1;
    for (int i = 0; i < count; ++i)
        if (Approximately(buildingYPositions[i], pos)) {
            k = i;
            break;
        }
    // With no matching slot `k` is still -1 and the result is the count plus one, an index past
    // the last slot; callers have to allow for it.
    return count - k;
}

void BuildingManager::SortBuildingUIData() {
    std::stable_sort(buildingUIData.begin(), buildingUIData.end(),
                     [](const std::shared_ptr<BuildingUIData>& a, const std::shared_ptr<BuildingUIData>& b) {
                         // Null records go last. Two nulls compare as equal, which the sort needs
                         // for a consistent order.
                         if (!a || !b) return a && !b;
                         return a->buildIndex < b->buildIndex;
                     });
}

// Ascending build index restores the top-to-ground order that RemoveBuilding and the enemy target
// lookups depend on. The record list is sorted separately by SortBuildingUIData, so a change of
// indices calls for both.
void BuildingManager::SortBuildingData() {
    // Buildings that are gone (or have no record) sort after the standing ones.
    auto key = [](const engine::Ref<Building>& r) {
        const Building* b = r.get();
        return b && b->buildData ? b->buildData->buildIndex : std::numeric_limits<int>::max();
    };
    std::stable_sort(
        buildingsList.begin(), buildingsList.end(),
        [&](const engine::Ref<Building>& a, const engine::Ref<Building>& b) { return key(a) < key(b); });
}

// True as soon as one building carries a gun. The flag is a snapshot, so it must be worked out
// again after a gun is bought or a record is added or dropped.
void BuildingManager::CheckingForPlayGame() {
    canWeStartPlayGame = false;
    for (const std::shared_ptr<BuildingUIData>& record : buildingUIData)
        if (record && record->gunIndex != kNoGun) canWeStartPlayGame = true;
}

// Raises true from two records on and false for a lone one.
void BuildingManager::CheckForRemoveBtn() { Actions::BuildRemoveBtnAction.Raise(buildingUIData.size() > 1); }

// Takes the building out of the standing list and closes the gap. `canRemoveUsingBtn` is true for
// a sale and keeps an emptied tower from ending the game. The record in `buildingUIData` is not
// touched here; a sale takes it out beforehand.
void BuildingManager::RemoveBuilding(Building* building, bool canRemoveUsingBtn) {
    // Entries whose building is already gone stand nowhere; dropping them keeps "above" meaningful.
    std::erase_if(buildingsList, [](const engine::Ref<Building>& b) { return !b; });
    auto it = std::find_if(buildingsList.begin(), buildingsList.end(),
                           [building](const engine::Ref<Building>& b) { return b.get() == building; });
    if (it != buildingsList.end()) {
        const std::ptrdiff_t i = it - buildingsList.begin();
        buildingsList.erase(it);
        // Entries before the removed one stand above it. Removing the middle of three lowers just
        // entry 0, and removing the top one moves nothing.
        for (std::ptrdiff_t j = 0; j < i; ++j) {
            // Used without a null test, which holds because the dead entries were erased at the
            // start.
            engine::Transform* above = buildingsList[j]->transform();
            engine::Tween::MoveY(*above, above->position().y - spawnOffcet.y, 0.25);
        }
    }
    RebuildYPositions();

    if (buildingsList.empty() && !canRemoveUsingBtn) {
        if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get()) screens->OpenGameOverScreen();
        if (EnemyManager* waves = currentLevelEnemyManager.get()) waves->ScaleAndDestroyEnemies();
    }
}

// Records are matched by identity, not by index. A null record or one no longer listed ends the
// call, so repeating a sale has no effect.
void BuildingManager::SellBuildingUsingCoin(const std::shared_ptr<BuildingUIData>& targetData,
                                            Building* building) {
    auto it = std::find(buildingUIData.begin(), buildingUIData.end(), targetData);
    if (!targetData || it == buildingUIData.end()) return;
    buildingUIData.erase(it);
    RemoveBuilding(building, true);
}

// Walks from the ground up and returns the lowest live building, or null when none stands.
Building* BuildingManager::GetTargetForEnemy() const {
    for (auto it = buildingsList.rbegin(); it != buildingsList.rend(); ++it)
        if (Building* b = it->get()) return b;
    return nullptr;
}

// The live building directly above the one GetTargetForEnemy returns; null when fewer than two
// stand.
Building* BuildingManager::GetSecondTargetForEnemy() const {
    bool skippedBottom = false;
    for (auto it = buildingsList.rbegin(); it != buildingsList.rend(); ++it) {
        Building* b = it->get();
        if (!b) continue;
        if (skippedBottom) return b;
        skippedBottom = true;
    }
    return nullptr;
}

// --- The chosen guns and the layout file -------------------------------------------------------------

void BuildingManager::GetPlayerGunData() {
    // With nothing stored, `unlockGunNumber` keeps the value it already has.
    if (!engine::PlayerPrefs::HasKey(kPlayerNumbersKey)) {
        Debug::Log("No chosen guns found under \"PlayerNumbers\" in the player settings store");
        return;
    }
    const std::string text = engine::PlayerPrefs::GetString(kPlayerNumbersKey);
    Dunmarch::PlayerData data;
    std::string error;
    // A failure without a message still gets one, because the test below looks at the text of
    // `error` alone.
    if (!engine::JsonRecord::FromJson(text, data, error) && error.empty()) error = "cannot be read";
    if (!error.empty()) {
        // Kept for a look later; the key goes, so the next start does not trip over it again.
        engine::PlayerPrefs::SetString(kPlayerNumbersCorruptKey, text);
        engine::PlayerPrefs::DeleteKey(kPlayerNumbersKey);
        Debug::LogError(
            "\"PlayerNumbers\" in the player settings store cannot be read (" + error +
            "); its text is kept under \"PlayerNumbers.corrupt\" and the chosen guns stay as they are");
        return;
    }
    // A number that names no gun is dropped; the rest of the paid loadout stays.
    const size_t read = data.numbers.size();
    // The bound is kGunTypes, so 6, the "no gun" value, is dropped as well: 0, 6, 2 becomes 0, 2.
    std::erase_if(data.numbers, [](int n) { return n < 0 || n >= kGunTypes; });
    if (data.numbers.size() != read)
        Debug::LogError("\"PlayerNumbers\" in the player settings store names " +
                        std::to_string(read - data.numbers.size()) +
                        " gun type(s) that do not exist (0 to 5); they are left out");
    // Replaced after the whole text has been read and filtered, so an unreadable entry cannot
    // leave a half-filled list.
    unlockGunNumber = std::move(data.numbers);
    std::string line = "List Loaded: ";
    for (size_t i = 0; i < unlockGunNumber.size(); ++i) {
        if (i) line += ", ";
        line += std::to_string(unlockGunNumber[i]);
    }
    Debug::Log(line);
}

// Stores the whole list under the key GetPlayerGunData reads, replacing the previous text.
void BuildingManager::SetPlayerGunData() {
    Dunmarch::PlayerData data;
    data.numbers = unlockGunNumber;
    engine::PlayerPrefs::SetString(kPlayerNumbersKey, engine::JsonRecord::ToJson(data));
}

// Returns before the tower stands; `towerRestored_` turns true once the buildings are placed.
void BuildingManager::FetchGameData() { StartCoroutine(RetrieveJsonData()); }

// Loads the layout, mends it and leaves it in `copyBuildData`. The result tells a missing file
// from one that was there but could not be used, since RetrieveJsonData resets the building count
// in the second case.
BuildingManager::LayoutRead BuildingManager::ReadLayoutFile() {
    const engine::SavedFile::Loaded loaded = engine::SavedFile::Load(filePath, LayoutProblem);
    if (!loaded.notice.empty())
        Debug::LogError("The tower layout " + loaded.notice +
                        (loaded.fellBack() ? "; starting with one new building" : ""));
    if (loaded.source == engine::SavedFile::Source::None)
        return loaded.fellBack() ? LayoutRead::Unusable : LayoutRead::Absent;

    BuildUIDataListWrapper wrapper;
    std::string error;
    // The result is not tested, because LayoutProblem, handed to the load above, makes this same
    // parse.
    engine::JsonRecord::FromJsonExact(loaded.text, wrapper, error);
    std::vector<BuildUIData>& records = wrapper.buildUIDataList;
    // Must come before the collapse, as a repair can create a repeated index: -1 and 0 both end up
    // as 0. These field repairs alone do not rewrite the file; they reach it with the next save.
    for (size_t i = 0; i < records.size(); ++i) RepairRecord(records[i], i, filePath);

    const size_t read = records.size();
    const std::vector<int> repeated = CollapseRepeated(records);
    // Kept from before the cut to six, so the log can tell how many buildings the file held.
    const size_t buildings = records.size();
    if (records.size() > kMaxBuildings) records.resize(kMaxBuildings);
    if (!repeated.empty() || buildings > kMaxBuildings) {
        // The file as it was stays aside; the one in place holds the tower that stands.
        std::string what;
        if (!repeated.empty()) {
            what = std::to_string(read) + " records name " + std::to_string(buildings) +
                   " buildings (buildIndex repeated:";
            for (size_t i = 0; i < repeated.size() && i < 10; ++i) what += " " + std::to_string(repeated[i]);
            if (repeated.size() > 10) what += " ...";
            what += "); the last record of each index is kept";
        }
        if (buildings > kMaxBuildings)
            what += (what.empty() ? "" : "; ") + std::to_string(buildings) + " buildings, more than the " +
                    std::to_string(kMaxBuildings) + " a tower holds; the first " +
                    std::to_string(kMaxBuildings) + " are restored";
        // The text may have come from the backup, and it is the source actually read that must be
        // set aside.
        const std::filesystem::path source = loaded.source == engine::SavedFile::Source::File
                                                 ? std::filesystem::path(filePath)
                                                 : engine::SavedFile::BackupPath(filePath);
        // Moved before the write below, which would otherwise replace the very content to be kept.
        const std::filesystem::path aside = engine::Files::MoveAside(source);
        std::string writeError;
        if (!engine::Files::WriteAllText(filePath, engine::JsonRecord::ToJson(wrapper), &writeError))
            what += "; the repaired layout cannot be written (" + writeError + ")";
        Debug::LogError(
            "The tower layout " + filePath + ": " + what + "; the file as it was is kept as " +
            (aside.empty() ? std::string("nothing: it could not be moved aside") : aside.string()));
    }
    // Last use of `records`, which refers into `wrapper`: the write above needed the list still in
    // place.
    copyBuildData = std::move(records);
    return LayoutRead::Read;
}

// Puts up the tower after a short wait: one new building during the tutorial or when there is no
// usable layout, otherwise the saved buildings in file order. Each spawn pushes the earlier ones
// up, so the first record ends at the top and the last on the ground.
engine::Routine BuildingManager::RetrieveJsonData() {
    co_await engine::WaitForSeconds{0.6};

    if (!PlayerDataPrefs::IsTutorialComplete()) {
        // The tutorial building is spawned as new on every start and counted again, so its earlier
        // count is taken off first: 1 goes to 0 and back to 1.
        if (PlayerDataPrefs::PlayerBuildCount() != 0)
            PlayerDataPrefs::SetPlayerBuildCount(PlayerDataPrefs::PlayerBuildCount() - 1);
        DeleteAvailableJson();
        SpawnBuilding(true, 0, false, !PlayerDataPrefs::IsStoryComplete());
        towerRestored_ = true;
        co_return;
    }

    const LayoutRead layout = ReadLayoutFile();
    if (layout == LayoutRead::Absent) {
        SpawnBuilding(true, 0, false, false);
    } else if (layout == LayoutRead::Unusable) {
        // The lost tower's count would otherwise stay on, with one building standing.
        PlayerDataPrefs::SetPlayerBuildCount(0);
        SpawnBuilding(true, 0, false, false);
    } else {
        // The file wins over the stored count, because restored buildings do not add to it.
        if (static_cast<int>(copyBuildData.size()) != PlayerDataPrefs::PlayerBuildCount())
            PlayerDataPrefs::SetPlayerBuildCount(static_cast<int>(copyBuildData.size()));
        if (copyBuildData.empty()) SpawnBuilding(true, 0, false, false);
        // A save while this waits rewrites `copyBuildData` as the placed records followed by the ones still
        // to place; each step reads the list as it is then.
        placingSaved_ = true;
        for (size_t i = 0; i < copyBuildData.size(); ++i) {
            co_await engine::WaitForSeconds{0.2};
            // The list may have become shorter during the wait, so the index is tested again
            // before it is used.
            if (i >= copyBuildData.size()) break;
            SpawnBuilding(false, copyBuildData[i].buildIndex, false, false);
        }
        placingSaved_ = false;
    }
    // Lets OnApplicationQuit save. Quitting before this point must not write a tower that has not
    // been read yet over the stored one.
    towerRestored_ = true;

    if (!Dunmarch::UIManager::instance) co_return;
    co_await engine::WaitForSeconds{0.5};
    if (PlayerDataPrefs::IsSecondUpgradeTutorialComplete())
        if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get()) screens->StarBtnAnimation();
}

// Writes the live records to the layout file and refreshes `copyBuildData`. File order is the
// order of `buildingUIData`, and the restore stacks in that order, so the list should be sorted by
// build index before a save that follows a swap.
void BuildingManager::SaveBuildingAllUIData() {
    // While the restore is still placing the saved buildings, the ones not yet placed are part of the tower
    // too: a purchase on the first storeys must not write them out of the file, nor out of the list the
    // restore places them from.
    std::vector<BuildUIData> unplaced;
    if (placingSaved_)
        for (const BuildUIData& saved : copyBuildData)
            if (std::none_of(buildingUIData.begin(), buildingUIData.end(),
                             [&](const std::shared_ptr<BuildingUIData>& r) {
                                 return r && r->buildIndex == saved.buildIndex;
                             }))
                unplaced.push_back(saved);
    // Cleared after the unplaced records have been copied out, since they live in this list.
    copyBuildData.clear();
    std::vector<const BuildingUIData*> written;
    for (const std::shared_ptr<BuildingUIData>& record : buildingUIData) {
        // One record per building, however often the list holds it.
        if (!record || std::find(written.begin(), written.end(), record.get()) != written.end()) continue;
        written.push_back(record.get());
        BuildUIData saved;
        saved.buildIndex = record->buildIndex;
        saved.upgradeValue = record->upgradeValue;
        saved.hpValue = record->hpValue;
        saved.buildLevel = record->buildingLevel;
        saved.isContainGun = record->isContainGun;
        saved.gunIndex = record->gunIndex;
        saved.gunUpgradeValue = record->gunUpgradeValue;
        saved.gunLevel = record->gunLevel;
        saved.totalCoinSpend = record->coinSpendToUpgrade;
        copyBuildData.push_back(saved);
    }
    // Placed records first, so the restore's position still fits: with one of three placed, entry
    // 1 is still the next to place.
    copyBuildData.insert(copyBuildData.end(), unplaced.begin(), unplaced.end());
    BuildUIDataListWrapper wrapper;
    wrapper.buildUIDataList = copyBuildData;
    std::string error;
    if (!engine::SavedFile::Save(filePath, engine::JsonRecord::ToJson(wrapper), LayoutProblem, &error))
        Debug::LogError("The tower layout " + filePath + " cannot be written (" + error +
                        "); the file keeps its previous content");
}

void BuildingManager::DeleteAvailableJson() {
    const std::filesystem::path backup = engine::SavedFile::BackupPath(filePath);
    // The backup counts too: left alone, it could be loaded as the layout at the next start.
    if (!engine::Files::Present(filePath) && !engine::Files::Present(backup)) return;
    if (engine::PlayerPrefs::FellBack()) {
        // Defaults in place of the player's progress look like a first start; the tower they would
        // discard is the player's, so it is kept.
        const std::filesystem::path aside = engine::SavedFile::MoveBothAside(filePath);
        Debug::LogError(
            "The settings fell back to defaults, so the tower layout " + filePath + " is not deleted: " +
            (aside.empty() ? std::string("it is moved aside") : "it is kept as " + aside.string()));
        return;
    }
    if (!engine::SavedFile::Delete(filePath))
        Debug::LogError("The tower layout " + filePath + " cannot be deleted");
}

void BuildingManager::OnApplicationQuit() {
    // Saving comes before the deletion below; the other way round, the dropped tutorial tower
    // would be written back.
    if (towerRestored_) SaveBuildingAllUIData();
    // The tutorial tower is dropped once the second upgrade tutorial is done; the first regular level
    // starts with one new building.
    if (PlayerDataPrefs::IsTutorialComplete() && !PlayerDataPrefs::IsSaveDataFirstTime() &&
        PlayerDataPrefs::IsSecondUpgradeTutorialComplete()) {
        DeleteAvailableJson();
        // The next start finds no layout and spawns a new building, which adds one to the count
        // again; the lower bound keeps the count from going negative.
        PlayerDataPrefs::SetPlayerBuildCount(std::max(0, PlayerDataPrefs::PlayerBuildCount() - 1));
        // Makes the drop happen once, so later quits keep the tower.
        PlayerDataPrefs::SetIsSaveDataFirstTime(true);
    }
}

void BuildingManager::VisitRefs(engine::RefVisitor& visitor) {
    visitor.optional("buildingsList", buildingsList);
    // The one reference marked required: without the prefab SpawnBuilding logs an error and puts
    // up nothing.
    visitor.required("buildingPrefab", buildingPrefab);
    visitor.optional("dragBuildingReference", dragBuildingReference);
    visitor.optional("navMeshSurface", navMeshSurface);
    visitor.optional("levelList", levelList);
    visitor.optional("currentLevelEnemyManager", currentLevelEnemyManager);
}
