// The shop half of the screen manager: the home screen's shop buttons and the shop pop-ups.
#include "Script/Building.h"
#include "Script/UIManager.h"

namespace Dunmarch {

void UIManager::OnAddBuildingBtnClick() {}
void UIManager::OnUpgradeWeaponsBtnClick() {}
void UIManager::OpenUpgradeScreen() {}
void UIManager::CloseUpgradeScreen() {}
void UIManager::OnWeaponsBtnClick() {}
void UIManager::OnDefenceBtnClick() {}
void UIManager::OnBlightmoorBtnClick() {}
void UIManager::OpenBlightmoorScreen() {}
void UIManager::CloseBlightmoorScreen() {}
void UIManager::OpenSellScreen(int, Building*, int) {}
void UIManager::CloseSellScreen() {}
void UIManager::OnYesButtonClick() {}
void UIManager::SoundBtnClick() {}
void UIManager::MusicBtnClick() {}
void UIManager::HapticBtnClick() {}
void UIManager::OnSelectWeaponBtnClick() {}
void UIManager::OnSelectGunBtnClick() {}
void UIManager::CloseSelectWeaponScreen() {}
void UIManager::OpenGunSelectPopUp() {}
void UIManager::TurnOnGunCardScreen(const std::vector<int>&) {}
void UIManager::CloseGunSelectPopUp() {}
void UIManager::OnSelectGun(int) {}

} // namespace Dunmarch
