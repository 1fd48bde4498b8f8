// Opens the defence pop-up, with nothing filled in yet.
#include "Script/UIManager.h"

namespace Dunmarch {

void UIManager::OpenDefenceUpgradeScreen(int /*currentLevel*/, DefenceType type) {
    currentUpgradeDefence = type;
    OpenPopUpScreen(ScreenName::DefenceUpgradeScreen);
}

} // namespace Dunmarch
