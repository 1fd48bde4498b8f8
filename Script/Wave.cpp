/*
 * Converts enemy kinds to and from their text names through one table indexed by the enum's value,
 * so both directions share the same spelling.
 */
#include "Script/Wave.h"

#include <iterator>

namespace {

constexpr const char* kEnemyTypeNames[] = {"Type1", "Type2", "Type3", "Type4", "Type5",
                                           "Type6", "Boss1", "Boss2", "Boss3"};
constexpr int32_t kEnemyTypeCount = static_cast<int32_t>(std::size(kEnemyTypeNames));
// Names must stay in enum order: this compares only the length, 9 against Boss3 (8) + 1.
static_assert(kEnemyTypeCount == static_cast<int32_t>(EnemyType::Boss3) + 1);

} // namespace

const char* EnemyTypeName(EnemyType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value < kEnemyTypeCount ? kEnemyTypeNames[value] : "unknown";
}

bool ParseEnemyType(std::string_view name, EnemyType& out) {
    for (int32_t i = 0; i < kEnemyTypeCount; ++i) {
        if (name == kEnemyTypeNames[i]) {
            out = static_cast<EnemyType>(i);
            return true;
        }
    }
    return false;
}
