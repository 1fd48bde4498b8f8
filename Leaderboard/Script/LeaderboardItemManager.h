#pragma once
// One row of the local leaderboard, filled anew with drawn values each time it is shown: the player stands
// at rank 2000 with score 500 in the row at position 16, the twelve rows above climb to rank 1988, the top
// four show large scores without a rank, and every other row shows an invented name. Nothing is fetched,
// stored or sent.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VarnelKit {

class LeaderboardItemManager : public engine::Component {
public:
    LeaderboardItemManager();
    LeaderboardItemManager(const LeaderboardItemManager&) = default;

    static constexpr size_t kNameCount = 100;

    // Editor data.
    int playerIndex = 0;
    engine::Ref<engine::Text> playerRank;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> playerScore;
    engine::Ref<engine::Image> rankBaseImage;
    engine::Ref<engine::Text> increaseValueText;
    bool isPlayer = false;
    engine::Ref<engine::GameObject> borderObject;

    void OnEnable() override;

    const std::array<std::string, kNameCount>& Names() const { return PlayerNamesList; }

    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    int playerCurrentRank = 0;
    int playerCurrentScore = 0;
    std::array<std::string, kNameCount> PlayerNamesList;
};

} // namespace VarnelKit
