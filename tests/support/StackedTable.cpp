#include "StackedTable.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace testsupport {

namespace {

struct Name {
    int32_t rank = 0;
    int32_t suit = 0;
    int32_t deck = 0;
    bool faceDown = false;
};

Name Parse(std::string word)
{
    static const std::string kRanks = "A23456789TJQK";
    static const std::string kSuits = "CDHS";
    Name name;
    if (word.size() >= 2 && word.front() == '[' && word.back() == ']') {
        name.faceDown = true;
        word = word.substr(1, word.size() - 2);
    }
    EXPECT_GE(word.size(), 2u) << word;
    if (word.size() < 2)
        return name;
    name.rank = static_cast<int32_t>(kRanks.find(word[0]) + 1);
    name.suit = static_cast<int32_t>(kSuits.find(word[1]) + 1);
    if (word.size() > 2)
        name.deck = word[2] - '0';
    EXPECT_TRUE(name.rank >= 1 && name.rank <= 13 && name.suit >= 1 && name.suit <= 4) << word;
    return name;
}

std::vector<Name> ParseAll(const std::string& text)
{
    std::vector<Name> names;
    std::istringstream words(text);
    for (std::string word; words >> word;)
        names.push_back(Parse(word));
    return names;
}

} // namespace

void StackPack(kovSolitaireGame& game, const std::string& topFirst)
{
    kovDeck* deck = game.GetDeck();
    const int32_t size = deck->GetCount();
    const int32_t perDeck = static_cast<int32_t>(game.cardCount / game.decks);
    std::vector<Name> order = ParseAll(topFirst);
    std::set<int32_t> listed; // deck * 100 + identity
    for (const Name& name : order)
        listed.insert(name.deck * 100 + (name.suit - 1) * 13 + name.rank - 1);
    for (int32_t d = 0; d < static_cast<int32_t>(game.decks); ++d)
        for (int32_t id = 0; id < 52; ++id) {
            // Three-suit packs have no clubs.
            if (perDeck == 39 && id < 13)
                continue;
            if (listed.count(d * 100 + id) == 0)
                order.push_back(Name{id % 13 + 1, id / 13 + 1, d, false});
        }
    ASSERT_GE(order.size(), static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
        kovCard* card = deck->GetCard(i);
        card->Set(order[static_cast<size_t>(i)].rank, order[static_cast<size_t>(i)].suit);
        card->deck = order[static_cast<size_t>(i)].deck;
    }
}

void DealStacked(DealtGame& game, const std::string& topFirst)
{
    gOptions.deal = 1;
    game.Shuffle();
    StackPack(game, topFirst);
    game.DealLayout();
}

std::string CheckWholePack(DealtGame& game, uint32_t removed)
{
    std::set<const kovCard*> seen;
    std::string problems;
    uint32_t total = 0;
    auto add = [&](const kovPile* pile) {
        for (uint32_t i = 0; i < pile->GetCount(); ++i) {
            if (!seen.insert(pile->CardAt(i)).second)
                problems += DealtGame::Name(pile->CardAt(i), false) + " twice; ";
            ++total;
        }
    };
    for (int32_t p = 0; p < game.pileCount; ++p)
        add(game.piles[p]);
    add(game.GetScratchPile());
    const uint32_t size = static_cast<uint32_t>(game.Deck()->GetCount());
    if (total + removed != size)
        problems += std::to_string(total) + " cards on the piles and " + std::to_string(removed) +
                    " out of play, of " + std::to_string(size);
    return problems;
}

Table::Table(kovSolitaireGame& dealt) : game(dealt)
{
    for (int32_t p = 0; p < game.pileCount; ++p)
        game.piles[p]->Clear();
    game.GetScratchPile()->Clear();
}

Table& Table::Put(kovPile* pile, const std::string& bottomFirst)
{
    for (const Name& name : ParseAll(bottomFirst)) {
        kovCard* found = nullptr;
        for (int32_t i = 0; i < game.GetDeck()->GetCount() && found == nullptr; ++i) {
            kovCard* card = game.GetDeck()->GetCard(i);
            if (card->GetRank() == name.rank && card->GetSuit() == name.suit &&
                used.count(card) == 0)
                found = card;
        }
        EXPECT_NE(found, nullptr) << "no card left for " << bottomFirst;
        if (found == nullptr)
            continue;
        used.insert(found);
        found->faceDown = name.faceDown ? 1 : 0;
        found->blocked = 0;
        pile->AddCard(found);
    }
    pile->Layout();
    return *this;
}

} // namespace testsupport
