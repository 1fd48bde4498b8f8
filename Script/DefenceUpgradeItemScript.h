#pragma once
// One card of the upgrade screen's defence tab (Sand, Lava, Wall or Spike): unlocks its defence for diamonds
// once the player has passed level 10, opens the defence pop-up for the next level and buys that level when
// the pop-up's upgrade button asks, and places the defence in the field through its select button. Every
// enabled card hears each selection, so each shows whether its defence is the placed one.
#include <memory>

#include "Script/DefenceData.h"
#include "Script/DefenceType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class DefenceUpgradeItemScript : public engine::Component {
public:
    // Editor data.
    std::shared_ptr<DefenceData> defenceData;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> currentDamageText;
    engine::Ref<engine::Text> nextDamageText;
    engine::Ref<engine::Text> upgradeLevelText;
    engine::Ref<engine::Text> upgradeDiamondText;
    engine::Ref<engine::Text> selectBtnText;
    engine::Ref<engine::GameObject> arrow;

private:
    int upgradeDiamondValue = 0;
    int currentLevel = 0;

public:
    engine::Ref<engine::GameObject> selectBtn;
    engine::Ref<engine::GameObject> upgradeBtn;
    engine::Ref<engine::GameObject> unlockBtn;
    engine::Ref<engine::Button> selectBtnButton;
    engine::Ref<engine::GameObject> lockObject;
    engine::Ref<engine::Text> damageTitleText;
    engine::Ref<engine::Image> iconImage;

    /// Diamonds the next step costs (as the last refresh found it).
    int UpgradeDiamondValue() const { return upgradeDiamondValue; }
    /// The defence's stored level (0: not bought).
    int CurrentLevel() const { return currentLevel; }

    void OnEnable() override;
    void OnDisable() override;

    /// Shows the stored level, the value now and after the next level, the price and the buttons.
    void SetDefenceAllData();
    /// The unlock button: buys level 1 with diamonds, from level 11 on.
    void OnBuyDefenceBtnClick();
    /// The select button: places the defence in the field.
    void OnSelectDefence();
    /// The upgrade button: opens the defence pop-up at the stored level.
    void OnUpgradeBtnClick();
    /// After any selection: "Selected" on the card of a placed defence, "Select" on the others.
    void OnSelectDefenceAction();
    /// The pop-up's upgrade of `type`: this card buys its next level when `type` is its own.
    void OnUpgradeDamageBtnClick(DefenceType type);

    static void RegisterMethods(engine::MethodTable& table);
    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    /// Charges the price of the next level and raises the stored level; false (with the refusal shown)
    /// when the diamonds do not reach or no level is left.
    bool BuyNextLevel();
};
