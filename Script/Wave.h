#pragma once
// A level's wave list as editor data: each wave an ordered list of spawn groups, each group a number of
// enemies of one kind spread over a number of seconds.
#include <cstdint>
#include <string_view>
#include <vector>

enum class EnemyType : int32_t { Type1 = 0, Type2, Type3, Type4, Type5, Type6, Boss1, Boss2, Boss3 };

/// The kind's name as the data and the logs spell it ("Type1" .. "Boss3"); "unknown" for a value outside
/// the nine kinds.
const char* EnemyTypeName(EnemyType type);

/// Reads a kind from its exact name; false (and `out` untouched) for any other text.
bool ParseEnemyType(std::string_view name, EnemyType& out);

struct EnemyDetail {
    /// Starts one frame after the group before it; also changes the pause after this group.
    bool isContinueSpawn{};
    EnemyType enemyType{};
    int totalFollowerSpawn{};
    float totalTimeToSpawn{};
};

struct Wave {
    std::vector<EnemyDetail> followers;
};
