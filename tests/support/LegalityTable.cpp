/*
 * Prepares a small table on which a special legality rule can be tested by itself. The constructor
 * deals the given layout, sets the legality code and opens the piles, so that their own rules
 * refuse nothing. Lay then puts named cards on them, and CardsMove and Pair turn short texts into
 * moves for the legality check. Press sets the current pile and the selection, for rules that
 * depend on them.
 */
#include "support/LegalityTable.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace testsupport {

namespace {

// Lifts the limits a pile sets on giving, receiving, sequence, pattern and base rank. If one
// stayed, a refused move would not show whether the pile or the tested rule had refused it.
void Open(kovPile* pile)
{
    pile->locked = 0;
    pile->canGive = 1;
    pile->canReceive = 1;
    pile->move.sequence = kovSequenceAny;
    pile->move.pattern = kovPatternNone;
    pile->move.max = 0;
    pile->build.sequence = kovSequenceAny;
    pile->build.pattern = kovPatternNone;
    pile->build.max = 0;
    pile->baseRank = kovRankAny;
}

uint32_t KindOf(char letter)
{
    switch (letter) {
        case 'S': return kovLocation::kStock;
        case 'F': return kovLocation::kFoundation;
        case 'T': return kovLocation::kStore;
        case 'R': return kovLocation::kReserve;
        case 'W': return kovLocation::kWaste;
        case 'Y': return kovLocation::kSymbol;
        default: return kovLocation::kNone;
    }
}

// "T3@1" -> kind, pile, index (-1 when not given).
void Parse(const std::string& text, uint32_t& kind, uint32_t& pile, int64_t& index)
{
    kind = KindOf(text.empty() ? '?' : text[0]);
    const size_t at = text.find('@');
    // For "T3@1" the '@' is at 2, so this cuts out "3@", and stoul stops at the '@' with 3.
    // Without an '@' the whole rest is taken. A number must follow the letter, or stoul throws.
    pile = static_cast<uint32_t>(std::stoul(text.substr(1, at)));
    index = at == std::string::npos ? -1 : std::stol(text.substr(at + 1));
}

} // namespace

LegalityTable::LegalityTable(uint32_t legalityCode, const std::string& layout)
    : DealtGame("<LAYOUT>" + layout + "</LAYOUT>")
{
    EXPECT_FALSE(refused) << layout;
    legality = legalityCode;
    // The base class has already dealt the layout, so the piles exist and can be opened.
    for (int32_t i = 0; i < pileCount; ++i)
        Open(piles[i]);
}

kovPile* LegalityTable::Named(const std::string& name) const
{
    uint32_t kind = 0, pile = 0;
    int64_t index = 0;
    Parse(name, kind, pile, index);
    return PileAt(kind, static_cast<int32_t>(pile));
}

LegalityTable& LegalityTable::Lay(const std::string& entries)
{
    Table table(*this);
    std::istringstream list(entries);
    for (std::string entry; std::getline(list, entry, ';');) {
        const size_t eq = entry.find('=');
        std::string name = entry.substr(0, eq);
        // Removes the space that usually follows a ';'. One before the '=' does no harm, because
        // the number ends there.
        name.erase(0, name.find_first_not_of(' '));
        kovPile* pile = Named(name);
        EXPECT_NE(pile, nullptr) << name;
        if (pile != nullptr)
            table.Put(pile, entry.substr(eq + 1));
    }
    // Draws the piles that were not named as well.
    for (int32_t i = 0; i < pileCount; ++i)
        piles[i]->Draw(View());
    return *this;
}

kovMove LegalityTable::CardsMove(const std::string& text) const
{
    const size_t arrow = text.find('>');
    uint32_t fk = 0, fp = 0, tk = 0, tp = 0;
    int64_t fi = 0, ti = 0;
    Parse(text.substr(0, arrow), fk, fp, fi);
    Parse(text.substr(arrow + 1), tk, tp, ti);
    const kovPile* from = PileAt(fk, static_cast<int32_t>(fp));
    const kovPile* to = PileAt(tk, static_cast<int32_t>(tp));
    // With three cards on T0 and two on T1, "T0>T1" means from index 2, the top card, to index 2,
    // the next free place. An index after '@' is used as given.
    if (fi < 0)
        fi = from != nullptr && !from->IsEmpty() ? from->TopIndex() : 0;
    if (ti < 0)
        ti = to != nullptr ? to->GetCount() : 0;
    const kovCard* card = from != nullptr ? from->CardAt(static_cast<uint32_t>(fi)) : nullptr;
    kovMove move;
    // 999 stands in when no card is found, so a move from an empty or missing pile can still be
    // built and put to the rules.
    move.MakeCardsMove(card != nullptr ? static_cast<uint32_t>(card->serial) : 999,
                       kovLocation(fk, fp, static_cast<uint32_t>(fi)),
                       kovLocation(tk, tp, static_cast<uint32_t>(ti)));
    return move;
}

kovMove LegalityTable::Pair(const std::string& text) const
{
    std::istringstream words(text);
    std::string a, b;
    // Two names are needed even for a lone card: "T0 T0" finds the same pile twice, and the pair
    // holds the same card id twice.
    words >> a >> b;
    const kovPile* pa = Named(a);
    const kovPile* pb = Named(b);
    kovMove move;
    move.MakeCardPair(pa != nullptr ? static_cast<uint32_t>(pa->TopCardId()) : 999,
                      pb != nullptr ? static_cast<uint32_t>(pb->TopCardId()) : 999);
    return move;
}

void LegalityTable::Press(const std::string& name)
{
    // An unknown name leaves no current pile, but the selection keeps its former value. For an
    // empty pile the selected index is 0.
    currentPile = Named(name);
    if (currentPile != nullptr) {
        currentPile->GetLocation(selectionLocation);
        selectionLocation.index = currentPile->IsEmpty() ? 0 : currentPile->TopIndex();
    }
}

} // namespace testsupport
