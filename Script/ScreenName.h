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

/// How many screens there are (values 0 to 12).
inline constexpr int kScreenNameCount = 13;

/// The screen's root object name, the enumerator's own name ("SplashScreen", ...); "" for a number outside
/// the list.
const char* ScreenObjectName(ScreenName name);
