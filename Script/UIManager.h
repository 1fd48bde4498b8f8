#pragma once
// The screen manager of an environment scene: shows one screen at a time or lays pop-ups over it, keeps the
// coin and diamond texts in step with the stored balances, holds the level's rewards until they are
// claimed, drives the wave bar, the add-building button and the Play button's bounce, and opens the scene
// on the splash (once per process) or the home screen.
#include <memory>
#include <string>
#include <vector>

#include "Script/BuildingType.h"
#include "Script/DefenceData.h"
#include "Script/DefenceType.h"
#include "Script/GameData.h"
#include "Script/GunCardData.h"
#include "Script/ScreenName.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Building;

namespace Dunmarch {

/// One entry of the screen list.
struct Screens {
    ScreenName name{};
    engine::Ref<engine::GameObject> screenObject;
};

// Fields keep their declaration order; editor references and values are scene data.
class UIManager : public engine::Component {
public:
    static inline engine::Ref<UIManager> instance;
    /// The next screen manager's first frame shows the splash.
    static inline bool isGameStartFromStart = true;
    /// A restart is under way (set by Restart, cleared by Play).
    static inline bool isRestartGame = false;

    std::shared_ptr<GameData> gameData;
    float energyFillValue = 0;
    float energyDecreaseValue = 0;
    bool isFilling = false;
    bool isBoosterStart = false;
    std::vector<Screens> gameScreens;
    ScreenName currentScreenName{};
    ScreenName lastOpenScreen{};
    engine::Ref<engine::Slider> splashSlider;
    engine::Ref<engine::Text> sliderPercentageText;
    engine::Ref<engine::Text> homeCoinText;
    engine::Ref<engine::Text> buildingAddCoinText;
    engine::Ref<engine::Text> energyFillUpgradeText;
    engine::Ref<engine::Text> energyUpdateCoinValueText;
    engine::Ref<engine::Text> homeDiamondText;
    engine::Ref<engine::Text> currentChapterText;
    engine::Ref<engine::GameObject> playBtn;
    engine::Ref<engine::GameObject> energyUpdateCoinIcon;
    engine::Ref<engine::GameObject> addBuildingBase;
    engine::Ref<engine::GameObject> upgradeEnergyBase;
    engine::Ref<engine::GameObject> weaponLevelUpBase;
    engine::Ref<engine::GameObject> selectGunBase;
    engine::Ref<engine::Button> energyUpdateCoinButton;
    int buildingUpgradeCoinValue = 0;
    engine::Ref<engine::Image> energyBoosterLockIcon;
    engine::Ref<engine::GameObject> boostBase;
    engine::Ref<engine::Slider> energySlider;
    engine::Ref<engine::Text> gameCoinText;
    engine::Ref<engine::Text> chapterText;
    engine::Ref<engine::Button> boosterButton;
    engine::Ref<engine::Slider> waveSlider;
    engine::Ref<engine::GameObject> dotPrefab;
    engine::Ref<engine::GameObject> dotParent;
    engine::Ref<engine::Text> gameOverScreenCoinText;
    engine::Ref<engine::Text> gameOverScreenDiamondText;
    engine::Ref<engine::Text> winScreenCoinText;
    engine::Ref<engine::Text> winScreenDiamondText;
    int winRewardCoinValue = 0;
    int winRewardDiamondValue = 0;
    engine::Ref<engine::GameObject> weaponsContent;
    engine::Ref<engine::GameObject> defenceContent;
    engine::Ref<engine::GameObject> weaponFocus;
    engine::Ref<engine::GameObject> defenceFocus;
    engine::Ref<engine::Image> soundImage;
    engine::Ref<engine::Image> musicImage;
    engine::Ref<engine::Image> hapticImage;
    // Sprite names of the pause screen's toggle icons.
    std::string muteSound;
    std::string unmuteSound;
    std::string muteMusic;
    std::string unmuteMusic;
    std::string muteVibration;
    std::string unmuteVibration;
    engine::Ref<engine::Text> defenceNameText;
    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Text> currentDamageText;
    engine::Ref<engine::Text> nextDamageText;
    engine::Ref<engine::Text> costDiamondText;
    engine::Ref<engine::Text> nextLevelText;
    engine::Ref<engine::Text> damageTitleText;
    engine::Ref<engine::Text> defenceDescriptionText;
    DefenceType currentUpgradeDefence{};
    engine::Ref<engine::GameObject> diamondIcon;
    engine::Ref<engine::GameObject> maxLevelText;
    engine::Ref<engine::GameObject> arrowObject;
    engine::Ref<engine::Button> defenceUpgradeBtn;
    engine::Ref<engine::Image> defenceIcon;
    std::shared_ptr<DefenceData> sandData;
    std::shared_ptr<DefenceData> lavaData;
    std::shared_ptr<DefenceData> spikeData;
    std::shared_ptr<DefenceData> wallData;
    std::string energyIcon;
    engine::Ref<engine::Text> sellDescriptionText;
    engine::Ref<Building> buildingScript;
    BuildingType firstGunType = BuildingType::None;
    BuildingType secondGunType = BuildingType::None;
    BuildingType thirdGunType = BuildingType::None;
    engine::Ref<engine::Text> selectWeaponText;
    std::vector<GunCardData> gunCardList;
    engine::Ref<engine::GameObject> groundDefence;
    engine::Ref<engine::MeshRenderer> groundDefenceRenderer;
    std::shared_ptr<engine::Material> sandMaterial;
    std::shared_ptr<engine::Material> lavaMaterial;
    std::vector<engine::Ref<engine::GameObject>> wallObjects;
    std::vector<engine::Ref<engine::GameObject>> spikeObjects;
    std::string activeDefenceName;
    std::string passiveDefenceName;
    int spikeDamage = 0;
    engine::Ref<engine::ParticleSystem> boostParticleSystem;
    engine::Ref<engine::GameObject> playBtnHandIcon;
    engine::Ref<engine::GameObject> boosterHandIcon;
    engine::Ref<engine::GameObject> chakriHandIcon;
    bool canWeBoostGameInTutorial = false;
    int firstSceneLevelNo = 0;
    int secondSceneLevelNo = 0;
    int thirdSceneLevelNo = 0;

    void Awake() override;
    /// Places the first saved defence again (lava, sand, wall, spike), so a scene starts as it was left.
    void OnEnable() override;
    void Start() override;
    /// Fills the energy bar, and drains it while the booster runs (UIManagerEnergy.cpp).
    void FixedUpdate() override;

    // Screen switching.
    void OpenSpecificGameScreen(ScreenName screenName);
    void OpenPopUpScreen(ScreenName screenName);
    void ClosePopUpScreen(ScreenName screenName);

    // Balances and the battlefield's services.
    void AddPlayerCoin(int amount);
    void DeductPlayerCoin(int amount);
    void UpdateCoinValue();
    void AddPlayerDiamond(int amount);
    void DeductPlayerDiamond(int amount);
    void UpdateDiamondValue();
    /// "0.##" with a point, then "M" from a million, "k" from a thousand; plain below.
    static std::string GetCoinTextValue(int value);
    void SetBuildingUpgradeCoin(int amount);
    void UpdateAddBuildingBtn();
    void StarBtnAnimation();
    void SetWaveSliderDots(int n);
    void SetWaveSliderValue(float value);

    // Splash and home.
    void OpenSplashScreen();
    engine::Routine FillSliderOverTime();
    engine::Routine FillToTarget(float targetValue, float duration);
    void OpenHomeScreen();

    // Level flow.
    void OnPlayBtnClick();
    void OnPauseBtnClick();
    void UpdatePauseScreenButton();
    void OnResumeBtnClick();
    void OnQuitBtnClick();
    void OnRestartBtnClick();
    void OpenGameOverScreen();
    void OpenGameWinScreen();
    void OnClaimBtnClick();

    /// The tutorial's booster hint.
    void OpenTutorialScreen();

    // The energy bar and the booster (UIManagerEnergy.cpp).
    void OnBoosterStartBtnClick();
    void OnBoosterEndBtnClick();
    /// The home screen's fill-rate upgrade; before the booster is bought it offers the booster.
    void OnClickEnergyFillValueIncrease();

    // Shop screens and pop-ups (UIManagerShop.cpp).
    void OnAddBuildingBtnClick();
    void OnUpgradeWeaponsBtnClick();
    void OpenUpgradeScreen();
    void CloseUpgradeScreen();
    void OnWeaponsBtnClick();
    void OnDefenceBtnClick();
    void OnBlightmoorBtnClick();
    void OpenBlightmoorScreen();
    void CloseBlightmoorScreen();
    /// Asks whether to sell `building` (gun type `gun`) for `returnCoinValue` coins.
    void OpenSellScreen(int gun, Building* building, int returnCoinValue);
    void CloseSellScreen();
    void OnYesButtonClick();
    void SoundBtnClick();
    void MusicBtnClick();
    void HapticBtnClick();
    void OnSelectWeaponBtnClick();
    void OnSelectGunBtnClick();
    void CloseSelectWeaponScreen();
    void OpenGunSelectPopUp();
    /// Shows exactly the gun-select cards of the gun types in `numbers`, with their unlock prices.
    void TurnOnGunCardScreen(const std::vector<int>& numbers);
    void CloseGunSelectPopUp();
    /// Buys gun `n` for `buildingScript`, then closes the gun-select pop-up.
    void OnSelectGun(int n);

    // Defences in the field and the defence pop-up (UIManagerDefence.cpp).
    /// Places `type`: the ground patch as Sand or Lava, or the wall or spike set of the bought level.
    void ActiveDefenceObject(DefenceType type);
    /// The pop-up for `type` at `currentLevel`: that level's details, the maximum, or the booster offer.
    void OpenDefenceUpgradeScreen(int currentLevel, DefenceType type);
    void CloseDefenceUpgradeScreen();
    /// The pop-up's upgrade button: the card of the shown defence buys the level; the booster is bought here.
    void UpgradeSpecificDefence();

    // Defence rates: the `damage` of the entry at the defence's stored level in its table.
    float GetWallHealth();
    float GetSandSlowRate();
    float GetLavaDamageRate();
    float GetSpikeDamageRate();

    static void RegisterMethods(engine::MethodTable& table);
    static void RegisterDefenceMethods(engine::MethodTable& table);
    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    void LoadNextLevelScene();
    /// The fill-rate upgrade's multiplier, price and button for `fillLevel` upgrades bought.
    void ShowEnergyFillUpgrade(int fillLevel);
};

} // namespace Dunmarch
