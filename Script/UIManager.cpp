#include "Script/UIManager.h"

#include "Script/Building.h"

const char* ScreenObjectName(ScreenName) { return ""; }

namespace Dunmarch {

void UIManager::Awake() {}
void UIManager::Start() {}
void UIManager::OpenSpecificGameScreen(ScreenName) {}
void UIManager::OpenPopUpScreen(ScreenName) {}
void UIManager::ClosePopUpScreen(ScreenName) {}
void UIManager::AddPlayerCoin(int) {}
void UIManager::DeductPlayerCoin(int) {}
void UIManager::UpdateCoinValue() {}
void UIManager::AddPlayerDiamond(int) {}
void UIManager::DeductPlayerDiamond(int) {}
void UIManager::UpdateDiamondValue() {}
std::string UIManager::GetCoinTextValue(int value) { return std::to_string(value); }
void UIManager::SetBuildingUpgradeCoin(int) {}
void UIManager::UpdateAddBuildingBtn() {}
void UIManager::StarBtnAnimation() {}
void UIManager::SetWaveSliderDots(int) {}
void UIManager::SetWaveSliderValue(float) {}
void UIManager::OpenSplashScreen() {}
engine::Routine UIManager::FillSliderOverTime() { co_return; }
engine::Routine UIManager::FillToTarget(float, float) { co_return; }
void UIManager::OpenHomeScreen() {}
void UIManager::OnPlayBtnClick() {}
void UIManager::OpenGameOverScreen() {}
void UIManager::RegisterMethods(engine::MethodTable&) {}
void UIManager::VisitRefs(engine::RefVisitor&) {}

} // namespace Dunmarch
