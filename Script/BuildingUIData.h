#pragma once
// The live state of one building and its panel references. Shared by reference: the building holds it and
// the tower manager's layout list points at the same record, so a change shows in both.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class BuildingUIData {
public:
    engine::Ref<engine::GameObject> buildingDataContainer;
    int buildIndex = 0;
    int upgradeValue = 0;
    int hpValue = 0;
    int buildingLevel = 0;
    engine::Ref<engine::Text> buildingLevelText;
    engine::Ref<engine::Text> buildingHPText;
    engine::Ref<engine::Text> buildingUpgradeText;
    engine::Ref<engine::GameObject> coinIcon;
    engine::Ref<engine::GameObject> buildingHealthUpgradeUI;
    engine::Ref<engine::Button> upgradeButton;
    bool isContainGun = false;
    /// BuildingType value; 6 (None) = no gun.
    int gunIndex = 6;
    int gunUpgradeValue = 0;
    int gunLevel = 0;
    int coinSpendToUpgrade = 0;

    void VisitRefs(engine::RefVisitor& visitor) {
        visitor.optional("buildData.buildingDataContainer", buildingDataContainer);
        visitor.optional("buildData.buildingLevelText", buildingLevelText);
        visitor.optional("buildData.buildingHPText", buildingHPText);
        visitor.optional("buildData.buildingUpgradeText", buildingUpgradeText);
        visitor.optional("buildData.coinIcon", coinIcon);
        visitor.optional("buildData.buildingHealthUpgradeUI", buildingHealthUpgradeUI);
        visitor.optional("buildData.upgradeButton", upgradeButton);
    }
};

/// The saved form of one building (one object of "/Building.json").
struct BuildUIData {
    int buildIndex{};
    int upgradeValue{};
    int hpValue{};
    int buildLevel{};
    bool isContainGun{};
    int gunIndex{};
    int gunUpgradeValue{};
    int gunLevel{};
    int totalCoinSpend{};

    template <class V> void Fields(V& v) {
        v("buildIndex", buildIndex);
        v("upgradeValue", upgradeValue);
        v("hpValue", hpValue);
        v("buildLevel", buildLevel);
        v("isContainGun", isContainGun);
        v("gunIndex", gunIndex);
        v("gunUpgradeValue", gunUpgradeValue);
        v("gunLevel", gunLevel);
        v("totalCoinSpend", totalCoinSpend);
    }
};

/// Root of "/Building.json".
struct BuildUIDataListWrapper {
    std::vector<BuildUIData> buildUIDataList;

    template <class V> void Fields(V& v) { v("buildUIDataList", buildUIDataList); }
};
