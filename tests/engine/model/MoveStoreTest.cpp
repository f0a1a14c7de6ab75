/*
 * Checks the stored form of a move as a flat list of 32-bit words, in both directions. The
 * fixture's helpers do the file work: one writes a move to a file in a temporary folder and
 * returns its words, the other puts given words in a file and has a move read them. The tests
 * compare against lists written out by hand, so a change of layout that writing and reading share
 * still fails.
 */
#include "engine/model/kovMove.h"
#include "library/clFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Words = std::vector<uint32_t>;

class MoveStoreTest : public ::testing::Test {
protected:
    // The words a move writes, and whether the write succeeded.
    Words WriteWords(const kovMove& move, bool& ok)
    {
        clFile file;
        EXPECT_TRUE(file.Create((folder / "move").c_str()));
        ok = move.Write(file);
        file.Close();
        std::string bytes = folder.Read("move");
        Words words(bytes.size() / 4);
        // An empty vector may have a null data pointer, which memcpy must not get even for a size
        // of zero.
        if (!words.empty())
            std::memcpy(words.data(), bytes.data(), words.size() * 4);
        return words;
    }
    bool ReadWords(const Words& words, kovMove& move)
    {
        folder.Write("in",
                     std::string(reinterpret_cast<const char*>(words.data()), words.size() * 4));
        clFile file;
        EXPECT_TRUE(file.Open((folder / "in").c_str()));
        return move.Read(file);
    }

    testsupport::TempFolder folder;
};

kovMove Action(uint32_t code)
{
    kovMove move;
    move.MakeAction(code);
    return move;
}

TEST_F(MoveStoreTest, WordLayoutsRoundTrip)
{
    kovLocation from(kovLocation::kStore, 3, 7), to(kovLocation::kFoundation, 1, 12);
    uint32_t serials[16];
    for (uint32_t i = 0; i < 16; ++i)
        serials[i] = 100 + i;

    kovMove cards, redeal, pair, set, op, action, compound;
    cards.MakeCardsMove(40, from, to);
    redeal.MakeLocationPair(to, from);
    pair.MakeCardPair(5, 6);
    set.MakeCardSet(16, serials);
    op.MakeCardOperation(9, kovMove::kTurnDown);
    action.MakeAction(33);
    kovMove parts[2] = {cards, action};
    compound.MakeCompound(2, parts);

    Words setWords = {4, 16};
    for (uint32_t s : serials)
        setWords.push_back(s);
    struct Case {
        const char* name;
        const kovMove& move;
        Words words;
    };
    // A location takes three words, kind, pile and index, so the first row reads kind 1, card 40,
    // source 3 3 7, target 2 1 12. A compound holds its count and then its sub-moves, each with
    // its own kind word.
    const Case cases[] = {
        {"cards", cards, {1, 40, 3, 3, 7, 2, 1, 12}},
        {"redeal", redeal, {2, 2, 1, 12, 3, 3, 7}},
        {"pair", pair, {3, 5, 6}},
        {"set", set, setWords},
        {"operation", op, {5, 9, 4}},
        {"action", action, {6, 33}},
        {"compound", compound, {7, 2, 1, 40, 3, 3, 7, 2, 1, 12, 6, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        EXPECT_EQ(WriteWords(c.move, ok), c.words);
        EXPECT_TRUE(ok);
        kovMove back;
        ASSERT_TRUE(ReadWords(c.words, back));
        EXPECT_EQ(back, c.move);
        // Moves of the redeal kind compare equal whatever their locations, so the two locations
        // need checks of their own.
        EXPECT_EQ(back.from, c.move.from);
        EXPECT_EQ(back.to, c.move.to);
    }
}

TEST_F(MoveStoreTest, EmptyLocationsAndUnknownKindsAreNotWritten)
{
    bool ok = true;
    kovMove cards;
    cards.MakeCardsMove(1, kovLocation(kovLocation::kStore, 0, 0), kovLocation());
    // The words before the empty target are already in the file: kind, card, source 3 0 0 and the
    // target's kind 0, with no pile or index after it.
    EXPECT_EQ(WriteWords(cards, ok), (Words{1, 1, 3, 0, 0, 0}));
    EXPECT_FALSE(ok);

    kovMove none;
    EXPECT_EQ(WriteWords(none, ok), Words{});
    EXPECT_FALSE(ok);
    none.kind = 8;
    WriteWords(none, ok);
    EXPECT_FALSE(ok);
}

TEST_F(MoveStoreTest, ReadingRefusesBadRecords)
{
    // A hundred compounds of one around a single action: well formed word by word, and refused for
    // the depth alone.
    Words deep;
    for (int i = 0; i < 100; ++i) {
        deep.push_back(7);
        deep.push_back(1);
    }
    deep.push_back(6);
    deep.push_back(1);

    struct Case {
        const char* name;
        Words words;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"kind 0", {0}},
        {"kind 8", {8, 1, 2}},
        {"short action", {6}},
        {"empty source", {1, 5, 0, 3, 0, 0}},
        {"location kind 7", {1, 5, 7, 0, 0, 3, 0, 0}},
        {"short location", {2, 3, 0, 0, 3}},
        {"set of 17", {4, 17, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"set of 0", {4, 0}},
        {"short set", {4, 3, 1, 2}},
        {"compound of 65", {7, 65}},
        {"compound of 0", {7, 0}},
        {"bad sub-move", {7, 2, 6, 1, 9, 9}},
        {"nested without end", deep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The move starts as a valid action, so ending as kNone shows that a failed read clears
        // what was there.
        kovMove move = Action(3);
        EXPECT_FALSE(ReadWords(c.words, move));
        EXPECT_EQ(move.kind, kovMove::kNone);
    }
}

TEST_F(MoveStoreTest, ReadingAcceptsACompoundOfOneAndModestNesting)
{
    kovMove move;
    // MakeCompound ignores a count of 1, but reading takes it.
    ASSERT_TRUE(ReadWords({7, 1, 6, 9}, move));
    EXPECT_EQ(move.kind, kovMove::kCompound);
    EXPECT_EQ(move.count, 1u);
    EXPECT_EQ(move.subMoves[0], Action(9));

    Words nested;
    for (int i = 0; i < kovMove::kMaxStoredNesting; ++i)
        nested.insert(nested.end(), {7, 1});
    nested.insert(nested.end(), {6, 2});
    EXPECT_TRUE(ReadWords(nested, move));
    // One more level in front makes the nesting one deeper than the limit.
    nested.insert(nested.begin(), {7, 1});
    EXPECT_FALSE(ReadWords(nested, move));
}

} // namespace
