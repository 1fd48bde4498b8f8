#pragma once
// A level's wave list as editor data: each wave an ordered list of spawn groups, each group a number of
// enemies of one kind spread over a number of seconds.
#include <cstdint>
#include <vector>

enum class EnemyType : int32_t { Type1 = 0, Type2, Type3, Type4, Type5, Type6, Boss1, Boss2, Boss3 };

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
