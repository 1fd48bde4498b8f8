#pragma once
// The screens of an environment scene, built under its canvas the way the editor would: each screen's root
// named after its ScreenName, the texts, bars and buttons the screen manager refers to set on it, and the
// screen list in ScreenName order. Every screen starts hidden except the game screen, which is what a
// restarted level shows until Play (the first frame switches to the splash or home screen at once).
namespace engine {
class GameObject;
}

namespace Dunmarch {
class UIManager;
}

namespace content {

/// Builds every screen under `canvas` and sets the references of `screens` to them.
void BuildScreens(Dunmarch::UIManager& screens, engine::GameObject& canvas);

// One builder per screen (the order of BuildScreens is the drawing order).
void BuildSplashScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildHomeScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildGameScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildPauseScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildGameOverScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildWinScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildUpgradeScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildDefenceUpgradeScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildBlightmoorScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildSellScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildTutorialScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildWeaponSelectScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);
void BuildGunSelectScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas);

/// The upgrade screen's gun tab: one card per gun type under `content`, each buying its next gun level.
void BuildGunUpgradeCards(Dunmarch::UIManager& screens, engine::GameObject& content);

} // namespace content
