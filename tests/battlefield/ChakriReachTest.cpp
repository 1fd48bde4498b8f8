// The Chakri storey's blade circles the tower on its storey's axis and its edge reaches the ground, so the
// melee kinds standing at the tower's foot meet it whichever storey carries it; the shooters farther out
// do not.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "Script/Chakri.h"
#include "battlefield/GunFixture.h"

namespace {

constexpr int kChakri = 4, kNoGun = 6;

struct ReachCase {
    const char* name;
    int storey;     // from the ground one, 0
    float distance; // of the enemy's axis from the tower's, on the ground
    glm::vec2 direction;
    bool met;
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class ChakriReachTest : public battlefield_testing::GunTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(ChakriReachTest, TheBladeCirclesTheTowerAndMeetsEnemiesAtItsFootFromAnyStorey) {
    const ReachCase& c = GetParam();
    // The Chakri storey first: each later storey is put in at the ground and lifts it a slot.
    Building* b = Armed(kChakri);
    for (int i = 0; i < c.storey; ++i) Armed(kNoGun);
    ASSERT_NEAR(b->transform()->position().y, 0.5f + 2.3f * static_cast<float>(c.storey), 1e-4f);

    // The hand pivots on the storey's vertical axis and holds the blade about 2.5 out.
    const glm::vec3 hub = b->chakriContainer->transform()->position();
    EXPECT_NEAR(hub.x, 0, 1e-4f);
    EXPECT_NEAR(hub.z, 0, 1e-4f);
    const glm::vec3 blade = b->chakriObject->transform()->position();
    EXPECT_NEAR(glm::length(glm::vec2(blade.x, blade.z)), 2.5f, 0.1f);

    const glm::vec2 at = c.direction * c.distance;
    Enemy e = MakeEnemy({at.x, 0, at.y}, 1000, false);
    // One turn of the hand at 100 degrees a second, and a little more.
    for (int frame = 0; frame < 4 * 64 && e.health->health == 1000; ++frame) Step();
    EXPECT_EQ(e.health->health < 1000, c.met);
}

INSTANTIATE_TEST_SUITE_P(Storeys, ChakriReachTest,
                         testing::Values(ReachCase{"GroundStoreyFieldSide", 0, 2, {0, 1}, true},
                                         ReachCase{"ThirdStoreyFieldSide", 2, 2, {0, 1}, true},
                                         ReachCase{"SixthStoreyFarMelee", 5, 3, {-0.6f, 0.8f}, true},
                                         ReachCase{"GroundStoreyShooter", 0, 4.5f, {0, 1}, false},
                                         ReachCase{"ThirdStoreyShooter", 2, 4.5f, {0.6f, 0.8f}, false}),
                         [](const testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

} // namespace
