/*
 * Plays presets through the haptics system with the rumble installed on a stepped world, then
 * checks the pattern of each preset separately, which needs no world because PatternOf is static.
 */
#include <gtest/gtest.h>

#include "engine/platform/ControllerRumble.h"
#include "support/WorldFixture.h"

namespace {

using engine::ControllerRumble;
using engine::HapticTypes;

class ControllerRumbleTest : public testing_support::WorldTest {};

// No machine that runs the tests has a controller: the rumble must start (or refuse) quietly and the presets
// must still be recorded.
TEST_F(ControllerRumbleTest, WithoutAControllerPresetsAreStillRecorded) {
    ControllerRumble::Install(*world);
    // Frames run before the first preset, so the installed rumble has had its chance to start.
    world->StepFrames(3, kFrame);
    engine::Haptics::Play(HapticTypes::HeavyImpact);
    engine::Haptics::Play(HapticTypes::Selection);
    const auto& plays = engine::Haptics::System().plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].type, HapticTypes::HeavyImpact);
    EXPECT_FALSE(engine::Debug::Contains("failed"));
}

TEST(ControllerRumblePatterns, EveryPresetIsFeltAndHeavyIsStrongest) {
    float strongest = 0;
    for (int i = 0; i < engine::HapticsSystem::kPresetCount; ++i) {
        const auto p = ControllerRumble::PatternOf(static_cast<HapticTypes>(i));
        EXPECT_GT(p.milliseconds, 0) << i;
        EXPECT_GT(p.low + p.high, 0) << i;
        // Strength is the sum of both motor levels.
        strongest = std::max(strongest, p.low + p.high);
    }
    const auto heavy = ControllerRumble::PatternOf(HapticTypes::HeavyImpact);
    // Exact float equality works because both sides come from the same sum; a tie with another
    // preset would also pass.
    EXPECT_EQ(heavy.low + heavy.high, strongest);
}

} // namespace
