/*
 * Fills the texts of one leaderboard row whenever its component is enabled, choosing the content
 * from playerIndex alone. OnEnable resets the player's rank and score, sets the border and badge,
 * then takes one of three branches: the player's row, a top row or an ordinary row. Names, scores
 * and changes are drawn at random again on each enable, so a row does not keep its values when it
 * is hidden and shown.
 */
#include "Leaderboard/Script/LeaderboardItemManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace VarnelKit {
namespace {

// Also the offset between row and rank in OnEnable. The 15 and 16 in the score formulas are tied
// to it, so moving the player's row means changing those too.
constexpr int kPlayerRow = 16;
constexpr int kTopRows = 4;
constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kRed{1, 0, 0, 1};

// Both ends can be drawn.
int Between(int low, int high) { return engine::Random::Range(low, high + 1); }

// The last name is never drawn.
int NameIndex() { return engine::Random::Range(0, static_cast<int>(LeaderboardItemManager::kNameCount) - 1); }

// An empty reference is skipped, so a row with a missing text still fills its others.
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

void Paint(const engine::Ref<engine::Text>& text, glm::vec4 color) {
    if (engine::Text* t = text.get()) t->color = color;
}

} // namespace

// The list belongs to the component, so each row holds its own copy. Too many names would not
// compile, while too few would leave empty strings at the end.
LeaderboardItemManager::LeaderboardItemManager()
    : PlayerNamesList{
          "Orla Venstrom",       "Taddeo Marrick",    "Ysolde Farrow",      "Brannoc Heywell",
          "Miren Castellow",     "Idris Pelham",      "Seren Voskuil",      "Caspian Thorley",
          "Lunet Abernash",      "Oskar Brevane",     "Talia Wrenfield",    "Emrys Colquhain",
          "Nadira Fenwold",      "Corwin Easterby",   "Petra Lindqvale",    "Hollis Drummore",
          "Anwen Kestrel",       "Dorian Mabberly",   "Rosalind Ferrow",    "Fenwick Ostrand",
          "Imogen Tallisker",    "Jory Blackwater",   "Saskia Vellacott",   "Ansel Gorrimer",
          "Wynne Harrowgate",    "Teodor Quillan",    "Elowen Pardoe",      "Matthis Greybrook",
          "Cordelia Stanwix",    "Bastian Orrell",    "Liesel Ambrecht",    "Ronan Featherby",
          "Maelis Dunstable",    "Cyprian Holloway",  "Ottilie Wexford",    "Gideon Rathmore",
          "Philippa Carrow",     "Leander Moorcock",  "Verity Ashcombe",    "Alaric Tennant",
          "Sabine Kittredge",    "Jasper Vallance",   "Marisol Echeverre",  "Tobias Wainfleet",
          "Ingrid Salvesen",     "Cassius Mordaunt",  "Delphine Arkwright", "Evander Pryce",
          "Fiora Lindenmoor",    "Hamish Carrowby",   "Isaura Delacombe",   "Kellan Ironside",
          "Lavinia Strand",      "Magnus Tolleshunt", "Noor Halvorsen",     "Odile Marchbank",
          "Percival Gantry",     "Quenby Ravensdale", "Rafe Ellingham",     "Sidonie Brabazon",
          "Thaddeus Winslade",   "Ulla Brennagh",     "Valerian Crisp",     "Winifred Oakhurst",
          "Xander Ploughwright", "Yara Montclere",    "Zeno Hartigan",      "Aurelie Fanshawe",
          "Barnaby Quist",       "Celestine Morrow",  "Desmond Yelland",    "Esme Trevannion",
          "Florian Haskett",     "Greta Valdemar",    "Horatio Penhallow",  "Iona Strathearn",
          "Jude Carraway",       "Katya Vorhelm",     "Lucan Merriweather", "Mirela Ostrovan",
          "Niall Brackenbury",   "Ondine Sallow",     "Pascal Wetherell",   "Rhiannon Tulley",
          "Silas Varnham",       "Tamsin Holdfast",   "Ulric Denholme",     "Vivienne Starling",
          "Wystan Coldridge",    "Ximena Farrand",    "Yannick Belmore",    "Zelda Harrowby",
          "Ambrose Kilbride",    "Blythe Ennismore",  "Crispin Larkworth",  "Damaris Ottoway",
          "Elias Grimstead",     "Fenella Rookwood",  "Gaspard Inchmore",   "Hester Quenneville",
      } {}

void LeaderboardItemManager::OnEnable() {
    const int i = playerIndex;
    playerCurrentRank = 2000;
    playerCurrentScore = 500;
    const int R = playerCurrentRank;
    const int S = playerCurrentScore;
    engine::Debug::LogError("Above you can get player score and player rank throw player prefs");
    if (engine::GameObject* border = borderObject.get()) border->SetActive(isPlayer);
    if (i <= 3)
        if (engine::Image* badge = rankBaseImage.get()) badge->SetEnabled(true);
    // Border and badge are already set here; only the texts are left alone for an index of 2000 or
    // more.
    if (i >= R) return;

    // Nothing is drawn at random for the player. Only the colour of the change text is set, its
    // wording stays as it was.
    if (i == kPlayerRow) {
        Write(playerRank, std::to_string(R));
        Write(playerName, "YOU");
        Write(playerScore, std::to_string(S));
        engine::Debug::LogError("Here set player increase rank value base on gameplay");
        Paint(increaseValueText, kGreen);
        return;
    }
    if (i < kTopRows) {
        if (engine::Text* rank = playerRank.get()) rank->gameObject()->SetActive(false);
        Write(playerName, PlayerNamesList[static_cast<size_t>(NameIndex())]);
        // Row 0 draws from 38000 to 40500 and row 3 from 30500 to 33000. Neighbouring bands share
        // one end, so two rows can tie but a lower row cannot overtake a higher one.
        Write(playerScore, std::to_string(Between(S + 2500 * (15 - i), S + 2500 * (16 - i))));
        Write(increaseValueText, "+" + std::to_string(Between(500, 699)));
        Paint(increaseValueText, kGreen);
        return;
    }
    // Row 4 gets rank 1988, row 15 gets 1999 and row 17 gets 2001, leaving 2000 to the player.
    Write(playerRank, std::to_string(i + R - kPlayerRow));
    Write(playerName, PlayerNamesList[static_cast<size_t>(NameIndex())]);
    // Same scheme in steps of 50: row 4 draws 1050 to 1100, row 15 draws 500 to 550, and row 17
    // draws 400 to 450, just below the player's 500.
    Write(playerScore, std::to_string(Between(S + 50 * (15 - i), S + 50 * (16 - i))));
    // The upper bound is exclusive, so this draws 0 or 1. Sign and colour both follow it and
    // cannot disagree.
    const bool up = engine::Random::Range(0, 2) == 1;
    const int amount = Between(350, 499);
    Write(increaseValueText, (up ? "+" : "-") + std::to_string(amount));
    Paint(increaseValueText, up ? kGreen : kRed);
}

// A new reference field has to be listed here as well, or it is left out when references are
// visited.
void LeaderboardItemManager::VisitRefs(engine::RefVisitor& v) {
    v.required("playerRank", playerRank);
    v.required("playerName", playerName);
    v.required("playerScore", playerScore);
    v.required("rankBaseImage", rankBaseImage);
    v.required("increaseValueText", increaseValueText);
    v.required("borderObject", borderObject);
}

} // namespace VarnelKit
