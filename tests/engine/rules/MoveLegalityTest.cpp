// The generic legality of move records, carrying them out tested and untested, moves that can
// only be undone by replaying, and automatic play to the foundations.
#include <string>

#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "support/CardNames.h"
#include "support/RulesHarness.h"

using testsupport::CardId;
using testsupport::CardText;
using testsupport::PileText;
using testsupport::RulesGame;

namespace {

constexpr uint32_t kStock = RulesGame::kStock;
constexpr uint32_t kTableau = RulesGame::kTableau;
constexpr uint32_t kReserve = RulesGame::kReserve;
constexpr uint32_t kFoundation = RulesGame::kFoundation;

// Builds move records from positions on the table. The helpers don't judge what they are given, so
// the tests can also make records that must be refused.
class MoveLegality : public testsupport::RulesTable {
protected:
    // The pile and the card must exist, since neither is checked before use.
    uint32_t SerialAt(uint32_t kind, uint32_t pile, uint32_t index)
    {
        return static_cast<uint32_t>(Pile(kind, pile)->CardAt(index)->serial);
    }
    // Move records name a card by its serial as well as by its place. Where the source holds no
    // card, serial 0 stands in, so a record such as index 9 of a four-card pile can still be built
    // and handed to the legality test.
    kovMove Cards(uint32_t fromKind, uint32_t fromPile, uint32_t index, uint32_t toKind,
                  uint32_t toPile, uint32_t toIndex)
    {
        kovMove move;
        const kovPile* from = Pile(fromKind, fromPile);
        const uint32_t serial =
            from != nullptr && index < from->GetCount() ? SerialAt(fromKind, fromPile, index) : 0;
        move.MakeCardsMove(serial, kovLocation(fromKind, fromPile, index),
                           kovLocation(toKind, toPile, toIndex));
        return move;
    }
    // The operation number is passed on as it is, which lets a test ask for one that is not
    // accepted, such as 5.
    kovMove Operation(uint32_t serial, uint32_t op)
    {
        kovMove move;
        move.MakeCardOperation(serial, op);
        return move;
    }
};

TEST_F(MoveLegality, RecordsAreJudgedByTheirKind)
{
    // A dealt tableau pile holds four cards, so index 3 is its face-up top card and index 4 the
    // next free place.
    const uint32_t up = SerialAt(kTableau, 0, 3);
    const uint32_t down = static_cast<uint32_t>(Pile(kStock, 0)->TopCard()->serial);
    kovMove pair;
    // Serials count from 0, so 51 is the last card of a 52-card pack and 52 the first number
    // beyond it.
    pair.MakeCardPair(up, 51);
    kovMove badPair;
    badPair.MakeCardPair(up, 52);
    const uint32_t serials[] = {1, 2, 3};
    kovMove set;
    set.MakeCardSet(3, serials);
    kovMove action;
    action.MakeAction(1);
    kovMove redeal;
    // A redeal is recorded as a pair of locations that both name the stock.
    redeal.MakeLocationPair(kovLocation(kStock, 0, 0), kovLocation(kStock, 0, 0));
    kovMove none;

    struct Case {
        const char* what;
        kovMove move;
        bool legal;
    };
    // The first row moves a run: the cards at indexes 1 to 3 go to index 4 of another pile.
    // Refused rows mostly differ from a legal move in one point. Index 34, for example, is the
    // stock's next free place, as its top card is at 33, so that row fails because of the stock
    // and not because of the index.
    const Case cases[] = {
        {"run to the next free place", Cards(kTableau, 0, 1, kTableau, 1, 4), true},
        {"top card to a reserve", Cards(kTableau, 0, 3, kReserve, 0, 1), true},
        {"same pile, other index", Cards(kTableau, 0, 1, kTableau, 0, 4), false},
        {"not the next free place", Cards(kTableau, 0, 1, kTableau, 1, 2), false},
        {"no card at the index", Cards(kTableau, 0, 9, kTableau, 1, 4), false},
        {"pile beyond its kind", Cards(kTableau, 0, 3, kTableau, 9, 0), false},
        {"kind beyond six", Cards(kTableau, 0, 3, 7, 0, 0), false},
        {"onto the stock", Cards(kTableau, 0, 3, kStock, 0, 34), false},
        {"face-down stock card", Cards(kStock, 0, 33, kReserve, 0, 1), false},
        {"turn up a face-down card", Operation(down, kovMove::kTurnUp), true},
        {"turn up a face-up card", Operation(up, kovMove::kTurnUp), false},
        {"turn down a face-up card", Operation(up, kovMove::kTurnDown), true},
        {"turn down a face-down card", Operation(down, kovMove::kTurnDown), false},
        {"to the top", Operation(up, kovMove::kToTop), true},
        {"to the bottom", Operation(down, kovMove::kToBottom), true},
        {"operation 5", Operation(up, 5), false},
        {"no such card", Operation(52, kovMove::kToTop), false},
        {"card pair in the pack", pair, true},
        {"card pair beyond the pack", badPair, false},
        {"card set", set, true},
        {"action (none here)", action, false},
        {"redeal of a stock that cannot", redeal, false},
        {"empty record", none, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game->IsMoveLegal(c.move), c.legal) << c.what;
}

TEST_F(MoveLegality, AppliedMovesAreTestedAndDoneMovesAreNot)
{
    // The four of clubs onto an empty foundation: refused by the test, carried out untested.
    game->Arrange(kTableau, 0, "AC 2C 3C 4C");
    // The source index comes from the pile's count because Arrange lays the named cards over those
    // already there, which makes the pile longer than the four cards dealt.
    kovMove move =
        Cards(kTableau, 0, Pile(kTableau, 0)->GetCount() - 1, kFoundation, 0, 0); // the 4 of clubs
    const std::string table = game->Table();
    // A refused move must leave the table as it was, so its text is compared with the copy taken
    // before.
    EXPECT_FALSE(game->ApplyMove(move));
    EXPECT_EQ(game->Table(), table);
    game->DoMove(move, false);
    EXPECT_EQ(Pile(kFoundation, 0)->GetCount(), 1u);
    EXPECT_EQ(game->CardsOnTable(), 52u);
}

TEST_F(MoveLegality, CompoundsAreJudgedByTheirFirstPartAndAppliedUpToTheFirstThatFails)
{
    // The first part is legal; the second moves a card within its own pile and is not. The
    // legality test looks no further than the first part and accepts the compound, while applying
    // it stops at the second part without taking the first one back.
    kovMove parts[2] = {Cards(kTableau, 0, 3, kTableau, 1, 4),
                        Cards(kTableau, 2, 3, kTableau, 2, 4)};
    kovMove compound;
    compound.MakeCompound(2, parts);
    EXPECT_TRUE(game->IsMoveLegal(compound));
    EXPECT_FALSE(game->ApplyMove(compound));
    EXPECT_EQ(Pile(kTableau, 1)->GetCount(), 5u); // the first part was carried out

    // Compounds nested deeper than a saved game may hold are refused, never recursed into.
    kovMove nested = Cards(kTableau, 1, 4, kTableau, 3, 4);
    // Each round wraps the record so far as the first part of a new compound, giving twelve
    // levels. The innermost move is legal by itself, since it takes the card that has just landed
    // on tableau pile 1, so the depth alone causes the refusal.
    for (int depth = 0; depth < 12; ++depth) {
        kovMove inner[2] = {nested, Operation(SerialAt(kTableau, 2, 0), kovMove::kToTop)};
        kovMove outer;
        outer.MakeCompound(2, inner);
        nested = outer;
    }
    const std::string table = game->Table();
    EXPECT_FALSE(game->IsMoveLegal(nested));
    EXPECT_FALSE(game->ApplyMove(nested));
    // Even the untested way of carrying out a move leaves the table alone when the nesting is too
    // deep.
    game->DoMove(nested, false);
    EXPECT_EQ(game->Table(), table);
}

TEST_F(MoveLegality, NothingIsDroppedOnAPileThatCannotTakeIt)
{
    // A full foundation: every club from the Ace to the King.
    game->Arrange(kFoundation, 0, "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC");
    ASSERT_TRUE(Pile(kFoundation, 0)->IsFull());
    // Thirteen cards fill indexes 0 to 12, so 13 is the next place by count and only the full pile
    // stands in the way.
    kovMove move = Cards(kTableau, 1, Pile(kTableau, 1)->GetCount() - 1, kFoundation, 0, 13);
    const std::string table = game->Table();
    EXPECT_FALSE(game->IsMoveLegal(move));
    // DoMove skips the rules of play, as with the four of clubs on an empty foundation, but it
    // still refuses a pile with no room, so no card gets lost.
    game->DoMove(move, true);
    EXPECT_EQ(game->Table(), table);
    EXPECT_EQ(game->CardsOnTable(), 52u);
}

TEST_F(MoveLegality, FaceTurnsAreUndoneDirectlyAndOtherKindsByReplaying)
{
    // Turning a stock card up and back down leaves it blocked, as it was dealt.
    const std::string dealt = game->Table();
    kovCard* top = Pile(kStock, 0)->TopCard();
    // Turning the card up clears both its flags, and the undo has to set both again. Restoring
    // only the face would leave a stock card that is no longer blocked.
    kovMove turn = Operation(static_cast<uint32_t>(top->serial), kovMove::kTurnUp);
    game->PlayMove(&turn, false);
    EXPECT_EQ(top->faceDown, 0);
    EXPECT_EQ(top->blocked, 0);
    game->Undo();
    EXPECT_EQ(top->faceDown, 1);
    EXPECT_EQ(top->blocked, 1);
    EXPECT_EQ(game->Table(), dealt);

    // A card pair and a card set take cards off the table; undoing them deals again.
    kovMove pair;
    pair.MakeCardPair(SerialAt(kTableau, 0, 3), SerialAt(kTableau, 1, 3));
    kovMove set;
    const uint32_t serials[] = {SerialAt(kReserve, 0, 0), SerialAt(kReserve, 1, 0)};
    set.MakeCardSet(2, serials);
    // All three records are built before any is played. This one takes its card from tableau pile
    // 2, which the pair and the set don't touch, so its serial still names the top card there when
    // its turn comes.
    kovMove bottom = Operation(SerialAt(kTableau, 2, 3), kovMove::kToBottom);
    for (kovMove* move : {&pair, &set, &bottom}) {
        const std::string before = game->Table();
        game->PlayMove(move, false);
        EXPECT_NE(game->Table(), before);
        game->Undo();
        EXPECT_EQ(game->Table(), before);
        // Redoing leaves the move in force, so the undo of the next one has to replay the earlier
        // moves too and not just deal again.
        game->Redo();
    }
    // The pair and the set take two cards each, 52 - 4 = 48; the move to the bottom only changes
    // the order within its pile.
    EXPECT_EQ(game->CardsOnTable(), 48u);
}

TEST_F(MoveLegality, CardsGoToTheTopAndBottomOfTheirPile)
{
    game->Arrange(kReserve, 0, "8D 9D TD JD");
    const std::string dealt = CardText(Pile(kReserve, 0)->CardAt(0u)); // the reserve's own card
    // Card operations take serials, not card ids, so a name is turned into an id, the id into the
    // card and the card into its serial.
    auto serial = [&](const char* name) {
        return static_cast<uint32_t>(game->CardWithId(CardId(name))->serial);
    };
    kovMove top = Operation(serial("9D"), kovMove::kToTop);
    game->DoMove(top, false);
    EXPECT_EQ(PileText(Pile(kReserve, 0)), dealt + " 8D TD JD 9D");
    // Works on the order the first operation left. The other cards keep their order in both steps.
    kovMove bottom = Operation(serial("TD"), kovMove::kToBottom);
    game->DoMove(bottom, false);
    EXPECT_EQ(PileText(Pile(kReserve, 0)), "TD " + dealt + " 8D JD 9D");
}

TEST_F(MoveLegality, AutomaticPlaySendsCardsToTheFoundationsButNeverFromThem)
{
    // Ace and two of spades on the reserves, the Ace of hearts on a tableau pile.
    game->Arrange(kReserve, 0, "AS");
    game->Arrange(kReserve, 1, "2S");
    game->Arrange(kTableau, 3, "AH");
    // Each automatic move sends one card up; more moves than the pack has cards means that
    // cards go round between the foundations.
    int played = 0;
    // AutoPlay returns false once nothing more can go up. The assertion ends the test if cards
    // keep circling, which would otherwise loop forever.
    while (game->AutoPlay(false)) {
        ASSERT_LT(++played, 52) << "automatic play does not settle";
    }
    int onFoundations = 0;
    for (uint32_t i = 0; i < 4; ++i)
        onFoundations += static_cast<int>(Pile(kFoundation, i)->GetCount());
    // The two Aces and the two of spades can go up whatever else was dealt; other cards may follow
    // them.
    EXPECT_GE(onFoundations, 3);
    // One record per card sent up. A card passed from one foundation to another would add a record
    // without adding a card, and the two counts would differ.
    EXPECT_EQ(game->GetMoves()->GetCount(), static_cast<uint32_t>(onFoundations));

    // A card on a foundation is never moved to another.
    const kovPile* foundation = Pile(kFoundation, 0);
    // Foundation 0 must hold a card here, both for the index and for TopCard. The location tells
    // the game that the card already lies on a foundation; an Ace would otherwise fit any empty
    // one.
    kovLocation location(kFoundation, 0, foundation->GetCount() - 1);
    EXPECT_FALSE(
        game->TryMoveToFoundation(static_cast<uint32_t>(foundation->TopCard()->serial), location));
}

} // namespace
