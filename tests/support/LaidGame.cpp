/*
 * Lets a test start a solitaire game from a table written as text. Lay stores the text and starts
 * a deal; DealLayout parses it into card names by pile and puts the matching cards of the deck on
 * those piles. Because the text is kept, later deals lay the same table until Lay gets another.
 * The other functions turn pile names into piles and moves, and tables into text that can be
 * compared.
 */
#include "support/LaidGame.h"

#include "support/CardNames.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovPile.h"
#include "table/kovGraphics.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

// "T3" -> (store, 3); kind 0 when the name is no pile name.
std::pair<uint32_t, int32_t> ParsePileName(std::string name)
{
    // Trims spaces on both sides, so " T3 " becomes "T3". A name of spaces only ends up empty and
    // is turned away by the size test.
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.size() < 2)
        return {0, -1};
    uint32_t kind = 0;
    switch (name[0]) {
        case 'S': kind = kovLocation::kStock; break;
        case 'F': kind = kovLocation::kFoundation; break;
        case 'T': kind = kovLocation::kStore; break;
        case 'R': kind = kovLocation::kReserve; break;
        case 'W': kind = kovLocation::kWaste; break;
        default: return {0, -1};
    }
    // A number must follow the letter, otherwise stoi throws. "T12" gives index 12.
    return {kind, std::stoi(name.substr(1))};
}

// The table's entries by pile: (kind, index) -> the card names, bottom first.
std::map<std::pair<uint32_t, int32_t>, std::vector<std::string>>
ParseTable(const std::string& table)
{
    std::map<std::pair<uint32_t, int32_t>, std::vector<std::string>> piles;
    std::istringstream entries(table);
    // "T1=9S 8H" becomes the key (kStore, 1) with 9S and 8H. An entry without '=' is skipped,
    // "T2=" adds no key, and a pile named twice gets both lists, one after the other.
    for (std::string entry; std::getline(entries, entry, ';');) {
        const size_t eq = entry.find('=');
        if (eq == std::string::npos)
            continue;
        const auto key = ParsePileName(entry.substr(0, eq));
        EXPECT_NE(key.first, 0u) << "no pile name in '" << entry << "'";
        std::istringstream names(entry.substr(eq + 1));
        for (std::string name; names >> name;)
            piles[key].push_back(name);
    }
    return piles;
}

} // namespace

void LaidGame::Lay(const std::string& table)
{
    layout = table;
    StartDeal();
}

void LaidGame::DealLayout()
{
    if (layout.empty()) {
        kovSolitaireGame::DealLayout();
        return;
    }
    ClearTable();
    // Remembers cards rather than names: with two packs, a second KS in the text takes the other
    // copy, and a third finds no card and fails the test.
    std::set<const kovCard*> used;
    // The map is sorted, so piles are laid by kind and index, whatever order the text names them
    // in.
    for (const auto& [key, names] : ParseTable(layout)) {
        kovPile* pile = PileAt(key.first, key.second);
        EXPECT_NE(pile, nullptr) << "no pile of kind " << key.first << " index " << key.second;
        if (pile == nullptr)
            continue;
        for (std::string name : names) {
            // "[KD]" is stripped to "KD" and laid face down. Names are split at spaces, so each
            // face-down card needs its own brackets.
            const bool faceDown = name.size() > 2 && name.front() == '[';
            if (faceDown)
                name = name.substr(1, name.size() - 2);
            const int32_t id = CardId(name);
            kovCard* found = nullptr;
            for (int32_t i = 0; i < deck->GetCount() && found == nullptr; ++i) {
                kovCard* card = deck->GetCard(i);
                // Ids run through 13 ranks per suit from zero, while ranks and suits start at 1:
                // id 27 is rank 27 % 13 + 1 = 2 of suit 27 / 13 + 1 = 3.
                if (card->GetRank() == id % 13 + 1 && card->GetSuit() == id / 13 + 1 &&
                    used.count(card) == 0)
                    found = card;
            }
            EXPECT_NE(found, nullptr) << "no card left for " << name;
            if (found == nullptr)
                continue;
            used.insert(found);
            // Both flags are set outright, so nothing the card carried before this deal remains.
            found->faceDown = faceDown ? 1 : 0;
            found->blocked = 0;
            pile->AddCard(found);
        }
        // Done once the pile has all its cards, and before it is drawn.
        pile->Layout();
        // Drawn as a deal draws every card it lays, so the cards count as on the table.
        if (graphics != nullptr)
            graphics->DrawPile(pile);
    }
}

kovPile* LaidGame::Pile(const std::string& name) const
{
    // A name that cannot be read is not reported here, unlike in a table; PileAt is asked for kind
    // 0 and index -1.
    const auto key = ParsePileName(name);
    return PileAt(key.first, key.second);
}

std::string LaidGame::Text() const { return TableText(*this, false); }

std::string LaidGame::TextOf(const std::string& table) const
{
    const auto wanted = ParseTable(table);
    // Each line of the current table with the named pile's cards in place of its own.
    std::istringstream lines(TableText(*this, false));
    std::string text;
    int32_t p = 0;
    // Line p of the text is taken to belong to piles[p]. Only its label up to the colon is kept; a
    // pile the table does not name shows the label alone. Card names are copied as written, so
    // they must be spelled as TableText spells them for a comparison to hold.
    for (std::string line; std::getline(lines, line) && p < pileCount; ++p) {
        kovLocation location;
        piles[p]->GetLocation(location);
        text += line.substr(0, line.find(':') + 1);
        const auto found = wanted.find({location.kind, static_cast<int32_t>(location.pile)});
        if (found != wanted.end())
            for (const std::string& name : found->second)
                text += " " + name;
        text += "\n";
    }
    return text;
}

kovMove LaidGame::CardsMove(const std::string& from, int index, const std::string& to) const
{
    kovMove move;
    kovPile* source = Pile(from);
    kovPile* target = Pile(to);
    EXPECT_NE(source, nullptr) << from;
    EXPECT_NE(target, nullptr) << to;
    // With a pile missing or the source empty, the caller gets a move that was never filled in.
    if (source == nullptr || target == nullptr || source->IsEmpty())
        return move;
    const uint32_t at = index < 0 ? source->TopIndex() : static_cast<uint32_t>(index);
    kovLocation a;
    source->GetLocation(a);
    a.index = at;
    kovLocation b;
    target->GetLocation(b);
    // The count is the index of the first free place: on a target of three cards the move goes to
    // index 3.
    b.index = target->GetCount();
    move.MakeCardsMove(static_cast<uint32_t>(source->CardAt(at)->serial), a, b);
    return move;
}

} // namespace testsupport
