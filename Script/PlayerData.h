#pragma once
// The three chosen gun types, kept as JSON under the settings key "PlayerNumbers".
#include <vector>

namespace Dunmarch {

struct PlayerData {
    std::vector<int> numbers;

    template <class V> void Fields(V& v) { v("numbers", numbers); }
};

} // namespace Dunmarch
