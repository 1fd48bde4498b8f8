// The game's first start, played by the real executable from a fresh data folder: splash, home screen,
// and the tutorial's first building landing on the ground slot with the tutorial's balance.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Processes.h"
#include "support/SceneDumpJson.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::ErrorLines;
using testing_support::ObjectAt;
using testing_support::ReadDump;
using testing_support::Shown;

// Plays one scenario in a single run and reads the three dumps it leaves as successive moments of
// the same start: splash, fall and landing. The data folder is a path inside the temporary folder
// that the test does not create, so the game begins without saved preferences or a saved tower.
// The process has ended before the first dump is read, and the checks then follow the order of
// play, comparing screens, the building's height and the saved balance.
TEST(FirstStartTest, SplashThenHomeWithTheTutorialBuildingDroppingOntoTheGround) {
    testing_support::TempDir dir;
    const std::filesystem::path scenario =
        std::filesystem::path(TOWER_CONTENT_DIR) / ".." / "scenarios" / "first_start.txt";
    // The scenario writes its dumps into the working folder.
    const testing_support::CommandResult r = testing_support::RunCommand(
        "cd '" + dir.path().string() + "' && " TOWER_BINARY_DIR "/tower --headless --data-dir '" +
        (dir / "data").string() + "' --scenario '" + scenario.string() + "' 2>&1");
    // Fatal, because a run that failed may have left no dumps for the checks below to read.
    ASSERT_EQ(r.status, 0) << r.output;

    const json splash = ReadDump(dir / "splash.json");
    EXPECT_EQ(splash["scene"], "Environment1");
    EXPECT_TRUE(Shown(splash, "Canvas/SplashScreen"));
    EXPECT_FALSE(Shown(splash, "Canvas/HomeScreen"));
    const json bar = ObjectAt(splash, "Canvas/SplashScreen/SplashSlider");
    ASSERT_TRUE(bar.is_object());
    EXPECT_NEAR(bar["value"].get<double>(), 0.25, 0.02) << "a quarter of the way at 1 s";

    const json dropping = ReadDump(dir / "dropping.json");
    EXPECT_FALSE(Shown(dropping, "Canvas/SplashScreen"));
    EXPECT_TRUE(Shown(dropping, "Canvas/HomeScreen"));
    EXPECT_TRUE(Shown(dropping, "Canvas/TutorialScreen"));
    const json falling = ObjectAt(dropping, "Building1");
    ASSERT_TRUE(falling.is_object()) << "the first building is on its way";
    const double y = falling["position"][1];
    // The landed building rests at 0.5, so a height between 0.6 and 20 catches it in the air:
    // already spawned but not yet down.
    EXPECT_GT(y, 0.6);
    EXPECT_LT(y, 20);

    const json landed = ReadDump(dir / "landed.json");
    EXPECT_GE(landed["time"].get<double>(), 10.0);
    const json building = ObjectAt(landed, "Building1");
    ASSERT_TRUE(building.is_object());
    EXPECT_NEAR(building["position"][1].get<double>(), 0.5, 1e-4);
    // A JSON null equals nullptr, so this passes when the lookup finds no such object.
    EXPECT_EQ(ObjectAt(landed, "Building2"), nullptr) << "one building only";
    EXPECT_EQ(landed["prefs"]["PlayerCoin"], 1100);
    EXPECT_EQ(landed["prefs"]["IsStoryComplete"], 1);
    const json chapter = ObjectAt(landed, "Canvas/HomeScreen/CurrentChapterText");
    ASSERT_TRUE(chapter.is_object());
    EXPECT_EQ(chapter["text"], "Tutorial");
    EXPECT_TRUE(Shown(landed, "Canvas/HomeScreen/PlayBase/PlayBtn"));
    EXPECT_FALSE(Shown(landed, "Canvas/HomeScreen/ShopRow/AddBuildingBase"))
        << "no add-building in the tutorial";
    // A fresh player has chosen no guns yet: the building offers the scene's three.
    const std::string cards = "Building1/GunCanvas/SelectGunBtn/GunCardParent/";
    EXPECT_TRUE(Shown(landed, cards + "ChakriCard"));
    EXPECT_TRUE(Shown(landed, cards + "BulletCard"));
    EXPECT_TRUE(Shown(landed, cards + "LaserCard"));
    EXPECT_FALSE(Shown(landed, cards + "FireCard"));
    // The streamed message is evaluated only when the check fails, so `front()` is never called on
    // an empty list.
    EXPECT_TRUE(ErrorLines(landed).empty()) << ErrorLines(landed).front();
}

} // namespace
