#include "content/Screens.h"

#include "Script/UIManager.h"
#include "engine/core/GameObject.h"

namespace content {

void BuildScreens(Dunmarch::UIManager& screens, engine::GameObject& canvas) {
    screens.gameScreens.clear();
    // ScreenName order: pop-ups come after the screens they are laid over, so they are drawn on top.
    BuildSplashScreen(screens, canvas);
    BuildHomeScreen(screens, canvas);
    BuildGameScreen(screens, canvas);
    BuildPauseScreen(screens, canvas);
    BuildGameOverScreen(screens, canvas);
    BuildWinScreen(screens, canvas);
    BuildUpgradeScreen(screens, canvas);
    BuildDefenceUpgradeScreen(screens, canvas);
    BuildBlightmoorScreen(screens, canvas);
    BuildSellScreen(screens, canvas);
    BuildTutorialScreen(screens, canvas);
    BuildWeaponSelectScreen(screens, canvas);
    BuildGunSelectScreen(screens, canvas);
    for (const Dunmarch::Screens& screen : screens.gameScreens)
        if (screen.name == ScreenName::GameScreen) screen.screenObject->SetActive(true);
}

} // namespace content
