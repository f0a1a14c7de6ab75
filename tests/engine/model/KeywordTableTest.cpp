/*
 * Pins down the tables of kovKeywordTable, which turn words into integer codes. Lookup gives the
 * code alone, while Find also tells whether the word was there, and a word that is not in a table
 * gives that table's fallback code. The first test walks whole tables by row, and the others
 * sample single words, so changing a word or number in a table can call for a change here too.
 */
#include "engine/model/kovKeywordTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
// The behaviours switch on these numbers, so each numbered table must be exactly its
// documented range: codes 1..count, one word each (the action table has two gaps).
struct NumberedTable {
    const kovKeywordTable* table;
    size_t rows;
    // Differs from the row count only where codes are left out: Action has 85 rows but ends at 87,
    // because 8 and 21 are missing.
    int32_t lastCode;
};

TEST(KeywordTable, NumberedTablesCoverTheirRangeWithoutDuplicates)
{
    const NumberedTable tables[] = {
        {&kovKeywordTable::Goal, 26, 26},       {&kovKeywordTable::Scoring, 22, 22},
        {&kovKeywordTable::DealMethod, 50, 50}, {&kovKeywordTable::Action, 85, 87},
        {&kovKeywordTable::Force, 41, 41},      {&kovKeywordTable::Update, 31, 31},
        {&kovKeywordTable::FindType, 4, 4},     {&kovKeywordTable::Legality, 46, 46},
        {&kovKeywordTable::Kludge, 7, 7},
    };
    for (const NumberedTable& t : tables) {
        SCOPED_TRACE(t.table->Name());
        EXPECT_EQ(t.table->Count(), t.rows);
        // The fallback lies below the first code, so in these tables an unknown word cannot pass
        // for a listed one.
        EXPECT_EQ(t.table->Fallback(), 0);
        // Sets drop duplicates, so a size equal to the row count means that each entry is
        // distinct. Together with the lowest and highest code this rules out gaps: 26 different
        // codes from 1 to 26 must be all of them.
        std::set<int32_t> codes;
        std::set<std::string> words;
        for (size_t i = 0; i < t.table->Count(); ++i) {
            codes.insert(t.table->At(i).code);
            words.insert(t.table->At(i).word);
        }
        EXPECT_EQ(codes.size(), t.rows);
        EXPECT_EQ(words.size(), t.rows);
        EXPECT_EQ(*codes.begin(), 1);
        EXPECT_EQ(*codes.rbegin(), t.lastCode);
    }
    // The codes right after the two gaps, 22 after 21 and 9 after 8, show that the numbering was
    // not closed up.
    EXPECT_EQ(kovKeywordTable::Action.Lookup("movecardtotop"), 22);
    EXPECT_EQ(kovKeywordTable::Action.Lookup("refreshstock"), 9);
    for (size_t i = 0; i < kovKeywordTable::Action.Count(); ++i) {
        EXPECT_NE(kovKeywordTable::Action.At(i).code, 8);
        EXPECT_NE(kovKeywordTable::Action.At(i).code, 21);
    }
}

TEST(KeywordTable, WordsMatchIgnoringCaseButWhole)
{
    EXPECT_EQ(kovKeywordTable::Action.Lookup("DealStockToWaste"), 13);
    EXPECT_EQ(kovKeywordTable::Action.Lookup("dealstocktowaste "), 0);
    EXPECT_EQ(kovKeywordTable::Action.Lookup("dealstocktowast"), 0);
    EXPECT_EQ(kovKeywordTable::Action.Lookup(nullptr), 0);
    EXPECT_EQ(kovKeywordTable::Scoring.Lookup("GOLF"), 6);
    // Starts at a value that is no code, so the 0 below shows that a failed Find still writes the
    // fallback.
    int32_t code = -5;
    EXPECT_FALSE(kovKeywordTable::Goal.Find("nothing", code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(kovKeywordTable::Goal.Find("Queens", code));
    EXPECT_EQ(code, 23);
}

TEST(KeywordTable, OneWordMeansDifferentCodesInDifferentTables)
{
    EXPECT_EQ(kovKeywordTable::Goal.Lookup("octave"), 22);
    EXPECT_EQ(kovKeywordTable::Scoring.Lookup("octave"), 21);
    EXPECT_EQ(kovKeywordTable::Force.Lookup("octave"), 32);
    EXPECT_EQ(kovKeywordTable::Update.Lookup("octave"), 25);
    EXPECT_EQ(kovKeywordTable::Goal.Lookup("marriage"), 20);
    EXPECT_EQ(kovKeywordTable::Scoring.Lookup("marriage"), 19);
    EXPECT_EQ(kovKeywordTable::DealMethod.Lookup("marriage"), 34);
    EXPECT_EQ(kovKeywordTable::Legality.Lookup("marriage"), 23);
}

TEST(KeywordTable, RanksHaveNumeralsOnlyForTwoToTen)
{
    // Numerals count only from "2" to "10"; the Ace, Jack, Queen and King need their words. Codes
    // from 14 up belong to words that name no single card rank.
    const struct {
        const char* word;
        int32_t code;
    } cases[] = {
        {"10", 10},   {"1", 0},        {"Ace", 1},         {"deuce", 2},
        {"2", 2},     {"9", 9},        {"11", 0},          {"12", 0},
        {"13", 0},    {"king", 13},    {"any", 14},        {"aceking", 15},
        {"same", 16}, {"dynamic", 17}, {"foundation", 18}, {"none", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kovKeywordTable::Rank.Lookup(c.word), c.code) << c.word;
}

TEST(KeywordTable, FallbacksOfTheLayoutTables)
{
    EXPECT_EQ(kovKeywordTable::StartFace.Lookup("up"), 1);
    // The fallback here is 1, the same code as "up", so the result does not tell an unknown word
    // from a listed one.
    EXPECT_EQ(kovKeywordTable::StartFace.Lookup("sideways"), 1);
    EXPECT_EQ(kovKeywordTable::StartFace.Lookup("topdown"), 18);
    EXPECT_EQ(kovKeywordTable::StartFace.Lookup("twelve"), 17);
    EXPECT_EQ(kovKeywordTable::PileFace.Lookup("sideways"), 0);
    EXPECT_EQ(kovKeywordTable::PileFace.Lookup("top"), 3);
    // In this table 0 is the code of a listed word and unknown words give 1, so 0 must not be read
    // as "not found".
    EXPECT_EQ(kovKeywordTable::AutoPlay.Lookup("none"), 0);
    EXPECT_EQ(kovKeywordTable::AutoPlay.Lookup("whatever"), 1);
    EXPECT_EQ(kovKeywordTable::AutoPlay.Lookup("reserves"), 5);
    EXPECT_EQ(kovKeywordTable::Symbol.Lookup("nomove"), 17);
    EXPECT_EQ(kovKeywordTable::Suit.Lookup("Clubs"), 6);
    // Card type codes are bit flags, so one word can carry two of them at once.
    EXPECT_EQ(kovKeywordTable::CardType.Lookup("nokingsqueens"), kovCardNoKings | kovCardNoQueens);
    EXPECT_EQ(kovKeywordTable::CardType.Lookup("chinese"), kovCardThreeSuits);
    // This form of Find returns the row itself, which gives access to the second number beside the
    // code; null means no such word.
    const kovKeyword* row = kovKeywordTable::RuleType.Find("downalternating");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->code, 3);
    EXPECT_EQ(row->second, 2);
    EXPECT_EQ(kovKeywordTable::Sequence.Lookup("downorsame"), 7);
    EXPECT_EQ(kovKeywordTable::Pattern.Lookup("differing"), 4);
}
} // namespace
