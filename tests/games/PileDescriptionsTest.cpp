// The status line describes the pile under the pointer from the pile's own build and move rules,
// unless the game gives the pile a text of its own. Where a game's legality rule decides moves
// by other rules than the pile's, that description tells the player rules the game does not
// have. Every built-in game is played a little on a few deals, and at each position every move
// of a face-up card onto another pile, empty or not, is put both to the game and to the
// described rules:
// - a move the game allows that the described rules refuse (the description is wrong),
// - a move the game allows onto a pile described as taking no card, or from a pile described
//   as moving none of its cards, and
// - a pile whose described building the game refused every time it was tried
// are listed, in card names, with the description.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameStage.h"
#include "catalogue/kovGameInfo.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovGroup.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovOverride.h"
#include "engine/model/kovPile.h"
#include "support/CardNames.h"

namespace {

const char* const kKindNames[] = {"", "stock", "foundation", "tableau", "reserve", "waste"};

std::string PileName(const kovPile* pile)
{
    const uint32_t kind = pile->GetKind();
    return std::string(kind <= 5 ? kKindNames[kind] : "symbol") + " " +
           std::to_string(pile->pileIndex);
}

// The pile's description comes from its rules: no text of the game's own stands in for it.
bool DescribedByRules(const kovPile* pile)
{
    return (pile->IsEmpty() ? pile->spaceText : pile->cardText) == nullptr;
}

// The texts that say a pile takes no card as it stands.
bool SaysItTakesNoCard(const std::string& build)
{
    return build == "Locked" || build == "No building" || build == "No building in empty pile" ||
           build == "No redeals";
}

// A move phrase that moves cards ("- move ..." or a pairing line ", move ..."); a pairing line
// alone, or nothing, says that the pile's cards are not moved.
bool SaysItMovesCards(const std::string& move)
{
    return move.rfind("- move", 0) == 0 || move.find(", move") != std::string::npos;
}

// What the described rules say of dropping the group on the pile: its build (or empty-pile)
// rule and its pick-up rule. The filters, which the description does not name, are left out.
bool DescribedDrop(kovPile* pile, const kovGroup& group, const kovLocation& source)
{
    const kovOverride<kovPileFilter> target(pile->targetFilter, kovPileFilter());
    const kovOverride<kovPileFilter> fill(pile->fillFilter, kovPileFilter());
    return pile->CanDrop(static_cast<int32_t>(pile->GetCount()), &group, source);
}

class PileDescriptions : public gamestests::GameStage {
protected:
    struct Tally {
        uint32_t described = 0; // moves the described building allows
        uint32_t taken = 0;     // moves onto the pile the game allows
    };

    std::string Describe(kovPile* pile) const
    {
        return pile->Describe(game->piles, game->pileCount);
    }

    // Every move of a face-up card (with the cards above it) onto the top of another pile.
    void Examine(const std::string& name)
    {
        kovGroup group(kovGroup::kDefaultCapacity);
        for (int32_t t = 0; t < game->pileCount; ++t) {
            kovPile* target = game->piles[t];
            const uint32_t targetKind = target->GetKind();
            if (targetKind == 0 || target->IsFull())
                continue;
            kovLocation to;
            target->GetLocation(to);
            to.index = target->GetCount();
            // Some pile of the game that gives cards by moving them may give this one a card,
            // as its filters stand; and it says that it takes some.
            bool reachable = false;
            for (int32_t g = 0; g < game->pileCount && !reachable; ++g) {
                const kovPile* giver = game->piles[g];
                kovLocation at;
                giver->GetLocation(at);
                reachable = g != t && giver->GetKind() != 0 && !giver->locked &&
                            giver->canGive != 0 && giver->move.sequence != kovSequenceNone &&
                            giver->CanGiveTo(to) && target->CanReceiveFrom(at);
            }
            const bool saysItTakes =
                !SaysItTakesNoCard(target->DescribeBuild(game->piles, game->pileCount));
            for (int32_t s = 0; s < game->pileCount; ++s) {
                kovPile* source = game->piles[s];
                if (s == t || source->GetKind() == 0)
                    continue;
                for (uint32_t i = 0; i < source->GetCount(); ++i) {
                    const kovCard* lead = source->CardAt(i);
                    if (lead->faceDown)
                        continue;
                    kovLocation from;
                    source->GetLocation(from);
                    from.index = i;
                    kovMove move;
                    move.MakeCardsMove(static_cast<uint32_t>(lead->serial), from, to);
                    const bool legal = game->IsMoveLegal(move);
                    group.Clear();
                    source->CopyCardsTo(&group, i);
                    const bool canPick = source->CanPickUp(i);
                    const bool described = canPick && DescribedDrop(target, group, from);
                    if (DescribedByRules(target) && saysItTakes) {
                        // The filters count here: a pile that takes cards only from some piles
                        // is not tried with the others. But where they let no pile of the game
                        // give it a card, every drop its description allows is a try: such a
                        // pile must say that it takes none, not describe building it never does.
                        const bool filtered =
                            described && source->CanGiveTo(to) &&
                            target->CanDrop(static_cast<int32_t>(to.index), &group, from);
                        // One tally for the piles of a kind that share a description.
                        Tally& tally =
                            tallies[name + ": " + kKindNames[targetKind <= 5 ? targetKind : 0] +
                                    " \"" + Describe(target) + "\""];
                        const bool tried = filtered || (described && !reachable);
                        tally.described += tried ? 1 : 0;
                        tally.taken += tried && legal ? 1 : 0;
                    }
                    if (!legal)
                        continue;
                    // The game allows what the descriptions refuse: say whose description.
                    std::string whose;
                    if (DescribedByRules(target) && !saysItTakes)
                        whose = PileName(target) + " \"" + Describe(target) + "\"";
                    else if (DescribedByRules(source) &&
                             !SaysItMovesCards(source->DescribeMove(game->piles, game->pileCount)))
                        whose = PileName(source) + " \"" + Describe(source) + "\"";
                    else if (described)
                        continue;
                    else if (!canPick && DescribedByRules(source))
                        whose = PileName(source) + " \"" + Describe(source) + "\"";
                    else if (canPick && DescribedByRules(target))
                        whose = PileName(target) + " \"" + Describe(target) + "\"";
                    if (whose.empty())
                        continue;
                    const std::string line = name + ": " + whose + " yet " +
                                             testsupport::CardName(lead) + " goes from " +
                                             PileName(source) + " to " + PileName(target);
                    // One line for each game and description.
                    if (seen.insert(name + whose.substr(whose.find(' ', whose.find(' ') + 1)))
                            .second)
                        found << line << "\n";
                }
            }
        }
    }

    std::map<std::string, Tally> tallies;
    std::set<std::string> seen;
    std::ostringstream found;
};

TEST_F(PileDescriptions, EveryBuiltInGameIsDescribedByTheRulesItPlays)
{
    // Reading the names frees the catalogue the stage loaded: it is loaded again.
    const std::vector<std::string> names = gamestests::BuiltInGameNames();
    ASSERT_NE(kovGameInfo::LoadGames(gamestests::BuiltInGamesPath().c_str(), nullptr), nullptr);
    for (const std::string& name : names) {
        ASSERT_NE(Start(name), nullptr);
        for (const int64_t deal : {1, 2}) {
            Deal(deal);
            for (int step = 0; step < 10; ++step) {
                Examine(name);
                const uint32_t before = game->GetMoves()->GetCursor();
                game->Hint();
                if (game->GetMoves()->GetCursor() == before && game->stockCount > 0) {
                    const clPoint at = gamestests::PointOfTop(*game, game->stocks[0]);
                    game->OnMouseDown(at);
                    game->OnMouseUp(at);
                }
                if (game->GetMoves()->GetCursor() == before)
                    break;
            }
        }
        CloseCurrent();
        game = nullptr;
    }
    for (const auto& [pile, tally] : tallies)
        if (tally.described >= 3 && tally.taken == 0)
            found << pile << " never builds as described (" << tally.described << " tries)\n";
    EXPECT_EQ(found.str(), "");
}

// The status line as the player reads it with the pointer on a pile: the pyramid's places pair
// and take no card, and the golf waste, whose sequence the game sets by its top card, builds
// up or down without wrapping, and takes nothing on a King.
TEST_F(PileDescriptions, ThePointerOnAPyramidOrAGolfPileReadsTheRulesAsPlayed)
{
    const auto read = [&](const kovPile* pile) {
        game->OnMouseMoved(gamestests::PointOfTop(*game, pile));
        return InfoText();
    };
    ASSERT_NE(Start("Pyramid"), nullptr);
    Deal(1);
    kovPile* bottomRow = game->stores[game->storeCount - 1];
    EXPECT_EQ(read(bottomRow), " Tableau: No building - pair ranks that add to 13, Kings singly");
    EXPECT_EQ(read(game->stocks[0]), " Stock: No building ");
    CloseCurrent();

    ASSERT_NE(Start("Golf"), nullptr);
    kovPile* waste = game->wastes[0];
    // While a King lies on the waste no column card can go there: the columns say so too.
    const struct {
        int rank; // of the waste's top card; 0 any but an Ace or a King
        const char* waste;
        const char* column;
    } golf[] = {
        {0, " Waste: Build up or down regardless of suit ",
         " Tableau: No building - move single cards only"},
        {1, " Waste: Build up regardless of suit ",
         " Tableau: No building - move single cards only"},
        {13, " Waste: No building ", " Tableau: No building "},
    };
    for (const auto& c : golf) {
        SCOPED_TRACE(c.rank);
        // The first deal whose waste card has that rank.
        bool found = false;
        for (int64_t deal = 1; deal < 200 && !found; ++deal) {
            Deal(deal);
            const int rank = waste->TopCard()->GetRank();
            found = c.rank == 0 ? rank != 1 && rank != 13 : rank == c.rank;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(read(waste), c.waste);
        EXPECT_EQ(read(game->stores[0]), c.column);
    }
    CloseCurrent();
    game = nullptr;
}

} // namespace
