/*
 * Translates between card names and card objects in both directions. Names go through ParseId to
 * an identity, and CardBox makes cards from them and puts them on groups. The other way, CardName
 * gives the bare name, CardText adds the state, and PileText and TableText join these into lines
 * that a test can compare as a whole.
 */
#include "CardNames.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovGroup.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovPile.h"
#include "engine/model/game/kovSolitaireRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

namespace {
// The place of a letter is its number within the identity, so the order of both strings must match
// the numbering of the cards.
constexpr std::string_view kRanks = "A23456789TJQK";
constexpr std::string_view kSuits = "CDHS";

// The identity, or kovCard::kNoCard for a text that names no card.
int32_t ParseId(std::string_view name)
{
    if (name == "JK1")
        return kovCard::kFirstJoker;
    if (name == "JK2")
        return kovCard::kSecondJoker;
    // An empty name is caught here, since size() - 1 would wrap around to a huge length.
    std::string_view rank = name.substr(0, name.size() == 0 ? 0 : name.size() - 1);
    if (rank == "10")
        rank = "T";
    if (rank.size() != 1 || name.size() < 2)
        return kovCard::kNoCard;
    const size_t r = kRanks.find(rank[0]);
    const size_t s = kSuits.find(name.back());
    if (r == std::string_view::npos || s == std::string_view::npos)
        return kovCard::kNoCard;
    // For "5D" the rank is at 4 and the suit at 1, which gives 1 * 13 + 4 = 17.
    return static_cast<int32_t>(s * 13 + r);
}

const char* KindName(uint32_t kind)
{
    // Indexed by the location's kind, so the names must stay in the order of the kovLocation
    // values.
    static const char* const kNames[] = {"none",    "stock", "foundation", "tableau",
                                         "reserve", "waste", "symbol"};
    return kind <= kovLocation::kSymbol ? kNames[kind] : "unknown";
}
} // namespace

int32_t CardId(std::string_view name)
{
    // The failure is not fatal: the test goes on with kNoCard.
    const int32_t id = ParseId(name);
    if (id == kovCard::kNoCard)
        ADD_FAILURE() << "\"" << name << "\" names no card";
    return id;
}

std::string CardName(const kovCard* card)
{
    if (card == nullptr || card->id < 0 || card->id > kovCard::kSecondJoker)
        return "--";
    if (card->IsJoker())
        return card->id == kovCard::kFirstJoker ? "JK1" : "JK2";
    std::string name;
    // Rank and suit count from 1, the strings from 0: rank 5 reads index 4, the "5".
    name += kRanks[static_cast<size_t>(card->GetRank() - 1)];
    name += kSuits[static_cast<size_t>(card->GetSuit() - 1)];
    return name;
}

std::string CardText(const kovCard* card, bool markBlocked)
{
    const std::string name = CardName(card);
    if (card == nullptr)
        return name;
    // Face down wins over blocked, so a card that is both shows in brackets.
    if (card->faceDown)
        return "[" + name + "]";
    if (markBlocked && card->blocked)
        return "(" + name + ")";
    return name;
}

std::string PileText(const kovGroup* group, bool markBlocked)
{
    std::string text;
    if (group == nullptr)
        return text;
    for (uint32_t i = 0; i < group->GetCount(); ++i) {
        if (i > 0)
            text += ' ';
        text += CardText(group->CardAt(i), markBlocked);
    }
    return text;
}

std::string TableText(const kovSolitaireRules& game, bool markBlocked)
{
    std::string text;
    for (int32_t p = 0; p < game.pileCount; ++p) {
        const kovPile* pile = game.piles[p];
        kovLocation location;
        pile->GetLocation(location);
        const std::string cards = PileText(pile, markBlocked);
        text += std::string(KindName(location.kind)) + " " + std::to_string(pile->pileIndex) + ":" +
                (cards.empty() ? "" : " ") + cards + "\n";
    }
    return text;
}

kovCard* CardBox::Make(std::string_view name)
{
    // "[]" is too short to count as face down; it stays a name and fails in CardId.
    const bool faceDown = name.size() > 2 && name.front() == '[' && name.back() == ']';
    if (faceDown)
        name = name.substr(1, name.size() - 2);
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay valid.
    cards.emplace_back();
    kovCard* card = &cards.back();
    card->id = CardId(name);
    card->serial = static_cast<int32_t>(cards.size()) - 1;
    card->faceDown = faceDown ? 1 : 0;
    return card;
}

void CardBox::Put(kovGroup& group, std::string_view names)
{
    size_t at = 0;
    while (at < names.size()) {
        // The last name has no blank after it, so npos is cut to the length. For "AS 5D" the ends
        // are 2 and 5; with two blanks in a row end equals at and nothing is made.
        const size_t end = std::min(names.find(' ', at), names.size());
        if (end > at && !group.AddCard(Make(names.substr(at, end - at))))
            ADD_FAILURE() << "no room for " << names.substr(at, end - at);
        at = end + 1;
    }
}

} // namespace testsupport
