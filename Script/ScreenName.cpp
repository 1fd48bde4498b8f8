/*
 * Turns a screen number into the name of its root object with one switch, keeping no state; the
 * result is a string literal, so it stays valid for the whole run and nobody frees it.
 */
#include "Script/ScreenName.h"

const char* ScreenObjectName(ScreenName name) {
    // There is no default label, so a compiler that checks enum switches can warn when a new
    // screen has no case.
    switch (name) {
    case ScreenName::SplashScreen:
        return "SplashScreen";
    case ScreenName::HomeScreen:
        return "HomeScreen";
    case ScreenName::GameScreen:
        return "GameScreen";
    case ScreenName::PauseScreen:
        return "PauseScreen";
    case ScreenName::GameOverScreen:
        return "GameOverScreen";
    case ScreenName::WinScreen:
        return "WinScreen";
    case ScreenName::UpgradeScreen:
        return "UpgradeScreen";
    case ScreenName::DefenceUpgradeScreen:
        return "DefenceUpgradeScreen";
    case ScreenName::BlightmoorScreen:
        return "BlightmoorScreen";
    case ScreenName::SellScreen:
        return "SellScreen";
    case ScreenName::TutorialScreen:
        return "TutorialScreen";
    case ScreenName::WeaponSelectScreen:
        return "WeaponSelectScreen";
    case ScreenName::GunSelectScreen:
        return "GunSelectScreen";
    }
    // A stored number outside the list names no screen object.
    return "";
}
