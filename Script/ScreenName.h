#pragma once
// The screens of an environment scene. Stored as a 32-bit integer, so the order is fixed.
#include <cstdint>

enum class ScreenName : int32_t {
    SplashScreen = 0,
    HomeScreen,
    GameScreen,
    PauseScreen,
    GameOverScreen,
    WinScreen,
    UpgradeScreen,
    DefenceUpgradeScreen,
    BlightmoorScreen,
    SellScreen,
    TutorialScreen,
    WeaponSelectScreen,
    GunSelectScreen
};

/// The screen's root object name ("SplashScreen", ...).
const char* ScreenObjectName(ScreenName name);
