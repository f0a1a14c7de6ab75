/*
 * Checks locations and moves in memory, without files. Locations are compared, matched by pile and
 * read through their accessors. Moves are filled by Make calls, read back by Get calls that check
 * the kind, then compared and copied, down into nested compounds. Refused Make calls are tested
 * too: they must leave the move as it was.
 */
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LocationTest, EqualityAndSamePile)
{
    kovLocation none, otherNone;
    EXPECT_EQ(none, otherNone);
    EXPECT_TRUE(none.SamePile(otherNone));

    kovLocation a(kovLocation::kStore, 2, 5), b(kovLocation::kStore, 2, 6);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.SamePile(b));
    EXPECT_FALSE(a.SamePile(kovLocation(kovLocation::kReserve, 2, 5)));

    kovLocation symbol, otherSymbol;
    // Symbols compare without the index, which is 0 here and 9 in the other.
    symbol.SetSymbol(1);
    otherSymbol.Set(kovLocation::kSymbol, 1, 9);
    EXPECT_EQ(symbol, otherSymbol);

    // Kind 7 is no known kind, and such locations do not match even with the same three fields.
    kovLocation bad(7, 0, 0), bad2(7, 0, 0);
    EXPECT_NE(bad, bad2);
    EXPECT_FALSE(bad.SamePile(bad2));
}

TEST(LocationTest, KindAccessors)
{
    kovLocation location;
    location.SetWaste(3, 4);
    // The 99s show that a query for the wrong kind leaves its output alone.
    uint32_t pile = 99, index = 99;
    EXPECT_FALSE(location.IsStock(pile, index));
    EXPECT_EQ(pile, 99u);
    EXPECT_TRUE(location.IsWaste(pile, index));
    EXPECT_EQ(pile, 3u);
    EXPECT_EQ(index, 4u);
    location.GetFoundation(pile, index); // whatever the kind
    EXPECT_EQ(pile, 3u);
    EXPECT_FALSE(location.IsSymbol(pile));
    location.SetSymbol(2);
    EXPECT_TRUE(location.IsSymbol(pile));
    EXPECT_EQ(pile, 2u);
    // SetSymbol also clears the index, which was 4 from the waste.
    EXPECT_EQ(location.index, 0u);
    location.Clear();
    EXPECT_EQ(location.kind, kovLocation::kNone);
}

kovMove CardsMove(uint32_t card, uint32_t toIndex)
{
    kovMove move;
    move.MakeCardsMove(card, kovLocation(kovLocation::kStore, 1, 4),
                       kovLocation(kovLocation::kFoundation, 0, toIndex));
    return move;
}

kovMove Action(uint32_t code)
{
    kovMove move;
    move.MakeAction(code);
    return move;
}

TEST(MoveTest, NewMoveAndMakers)
{
    kovMove move;
    EXPECT_EQ(move.kind, kovMove::kNone);
    EXPECT_EQ(move.value1, 0xFFFFFFFFu);
    EXPECT_EQ(move.value2, 0xFFFFFFFFu);

    // Makers touch only their own fields.
    move.MakeCardPair(3, 4);
    move.MakeAction(9);
    EXPECT_EQ(move.kind, kovMove::kAction);
    // The action code goes into value2, so value1 keeps the 3 of the card pair.
    EXPECT_EQ(move.value1, 3u);
    EXPECT_EQ(move.value2, 9u);

    // A set holds 1 to 16 serials. Counts of 0 and 17 and a null array are refused, and the move
    // stays the action it was.
    uint32_t serials[17] = {1, 2, 3};
    move.MakeCardSet(0, serials);
    move.MakeCardSet(17, serials);
    move.MakeCardSet(3, nullptr);
    EXPECT_EQ(move.kind, kovMove::kAction);
    move.MakeCardSet(3, serials);
    EXPECT_EQ(move.kind, kovMove::kCardSet);

    // A compound needs 2 to 64 parts; 1, 65 and a null array leave the card set in place.
    kovMove parts[65];
    move.MakeCompound(1, parts);
    move.MakeCompound(65, parts);
    move.MakeCompound(2, nullptr);
    EXPECT_EQ(move.kind, kovMove::kCardSet);
    move.MakeCompound(64, parts);
    EXPECT_EQ(move.kind, kovMove::kCompound);
    EXPECT_EQ(move.count, 64u);
}

TEST(MoveTest, AccessorsNeedTheirKind)
{
    kovMove move = CardsMove(7, 2);
    uint32_t a = 0, b = 0;
    kovLocation from, to;
    EXPECT_FALSE(move.GetCardPair(a, b));
    EXPECT_FALSE(move.GetAction(a));
    EXPECT_FALSE(move.GetLocationPair(from, to));
    EXPECT_EQ(a, 0u);
    EXPECT_TRUE(move.GetCardsMove(a, from, to));
    EXPECT_EQ(a, 7u);
    EXPECT_EQ(from, kovLocation(kovLocation::kStore, 1, 4));
    EXPECT_EQ(to, kovLocation(kovLocation::kFoundation, 0, 2));

    move.MakeCardOperation(12, kovMove::kToBottom);
    EXPECT_TRUE(move.GetCardOperation(a, b));
    EXPECT_EQ(a, 12u);
    EXPECT_EQ(b, kovMove::kToBottom);

    uint32_t serials[4] = {10, 11, 12, 13};
    move.MakeCardSet(4, serials);
    uint32_t out[16] = {};
    // n carries the room in the output array in and the number of serials out. Room for 3 is too
    // little for the 4 serials.
    uint32_t n = 3;
    EXPECT_FALSE(move.GetCardSet(n, out));
    n = 0;
    EXPECT_FALSE(move.GetCardSet(n, out));
    n = 16;
    EXPECT_FALSE(move.GetCardSet(n, nullptr));
    EXPECT_TRUE(move.GetCardSet(n, out));
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(out[3], 13u);

    kovMove parts[3] = {Action(1), Action(2), Action(3)};
    move.MakeCompound(3, parts);
    kovMove got[3];
    // With room for 1 or 2 of the 3 sub-moves the call returns 0, not the number that would fit.
    EXPECT_EQ(move.GetCompound(1, got), 0u);
    EXPECT_EQ(move.GetCompound(2, got), 0u);
    EXPECT_EQ(move.GetCompound(3, nullptr), 0u);
    EXPECT_EQ(move.GetCompound(3, got), 3u);
    EXPECT_EQ(got[2], Action(3));
}

TEST(MoveTest, Equality)
{
    EXPECT_EQ(kovMove(), kovMove());
    EXPECT_EQ(CardsMove(5, 1), CardsMove(5, 1));
    EXPECT_NE(CardsMove(5, 1), CardsMove(5, 2)); // only the target index differs
    EXPECT_NE(CardsMove(5, 1), CardsMove(6, 1));

    // Every redeal equals every other.
    kovMove redeal1, redeal2;
    redeal1.MakeLocationPair(kovLocation(kovLocation::kStock, 0, 0),
                             kovLocation(kovLocation::kWaste, 0, 0));
    redeal2.MakeLocationPair(kovLocation(kovLocation::kWaste, 1, 3),
                             kovLocation(kovLocation::kStock, 0, 0));
    EXPECT_EQ(redeal1, redeal2);

    // Actions compare their code only.
    kovMove action1 = Action(4), action2 = Action(4);
    action2.value1 = 77;
    EXPECT_EQ(action1, action2);
    EXPECT_NE(action1, Action(5));

    kovMove pair1, pair2;
    pair1.MakeCardPair(1, 2);
    pair2.MakeCardPair(2, 1);
    EXPECT_NE(pair1, pair2);
    kovMove op1, op2;
    // The same kind is needed as well as the same numbers, which is why pair1 with its 1 and 2
    // differs from this move below.
    op1.MakeCardOperation(1, 2);
    op2.MakeCardOperation(1, 2);
    EXPECT_EQ(op1, op2);
    EXPECT_NE(pair1, op1); // kinds differ

    uint32_t s1[3] = {1, 2, 3}, s2[3] = {1, 2, 4};
    kovMove set1, set2, set3;
    set1.MakeCardSet(3, s1);
    set2.MakeCardSet(3, s2);
    // Only the first two serials are taken, where s1 and s2 agree, so this set equals one of two
    // serials made from s1.
    set3.MakeCardSet(2, s2);
    EXPECT_NE(set1, set2);
    EXPECT_EQ(set3, ([&] {
                  kovMove m;
                  m.MakeCardSet(2, s1);
                  return m;
              }()));

    kovMove partsA[2] = {CardsMove(1, 0), Action(2)};
    kovMove partsB[2] = {CardsMove(1, 0), Action(3)};
    kovMove c1, c2, c3;
    c1.MakeCompound(2, partsA);
    c2.MakeCompound(2, partsA);
    c3.MakeCompound(2, partsB);
    EXPECT_EQ(c1, c2);
    EXPECT_NE(c1, c3);

    kovMove bad1, bad2;
    // An unknown kind compares unequal even when the other fields match.
    bad1.kind = bad2.kind = 8;
    EXPECT_NE(bad1, bad2);
}

TEST(MoveTest, CopiesAreDeep)
{
    kovMove inner[2] = {CardsMove(1, 0), Action(2)};
    // Two levels, so that copying must also give the inner compound an array of its own.
    kovMove nested;
    nested.MakeCompound(2, inner);
    kovMove outer[2] = {nested, Action(3)};

    auto* original = new kovMove;
    original->MakeCompound(2, outer);
    kovMove copy(*original);
    kovMove assigned;
    assigned = *original;
    EXPECT_NE(copy.subMoves.get(), original->subMoves.get());
    EXPECT_NE(copy.subMoves[0].subMoves.get(), original->subMoves[0].subMoves.get());
    // The source goes away before the copy's contents are read; a shared array would dangle here.
    delete original;
    EXPECT_EQ(copy.count, 2u);
    EXPECT_EQ(copy.subMoves[0], nested);
    EXPECT_EQ(copy, assigned);

    kovMove& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned, copy);

    // A compound made from its own sub-moves.
    kovMove grown = copy;
    // The source array belongs to the move being rebuilt, so it has to be copied before the old
    // one is released.
    grown.MakeCompound(2, grown.subMoves.get());
    EXPECT_EQ(grown, copy);
    // Assigning a sub-move to its owner.
    grown = grown.subMoves[0];
    EXPECT_EQ(grown, nested);
}

} // namespace
