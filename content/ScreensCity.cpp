// The city screen: the local leaderboard of twenty rows around the player's own, and the way back home.
#include <string>

#include "Leaderboard/Script/LeaderboardItemManager.h"
#include "Script/UIManager.h"
#include "content/Screens.h"
#include "content/ScreensUi.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr glm::vec4 kCityColor{0.18f, 0.13f, 0.24f, 1};
constexpr glm::vec4 kRowColor{0.24f, 0.2f, 0.32f, 1};
constexpr glm::vec4 kPlayerRowColor{0.32f, 0.27f, 0.12f, 1};
constexpr int kRows = 20;
// Zero-based, so the player has the seventeenth row, with three rows below it.
constexpr int kPlayerRow = 16;
constexpr float kRowHeight = 62;
// Four units more than the row height, which is the gap between rows.
constexpr float kRowStep = 66;
constexpr float kRowWidth = 1000;
// Medals of the four top rows, which show no rank number.
constexpr glm::vec4 kMedalColors[] = {
    {1.0f, 0.8f, 0.2f, 1}, {0.8f, 0.82f, 0.86f, 1}, {0.8f, 0.5f, 0.25f, 1}, {0.45f, 0.6f, 1.0f, 1}};

// Builds one row and hands its parts to the row's LeaderboardItemManager. The rank, name and score
// texts start empty. The index also sets the place: row 16 sits 16 * 66 = 1056 units below the top
// of the list.
void LeaderboardRow(GameObject& list, int index) {
    const bool player = index == kPlayerRow;
    GameObject* row = UiObject("Row" + std::to_string(index), list,
                               {kTop, {kRowWidth, kRowHeight}, {0, -kRowStep * static_cast<float>(index)}});
    auto* item = row->AddComponent<VarnelKit::LeaderboardItemManager>();
    item->playerIndex = index;
    item->isPlayer = player;
    // The border is a bright frame drawn behind the row's own back.
    GameObject* border =
        UiImage("BorderObject", *row, {kCentre, {kRowWidth + 12, kRowHeight + 12}, {0, 0}}, kCoinColor)
            ->gameObject();
    // Being 12 units larger than the row, the frame shows 6 units on each side. That is 2 more
    // than the gap between rows, so it reaches slightly over the row above, while the row below is
    // drawn over its lower edge.
    border->SetActive(false);
    item->borderObject = border;
    UiImage("Back", *row, {kCentre, {kRowWidth, kRowHeight}, {0, 0}}, player ? kPlayerRowColor : kRowColor);

    // There are four medal colours, so the index is capped at 3 to stay inside the array: row 2
    // takes entry 2, row 7 takes entry 3.
    engine::Image* medal = UiImage("RankBaseImage", *row, {kLeft, {48, 48}, {50, 0}},
                                   kMedalColors[index < 4 ? index : 3], "circle");
    medal->SetEnabled(false);
    item->rankBaseImage = medal;
    // The rank text spans 4 to 144 units from the left and the medal 50 to 98, so both are centred
    // on 74 and the medal stands where the number would.
    item->playerRank = UiText("PlayerRank", *row, {kLeft, {140, kRowHeight}, {4, 0}}, "", 34, kMutedColor);
    item->playerName = UiTextAligned("PlayerName", *row, {kLeft, {480, kRowHeight}, {160, 0}}, "", 34, kWhite,
                                     TextAnchor::MiddleLeft);
    item->playerScore = UiTextAligned("PlayerScore", *row, {kRight, {200, kRowHeight}, {-180, 0}}, "", 34,
                                      kCoinColor, TextAnchor::MiddleRight);
    item->increaseValueText = UiTextAligned("IncreaseValueText", *row, {kRight, {150, kRowHeight}, {-16, 0}},
                                            "+0", 30, kWhite, TextAnchor::MiddleRight);
}

} // namespace

void BuildBlightmoorScreen(Dunmarch::UIManager& screens, GameObject& canvas) {
    GameObject* city = AddScreen(screens, canvas, ScreenName::BlightmoorScreen, kCityColor);
    UiText("Title", *city, {kTop, {900, 130}, {0, -90}}, "Blightmoor", 96, kCoinColor);
    UiText("Subtitle", *city, {kTop, {900, 60}, {0, -220}}, "City leaderboard", 42, kMutedColor);
    // Twenty rows of 66 make the list 1320 high. Starting 300 below the top it ends at 1620, while
    // the Back button begins at 1740 on the 1920-unit reference, so there is room for one more row
    // but not two.
    GameObject* list = UiObject("Leaderboard", *city, {kTop, {kRowWidth, kRowStep * kRows}, {0, -300}});
    for (int i = 0; i < kRows; ++i) LeaderboardRow(*list, i);
    UiButton("CloseBlightmoorScreen", *city, {kBottom, {420, 130}, {0, 50}}, "Back")
        ->AddPersistentListener(screens, "CloseBlightmoorScreen");
}

} // namespace content
