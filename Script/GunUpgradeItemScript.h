#pragma once
// One card of the upgrade screen's gun tab: the gun type's diamond-paid level with its damage now and after
// the next level, and the button that buys that level. The card is locked while its gun is not among the
// chosen guns, as the chosen-gun list stood when the card was shown.
#include <memory>
#include <vector>

#include "Script/BuildingType.h"
#include "Script/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class GunUpgradeItemScript : public engine::Component {
public:
    // Editor data.
    std::shared_ptr<GameData> gunData;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> currentDamageText;
    engine::Ref<engine::Text> nextDamageText;
    engine::Ref<engine::Text> upgradeLevelText;
    engine::Ref<engine::Text> upgradeDiamondText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> damageTitleText;

private:
    int upgradeDiamondValue = 0;
    int currentLevel = 0;

public:
    BuildingType gunType = BuildingType::None;
    engine::Ref<engine::GameObject> arrowObject;
    engine::Ref<engine::GameObject> upgradeDetailsObject;
    engine::Ref<engine::GameObject> maxUpgradeDetailsObject;
    engine::Ref<engine::GameObject> lockObjectBase;
    engine::Ref<engine::Button> upgradeButton;

private:
    std::vector<int> unlockItemListIndex;

public:
    /// Diamonds the next level costs (as the last refresh found it).
    int UpgradeDiamondValue() const { return upgradeDiamondValue; }
    /// The gun type's stored level, counted from 0.
    int CurrentLevel() const { return currentLevel; }

    void OnEnable() override;
    /// Shows the stored level, both damages, the price and the lock.
    void SetGunAllData();
    /// Buys the gun type's next level with diamonds.
    void OnUpgradeDamageBtnClick();

    static void RegisterMethods(engine::MethodTable& table);
    void VisitRefs(engine::RefVisitor& visitor) override;
};
