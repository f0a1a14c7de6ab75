// The runs the built-in games' piles take, read from the dealt piles' own rules: every
// foundation takes its whole run and, where the win asks for full foundations, holds no more, from its base (or the card it was dealt) to the last card a
// finished game leaves on it, and every tableau pile treats an Ace and a King as the game's
// help says (what may go on each: the corner between King and Ace is turned only where the
// help says so), and every game whose tableau builds lets a column give a card to another.
#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameStage.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "engine/model/kovRuleCodes.h"
#include "support/CardNames.h"
#include "support/StackedTable.h"

namespace {

const char kRanks[] = "?A23456789TJQK";

// A pile outside the game with the rules of a pile of the game, to build on freely.
class Probe {
public:
    explicit Probe(const kovPile& rules)
    {
        pile.Initialize(rules.GetCapacity());
        pile.build = rules.build;
        pile.terminus = rules.terminus;
        pile.baseRank = rules.baseRank;
        pile.emptySuit = rules.emptySuit;
    }
    ~Probe() { pile.Clear(); }

    bool Takes(int32_t rank, int32_t suit)
    {
        kovCard& card = Card(rank, suit);
        return pile.CanBuildOnTop(&card);
    }
    void Put(int32_t rank, int32_t suit) { pile.AddCard(&Card(rank, suit)); }
    void SetBase(uint32_t rank) { pile.baseRank = rank; }

private:
    kovCard& Card(int32_t rank, int32_t suit)
    {
        cards.emplace_back(std::make_unique<kovCard>());
        cards.back()->Set(rank, suit);
        return *cards.back();
    }

    kovFoundation pile;
    std::vector<std::unique_ptr<kovCard>> cards;
};

int32_t NextRank(const kovPile& pile, int32_t rank)
{
    const int64_t step = pile.build.step == 0 ? 1 : pile.build.step;
    switch (pile.build.sequence) {
        case kovSequenceDown:
        case kovSequenceDownOrSame: return kovCard::StepRank(rank, -step);
        case kovSequenceSame: return rank;
        default: return kovCard::StepRank(rank, step);
    }
}

// A suit that the pile's pattern lets follow a Spade.
int32_t FollowingSuit(const kovPile& pile)
{
    return pile.build.pattern == kovPatternAlternating || pile.build.pattern == kovPatternDiffering
               ? kovCard::kHearts
               : kovCard::kSpades;
}

// Empty when the foundation, holding the card of the rank and suit, takes the rest of its
// run; else where it stops.
std::string RunFrom(const kovPile& foundation, Probe& probe, int32_t rank, int32_t suit)
{
    probe.Put(rank, suit);
    const uint32_t length = std::min<uint32_t>(foundation.GetCapacity(), 13);
    std::string run(1, kRanks[rank]);
    for (uint32_t n = 1; n < length; ++n) {
        const int32_t next = NextRank(foundation, rank);
        const bool red = suit == kovCard::kHearts || suit == kovCard::kDiamonds;
        const int32_t nextSuit = foundation.build.pattern != kovPatternAlternating ? suit
                                 : red ? kovCard::kSpades
                                       : kovCard::kHearts;
        if (!probe.Takes(next, nextSuit))
            return "takes " + run + " and refuses " + kRanks[next];
        probe.Put(next, nextSuit);
        run += kRanks[next];
        rank = next;
        suit = nextSuit;
    }
    return "";
}

// Empty when the foundation takes its whole run from its start; else where it stops. A base
// that play decides (any card, or one copied from another foundation) is tried at every rank.
std::string FoundationRun(const kovPile& foundation)
{
    if (foundation.build.sequence == kovSequenceNone)
        return ""; // a discard pile, filled by removals and not by building
    if (!foundation.IsEmpty()) {
        Probe probe(foundation);
        return RunFrom(foundation, probe, foundation.CardAt(0)->GetRank(),
                       foundation.CardAt(0)->GetSuit());
    }
    const uint32_t base = foundation.baseRank;
    std::vector<int32_t> starts;
    if (base >= 1 && base <= 13)
        starts.push_back(static_cast<int32_t>(base));
    else if (base == kovRankAceKing)
        starts = {1, 13};
    else
        for (int32_t r = 1; r <= 13; ++r)
            starts.push_back(r);
    for (int32_t start : starts) {
        Probe probe(foundation);
        if (base > kovRankAceKing || base == 0)
            probe.SetBase(static_cast<uint32_t>(start)); // decided by play
        if (!probe.Takes(start, kovCard::kSpades))
            return std::string("refuses its base ") + kRanks[start];
        const std::string problem = RunFrom(foundation, probe, start, kovCard::kSpades);
        if (!problem.empty())
            return std::string("from ") + kRanks[start] + ": " + problem;
    }
    return "";
}

// The ranks a tableau pile takes on a card of the rank: "-" none, "*" every rank.
std::string TakenOn(const kovPile& store, int32_t rank)
{
    if (store.build.sequence == kovSequenceNone)
        return "-";
    Probe probe(store);
    probe.Put(rank, kovCard::kSpades);
    std::string taken;
    for (int32_t r = 1; r <= 13; ++r)
        if (probe.Takes(r, FollowingSuit(store)))
            taken += kRanks[r];
    if (taken.size() == 13)
        return "*";
    return taken.empty() ? "-" : taken;
}

// Whether any pile may give the store a card (the games that only remove cards build nothing).
bool TakesFromAnyPile(const kovSolitaireGame& game, const kovPile& store)
{
    if (!store.canReceive)
        return false;
    for (uint32_t kind = kovLocation::kStock; kind <= kovLocation::kWaste; ++kind) {
        const int32_t counts[] = {0,
                                  game.stockCount,
                                  game.foundationCount,
                                  game.storeCount,
                                  game.reserveCount,
                                  game.wasteCount};
        const int32_t count = counts[kind];
        for (int32_t i = 0; i < count; ++i) {
            const kovPile* pile = game.PileAt(kind, i);
            if (pile != &store && store.CanReceiveFrom(kovLocation(kind, uint32_t(i), 0)))
                return true;
        }
    }
    return false;
}

class PileRuns : public gamestests::GameStage {
protected:
    // The built-in games' names, with the catalogue read again (reading the names frees it).
    std::vector<std::string> Names()
    {
        std::vector<std::string> names = gamestests::BuiltInGameNames();
        EXPECT_NE(kovGameInfo::LoadGames(gamestests::BuiltInGamesPath().c_str(), nullptr), nullptr);
        return names;
    }
};

TEST_F(PileRuns, EveryFoundationTakesItsWholeRunOnEveryDeal)
{
    for (const std::string& name : Names()) {
        ASSERT_NE(Start(name), nullptr);
        for (int deal = 1; deal <= 5; ++deal) {
            Deal(deal);
            // Where the win asks for full foundations, together they hold every card in play.
            const uint32_t goal = game->goal;
            if ((goal == 0 || goal == 1 || goal == 22 || goal == 25 || goal > 26) &&
                game->foundationCount > 0) {
                uint32_t room = 0;
                for (int32_t f = 0; f < game->foundationCount; ++f)
                    room += game->foundations[f]->GetCapacity();
                EXPECT_EQ(room, uint32_t(game->CountCardsInPlay()))
                    << name << ": the foundations hold that many cards when full";
            }
            for (int32_t f = 0; f < game->foundationCount; ++f) {
                const std::string problem = FoundationRun(*game->foundations[f]);
                EXPECT_EQ(problem, "") << name << ", deal " << deal << ": foundation " << f;
            }
        }
        CloseCurrent();
        game = nullptr;
    }
}

// What the tableau piles of every game take on an Ace and on a King, as "on Ace / on King";
// games whose piles differ list each kind of pile once, in pile order.
const std::map<std::string, std::string> kTableauEnds = {
#include "data/tableau-ends.inc"
};

TEST_F(PileRuns, TableauPilesTakeOnAceAndKingWhatTheHelpSays)
{
    std::string seen;
    for (const std::string& name : Names()) {
        ASSERT_NE(Start(name), nullptr);
        Deal(1);
        std::vector<std::string> kinds;
        for (int32_t s = 0; s < game->storeCount; ++s) {
            const kovPile& store = *game->stores[s];
            const std::string ends = TakesFromAnyPile(*game, store)
                                         ? TakenOn(store, 1) + " / " + TakenOn(store, 13)
                                         : "no building";
            if (std::find(kinds.begin(), kinds.end(), ends) == kinds.end())
                kinds.push_back(ends);
        }
        std::string text = kinds.empty() ? "no tableau" : "";
        for (const std::string& kind : kinds)
            text += (text.empty() ? "" : " | ") + kind;
        seen += "    {\"" + name + "\", \"" + text + "\"},\n";
        const auto expected = kTableauEnds.find(name);
        if (expected == kTableauEnds.end())
            ADD_FAILURE() << "no tableau ends for \"" << name << "\"; the piles take " << text;
        else
            EXPECT_EQ(text, expected->second) << name;
        CloseCurrent();
        game = nullptr;
    }
    if (HasFailure())
        std::cout << "the tableau ends seen:\n" << seen;
}

// Lays the card alone on the pile (none: the pile left empty), face up.
void LayAlone(kovPile* pile, kovCard* card)
{
    pile->Clear();
    if (card != nullptr) {
        card->faceDown = 0;
        card->blocked = 0;
        pile->AddCard(card);
    }
    pile->Layout();
}

// A move of one card from the column to a neighbouring one that the running game accepts,
// found on a table laid from the game's own pack: the card alone on the column and one card on
// its neighbour, every pair of the pack's cards in turn (one copy of each); where no card may
// go on another, the neighbour empty and a card beside it (the games that fill a gap with the
// card that follows the one on its left). The first foundation holds the pack's last card. The
// move found is played as a drag is: the game must record it and take the card off its column.
// Empty when none is found; else the move and, when it went wrong, what did.
std::string ColumnGivesToNeighbour(kovSolitaireGame& game, int32_t from, std::string& wrong)
{
    std::vector<kovCard*> cards;
    std::vector<std::string> names;
    for (int32_t i = 0; i < game.GetDeck()->GetCount(); ++i) {
        kovCard* card = game.GetDeck()->GetCard(i);
        const std::string name = testsupport::CardName(card);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
            cards.push_back(card);
        }
    }
    // A game under way: the first foundation holds a card (the games that open their columns
    // only then).
    testsupport::Table cleared(game);
    if (game.foundationCount > 0) {
        LayAlone(game.foundations[0], cards.back());
        cards.pop_back();
    }
    kovPile* source = game.stores[from];
    const auto tryMove = [&](int32_t to, kovCard* under, kovCard* moved, kovPile* left,
                             kovCard* beside) -> std::string {
        kovPile* target = game.stores[to];
        // Every pile emptied before any is laid, so that no card lies on two.
        for (kovPile* pile : {source, target, left})
            if (pile != nullptr)
                LayAlone(pile, nullptr);
        LayAlone(target, under);
        LayAlone(source, moved);
        if (left != nullptr)
            LayAlone(left, beside);
        game.ApplyUpdateRule(); // the rules that follow the table (a gap's card, a base)
        kovMove move;
        move.MakeCardsMove(static_cast<uint32_t>(moved->serial),
                           kovLocation(kovLocation::kStore, uint32_t(from), 0),
                           kovLocation(kovLocation::kStore, uint32_t(to), target->GetCount()));
        if (!game.IsMoveLegal(move))
            return "";
        const std::string found =
            testsupport::CardName(moved) + " to column " + std::to_string(to) +
            (under != nullptr ? " onto " + testsupport::CardName(under) : " (empty)");
        const uint32_t cursor = game.GetMoves()->GetCursor();
        game.PlayMove(&move, false);
        if (game.GetMoves()->GetCursor() != cursor + 1 ||
            (!source->IsEmpty() && source->CardAt(0) == moved))
            wrong = "the move is not carried out:\n" + testsupport::TableText(game);
        return found;
    };
    for (const int32_t to : {from - 1, from + 1}) {
        if (to < 0 || to >= game.storeCount || game.stores[to]->GetCapacity() < 2)
            continue;
        for (kovCard* under : cards)
            for (kovCard* moved : cards)
                if (moved != under)
                    if (const std::string found = tryMove(to, under, moved, nullptr, nullptr);
                        !found.empty())
                        return found;
    }
    for (const int32_t to : {from - 1, from + 1}) {
        if (to < 0 || to >= game.storeCount)
            continue;
        kovPile* left = to > 0 && to - 1 != from ? game.stores[to - 1] : nullptr;
        for (kovCard* beside : left != nullptr ? cards : std::vector<kovCard*>{nullptr})
            for (kovCard* moved : cards)
                if (moved != beside)
                    if (const std::string found = tryMove(to, nullptr, moved, left, beside);
                        !found.empty())
                        return found;
    }
    return "";
}

} // namespace

// The columns that give to no neighbour by their game's rules: Accordion's cards travel
// leftwards only, and the first column of Gaps and Montana fills only gaps away from it (the gap
// beside it would follow the column itself).
const std::set<std::pair<std::string, int32_t>> kGiveToNoNeighbour = {
    {"Accordion", 0}, {"Gaps", 0}, {"Montana", 0}};

// Every game whose tableau builds, by the help's account above, lets each of its columns give a
// card to a neighbouring column, and carries the move out: a game whose columns had stopped
// giving to each other would still deal and take its cards home, and no other check would see.
TEST_F(PileRuns, EveryColumnOfABuildingTableauGivesToItsNeighbour)
{
    for (const std::string& name : Names()) {
        const auto ends = kTableauEnds.find(name);
        if (ends == kTableauEnds.end() || ends->second == "no building" ||
            ends->second == "no tableau")
            continue;
        ASSERT_NE(Start(name), nullptr);
        Deal(1);
        gOptions.autoplay = false; // the card stays where the move puts it
        for (int32_t column = 0; column < game->storeCount; ++column) {
            if (kGiveToNoNeighbour.count({name, column}) != 0)
                continue;
            std::string wrong;
            const std::string found = ColumnGivesToNeighbour(*game, column, wrong);
            EXPECT_EQ(wrong, "") << name << ": column " << column << ", " << found;
            if (found.empty()) {
                // Every pair of cards was tried: one such column is enough to show the fault.
                ADD_FAILURE() << name << ": column " << column
                              << " gives no card to another (the columns after it not tried)";
                break;
            }
        }
        CloseCurrent();
        game = nullptr;
    }
}
