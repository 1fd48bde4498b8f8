#pragma once
// One storey of the tower: its health, level models, the six gun models on its gun mount, its data panel
// (building level, health, upgrade price) and its gun panel (the gun cards on offer, or the mounted gun's
// level, step bar, damage and next price). The spawn fills `buildData` and shows both panels before the
// first frame; the first frame sets up health and the mounted gun. Every frame it fires that gun at the
// enemy it has claimed (BuildingFiring.cpp).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Script/BuildingType.h"
#include "Script/BuildingUIData.h"
#include "Script/GameData.h"
#include "Script/GunCardData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class HealthController;

// Fields keep their declaration order; those no code assigns are editor data of the template.
class Building : public engine::Component {
public:
    Building();
    /// A copy gets its own state record (the template's values, references remapped by Instantiate).
    Building(const Building& other);

    float health = 0;
    float thresholdDistanceToDetectEnemy = 0;
    float timeSinceLastAttack = 0;
    BuildingType buildingType = BuildingType::None;
    int mainDamage = 0;
    int beforeBoostDamage = 0;
    float beforeBoostFireRate = 0;
    std::string uId;
    engine::Ref<engine::GameObject> targetEnemy;
    std::vector<engine::Ref<engine::GameObject>> buildingLevels;
    std::shared_ptr<BuildingUIData> buildData;
    bool isBuildingIsMoveable = false;
    engine::Ref<HealthController> healthController;
    engine::Ref<engine::GameObject> healthBar;
    float timeSinceLastDamage = 0;
    engine::Ref<engine::Button> removeBuildBtn;
    std::shared_ptr<GameData> gameData;
    engine::Ref<engine::GameObject> handParent;
    engine::Ref<engine::Transform> gunParentTransform;
    engine::Ref<engine::Transform> centerTransform;
    engine::Ref<engine::GameObject> bulletPrefab;
    engine::Ref<engine::Transform> bulletSpawnPosition;
    engine::Ref<engine::GameObject> bulletGunObject;
    std::vector<engine::Ref<engine::GameObject>> bulletPool;
    float fireRate = 0;
    int bulletPoolSize = 0;
    engine::Ref<engine::LineRenderer> teslaLineRenderer;
    int numberOfSegments = 6;
    engine::Ref<engine::GameObject> teslaTowerObject;
    engine::Ref<engine::Transform> teslaStartSpawnPosition;
    engine::Ref<engine::ParticleSystem> fireEffect;
    engine::Ref<engine::GameObject> flameThrowerGun;
    engine::Ref<engine::GameObject> fireCollidePrefab;
    engine::Ref<engine::Transform> fireStartSpawnPosition;
    engine::Ref<engine::LineRenderer> laserShooterLineRenderer;
    engine::Coroutine laserCoroutine;
    engine::Ref<engine::GameObject> laserGunObject;
    engine::Ref<engine::Transform> laserStartPoint;
    engine::Ref<engine::FeedbackPlayer> laserEndPointParticle;
    engine::Ref<engine::GameObject> grenadeGunObject;
    engine::Ref<engine::GameObject> grenadePrefab;
    engine::Ref<engine::Transform> grenadeSpawnPoint;
    engine::Ref<engine::GameObject> chakriContainer;
    engine::Ref<engine::GameObject> chakriObject;
    std::vector<GunCardData> gunCardList;
    engine::Ref<engine::GameObject> gunCardParent;
    engine::Ref<engine::GameObject> selectGunBtn;
    engine::Ref<engine::GameObject> gunUpgradeCard;
    engine::Ref<engine::Image> gunUpgradeIcon;
    /// Sprite names, by BuildingType value.
    std::vector<std::string> gunIconList;
    engine::Ref<engine::Slider> upgradeSlider;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> damageText;
    engine::Ref<engine::Text> upgradeCostText;
    std::vector<engine::Ref<engine::GameObject>> lines;
    engine::Ref<engine::GameObject> bulletHandIcon;
    engine::Ref<engine::GameObject> chakriHandIcon;
    engine::Ref<engine::GameObject> selectBtnHandIcon;
    engine::Ref<engine::GameObject> upgradeGunHandIcon;
    engine::Ref<engine::GameObject> upgradeHealthHandIcon;
    engine::Ref<engine::GameObject> buildingRocketParticle;
    engine::Ref<engine::GameObject> buildingSmokeParticle;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// The health bar's timer, then the fire step.
    void Update() override;

    /// The fire step: at each open gate (every 1 / `fireRate` s) claims or keeps a target and fires the
    /// mounted gun at it.
    void DetectEnemies();
    /// The first switched-off bullet of `bulletPool`, or null.
    engine::GameObject* GetBullet();

    // The timed effects of one shot; each runs its first step inside the start call, then one per frame.
    /// The beam: 1 s, a tick every `damageInterval` s; empties `laserCoroutine` when it ends.
    engine::Routine UpdateLaserLineRendererPositions(engine::GameObject* obj, float damageInterval);
    /// The flame: 0.75 s, a tick every `damageInterval` s while the target exists.
    engine::Routine DamageEnemyHealth(engine::GameObject* obj, float damageInterval);
    /// The arc: 1 s of jittered points from `teslaStartSpawnPosition` to the enemy.
    engine::Routine UpdateTeslaLineRendererPositions(engine::Transform* enemy);

    /// Shows the cards of the listed gun types with their unlock prices; cards not listed stay as they are.
    void TurnOnGunCardScreen(const std::vector<int>& numbers);
    void DisplayBuildingData();
    void DisplayGunData(bool isMax, bool isDisplayFromStart);
    void SetPlayerHealth();

    // Purchases between levels (BuildingShop.cpp), bound to the panels' buttons.
    void OnGunSelectBtnClick();
    /// Buys gun `n` (a BuildingType value 0 to 5) for this building.
    void OnSelectGun(int n);
    void OnUpgradeGun();
    void OnUpgradeBuildingBtnClick();

    // Drag and sale (BuildingTower.cpp).
    void OnPointerDown() override;
    void OnPointerUp() override;
    void MoveUp();
    void MoveDown();
    /// The sell button: asks the sell pop-up.
    void OnSellBuilding();
    /// The sale itself, confirmed on the sell pop-up.
    void SellBuilding();

    // Hub handlers (subscribed while enabled, in this order).
    void OnTakeDamage(const std::string& id);
    void onBulidingDestroy(const std::string& id);
    void CheckBuildSwapCondition(float y, float actualPos, engine::GameObject* obj);
    void OnPlayGame();
    void OnBoosterModeActive();
    void OnBoosterModeInactive();
    void OnSellBuildingAction(int buildIndex);
    void OnRemoveBuildBtnAction(bool isActive);
    void OnUpgradeGunUsingCard(BuildingType type, int level);

    /// "0.##" with a point, then "M" from a million, "k" from a thousand; plain below.
    static std::string GetCoinTextValue(int value);

    static void RegisterMethods(engine::MethodTable& table);
    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    void SetSliderLines(int n);
    /// The first frame's set-up of the mounted gun, ending with the raise to the stored gun-type level.
    void SetUpGun();
    void RaiseGunLevel();
    /// Sets the gun level to `level` of the mounted gun's table, the step kept within that level; false,
    /// with one error line naming `what`, when the table has no such level.
    bool TakeGunLevel(int level, const std::string& what);
    /// Table rows with their bounds checked: null, and one error line naming this building and the table,
    /// when the row is missing (`consequence` says what is skipped).
    const weaponData* Weapon(int type, const std::string& consequence);
    const buildingData* BuildingRow(const std::string& consequence);
    /// The row of building level `level` in the mounted gun's table.
    const buildingData* BuildingRowAt(int level, const std::string& consequence);
    void LogDataError(const std::string& what) const;

    // Firing (BuildingFiring.cpp).
    /// What one gate hands to the completion of its turn: its own aim, and the building by a weak handle,
    /// so a turn that completes after its building has gone does nothing.
    struct ShotRecord {
        glm::vec3 directionToEnemy{0, 0, 0};
        engine::Ref<Building> building;
    };
    enum class Release { None, Bullet, Flame, Tesla, Grenade };
    /// The 0.1 s turn of the hand to `aim`, then `release` with `record`.
    void Turn(glm::quat aim, Release release, const ShotRecord& record);
    // The records of the turns under way, in a ring: a turn's completion carries only its slot, small
    // enough to be kept without an allocation per shot. A turn lasts 0.1 s, so the slots run out only for
    // a gun firing more than 160 times a second.
    static constexpr size_t kTurnSlots = 16;
    std::array<ShotRecord, kTurnSlots> turnRecords_{};
    uint8_t nextTurnRecord_ = 0;
    void ReleaseShot(Release release, const ShotRecord& record);
    void FireBullet(glm::vec3 directionToEnemy);
    void ThrowGrenade(glm::vec3 directionToEnemy);
    void StartFlame();
    void TeslaStrike();
    bool IsBeamRunning() const;
    void PlaySound(const char* name) const;

    /// This building is the one the tower manager is dragging.
    bool IsBeingDragged() const;
    /// The slot height `height` lies on, within a rounding error; otherwise `height` itself.
    static float OnSlot(float height);

    // Set by the first death event: the hits that follow repeat it, and must not remove the building again.
    bool isDestroyed_ = false;
    // Set by the sale: the building lingers a moment, and must not be sold or dragged again meanwhile.
    bool isSold_ = false;
};
