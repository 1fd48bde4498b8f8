// The flat table the trigger pass keeps its overlaps in: through long runs of inserts and erases (with the
// table growing and runs of collided slots being closed up) it holds exactly what a plain map would.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "engine/physics/PairMap.h"

namespace {

TEST(PairMapTest, AgreesWithAPlainMapThroughInsertsAndErases) {
    engine::PairMap<int> table;
    std::map<engine::PairMap<int>::Key, int> expected;
    std::mt19937 random(5);
    // Few distinct ids, so keys come back after being erased and home slots collide often.
    std::uniform_int_distribution<uint64_t> id(1, 60);
    for (int round = 0; round < 20000; ++round) {
        const uint64_t a = id(random), b = id(random);
        const engine::PairMap<int>::Key key{std::min(a, b), std::max(a, b)};
        if (random() % 3 != 0) {
            bool made = false;
            int& value = table.Insert(key, made);
            EXPECT_EQ(made, expected.count(key) == 0);
            value = round;
            expected[key] = round;
        } else {
            // Erase the item at a random place, as the trigger pass sweeps them.
            if (table.size() == 0) continue;
            const size_t index = random() % table.size();
            expected.erase(table.at(index).key);
            table.EraseAt(index);
        }
        ASSERT_EQ(table.size(), expected.size());
        if (round % 500 == 0) {
            for (const auto& [k, v] : expected) {
                const int* found = table.Find(k);
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(*found, v);
            }
            for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(expected.count(table.at(i).key), 1u);
        }
    }
    EXPECT_EQ(table.Find({61, 62}), nullptr);
}

} // namespace
