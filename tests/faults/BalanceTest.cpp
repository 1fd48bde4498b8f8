// A won level claimed by a player whose balances are near the top of a 32-bit integer: the claim's reward
// saturates at 2,147,483,647 instead of overflowing into a negative balance.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "FaultFixture.h"

namespace {

using fault_testing::FaultTest;
using fault_testing::json;
namespace fs = std::filesystem;

class BalanceTest : public FaultTest {};

TEST_F(BalanceTest, AClaimAtTheTopOfTheRangeSaturates) {
    // The last level of the third band pays more than the 647 coins left below the top; the armed tower
    // wins it well inside the waits of the win scenario, and the claim follows.
    Prepare(2147483000, 2147483640, true, 30, "Environment3");
    std::ifstream in(fs::path(TOWER_CONTENT_DIR) / ".." / "scenarios" / "level_win.txt");
    const std::string scenario((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WriteScenario("win.txt", scenario);
    const testing_support::CommandResult r = testing_support::RunCommand(
        "cd '" + dir.path().string() + "' && " TOWER_BINARY_DIR "/tower --headless --seed 5 --data-dir '" +
        data().string() + "' --scenario win.txt 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    const json claimed = testing_support::ReadDump(dir / "claimed.json");
    EXPECT_TRUE(testing_support::Shown(claimed, "Canvas/HomeScreen"));
    EXPECT_EQ(claimed["prefs"]["CurrentLevel"], 31) << "the level was won and claimed";
    EXPECT_EQ(claimed["prefs"]["PlayerCoin"], 2147483647);
    EXPECT_EQ(claimed["prefs"]["PlayerDiamond"], 2147483647);
}

} // namespace
