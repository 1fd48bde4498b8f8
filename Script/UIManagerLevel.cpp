#include "Script/UIManager.h"

namespace Dunmarch {

void UIManager::OnPauseBtnClick() {}
void UIManager::UpdatePauseScreenButton() {}
void UIManager::OnResumeBtnClick() {}
void UIManager::OnQuitBtnClick() {}
void UIManager::OnRestartBtnClick() {}
void UIManager::LoadNextLevelScene() {}
void UIManager::OpenGameWinScreen() {}
void UIManager::OnClaimBtnClick() {}
void UIManager::OpenTutorialScreen() {}

} // namespace Dunmarch
