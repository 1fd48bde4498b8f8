/*
 * Gives typed access to values kept in PlayerPrefs: a getter and its setter share one string key,
 * and the getter supplies the value used when the key is absent. Nothing is cached here, so each
 * read goes to PlayerPrefs. Yes/no values pass through ReadFlag and WriteFlag as the integers 1
 * and 0. Gun levels can be reached by a named pair or by BuildingType, and both ways lead to the
 * same keys. Setters pass on what they are given; limiting a sum is left to AddToBalance, which
 * has to be applied before storing.
 */
#include "Script/PlayerDataPrefs.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/platform/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {
// Only a stored 1 reads as true; an absent key, 0 or another number is false.
bool ReadFlag(const char* key) { return PlayerPrefs::GetInt(key, 0) == 1; }
void WriteFlag(const char* key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }
} // namespace

// Adds a signed change to a balance and holds the result between 0 and the largest int instead of
// overflowing. From 30, a change of -50 gives 0; from 2147483600, a change of 100 gives
// 2147483647.
int PlayerDataPrefs::AddToBalance(int balance, long long change) {
    // Bounding the change first keeps the sum inside a long long.
    constexpr long long kMax = std::numeric_limits<int>::max();
    // The bound is 4294967296 either way, wide enough not to alter the result: even from the
    // lowest int, adding it gives 2147483648, which the clamp below cuts to the maximum anyway.
    const long long bounded = std::clamp(change, -2 * kMax - 2, 2 * kMax + 2);
    return static_cast<int>(std::clamp(static_cast<long long>(balance) + bounded, 0LL, kMax));
}

// A player without this key has 1200 coins, so changing the default changes the balance of those
// who have never stored one.
int PlayerDataPrefs::PlayerCoin() { return PlayerPrefs::GetInt("PlayerCoin", 1200); }
void PlayerDataPrefs::SetPlayerCoin(int value) { PlayerPrefs::SetInt("PlayerCoin", value); }

int PlayerDataPrefs::PlayerDiamond() { return PlayerPrefs::GetInt("PlayerDiamond", 20); }
void PlayerDataPrefs::SetPlayerDiamond(int value) { PlayerPrefs::SetInt("PlayerDiamond", value); }

float PlayerDataPrefs::EnergyFillRate() { return PlayerPrefs::GetFloat("EnergyFillRate", 0.05f); }
void PlayerDataPrefs::SetEnergyFillRate(float value) { PlayerPrefs::SetFloat("EnergyFillRate", value); }

int PlayerDataPrefs::EnergyFillLevel() { return PlayerPrefs::GetInt("EnergyFillLevel", 0); }
void PlayerDataPrefs::SetEnergyFillLevel(int value) { PlayerPrefs::SetInt("EnergyFillLevel", value); }

int PlayerDataPrefs::PlayerBuildCount() { return PlayerPrefs::GetInt("PlayerBuildCount", 0); }
void PlayerDataPrefs::SetPlayerBuildCount(int value) { PlayerPrefs::SetInt("PlayerBuildCount", value); }

// Levels count from 0, so an absent key means the first level. The six gun keys are repeated in
// kGunLevelKeys; renaming one in just one place would split that gun's level in two.
int PlayerDataPrefs::BulletGunLevel() { return PlayerPrefs::GetInt("BulletGunLevel", 0); }
void PlayerDataPrefs::SetBulletGunLevel(int value) { PlayerPrefs::SetInt("BulletGunLevel", value); }

int PlayerDataPrefs::LaserGunLevel() { return PlayerPrefs::GetInt("LaserGunLevel", 0); }
void PlayerDataPrefs::SetLaserGunLevel(int value) { PlayerPrefs::SetInt("LaserGunLevel", value); }

int PlayerDataPrefs::FireGunLevel() { return PlayerPrefs::GetInt("FireGunLevel", 0); }
void PlayerDataPrefs::SetFireGunLevel(int value) { PlayerPrefs::SetInt("FireGunLevel", value); }

int PlayerDataPrefs::TeslaGunLevel() { return PlayerPrefs::GetInt("TeslaGunLevel", 0); }
void PlayerDataPrefs::SetTeslaGunLevel(int value) { PlayerPrefs::SetInt("TeslaGunLevel", value); }

int PlayerDataPrefs::ChakriGunLevel() { return PlayerPrefs::GetInt("ChakriGunLevel", 0); }
void PlayerDataPrefs::SetChakriGunLevel(int value) { PlayerPrefs::SetInt("ChakriGunLevel", value); }

int PlayerDataPrefs::GrenadeGunLevel() { return PlayerPrefs::GetInt("GrenadeGunLevel", 0); }
void PlayerDataPrefs::SetGrenadeGunLevel(int value) { PlayerPrefs::SetInt("GrenadeGunLevel", value); }

namespace {

// The level key of each gun type, by BuildingType value.
constexpr const char* kGunLevelKeys[] = {"BulletGunLevel", "LaserGunLevel",  "FireGunLevel",
                                         "TeslaGunLevel",  "ChakriGunLevel", "GrenadeGunLevel"};

// Relies on the table following the order of the BuildingType values. A value past the end, or a
// negative one made huge by the cast, gets null.
const char* GunLevelKey(BuildingType type) {
    const auto i = static_cast<size_t>(type);
    return i < std::size(kGunLevelKeys) ? kGunLevelKeys[i] : nullptr;
}

} // namespace

// A type without a key reads as level 0, the same as a gun with nothing stored.
int PlayerDataPrefs::GunTypeLevel(BuildingType type) {
    const char* key = GunLevelKey(type);
    return key ? PlayerPrefs::GetInt(key, 0) : 0;
}

// A type without a key is ignored without a message, so a caller that charges for a level has to
// check the type first.
void PlayerDataPrefs::SetGunTypeLevel(BuildingType type, int value) {
    if (const char* key = GunLevelKey(type)) PlayerPrefs::SetInt(key, value);
}

int PlayerDataPrefs::LavaLevel() { return PlayerPrefs::GetInt("LavaLevel", 0); }
void PlayerDataPrefs::SetLavaLevel(int value) { PlayerPrefs::SetInt("LavaLevel", value); }

int PlayerDataPrefs::SandLevel() { return PlayerPrefs::GetInt("SandLevel", 0); }
void PlayerDataPrefs::SetSandLevel(int value) { PlayerPrefs::SetInt("SandLevel", value); }

int PlayerDataPrefs::WallLevel() { return PlayerPrefs::GetInt("WallLevel", 0); }
void PlayerDataPrefs::SetWallLevel(int value) { PlayerPrefs::SetInt("WallLevel", value); }

int PlayerDataPrefs::SpikeLevel() { return PlayerPrefs::GetInt("SpikeLevel", 0); }
void PlayerDataPrefs::SetSpikeLevel(int value) { PlayerPrefs::SetInt("SpikeLevel", value); }

// Kept under its own key, apart from LavaLevel, so switching it leaves the level as it was.
bool PlayerDataPrefs::IsLavaOn() { return ReadFlag("IsLavaOn"); }
void PlayerDataPrefs::SetIsLavaOn(bool value) { WriteFlag("IsLavaOn", value); }

bool PlayerDataPrefs::IsSandOn() { return ReadFlag("IsSandOn"); }
void PlayerDataPrefs::SetIsSandOn(bool value) { WriteFlag("IsSandOn", value); }

bool PlayerDataPrefs::IsWallOn() { return ReadFlag("IsWallOn"); }
void PlayerDataPrefs::SetIsWallOn(bool value) { WriteFlag("IsWallOn", value); }

bool PlayerDataPrefs::IsSpikeOn() { return ReadFlag("IsSpikeOn"); }
void PlayerDataPrefs::SetIsSpikeOn(bool value) { WriteFlag("IsSpikeOn", value); }

bool PlayerDataPrefs::IsTutorialComplete() { return ReadFlag("IsTutorialComplete"); }
void PlayerDataPrefs::SetIsTutorialComplete(bool value) { WriteFlag("IsTutorialComplete", value); }

bool PlayerDataPrefs::IsSecondUpgradeTutorialComplete() {
    return ReadFlag("IsSecondUpgradeTutorialComplete");
}
void PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(bool value) {
    WriteFlag("IsSecondUpgradeTutorialComplete", value);
}

bool PlayerDataPrefs::IsSaveDataFirstTime() { return ReadFlag("IsSaveDataFirstTime"); }
void PlayerDataPrefs::SetIsSaveDataFirstTime(bool value) { WriteFlag("IsSaveDataFirstTime", value); }

bool PlayerDataPrefs::IsStoryComplete() { return ReadFlag("IsStoryComplete"); }
void PlayerDataPrefs::SetIsStoryComplete(bool value) { WriteFlag("IsStoryComplete", value); }

bool PlayerDataPrefs::IsSelectFirstGun() { return ReadFlag("IsSelectFirstGun"); }
void PlayerDataPrefs::SetIsSelectFirstGun(bool value) { WriteFlag("IsSelectFirstGun", value); }

int PlayerDataPrefs::CurrentLevel() { return PlayerPrefs::GetInt("CurrentLevel", 0); }
void PlayerDataPrefs::SetCurrentLevel(int value) { PlayerPrefs::SetInt("CurrentLevel", value); }

// With nothing stored the name is "Environment1", so renaming that scene means changing this
// default too.
std::string PlayerDataPrefs::LastLoadedSceneName() {
    return PlayerPrefs::GetString("LastLoadedSceneName", "Environment1");
}
void PlayerDataPrefs::SetLastLoadedSceneName(const std::string& value) {
    PlayerPrefs::SetString("LastLoadedSceneName", value);
}

bool PlayerDataPrefs::IsEnergyBooster() { return ReadFlag("IsEnergyBooster"); }
void PlayerDataPrefs::SetIsEnergyBooster(bool value) { WriteFlag("IsEnergyBooster", value); }

// Reads false until a true is stored, so a new player gets false here in spite of the name.
bool PlayerDataPrefs::IsFirstTimeGunUpgrade() { return ReadFlag("IsFirstTimeGunUpgrade"); }
void PlayerDataPrefs::SetIsFirstTimeGunUpgrade(bool value) { WriteFlag("IsFirstTimeGunUpgrade", value); }

bool PlayerDataPrefs::IsFirstTimeGunHealthUpgrade() { return ReadFlag("IsFirstTimeGunHealthUpgrade"); }
void PlayerDataPrefs::SetIsFirstTimeGunHealthUpgrade(bool value) {
    WriteFlag("IsFirstTimeGunHealthUpgrade", value);
}
