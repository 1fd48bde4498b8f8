// The records services keep of what they did stay bounded over a long session, and a follower that
// counts entries keeps its place through trimming and clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/RecentRecord.h"

namespace engine {
namespace {

TEST(RecentRecordTest, KeepsTheNewestAndNumbersEveryEntryEverAdded) {
    RecentRecord<int> record(4);
    size_t followed = 0;
    std::vector<int> seen;
    for (int i = 0; i < 50; ++i) {
        record.Add(i);
        // A follower reading every other add still sees every entry once, in order.
        if (i % 2 == 1) {
            for (followed = std::max(followed, record.firstKept()); followed < record.total(); ++followed)
                seen.push_back(record.items()[followed - record.firstKept()]);
        }
        EXPECT_LE(record.items().size(), 8u);
        EXPECT_GE(record.items().size(), std::min<size_t>(4, static_cast<size_t>(i + 1)));
        EXPECT_EQ(record.items().back(), i);
    }
    EXPECT_EQ(record.total(), 50u);
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);

    record.Clear();
    EXPECT_TRUE(record.items().empty());
    EXPECT_EQ(record.firstKept(), 50u);
    record.Add(99);
    EXPECT_EQ(record.total(), 51u);
    EXPECT_EQ(record.items().front(), 99);
}

} // namespace
} // namespace engine
