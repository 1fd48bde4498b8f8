// A building's purchases between levels: a gun, the gun's next step, the next building level, and the
// gun-type level bought with diamonds on the upgrade screen.
#include "Script/Building.h"

void Building::OnGunSelectBtnClick() {}
void Building::OnSelectGun(int) {}
void Building::OnUpgradeGun() {}
void Building::OnUpgradeBuildingBtnClick() {}

void Building::RegisterMethods(engine::MethodTable& table) {
    table.Add<Building, &Building::OnGunSelectBtnClick>("OnGunSelectBtnClick");
    table.Add<Building, &Building::OnSelectGun>("OnSelectGun");
    table.Add<Building, &Building::OnUpgradeGun>("OnUpgradeGun");
    table.Add<Building, &Building::OnUpgradeBuildingBtnClick>("OnUpgradeBuildingBtnClick");
    table.Add<Building, &Building::OnSellBuilding>("OnSellBuilding");
    table.Add<Building, &Building::SellBuilding>("SellBuilding");
}
