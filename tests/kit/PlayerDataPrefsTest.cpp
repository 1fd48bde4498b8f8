// The progress store: every value under its own key with its default, the integer rule for flags, no
// caching, no forced saves, and progress that survives a restart of the game.
#include "Script/PlayerDataPrefs.h"

#include "engine/core/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/Processes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>

using engine::Files;
using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

// Drives PlayerDataPrefs through tables of function pointers, so one loop can check a whole group
// of values against the raw PlayerPrefs entries. A row ties a key to its getter and setter; a test
// calls one of them and does the other half through PlayerPrefs directly, which shows that both
// use that key. PlayerPrefs is shared static state, so the fixture closes it before and after a
// test to keep values from leaking into the next. Two tests open it on a temporary directory, and
// one of those also runs a probe in separate processes to act out a restart.
struct IntValue {
    const char* key;
    int (*get)();
    void (*set)(int);
    // What the getter must return while the key is absent: PlayerCoin reads 1200 before anything
    // has been stored.
    int defaultValue;
};
// Has no default column, because the flags in the table must all read false on a first start.
struct FlagValue {
    const char* key;
    bool (*get)();
    void (*set)(bool);
};

// The store's table grouped by type, each group in declaration order; the float and the string are checked
// on their own.
const std::vector<IntValue> kInts = {
    {"PlayerCoin", &PlayerDataPrefs::PlayerCoin, &PlayerDataPrefs::SetPlayerCoin, 1200},
    {"PlayerDiamond", &PlayerDataPrefs::PlayerDiamond, &PlayerDataPrefs::SetPlayerDiamond, 20},
    {"EnergyFillLevel", &PlayerDataPrefs::EnergyFillLevel, &PlayerDataPrefs::SetEnergyFillLevel, 0},
    {"PlayerBuildCount", &PlayerDataPrefs::PlayerBuildCount, &PlayerDataPrefs::SetPlayerBuildCount, 0},
    {"BulletGunLevel", &PlayerDataPrefs::BulletGunLevel, &PlayerDataPrefs::SetBulletGunLevel, 0},
    {"LaserGunLevel", &PlayerDataPrefs::LaserGunLevel, &PlayerDataPrefs::SetLaserGunLevel, 0},
    {"FireGunLevel", &PlayerDataPrefs::FireGunLevel, &PlayerDataPrefs::SetFireGunLevel, 0},
    {"TeslaGunLevel", &PlayerDataPrefs::TeslaGunLevel, &PlayerDataPrefs::SetTeslaGunLevel, 0},
    {"ChakriGunLevel", &PlayerDataPrefs::ChakriGunLevel, &PlayerDataPrefs::SetChakriGunLevel, 0},
    {"GrenadeGunLevel", &PlayerDataPrefs::GrenadeGunLevel, &PlayerDataPrefs::SetGrenadeGunLevel, 0},
    {"LavaLevel", &PlayerDataPrefs::LavaLevel, &PlayerDataPrefs::SetLavaLevel, 0},
    {"SandLevel", &PlayerDataPrefs::SandLevel, &PlayerDataPrefs::SetSandLevel, 0},
    {"WallLevel", &PlayerDataPrefs::WallLevel, &PlayerDataPrefs::SetWallLevel, 0},
    {"SpikeLevel", &PlayerDataPrefs::SpikeLevel, &PlayerDataPrefs::SetSpikeLevel, 0},
    {"CurrentLevel", &PlayerDataPrefs::CurrentLevel, &PlayerDataPrefs::SetCurrentLevel, 0},
};
const std::vector<FlagValue> kFlags = {
    {"IsLavaOn", &PlayerDataPrefs::IsLavaOn, &PlayerDataPrefs::SetIsLavaOn},
    {"IsSandOn", &PlayerDataPrefs::IsSandOn, &PlayerDataPrefs::SetIsSandOn},
    {"IsWallOn", &PlayerDataPrefs::IsWallOn, &PlayerDataPrefs::SetIsWallOn},
    {"IsSpikeOn", &PlayerDataPrefs::IsSpikeOn, &PlayerDataPrefs::SetIsSpikeOn},
    {"IsTutorialComplete", &PlayerDataPrefs::IsTutorialComplete, &PlayerDataPrefs::SetIsTutorialComplete},
    {"IsSecondUpgradeTutorialComplete", &PlayerDataPrefs::IsSecondUpgradeTutorialComplete,
     &PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete},
    {"IsSaveDataFirstTime", &PlayerDataPrefs::IsSaveDataFirstTime, &PlayerDataPrefs::SetIsSaveDataFirstTime},
    {"IsStoryComplete", &PlayerDataPrefs::IsStoryComplete, &PlayerDataPrefs::SetIsStoryComplete},
    {"IsSelectFirstGun", &PlayerDataPrefs::IsSelectFirstGun, &PlayerDataPrefs::SetIsSelectFirstGun},
    {"IsEnergyBooster", &PlayerDataPrefs::IsEnergyBooster, &PlayerDataPrefs::SetIsEnergyBooster},
    {"IsFirstTimeGunUpgrade", &PlayerDataPrefs::IsFirstTimeGunUpgrade,
     &PlayerDataPrefs::SetIsFirstTimeGunUpgrade},
    {"IsFirstTimeGunHealthUpgrade", &PlayerDataPrefs::IsFirstTimeGunHealthUpgrade,
     &PlayerDataPrefs::SetIsFirstTimeGunHealthUpgrade},
};

class PlayerDataPrefsTest : public ::testing::Test {
protected:
    // Echo is switched off for the length of a test and put back in TearDown, since it is a static
    // setting that outlives the fixture.
    void SetUp() override {
        engine::Debug::SetEcho(false);
        PlayerPrefs::Close(); // an empty, memory-only store: a first start
    }
    void TearDown() override {
        // The hook goes before the store is closed. NoSetterForcesASave installs one that captures
        // a local counter by reference, and that counter is gone once the test body has returned,
        // so a write during Close must not reach it.
        Files::SetWriteFaultHook({});
        PlayerPrefs::Close();
        engine::Debug::SetEcho(true);
    }
};

TEST_F(PlayerDataPrefsTest, FirstStartReadsEveryDefaultAndWritesNothing) {
    // Guards the tables themselves: 15 ints, 12 flags, the float and the string make 29. The loops
    // below cannot notice a row that was dropped, so a value added to the store needs a row and a
    // new total here.
    ASSERT_EQ(kInts.size() + kFlags.size() + 2, 29u);
    for (const IntValue& v : kInts) EXPECT_EQ(v.get(), v.defaultValue) << v.key;
    for (const FlagValue& v : kFlags) EXPECT_FALSE(v.get()) << v.key;
    // Exact comparison is right here, as the value must be the very float that the literal 0.05f
    // gives, with no arithmetic in between.
    EXPECT_EQ(PlayerDataPrefs::EnergyFillRate(), 0.05f);
    EXPECT_EQ(PlayerDataPrefs::LastLoadedSceneName(), "Environment1");
    // Runs after all the reads, so a getter that wrote its default back into the store would show
    // up as an entry here.
    EXPECT_EQ(PlayerPrefs::ToJson(), "{\"ints\":{},\"floats\":{},\"strings\":{}}\n")
        << "defaults are not stored";
}

TEST_F(PlayerDataPrefsTest, EachValueLivesUnderTheKeyOfItsNameWithNoCache) {
    // Gives each row its own number, 101 for PlayerCoin up to 115 for CurrentLevel, so a value
    // left by another row cannot pass for the expected one.
    int n = 1;
    for (const IntValue& v : kInts) {
        SCOPED_TRACE(v.key);
        v.set(100 + n);
        // The fallback of -1 is never a value the setter was given, so a setter that wrote to some
        // other key is caught here.
        EXPECT_EQ(PlayerPrefs::GetInt(v.key, -1), 100 + n) << "setter writes the key";
        // Changes the entry behind the getter's back. With 101 set and -101 now stored, a getter
        // that remembered the set value would still answer 101.
        PlayerPrefs::SetInt(v.key, -(100 + n));
        EXPECT_EQ(v.get(), -(100 + n)) << "getter reads the store on every call";
        ++n;
    }
    for (const FlagValue& v : kFlags) {
        SCOPED_TRACE(v.key);
        v.set(true);
        EXPECT_EQ(PlayerPrefs::GetInt(v.key, -1), 1);
        EXPECT_TRUE(v.get());
        v.set(false);
        // False must be stored as a real 0. With -1 as the fallback, a setter that merely deleted
        // the key would fail here, though the getter would still say false.
        EXPECT_EQ(PlayerPrefs::GetInt(v.key, -1), 0);
        EXPECT_FALSE(v.get());
        PlayerPrefs::SetInt(v.key, 1);
        EXPECT_TRUE(v.get());
    }
    PlayerDataPrefs::SetEnergyFillRate(0.055f);
    EXPECT_EQ(PlayerPrefs::GetFloat("EnergyFillRate", -1), 0.055f);
    PlayerPrefs::SetFloat("EnergyFillRate", 0.06f);
    EXPECT_EQ(PlayerDataPrefs::EnergyFillRate(), 0.06f);
    PlayerDataPrefs::SetLastLoadedSceneName("Environment3");
    EXPECT_EQ(PlayerPrefs::GetString("LastLoadedSceneName", "-"), "Environment3");
    PlayerPrefs::SetString("LastLoadedSceneName", "Environment2");
    EXPECT_EQ(PlayerDataPrefs::LastLoadedSceneName(), "Environment2");

    // 15 ints and 12 flags in the int namespace, one float, one string: no value shares or misses a key.
    PlayerPrefs::DeleteKey("EnergyFillRate");
    // With the listed keys deleted, the store must be empty again. Anything left over means a
    // setter also wrote under a key or a type that the tables do not know.
    PlayerPrefs::DeleteKey("LastLoadedSceneName");
    for (const IntValue& v : kInts) PlayerPrefs::DeleteKey(v.key);
    for (const FlagValue& v : kFlags) PlayerPrefs::DeleteKey(v.key);
    EXPECT_EQ(PlayerPrefs::ToJson(), "{\"ints\":{},\"floats\":{},\"strings\":{}}\n");
}

TEST_F(PlayerDataPrefsTest, AFlagIsTrueOnlyWhenItsIntegerIsOne) {
    // The values around 1 tell the rule "equals 1" from "not zero" and "above zero": 2 and 100
    // would pass as true under either of those, and -1 under the first.
    for (int stored : {2, -1, 0, 100, 1}) {
        PlayerPrefs::SetInt("IsTutorialComplete", stored);
        EXPECT_EQ(PlayerDataPrefs::IsTutorialComplete(), stored == 1) << stored;
    }
    PlayerPrefs::SetInt("IsEnergyBooster", 2);
    EXPECT_FALSE(PlayerDataPrefs::IsEnergyBooster());
    // Setting a flag replaces an odd stored number by a plain 1, so the 2 that read as false
    // becomes a true flag.
    PlayerDataPrefs::SetIsEnergyBooster(true);
    EXPECT_EQ(PlayerPrefs::GetInt("IsEnergyBooster"), 1);
    EXPECT_TRUE(PlayerDataPrefs::IsEnergyBooster());
    // A flag kept as another type is not the flag.
    PlayerPrefs::DeleteKey("IsStoryComplete");
    // The getter looks for an integer, finds none under this key, and falls back to false, even
    // though the text and the float both look like a 1.
    PlayerPrefs::SetString("IsStoryComplete", "1");
    PlayerPrefs::SetFloat("IsStoryComplete", 1.0f);
    EXPECT_FALSE(PlayerDataPrefs::IsStoryComplete());
}

TEST_F(PlayerDataPrefsTest, NegativeAndOutOfRangeValuesAreStoredAsGiven) {
    // Coins may go below zero: the setter does not clamp, and the getter hands -350 back
    // unchanged.
    PlayerDataPrefs::SetPlayerCoin(-350);
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), -350);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCoin"), -350);
    PlayerDataPrefs::SetEnergyFillLevel(11);
    EXPECT_EQ(PlayerDataPrefs::EnergyFillLevel(), 11);
    PlayerDataPrefs::SetLastLoadedSceneName("");
    EXPECT_EQ(PlayerDataPrefs::LastLoadedSceneName(), "") << "an empty name is a value, not an absent key";
}

TEST_F(PlayerDataPrefsTest, NoSetterForcesASave) {
    testing_support::TempDir dir;
    PlayerPrefs::Open(dir.path());
    int writes = 0;
    // Counts file writes through the write hook, at the stage where the temporary file has been
    // written. The hook returns normally, so it observes a write without making it fail.
    Files::SetWriteFaultHook([&](Files::WriteStage stage) {
        if (stage == Files::WriteStage::TempWritten) ++writes;
    });
    for (const IntValue& v : kInts) v.set(7);
    for (const FlagValue& v : kFlags) v.set(true);
    PlayerDataPrefs::SetEnergyFillRate(0.1f);
    PlayerDataPrefs::SetLastLoadedSceneName("Environment2");
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(Files::Exists(dir / "prefs.json"));
    // Proves that the zero writes are not for want of changes: the new values are in memory and
    // still wait for a save.
    EXPECT_TRUE(PlayerPrefs::IsDirty());
}

TEST_F(PlayerDataPrefsTest, ProgressSurvivesARestartOfTheGame) {
    testing_support::TempDir dir;
    // One probe command line that reads five values, covering the four types; the probe prints one
    // line per value, in this order.
    const std::string readAll = "data-get PlayerCoin data-get CurrentLevel data-get IsTutorialComplete "
                                "data-get EnergyFillRate data-get LastLoadedSceneName";
    // The first process finds no data and prints the defaults. The second sets values and exits,
    // and the third can know them only from what the second left on disk.
    EXPECT_EQ(testing_support::RunProbe(dir / "data", readAll), "1200\n0\nfalse\n0.05\nEnvironment1\n");
    testing_support::RunProbe(
        dir / "data", "data-set PlayerCoin -20 data-set CurrentLevel 3 data-set IsTutorialComplete true "
                      "data-set EnergyFillRate 0.065 data-set LastLoadedSceneName Environment2");
    EXPECT_EQ(testing_support::RunProbe(dir / "data", readAll), "-20\n3\ntrue\n0.065\nEnvironment2\n");

    // The file another process wrote is the one this process reads too.
    PlayerPrefs::Open(dir / "data");
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), -20);
    // Reads the raw entry rather than the getter, which shows that the flag set as "true" on the
    // command line was saved as the integer 1.
    EXPECT_EQ(PlayerPrefs::GetInt("IsTutorialComplete"), 1);
    EXPECT_EQ(PlayerDataPrefs::EnergyFillRate(), 0.065f);
}

} // namespace
