/*
 * Sets up one building from its record (buildData) and the tables in gameData, and writes its
 * state to its panels. Start gives it an id and health, then SetUpGun shows the parts of its gun
 * and RaiseGunLevel lifts the record to the gun level the player has stored. DisplayBuildingData
 * and DisplayGunData turn the record into texts, slider and models, and the latter also sets
 * damage and fire rate. Table rows are looked up through Weapon and BuildingRow, which log a bad
 * index and return null, so callers keep their old values.
 */
#include "Script/Building.h"

#include <algorithm>

#include "Script/Actions.h"
#include "Script/BuildingManager.h"
#include "Script/Chakri.h"
#include "Script/GunCard.h"
#include "Script/HealthController.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/ScreenCalls.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Guid.h"
#include "engine/tween/Tween.h"

namespace {

using screen_calls::SetShown;
using screen_calls::SetText;

// The record keeps its gun as an int, which serves both as a BuildingType value and as the index
// into gameData's weapons, so None is needed as an int for comparing.
constexpr int kNoGun = static_cast<int>(BuildingType::None);
// From this level on the panel reads MAX and the upgrade button is off.
constexpr int kMaxBuildingLevel = 5;
constexpr int kTutorialCoins = 1100;
constexpr double kHandSlideSeconds = 0.75;
constexpr float kGunLineWidth = 0.1f;

// A tutorial hand slides from where the editor left it onto the control it points at.
void SlideInHand(const engine::Ref<engine::GameObject>& hand) {
    engine::GameObject* go = hand.get();
    if (!go) return;
    // The goal is the local origin, so the hand ends exactly on its parent; the parent's position
    // decides where it points.
    engine::Tween::LocalMove(*go->transform(), glm::vec3(0), kHandSlideSeconds);
    go->SetActive(true);
}

std::string Count(size_t n) { return std::to_string(n); }

// Puts `child` (a child of the building) where `target` is. Worked out down the building's own tree rather
// than through its world matrix: a building that has just been spawned is still scaled to zero, and a world
// position cannot be taken back into a zero-scaled frame.
void PlaceAt(engine::Transform& child, const engine::Transform& target) {
    // Only the position is set; the child keeps its own rotation and scale.
    engine::Transform* frame = child.parent();
    if (&target == frame) {
        child.SetLocalPosition(glm::vec3(0));
        return;
    }
    // With no parent, or a target outside the parent's tree, there is no chain to walk, so the
    // world position is used.
    if (!frame || !target.IsChildOf(frame)) {
        child.SetPosition(target.position());
        return;
    }
    // Each pass lifts p from one node's frame into that of its parent and stops before the
    // building itself, so the building's zero scale never enters. Example: a target at (1,0,0)
    // under an unrotated node at (0,2,0) with scale 2 gives (0,2,0) + (2,0,0) = (2,2,0).
    glm::vec3 p = target.localPosition();
    for (const engine::Transform* up = target.parent(); up && up != frame; up = up->parent())
        p = up->localPosition() + up->localRotation() * (up->localScale() * p);
    child.SetLocalPosition(p);
}

} // namespace

// A new building starts with a record of its own, so the template's fields can be filled and
// visited without a null check failing.
Building::Building() : buildData(std::make_shared<BuildingUIData>()) {}

// Every field is taken over; the record is copied into one of the copy's own, so the copy and the template
// never share state. Instantiate remaps the references afterwards (VisitRefs).
Building::Building(const Building& other)
    : engine::Component(other), health(other.health),
      thresholdDistanceToDetectEnemy(other.thresholdDistanceToDetectEnemy),
      timeSinceLastAttack(other.timeSinceLastAttack), buildingType(other.buildingType),
      mainDamage(other.mainDamage), beforeBoostDamage(other.beforeBoostDamage),
      beforeBoostFireRate(other.beforeBoostFireRate), uId(other.uId), targetEnemy(other.targetEnemy),
      buildingLevels(other.buildingLevels),
      buildData(std::make_shared<BuildingUIData>(other.buildData ? *other.buildData : BuildingUIData())),
      isBuildingIsMoveable(other.isBuildingIsMoveable), healthController(other.healthController),
      healthBar(other.healthBar), timeSinceLastDamage(other.timeSinceLastDamage),
      removeBuildBtn(other.removeBuildBtn), gameData(other.gameData), handParent(other.handParent),
      gunParentTransform(other.gunParentTransform), centerTransform(other.centerTransform),
      bulletPrefab(other.bulletPrefab), bulletSpawnPosition(other.bulletSpawnPosition),
      bulletGunObject(other.bulletGunObject), bulletPool(other.bulletPool), fireRate(other.fireRate),
      bulletPoolSize(other.bulletPoolSize), teslaLineRenderer(other.teslaLineRenderer),
      numberOfSegments(other.numberOfSegments), teslaTowerObject(other.teslaTowerObject),
      teslaStartSpawnPosition(other.teslaStartSpawnPosition), fireEffect(other.fireEffect),
      flameThrowerGun(other.flameThrowerGun), fireCollidePrefab(other.fireCollidePrefab),
      fireStartSpawnPosition(other.fireStartSpawnPosition),
      laserShooterLineRenderer(other.laserShooterLineRenderer),
      // A running routine belongs to the component that started it.
      laserCoroutine(), laserGunObject(other.laserGunObject), laserStartPoint(other.laserStartPoint),
      laserEndPointParticle(other.laserEndPointParticle), grenadeGunObject(other.grenadeGunObject),
      grenadePrefab(other.grenadePrefab), grenadeSpawnPoint(other.grenadeSpawnPoint),
      chakriContainer(other.chakriContainer), chakriObject(other.chakriObject),
      gunCardList(other.gunCardList), gunCardParent(other.gunCardParent), selectGunBtn(other.selectGunBtn),
      gunUpgradeCard(other.gunUpgradeCard), gunUpgradeIcon(other.gunUpgradeIcon),
      gunIconList(other.gunIconList), upgradeSlider(other.upgradeSlider), levelText(other.levelText),
      damageText(other.damageText), upgradeCostText(other.upgradeCostText), lines(other.lines),
      bulletHandIcon(other.bulletHandIcon), chakriHandIcon(other.chakriHandIcon),
      selectBtnHandIcon(other.selectBtnHandIcon), upgradeGunHandIcon(other.upgradeGunHandIcon),
      upgradeHealthHandIcon(other.upgradeHealthHandIcon),
      buildingRocketParticle(other.buildingRocketParticle),
      buildingSmokeParticle(other.buildingSmokeParticle) {}

// The hub's lists are process-wide, so each event reaches every enabled building, not just one. A
// subscription added here needs its counterpart in OnDisable.
void Building::OnEnable() {
    Actions::OnTakeDamage.Subscribe(this, &Building::OnTakeDamage);
    Actions::OnBuildingDestroy.Subscribe(this, &Building::onBulidingDestroy);
    Actions::OnSwapBuildPosition.Subscribe(this, &Building::CheckBuildSwapCondition);
    Actions::OnStartGame.Subscribe(this, &Building::OnPlayGame);
    Actions::BoosterModeOn.Subscribe(this, &Building::OnBoosterModeActive);
    Actions::BoosterModeOff.Subscribe(this, &Building::OnBoosterModeInactive);
    Actions::OnSellBuilding.Subscribe(this, &Building::OnSellBuildingAction);
    Actions::BuildRemoveBtnAction.Subscribe(this, &Building::OnRemoveBuildBtnAction);
    Actions::OnGunUpgradeUsingCard.Subscribe(this, &Building::OnUpgradeGunUsingCard);
}

// Must name the same nine event and method pairs as OnEnable. One left out would stay in a list
// that outlives the scene, and enabling the building again would subscribe it a second time.
void Building::OnDisable() {
    Actions::OnTakeDamage.Unsubscribe(this, &Building::OnTakeDamage);
    Actions::OnBuildingDestroy.Unsubscribe(this, &Building::onBulidingDestroy);
    Actions::OnSwapBuildPosition.Unsubscribe(this, &Building::CheckBuildSwapCondition);
    Actions::OnStartGame.Unsubscribe(this, &Building::OnPlayGame);
    Actions::BoosterModeOn.Unsubscribe(this, &Building::OnBoosterModeActive);
    Actions::BoosterModeOff.Unsubscribe(this, &Building::OnBoosterModeInactive);
    Actions::OnSellBuilding.Unsubscribe(this, &Building::OnSellBuildingAction);
    Actions::BuildRemoveBtnAction.Unsubscribe(this, &Building::OnRemoveBuildBtnAction);
    Actions::OnGunUpgradeUsingCard.Unsubscribe(this, &Building::OnUpgradeGunUsingCard);
}

// The order matters: the table row feeds the record, the record feeds health, and the id must
// exist before the HealthController receives both. Without a record nothing is set up.
void Building::Start() {
    if (!buildData) return;
    BuildingUIData& record = *buildData;

    const bool tutorialComplete = PlayerDataPrefs::IsTutorialComplete();
    if (!tutorialComplete) {
        // The coins are set, not added, so several buildings starting during the tutorial still
        // leave the player with 1100. The UI is refreshed afterwards because it would otherwise
        // show the old sum.
        PlayerDataPrefs::SetPlayerCoin(kTutorialCoins);
        if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get()) screens->UpdateCoinValue();
        SlideInHand(selectBtnHandIcon);
    }
    // At most one of the two upgrade hints is shown: the gun hint until its flag is set, and only
    // then the health hint.
    if (tutorialComplete && !PlayerDataPrefs::IsFirstTimeGunUpgrade()) {
        SlideInHand(upgradeGunHandIcon);
    } else if (tutorialComplete && !PlayerDataPrefs::IsFirstTimeGunHealthUpgrade()) {
        SetShown(upgradeGunHandIcon, false);
        SlideInHand(upgradeHealthHandIcon);
    }
    // Independent of the tutorial flag: it asks only whether a first gun was chosen and whether
    // this is level 1.
    if (!PlayerDataPrefs::IsSelectFirstGun() && PlayerDataPrefs::CurrentLevel() == 1)
        SetShown(bulletHandIcon, true);

    // A fresh id on each start. The copy constructor takes over the template's id, so without this
    // line copies of a started building would share one.
    uId = engine::Guid::NewGuid().ToString();

    // Level 5 keeps level 4's values; a building without a gun keeps those of its record.
    if (record.buildingLevel <= 4 && record.gunIndex != kNoGun) {
        // If the row is missing, the record's own health and price stay in force and the setup
        // goes on.
        if (const buildingData* row = BuildingRow("its health and upgrade price stay as restored")) {
            record.hpValue = row->health;
            record.upgradeValue = row->upgradeCost;
        }
    }

    // Health begins at the record's full value; damage from an earlier session is not carried over
    // here.
    health = static_cast<float>(record.hpValue);
    if (HealthController* h = healthController.get()) h->Init(uId, health);

    // Has to come before SetUpGun, which hides the same object again when the building has no gun.
    SetShown(handParent, true);
    SetUpGun();

    if (record.gunIndex != kNoGun) SetShown(record.buildingHealthUpgradeUI, true);
}

// Shows the parts that belong to buildingType; parts of other guns are not hidden here. The six
// real gun types go on to RaiseGunLevel, while None and unknown values return before it.
void Building::SetUpGun() {
    switch (buildingType) {
    case BuildingType::BulletBuilding:
        if (engine::GameObject* prefab = bulletPrefab.get()) {
            for (int i = 0; i < bulletPoolSize; ++i) {
                // Bullets become children of the building, which is what lets PlaceAt work inside
                // the building's tree. They are inactive while they wait in the pool.
                engine::GameObject* bullet = engine::Instantiate(prefab, transform());
                if (!bullet) break;
                // The pool is appended to, not rebuilt: each call for a bullet gun adds up to
                // bulletPoolSize more.
                bulletPool.emplace_back(bullet);
                bullet->SetActive(false);
                if (engine::Transform* muzzle = bulletSpawnPosition.get())
                    PlaceAt(*bullet->transform(), *muzzle);
            }
        } else if (bulletPoolSize > 0) {
            LogDataError("bulletPrefab is not set; no bullets are pooled");
        }
        SetShown(bulletGunObject, true);
        break;
    case BuildingType::LaserBuilding:
        SetShown(handParent, true);
        SetShown(laserGunObject, true);
        if (engine::LineRenderer* line = laserShooterLineRenderer.get()) {
            // Two points make one straight beam, a start and an end.
            line->SetPositionCount(2);
            line->startWidth = line->endWidth = kGunLineWidth;
        }
        break;
    case BuildingType::FireBuilding:
        SetShown(flameThrowerGun, true);
        break;
    case BuildingType::TeslaBuilding:
        if (engine::LineRenderer* line = teslaLineRenderer.get())
            line->startWidth = line->endWidth = kGunLineWidth;
        SetShown(teslaTowerObject, true);
        break;
    case BuildingType::ChakriBuilding:
        SetShown(chakriContainer, true);
        break;
    case BuildingType::GrenadeBuilding:
        SetShown(grenadeGunObject, true);
        break;
    case BuildingType::None:
        SetShown(handParent, false);
        return;
    default:
        // The type can be cast from a stored int, so a value outside the enum is possible. It
        // becomes None and no gun level is looked up for it.
        buildingType = BuildingType::None;
        return;
    }
    RaiseGunLevel();
}

// Only ever raises: a record at level 1 with 3 stored goes to 3, while a record at 3 with 1 stored
// stays. buildData must not be null here; Start has checked it before calling SetUpGun.
void Building::RaiseGunLevel() {
    const int stored = PlayerDataPrefs::GunTypeLevel(buildingType);
    if (buildData->gunLevel >= stored) return;
    // Panel, damage, fire rate and next price follow the raised level at once.
    if (TakeGunLevel(stored, "the stored level")) DisplayGunData(false, true);
}

// Gun levels count from zero, so a gun with 3 levels accepts 0 to 2. On failure the record is
// untouched and false tells the caller not to redraw. `what` only names the source of the level in
// the log message.
bool Building::TakeGunLevel(int level, const std::string& what) {
    BuildingUIData& record = *buildData;
    const int type = static_cast<int>(buildingType);
    const weaponData* weapon = Weapon(type, "the gun level is not raised");
    if (!weapon) return false;
    if (level < 0 || static_cast<size_t>(level) >= weapon->levelData.size()) {
        LogDataError("weapons[" + std::to_string(type) + "].levelData has " +
                     Count(weapon->levelData.size()) + " gun levels, below " + what + " " +
                     std::to_string(level) + "; the gun level is not raised");
        return false;
    }
    record.gunLevel = level;
    // The carried step may not exist in the new level: it stops at that level's last step.
    const int steps = static_cast<int>(weapon->levelData[level].weaponLevelDetailData.size());
    // A record at step 4 that enters a level with 3 steps ends at step 2. The inner max keeps the
    // upper bound at 0 for a level without steps, since clamp is undefined when the upper bound
    // lies below the lower one.
    record.gunUpgradeValue = std::clamp(record.gunUpgradeValue, 0, std::max(steps - 1, 0));
    return true;
}

// Each number indexes both gunCardList and gameData's weapons, so the two must be in the same
// order. Numbers without a card are skipped silently, and cards not named here are not hidden.
void Building::TurnOnGunCardScreen(const std::vector<int>& numbers) {
    for (int k : numbers) {
        if (k < 0 || static_cast<size_t>(k) >= gunCardList.size()) continue;
        GunCardData& card = gunCardList[k];
        SetShown(card.gunCard, true);
        // The card is already visible at this point, so a missing weapon costs it only the price.
        const weaponData* weapon = Weapon(k, "its gun card shows no price");
        if (!weapon) continue;
        SetText(card.upgradeCost, std::to_string(weapon->gunUnlockCost));
        // The card's script gets the same cost as the text, so what is shown and what the script
        // holds agree.
        if (GunCard* script = card.cardScript.get()) script->unlockCost = weapon->gunUnlockCost;
    }
}

// Draws level, price, health and model from the record and changes nothing in it, so it can be
// called again after any change to the record.
void Building::DisplayBuildingData() {
    if (!buildData) return;
    BuildingUIData& record = *buildData;
    const int level = record.buildingLevel;

    SetText(record.buildingLevelText, "LVL . " + std::to_string(level));
    if (level >= kMaxBuildingLevel) {
        SetText(record.buildingUpgradeText, "MAX");
        SetText(record.buildingHPText, "HP  MAX");
        SetShown(record.coinIcon, false);
    } else {
        // Building rows hang off the gun type, so a building without a gun has no row to read and
        // its price and health texts stay as they are.
        if (record.gunIndex != kNoGun) {
            if (const buildingData* row = BuildingRow("the building panel keeps its texts")) {
                SetText(record.buildingUpgradeText, std::to_string(row->upgradeCost));
                SetText(record.buildingHPText, "HP  " + std::to_string(row->health));
            }
        }
        SetShown(record.coinIcon, true);
    }
    if (engine::Button* button = record.upgradeButton.get())
        button->SetInteractable(level < kMaxBuildingLevel);

    // Levels 4 and 5 share the last model; the models in between are left as they were.
    const size_t models = buildingLevels.size();
    if (level >= 4) {
        if (models < 4) {
            LogDataError("buildingLevels has " + Count(models) +
                         " level models, 4 are needed; the model of level " + std::to_string(level) +
                         " is not shown");
            return;
        }
        // Only the first and the last of the four models are switched here, so the models at index
        // 1 and 2 must already be hidden by whoever raised the level.
        SetShown(buildingLevels[0], false);
        SetShown(buildingLevels[3], true);
        return;
    }
    // Stops before the loop, which would otherwise hide every model and show none. Level 0 passes
    // this check and does hide them all.
    if (level >= 1 && static_cast<size_t>(level) > models) {
        LogDataError("buildingLevels has " + Count(models) + " level models, none for level " +
                     std::to_string(level) + "; the models are left as they are");
        return;
    }
    // Levels count from one and models from zero: level 2 shows buildingLevels[1].
    for (size_t i = 0; i < models; ++i) SetShown(buildingLevels[i], static_cast<int>(i) == level - 1);
}

// isMax skips the tables and writes MAX straight away. isDisplayFromStart lets the method find out
// for itself that the gun stands at its last step. Besides drawing, it sets buildingType,
// mainDamage and fireRate, so a changed gun level takes effect through this call.
void Building::DisplayGunData(bool isMax, bool isDisplayFromStart) {
    if (!buildData) return;
    BuildingUIData& record = *buildData;

    // Without a gun, the choice of guns is offered instead and both flags are ignored. If there is
    // no manager the list is empty and no card is turned on.
    if (!record.isContainGun) {
        SetShown(selectGunBtn, true);
        const BuildingManager* manager = BuildingManager::instance.get();
        TurnOnGunCardScreen(manager ? manager->unlockGunNumber : std::vector<int>{});
        return;
    }

    if (!isMax) {
        // L is the gun level and S the step within it, both counted from zero. Both are checked
        // before the first text is written, so bad data leaves the whole panel as it was instead
        // of half updated.
        const int L = record.gunLevel;
        const int S = record.gunUpgradeValue;
        const weaponData* weapon = Weapon(record.gunIndex, "the gun panel keeps its texts");
        if (!weapon) return;
        const std::string table = "weapons[" + std::to_string(record.gunIndex) + "].levelData";
        if (L < 0 || static_cast<size_t>(L) >= weapon->levelData.size()) {
            LogDataError(table + " has " + Count(weapon->levelData.size()) +
                         " gun levels, none for gun level " + std::to_string(L) +
                         "; the gun panel keeps its texts");
            return;
        }
        const std::vector<weaponDetailLevelData>& steps = weapon->levelData[L].weaponLevelDetailData;
        if (S < 0 || static_cast<size_t>(S) >= steps.size()) {
            LogDataError(table + "[" + std::to_string(L) + "].weaponLevelDetailData has " +
                         Count(steps.size()) + " steps, none for step " + std::to_string(S) +
                         "; the gun panel keeps its texts");
            return;
        }
        const weaponDetailLevelData& row = steps[S];
        const int stepCount = static_cast<int>(steps.size());

        // Weapon has accepted gunIndex, so it is not negative, and the casts here and at the icon
        // list cannot wrap.
        buildingType = static_cast<BuildingType>(record.gunIndex);
        SetShown(gunUpgradeCard, true);
        if (engine::Image* icon = gunUpgradeIcon.get()) {
            if (static_cast<size_t>(record.gunIndex) < gunIconList.size())
                icon->sprite = gunIconList[record.gunIndex];
            else
                LogDataError("gunIconList has " + Count(gunIconList.size()) + " icons, none for gun type " +
                             std::to_string(record.gunIndex) + "; the gun card keeps its icon");
        }
        // Shown one higher than stored: level 0 reads "LVL . 1".
        SetText(levelText, "LVL . " + std::to_string(L + 1));
        // The slider covers the steps of the current level only. With 5 steps and S = 2 it runs to
        // 5, stands at 2 and has 4 separators.
        if (engine::Slider* slider = upgradeSlider.get()) slider->SetMaxValue(static_cast<float>(stepCount));
        SetSliderLines(stepCount);
        if (engine::Slider* slider = upgradeSlider.get()) slider->SetValue(static_cast<float>(S));
        SetText(damageText, std::to_string(row.damage));
        SetText(upgradeCostText, GetCoinTextValue(row.upgradeCost));
        mainDamage = row.damage;
        fireRate = row.fireRate;
        // The blade keeps its own copy of the damage, which would stay at the old value if it were
        // not set along with mainDamage.
        if (engine::GameObject* blade = chakriObject.get())
            if (Chakri* chakri = blade->GetComponent<Chakri>()) chakri->damage = mainDamage;

        // Without the flag the ordinary texts stay, even when the gun is at its last step.
        if (!isDisplayFromStart) return;
        // Both must hold: with 3 levels and 4 steps in the last one, only L = 2 and S = 3 goes on
        // to MAX.
        const bool lastLevel = static_cast<size_t>(L) + 1 == weapon->levelData.size();
        const bool lastStep = S + 1 == stepCount;
        if (!lastLevel || !lastStep) return;
    }

    // Reached through isMax or from the last step. In the second case damage and fire rate have
    // already been set from the table, and only the texts are replaced.
    SetText(levelText, "MAX");
    SetText(damageText, "MAX");
    SetText(upgradeCostText, "MAX");
    if (engine::Slider* slider = upgradeSlider.get()) slider->SetValue(slider->maxValue());
}

// n steps are divided by n - 1 separators: 3 steps show the first two lines. All are hidden first,
// because the previous level may have had more steps.
void Building::SetSliderLines(int n) {
    for (const engine::Ref<engine::GameObject>& line : lines) SetShown(line, false);
    if (n - 1 <= 0) return;
    // n - 1 is positive by now, so the cast is sound. With too few lines none are shown, since a
    // partial set would suggest a wrong number of steps.
    if (static_cast<size_t>(n - 1) > lines.size()) {
        LogDataError("lines has " + Count(lines.size()) + " separators, " + std::to_string(n) +
                     " steps need " + std::to_string(n - 1) + "; none are shown");
        return;
    }
    for (int i = 0; i < n - 1; ++i) SetShown(lines[i], true);
}

std::string Building::GetCoinTextValue(int value) { return Dunmarch::UIManager::GetCoinTextValue(value); }

// Sets health back to the record's full value and hands it to the HealthController under the same
// id.
void Building::SetPlayerHealth() {
    if (!buildData) return;
    health = static_cast<float>(buildData->hpValue);
    if (HealthController* h = healthController.get()) h->Init(uId, health);
}

// Returns a pointer into gameData, not a copy, so it must not be kept beyond a change to the
// weapons list. `consequence` completes the log message with what the caller does without the row,
// so each caller words its own.
const weaponData* Building::Weapon(int type, const std::string& consequence) {
    if (!gameData) {
        LogDataError("gameData is not set; " + consequence);
        return nullptr;
    }
    if (type < 0 || static_cast<size_t>(type) >= gameData->weapons.size()) {
        LogDataError("gameData.weapons has " + Count(gameData->weapons.size()) + " guns, none for gun type " +
                     std::to_string(type) + "; " + consequence);
        return nullptr;
    }
    return &gameData->weapons[type];
}

// Looks up the row for the building's current level. buildData is used unchecked, so callers test
// it first.
const buildingData* Building::BuildingRow(const std::string& consequence) {
    return BuildingRowAt(buildData->buildingLevel, consequence);
}

const buildingData* Building::BuildingRowAt(int level, const std::string& consequence) {
    const BuildingUIData& record = *buildData;
    const weaponData* weapon = Weapon(record.gunIndex, consequence);
    if (!weapon) return nullptr;
    // Levels count from one: with 4 rows, level 1 reads index 0 and level 4 reads index 3, while 0
    // and 5 are logged and give null.
    if (level < 1 || static_cast<size_t>(level) > weapon->buildData.size()) {
        LogDataError("weapons[" + std::to_string(record.gunIndex) + "].buildData has " +
                     Count(weapon->buildData.size()) + " rows, none for building level " +
                     std::to_string(level) + "; " + consequence);
        return nullptr;
    }
    return &weapon->buildData[level - 1];
}

// The object's name goes into each message, since many buildings share this code and the same
// tables.
void Building::LogDataError(const std::string& what) const {
    engine::Debug::LogError("Building '" + name() + "': " + what);
}

// Instantiate uses this list to remap a copy's references, so a reference field missing here would
// go on pointing at the template's objects.
void Building::VisitRefs(engine::RefVisitor& visitor) {
    visitor.optional("targetEnemy", targetEnemy);
    visitor.required("buildingLevels", buildingLevels);
    // The record holds references of its own, such as its texts and upgrade button, and they are
    // visited through the building.
    if (buildData) buildData->VisitRefs(visitor);
    visitor.required("healthController", healthController);
    visitor.required("healthBar", healthBar);
    visitor.required("removeBuildBtn", removeBuildBtn);
    visitor.required("handParent", handParent);
    visitor.required("gunParentTransform", gunParentTransform);
    visitor.required("centerTransform", centerTransform);
    visitor.required("bulletPrefab", bulletPrefab);
    visitor.required("bulletSpawnPosition", bulletSpawnPosition);
    visitor.required("bulletGunObject", bulletGunObject);
    // Optional because the pool is empty until SetUpGun fills it, and it stays empty for the other
    // guns.
    visitor.optional("bulletPool", bulletPool);
    visitor.required("teslaLineRenderer", teslaLineRenderer);
    visitor.required("teslaTowerObject", teslaTowerObject);
    visitor.required("teslaStartSpawnPosition", teslaStartSpawnPosition);
    visitor.required("fireEffect", fireEffect);
    visitor.required("flameThrowerGun", flameThrowerGun);
    visitor.required("fireCollidePrefab", fireCollidePrefab);
    visitor.required("fireStartSpawnPosition", fireStartSpawnPosition);
    visitor.required("laserShooterLineRenderer", laserShooterLineRenderer);
    visitor.required("laserGunObject", laserGunObject);
    visitor.required("laserStartPoint", laserStartPoint);
    visitor.required("laserEndPointParticle", laserEndPointParticle);
    visitor.required("grenadeGunObject", grenadeGunObject);
    visitor.required("grenadePrefab", grenadePrefab);
    visitor.required("grenadeSpawnPoint", grenadeSpawnPoint);
    visitor.required("chakriContainer", chakriContainer);
    visitor.required("chakriObject", chakriObject);
    for (GunCardData& card : gunCardList) card.VisitRefs(visitor);
    visitor.required("gunCardParent", gunCardParent);
    visitor.required("selectGunBtn", selectGunBtn);
    visitor.required("gunUpgradeCard", gunUpgradeCard);
    visitor.required("gunUpgradeIcon", gunUpgradeIcon);
    visitor.required("upgradeSlider", upgradeSlider);
    visitor.required("levelText", levelText);
    visitor.required("damageText", damageText);
    visitor.required("upgradeCostText", upgradeCostText);
    visitor.required("lines", lines);
    visitor.required("bulletHandIcon", bulletHandIcon);
    visitor.required("chakriHandIcon", chakriHandIcon);
    visitor.required("selectBtnHandIcon", selectBtnHandIcon);
    visitor.required("upgradeGunHandIcon", upgradeGunHandIcon);
    visitor.required("upgradeHealthHandIcon", upgradeHealthHandIcon);
    visitor.required("buildingRocketParticle", buildingRocketParticle);
    visitor.required("buildingSmokeParticle", buildingSmokeParticle);
}
