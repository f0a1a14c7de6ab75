// Pairs and groups of cards removed from the table: the test of each pairing rule, the
// legality of recorded pair and set moves, and the clicks that mark cards one by one until a
// pair or group is complete.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using Loc = kovLocation;

// Takes null, so callers can pass TopCard() straight in; a true result also proves that there is a
// card. It looks at shown and blocked, while faceDown is a separate flag that it leaves alone.
bool Playable(const kovCard* card) { return card != nullptr && card->shown && !card->blocked; }

int32_t Rank(const kovCard* card) { return card->GetRank(); }

// The three filters split the ranks ace 1 to king 13: 11 to 13 are face cards, 1 to 3 low cards,
// 10 to 13 the ten and up. A ten is thus no face card and counts with its ten points in the
// eighteens. None of them takes null.
bool IsFaceCard(const kovCard* card) { return card->GetRank() >= 11; }
bool IsLowCard(const kovCard* card) { return card->GetRank() <= 3; }
bool IsTenUp(const kovCard* card) { return card->GetRank() >= 10; }

// --- the pair and lone-card conditions ----------------------------------------------------------

int32_t Gap(const kovCard* a, const kovCard* b)
{
    // The distance has no sign, so the order in which two cards were clicked does not matter. It
    // never wraps: king and ace are 12 apart, which Adjacent has to accept as a case of its own.
    const int32_t ra = Rank(a), rb = Rank(b);
    return ra > rb ? ra - rb : rb - ra;
}

int32_t Sum(const kovCard* a, const kovCard* b) { return Rank(a) + Rank(b); }

bool SameRank(const kovCard* a, const kovCard* b) { return Rank(a) == Rank(b); }
bool SameSuit(const kovCard* a, const kovCard* b) { return a->GetSuit() == b->GetSuit(); }
bool SuitOrRank(const kovCard* a, const kovCard* b) { return SameRank(a, b) || SameSuit(a, b); }
bool RankAndColour(const kovCard* a, const kovCard* b)
{
    return SameRank(a, b) && a->GetColour() == b->GetColour();
}
// Equal ranks count as near: 7 goes with 6, 7 or 8. Consecutive leaves out the equal rank, and
// neither of the two joins king and ace.
bool Near(const kovCard* a, const kovCard* b) { return Gap(a, b) <= 1; }
bool Consecutive(const kovCard* a, const kovCard* b) { return Gap(a, b) == 1; }
// Ace and King are neighbours too.
bool Adjacent(const kovCard* a, const kovCard* b) { return Gap(a, b) == 1 || Gap(a, b) == 12; }

// The total is a template argument so that each sum becomes a plain function whose address fits
// the pair column of the rule table.
template <int32_t total>
bool SumsTo(const kovCard* a, const kovCard* b)
{
    return Sum(a, b) == total;
}

// Fifteen, or two aces.
bool FifteenOrAces(const kovCard* a, const kovCard* b)
{
    // Two aces add up to 2, so they need their own clause; without it an ace could leave only with
    // a king, which makes 14, and 14 is not enough.
    return Sum(a, b) == 15 || (Rank(a) == 1 && Rank(b) == 1);
}
// Eleven, two jacks, or a queen and a king of different suits.
bool Exit(const kovCard* a, const kovCard* b)
{
    // With ranks ending at 13, a sum of 25 can only be 12 + 13, so the queen and king need no test
    // by rank. Two jacks make 22 and are named outright.
    return Sum(a, b) == 11 || (Rank(a) == 11 && Rank(b) == 11) ||
           (Sum(a, b) == 25 && a->GetSuit() != b->GetSuit());
}
// Ten, or two cards of one rank from the ten up.
bool TenOrHighPair(const kovCard* a, const kovCard* b)
{
    // No ten fits a sum of ten, since the other card would need rank 0; tens, like the court
    // cards, leave in equal pairs. Two fives pass by the sum.
    return Sum(a, b) == 10 || (SameRank(a, b) && Rank(a) >= 10);
}
bool ThirteenOrSameRank(const kovCard* a, const kovCard* b)
{
    return SameRank(a, b) || Sum(a, b) == 13;
}
// Ten, or two court cards of one rank.
bool TenOrCourtPair(const kovCard* a, const kovCard* b)
{
    // The equal pairs start at the jack here, so two tens do not match, unlike in TenOrHighPair.
    return Sum(a, b) == 10 || (SameRank(a, b) && Rank(a) >= 11);
}
// Twelve, or a queen and a king.
bool Dozen(const kovCard* a, const kovCard* b) { return Sum(a, b) == 25 || Sum(a, b) == 12; }
// Sixteen, or an ace and a two.
bool Sixteen(const kovCard* a, const kovCard* b)
{
    // An ace is decided here and goes with a two alone, 1 + 2 = 3; two aces make 2 and fail. Cards
    // without an ace go on to the sixteen, such as 3 + 13 or 8 + 8.
    if (Rank(a) == 1 || Rank(b) == 1)
        return Sum(a, b) == 3;
    return Sum(a, b) == 16;
}

// Lets any playable card leave alone under the compare-suit rule. Whether a higher card of its
// suit lies open is worked out in ClickCompareSuit, before the move is made.
bool AnyCard(const kovCard*) { return true; }
bool King(const kovCard* card) { return card->IsKing(); }
bool Ace(const kovCard* card) { return card->IsAce(); }
template <int32_t rank>
bool OfRank(const kovCard* card)
{
    return card->GetRank() == rank;
}

// --- the clicks ----------------------------------------------------------------------------------

const kovCard* CurrentTop(const kovSolitaireGame& game)
{
    return game.currentPile != nullptr ? game.currentPile->TopCard() : nullptr;
}

// These wrappers give the click methods one signature, so that the table can hold them. Plain
// hands on the code because PairClick serves many rules; the others call methods that already know
// their rule.
void Plain(kovSolitaireGame& game, uint32_t code, bool) { game.PairClick(code); }
void CompareSuit(kovSolitaireGame& game, uint32_t, bool) { game.ClickCompareSuit(); }
void MatchTen(kovSolitaireGame& game, uint32_t, bool) { game.ClickMatchTen(); }
void RevealMatchRank(kovSolitaireGame& game, uint32_t, bool) { game.ClickRevealMatchRank(); }
void GroupFifteens(kovSolitaireGame& game, uint32_t, bool) { game.ClickGroupFifteens(); }
void GroupEighteens(kovSolitaireGame& game, uint32_t, bool) { game.ClickGroupEighteens(); }
void RankOrDealTableau(kovSolitaireGame& game, uint32_t, bool)
{
    game.ClickMatchRankOrDealTableau();
}
void FourteenOrFillSpace(kovSolitaireGame& game, uint32_t, bool rightClick)
{
    game.ClickMatch14OrFillSpace(rightClick);
}
void Backwards(kovSolitaireGame& game, uint32_t, bool) { game.ClickMatchBackwards(); }

// A card of the group's kind starts or joins a group; any other card is a sum rule's pair.
template <bool (*inGroup)(const kovCard*), void (kovSolitaireGame::*group)()>
void GroupOrSum(kovSolitaireGame& game, uint32_t code, bool)
{
    // Under the elevens rule a jack goes to MarkFaceTriple and a 4 to ClickSumRule. An empty pile
    // also takes the second way, where the missing card ends the click.
    const kovCard* card = CurrentTop(game);
    if (card != nullptr && inGroup(card))
        (game.*group)();
    else
        game.ClickSumRule(code);
}

// --- one row per pairing rule ----------------------------------------------------------------------

using PairTest = bool (*)(const kovCard*, const kovCard*);
using CardTest = bool (*)(const kovCard*);
using Click = void (*)(kovSolitaireGame&, uint32_t code, bool rightClick);

// One row gives a rule both its test and its click, so what a click offers and what a recorded
// move is allowed come from the same functions. IsPairOfRule reads pair and lone, IsCardPairLegal
// compares judgedAs, and DoPairAction calls click.
struct PairRule {
    uint32_t code;
    PairTest pair;     // two playable cards that leave together; null: no two do
    CardTest lone;     // a playable card that leaves alone; null: none does
    uint32_t judgedAs; // the rule a recorded pair is judged by: one for the rules that share it
    Click click;       // what a click on a pile's top card does
};

using G = kovSolitaireGame;

// The order of the rows is free, because lookups go through kPairRowOf. A new row needs a code of
// its own between the first and last pairing codes. Rules that share judgedAs can pair across
// piles, so they must carry the same pair and lone tests.
constexpr PairRule kPairRules[] = {
    {kovPairMatchRank, SameRank, nullptr, kovPairMatchRank, Plain},
    {kovPairMatch13, SumsTo<13>, King, kovPairMatch13, Plain},
    {kovPairMatch14, SumsTo<14>, nullptr, kovPairMatch14, Plain},
    {kovPairMatch15, FifteenOrAces, nullptr, kovPairMatch15, Plain},
    {kovPairMatchNear, Near, nullptr, kovPairMatchNear, Plain},
    {kovPairCompareSuit, SameSuit, AnyCard, kovPairCompareSuit, CompareSuit},
    {kovPairMatchSuitOrRank, SuitOrRank, nullptr, kovPairMatchSuitOrRank, Plain},
    {kovPairMatch10, SumsTo<10>, OfRank<10>, kovPairMatch10, MatchTen},
    {kovPairMatchElevens, SumsTo<11>, nullptr, kovPairMatchElevens,
     GroupOrSum<IsFaceCard, &G::MarkFaceTriple>},
    {kovPairRevealMatchRank, SameRank, nullptr, kovPairRevealMatchRank, RevealMatchRank},
    {kovPairMatch15Aces, SumsTo<15>, Ace, kovPairMatch15Aces, Plain},
    {kovPairMatchAdjacent, Adjacent, nullptr, kovPairMatchAdjacent, Plain},
    {kovPairMatchExit, Exit, nullptr, kovPairMatchExit, Plain},
    {kovPairMatch10Pairs, TenOrHighPair, nullptr, kovPairMatch10Pairs, Plain},
    {kovPairGroupFifteens, nullptr, nullptr, kovPairGroupFifteens, GroupFifteens},
    {kovPairMatch13Pairs, ThirteenOrSameRank, King, kovPairMatch13Pairs, Plain},
    {kovPairMatchBlockTen, TenOrCourtPair, nullptr, kovPairMatchBlockTen, Plain},
    // The pair of the marriage rule is judged by the stores around it (MarriagePair).
    {kovPairMatchMarriage, nullptr, nullptr, kovPairMatchMarriage, Plain},
    {kovPairMatchRankOrDealTableau, SameRank, nullptr, kovPairMatchRank, RankOrDealTableau},
    // A lone ace leaves whether or not it is playable (see IsPairOfRule).
    {kovPairGroupEighteens, nullptr, Ace, kovPairGroupEighteens, GroupEighteens},
    {kovPairMatch13OrDealStock, SumsTo<13>, King, kovPairMatch13, Plain},
    {kovPairMatchDozen, Dozen, nullptr, kovPairMatchDozen, Plain},
    {kovPairMatchNines, SumsTo<9>, OfRank<9>, kovPairMatchNines,
     GroupOrSum<IsTenUp, &G::MarkTenToKingRun>},
    {kovPairMatchTens, SumsTo<10>, nullptr, kovPairMatchTens,
     GroupOrSum<IsTenUp, &G::MarkTenToKingFour>},
    {kovPairMatchSeventeens, SumsTo<17>, nullptr, kovPairMatchSeventeens,
     GroupOrSum<IsLowCard, &G::MarkLowTriple>},
    {kovPairMatchSixteens, Sixteen, nullptr, kovPairMatchSixteens, Plain},
    {kovPairMatch14OrFillSpace, SumsTo<14>, nullptr, kovPairMatch14, FourteenOrFillSpace},
    {kovPairMatchBackwards, SumsTo<14>, nullptr, kovPairMatch14, Backwards},
    {kovPairMatchRankAndColor, RankAndColour, nullptr, kovPairMatchRankAndColor, Plain},
    {kovPairMatchConsecutive, Consecutive, nullptr, kovPairMatchConsecutive, Plain},
};

// The pairing rules lie between these codes, which the recorded pairs are checked against.
constexpr uint32_t kFirstPairCode = kovPairMatchRank;
// Both bounds fix the size of kPairRowOf and the range that PairRuleOf accepts, so a rule with a
// code beyond them needs the bound moved too.
constexpr uint32_t kLastPairCode = kovPairMatchConsecutive;

// Row of each code from the first pairing code to the last; -1 for the codes between them
// that are no pairing rule.
constexpr auto kPairRowOf = [] {
    // The entries are filled with -1 because 0 is a real row, the first one. The signed byte
    // leaves room for that mark and limits the table to 128 rows.
    std::array<int8_t, kLastPairCode - kFirstPairCode + 1> rows{};
    rows.fill(-1);
    for (size_t i = 0; i < std::size(kPairRules); ++i)
        rows[kPairRules[i].code - kFirstPairCode] = static_cast<int8_t>(i);
    return rows;
}();

// Catches two rows with the same code. The later one overwrites the entry of the earlier: of three
// rows with one code doubled, found still reaches 3, but only 2 entries are filled, so the second
// comparison fails and the build stops.
constexpr bool EveryRowInRangeOnce()
{
    size_t found = 0;
    for (const PairRule& rule : kPairRules) {
        if (rule.code < kFirstPairCode || rule.code > kLastPairCode ||
            rule.judgedAs < kFirstPairCode || rule.judgedAs > kLastPairCode)
            return false;
        if (kPairRowOf[rule.code - kFirstPairCode] >= 0)
            ++found;
    }
    return found == std::size(kPairRules) &&
           std::size(kPairRules) == size_t(std::count_if(kPairRowOf.begin(), kPairRowOf.end(),
                                                         [](int8_t row) { return row >= 0; }));
}
static_assert(EveryRowInRangeOnce());

// The row of a pairing rule; null for any other code.
const PairRule* PairRuleOf(uint32_t code)
{
    // The range test has to come before the subtraction: a code below the first would wrap round
    // as an unsigned number and index far outside the array.
    if (code < kFirstPairCode || code > kLastPairCode)
        return nullptr;
    const int8_t row = kPairRowOf[code - kFirstPairCode];
    return row >= 0 ? &kPairRules[row] : nullptr;
}

// The two cards between two stores whose top cards match leave; store 0 and the last store
// have no outer neighbour.
bool MarriagePair(kovSolitaireGame& game, uint32_t a, uint32_t b)
{
    // Index 0 doubles as "not found". A serial that tops none of the searched stores keeps it and
    // is refused below together with the edge stores. The search ends at the first empty store, so
    // the stores must be filled from 0 without a gap.
    int64_t ia = 0, ib = 0;
    for (int32_t i = 0; i < game.storeCount && !game.stores[i]->IsEmpty(); ++i) {
        if (game.stores[i]->TopCardId() == static_cast<int32_t>(a))
            ia = i;
        if (game.stores[i]->TopCardId() == static_cast<int32_t>(b))
            ib = i;
    }
    const int64_t n = game.storeCount - 1;
    if (ia == 0 || ia == n || ib == 0 || ib == n)
        return false;
    const int64_t lo = ia < ib ? ia : ib, hi = ia < ib ? ib : ia;
    // A distance of 0 passes as well: the same serial given twice is one card between two matching
    // neighbours. Cards in stores 3 and 4 are judged by stores 2 and 5, a single card in store 3
    // by stores 2 and 4.
    if (hi - lo > 1)
        return false;
    const kovPile* left = game.PileAt(Loc::kStore, static_cast<int32_t>(lo - 1));
    const kovPile* right = game.PileAt(Loc::kStore, static_cast<int32_t>(hi + 1));
    const kovCard* l = left != nullptr ? left->TopCard() : nullptr;
    const kovCard* r = right != nullptr ? right->TopCard() : nullptr;
    return l != nullptr && r != nullptr &&
           (l->GetSuit() == r->GetSuit() || l->GetRank() == r->GetRank());
}

} // namespace

// --- pair and set tests -------------------------------------------------------------------------

bool kovSolitaireGame::IsPairOfRule(uint32_t rule, uint32_t a, uint32_t b)
{
    const kovCard* first = CardOfSerial(a);
    const kovCard* second = CardOfSerial(b);
    const PairRule* row = PairRuleOf(rule);
    if (first == nullptr || second == nullptr || row == nullptr)
        return false;
    // Must come before the tests below. The marriage row has neither a pair nor a lone test, so
    // both branches would refuse it, the single card included.
    if (rule == kovPairMatchMarriage)
        return MarriagePair(*this, a, b);
    // The same serial twice is how a card leaving alone is written throughout: PairClick,
    // ClickCompareSuit and the ace of the eighteens all build such a pair.
    if (a == b) {
        if (rule == kovPairGroupEighteens)
            return first->IsAce();
        return row->lone != nullptr && Playable(first) && row->lone(first);
    }
    return row->pair != nullptr && Playable(first) && Playable(second) && row->pair(first, second);
}

// Judges a pair by where its cards lie now: the rule is not passed in but read from the action of
// the pile each card tops. A card that tops no pile leaves its rule at 0.
bool kovSolitaireGame::IsCardPairLegal(uint32_t a, uint32_t b)
{
    if (CardOfSerial(a) == nullptr || CardOfSerial(b) == nullptr || pileCount <= 0)
        return false;
    uint32_t ra = 0, rb = 0;
    for (int32_t i = 0; i < pileCount; ++i) {
        const kovPile* pile = piles[i];
        if (pile == nullptr || pile->IsEmpty())
            continue;
        if (pile->TopCardId() == static_cast<int32_t>(a))
            ra = pile->action;
        if (pile->TopCardId() == static_cast<int32_t>(b))
            rb = pile->action;
    }
    // Both cards' piles must run rules that judge pairs alike.
    const PairRule* rowA = PairRuleOf(ra);
    // The codes may differ as long as judgedAs agrees: a card on a kovPairMatch13 pile can leave
    // with one on a kovPairMatch13OrDealStock pile. That is why testing by the rule of the first
    // card is enough afterwards.
    const PairRule* rowB = PairRuleOf(rb);
    if (rowA == nullptr || rowB == nullptr || rowA->judgedAs != rowB->judgedAs)
        return false;
    return IsPairOfRule(ra, a, b);
}

// Works like IsCardPairLegal, for one to kMaxCardSet cards, but more strictly: all piles involved
// must have exactly the same action, and judgedAs plays no part.
bool kovSolitaireGame::IsCardSetLegal(uint32_t count, const uint32_t* serials)
{
    if (count < 1 || count > kovMove::kMaxCardSet || serials == nullptr)
        return false;
    for (uint32_t k = 0; k < count; ++k)
        if (CardOfSerial(serials[k]) == nullptr)
            return false;
    // Every card of the set must lie on top of a pile: a card marked while on top can be covered
    // before the set completes, and only top cards leave the table.
    uint32_t rule = 0, onTop = 0;
    for (int32_t i = 0; i < pileCount; ++i) {
        const kovPile* pile = piles[i];
        if (pile == nullptr || pile->IsEmpty())
            continue;
        for (uint32_t k = 0; k < count; ++k) {
            if (pile->TopCardId() != static_cast<int32_t>(serials[k]))
                continue;
            ++onTop;
            if (rule == 0)
                rule = pile->action;
            else if (pile->action != rule)
                return false;
        }
    }
    // A card that is buried or lies on no pile leaves the tally short. A serial listed twice is
    // counted twice and gets through here; the fifteens and eighteens tests refuse it through
    // DistinctPlayable.
    if (onTop != count)
        return false;
    // A rule of 0 is refused even though the tally was right. Sets on piles of any other rule,
    // such as the elevens with their face triples, are judged by kovSolitaireRules.
    switch (rule) {
        case 0: return false;
        case kovPairGroupFifteens: return IsFifteensSet(count, serials);
        case kovPairGroupEighteens: return IsEighteensSet(count, serials);
        default: return kovSolitaireRules::IsCardSetLegal(count, serials);
    }
}

namespace {

// The cards of a set, each playable and none twice; false otherwise.
bool DistinctPlayable(kovSolitaireGame& game, uint32_t count, const uint32_t* serials,
                      const kovCard** cards)
{
    // The caller's array needs room for count cards and is filled along the way, so after a false
    // result it may be half written. Comparing the cards as well as the serials also refuses two
    // serials that lead to the same card.
    for (uint32_t k = 0; k < count; ++k) {
        cards[k] = game.CardOfSerial(serials[k]);
        if (!Playable(cards[k]))
            return false;
        for (uint32_t j = 0; j < k; ++j)
            if (serials[j] == serials[k] || cards[j] == cards[k])
                return false;
    }
    return true;
}

} // namespace

// A set is either low cards that add up to fifteen, such as 7 + 8 or 4 + 5 + 6, or the four ranks
// from ten to king, one each.
bool kovSolitaireGame::IsFifteensSet(uint32_t count, const uint32_t* serials)
{
    const kovCard* cards[kovMove::kMaxCardSet] = {};
    // The count is checked first because DistinctPlayable writes that many entries into the fixed
    // array.
    if (count < 1 || count > kovMove::kMaxCardSet || serials == nullptr ||
        !DistinctPlayable(*this, count, serials, cards))
        return false;
    // Indexed directly by rank, hence 14 places for ranks up to 13. highCount counts different
    // ranks, not cards: two jacks raise it once.
    bool high[14] = {};
    int32_t highCount = 0, sum = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const int32_t rank = cards[k]->GetRank();
        if (rank >= 10 && !high[rank]) {
            high[rank] = true;
            ++highCount;
        }
        sum += rank;
    }
    if (count == 4 && highCount > 0) {
        // 10, Jack, Queen and King, one each; a partial set of them never counts.
        bool all = high[10] && high[11] && high[12] && high[13];
        for (uint32_t k = 0; k < count; ++k)
            all = all && cards[k]->GetRank() >= 10;
        return all;
    }
    // Reached with a ten or higher in a set that is not of four cards, so 10 + 5 is refused
    // although it makes fifteen.
    if (highCount > 0)
        return false;
    return sum == 15;
}

// Exactly one face card, worth nothing in the sum, and three other cards making 18, with all four
// ranks different and no ace: queen, 10, 5 and 3 pass. Aces are kept out because this rule lets
// them leave alone, as a pair with themselves.
bool kovSolitaireGame::IsEighteensSet(uint32_t count, const uint32_t* serials)
{
    const kovCard* cards[4] = {};
    if (count != 4 || serials == nullptr || !DistinctPlayable(*this, count, serials, cards))
        return false;
    int32_t faces = 0, sum = 0;
    for (uint32_t k = 0; k < 4; ++k) {
        if (cards[k]->IsAce())
            return false;
        for (uint32_t j = 0; j < k; ++j)
            if (cards[j]->GetRank() == cards[k]->GetRank())
                return false;
        if (IsFaceCard(cards[k]))
            ++faces;
        else
            sum += cards[k]->GetRank();
    }
    return faces == 1 && sum == 18;
}

// --- marking -----------------------------------------------------------------------------------

bool kovSolitaireGame::AppendMark(uint32_t serial)
{
    // Several pairing rules can share one table; a long run of clicks must not run past the
    // list.
    if (markedCount >= kMaxMarkedCards) {
        // On false the earlier marks are gone too and the warning has sounded, so callers just
        // return and must not go on to test the group.
        gAudio.PlayWarning();
        ClearMarkedCards();
        return false;
    }
    if (currentPile != nullptr)
        currentPile->DrawTop(graphics);
    markedCards[markedCount++] = serial;
    return true;
}

// The index must be that of an existing mark; it is not checked. Later marks move down one place,
// which keeps the click order that PairClick relies on when it reads markedCards[0]. Callers
// unmark the card just clicked, so currentPile is the right pile to redraw.
void kovSolitaireGame::UnmarkAt(int32_t index)
{
    for (int32_t k = index; k + 1 < markedCount; ++k)
        markedCards[k] = markedCards[k + 1];
    --markedCount;
    if (currentPile != nullptr)
        currentPile->Draw(graphics);
}

void kovSolitaireGame::RemoveMarked()
{
    // A group is a card set whatever its size: a two-card fifteen too is judged by the group's
    // rule, which the pair rules do not know.
    kovMove move;
    // The move is built from the marks before ClearMarkedCards drops them. They are gone whichever
    // way the test below ends, so a refused group has to be marked again from the start.
    move.MakeCardSet(static_cast<uint32_t>(markedCount), markedCards);
    ClearMarkedCards();
    if (IsMoveLegal(move))
        ExecuteMove(&move, 0);
    else
        gAudio.PlayError();
}

// Marks the clicked card and tests it against the first mark. Under kovPairMatch13 a king leaves
// on its first click, being tested against itself; a 6 stays marked, then a 7 leaves with it,
// while a 5 brings the warning and clears both marks.
void kovSolitaireGame::PairClick(uint32_t code)
{
    kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (card == nullptr)
        return;
    if (!Playable(card)) {
        gAudio.PlayWarning();
        return;
    }
    const uint32_t serial = static_cast<uint32_t>(card->serial);
    if (markedCount == 0) {
        AppendMark(serial);
        gAudio.PlaySelect();
    } else if (markedCards[0] == serial) {
        // A second click on the first marked card takes the mark back and ends there; going on
        // would test the card against itself.
        UnmarkAt(0);
        return;
    } else if (!AppendMark(serial)) {
        return;
    }
    // The first card marked is a pair with itself where the rule lets a card leave alone.
    const uint32_t first = markedCards[0];
    if (IsPairOfRule(code, first, serial)) {
        kovMove move;
        move.MakeCardPair(first, serial);
        ClearMarkedCards();
        if (IsMoveLegal(move))
            ExecuteMove(&move, 0);
        else
            gAudio.PlayError();
        return;
    }
    // A single mark that is no pair with itself stays and waits for its partner; the marks are
    // cleared once two cards have failed to match.
    if (markedCount >= 2) {
        gAudio.PlayWarning();
        ClearMarkedCards();
    }
}

// A card leaves alone when another store shows a higher card of its suit, aces being highest. A 7
// goes if a 9 or the ace of its suit lies open, but not for a 4. Nothing is marked, and the result
// tells whether a card left.
bool kovSolitaireGame::ClickCompareSuit()
{
    kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (!Playable(card) || card->IsAce())
        return false;
    for (int32_t i = 0; i < storeCount; ++i) {
        const kovCard* top = stores[i]->TopCard();
        if (top == nullptr || top == card || top->GetSuit() != card->GetSuit())
            continue;
        // The ace has rank 1, so comparing ranks alone would make it the lowest card; it is
        // therefore tested by itself.
        if (top->IsAce() || top->GetRank() > card->GetRank()) {
            kovMove move;
            const uint32_t serial = static_cast<uint32_t>(card->serial);
            move.MakeCardPair(serial, serial);
            ExecuteMove(&move, 0);
            return true;
        }
    }
    return false;
}

void kovSolitaireGame::ClickMatchTen()
{
    const kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    // A face card can never be part of a ten, so the click is dropped before it can leave a mark.
    // The ten itself goes on and leaves alone by its row's lone test.
    if (card == nullptr || IsFaceCard(card))
        return;
    PairClick(kovPairMatch10);
}

void kovSolitaireGame::ClickSumRule(uint32_t code)
{
    const kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (!Playable(card))
        return;
    // Two marks here come from a group begun earlier: with a jack and a queen marked under the
    // elevens rule, a click on a 4 gives up that group instead of testing the 4 against the jack.
    if (markedCount >= 2) {
        gAudio.PlayWarning();
        ClearMarkedCards();
        return;
    }
    PairClick(code);
}

// Two cards lying face up are settled by the click after the one that turned up the second, so
// both can be seen first. They leave if they match and turn down if not; then the clicked card is
// turned up if it lies face down.
void kovSolitaireGame::ClickRevealMatchRank()
{
    kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (card == nullptr || !card->shown)
        return;
    // The cards turned up are those of the piles that play this game: a card of another pile
    // (a foundation's, say) neither pairs nor turns down.
    const kovCard* found[2] = {};
    int found_n = 0;
    for (int32_t i = 0; i < pileCount && found_n < 2; ++i) {
        const kovPile* pile = piles[i];
        const kovCard* top = pile != nullptr ? pile->TopCard() : nullptr;
        if (top != nullptr && !top->faceDown && pile->action == kovPairRevealMatchRank)
            found[found_n++] = top;
    }
    if (found_n == 2) {
        const uint32_t f1 = static_cast<uint32_t>(found[0]->serial);
        const uint32_t f2 = static_cast<uint32_t>(found[1]->serial);
        kovMove move;
        move.MakeCardPair(f1, f2);
        // The pair leaves only as the rules judge it, as the replay will; two cards that may
        // not leave together are turned down like two that do not match.
        if (found[0]->GetRank() == found[1]->GetRank() && IsMoveLegal(move)) {
            ExecuteMove(&move, 0);
            // The clicked card has just left with the pair, so there is nothing to turn up. If
            // another card was clicked, the method goes on and opens it in the same click.
            if (card == found[0] || card == found[1])
                return;
        } else {
            move.MakeCardOperation(f1, kovMove::kTurnDown);
            ExecuteMove(&move, 0);
            kovMove second;
            second.MakeCardOperation(f2, kovMove::kTurnDown);
            ExecuteMergedMove(&second, 1);
        }
    }
    // Read after the moves above, since they can change the face of the clicked card itself.
    if (card->faceDown) {
        kovMove up;
        up.MakeCardOperation(static_cast<uint32_t>(card->serial), kovMove::kTurnUp);
        ExecuteMove(&up, 0);
    }
}

// Checks whether the clicked card can still belong to a group with the marks so far. A low card
// joins low cards up to a sum of 15: after a 9, a 4 may be marked but a 7 makes 16 and fails. A
// ten or higher joins only others of that kind with different ranks.
void kovSolitaireGame::ClickGroupFifteens()
{
    const kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (!Playable(card))
        return;
    const uint32_t serial = static_cast<uint32_t>(card->serial);
    const int32_t rank = card->GetRank();
    bool failed = false;
    bool seen[14] = {};
    int32_t sum = rank;
    // The card's own rank is entered before the marks are read, so a second jack is caught by the
    // same test as any repeated rank.
    if (rank >= 10)
        seen[rank] = true;
    for (int32_t k = 0; k < markedCount; ++k) {
        if (markedCards[k] == serial) {
            UnmarkAt(k);
            return;
        }
        const kovCard* marked = CardOfSerial(markedCards[k]);
        // A mark whose card cannot be found counts as rank 0: it adds nothing to a low sum, but
        // makes a ten or higher fail.
        const int32_t r = marked != nullptr ? marked->GetRank() : 0;
        if (rank <= 9) {
            sum += r;
            failed = failed || r >= 10;
        } else {
            failed = failed || r < 10 || seen[r];
            if (r >= 10)
                seen[r] = true;
        }
    }
    if (rank <= 9 && sum > 15)
        failed = true;
    FinishGroupClick(failed, serial, &kovSolitaireGame::IsFifteensSet);
}

// The end of a group click: a card that cannot join clears the marks with the warning sound;
// one that can is marked, and a complete group leaves the table.
void kovSolitaireGame::FinishGroupClick(bool failed, uint32_t serial,
                                        bool (kovSolitaireGame::*isSet)(uint32_t, const uint32_t*))
{
    if (failed) {
        gAudio.PlayWarning();
        ClearMarkedCards();
        return;
    }
    if (!AppendMark(serial))
        return;
    gAudio.PlaySelect();
    // The test runs after the mark is added, so it covers the clicked card too. An unfinished
    // group simply fails it and stays marked for the next click.
    if ((this->*isSet)(static_cast<uint32_t>(markedCount), markedCards))
        RemoveMarked();
}

void kovSolitaireGame::ClickGroupEighteens()
{
    const kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (!Playable(card))
        return;
    const uint32_t serial = static_cast<uint32_t>(card->serial);
    if (card->IsAce()) {
        // An ace never joins a group, so clicking one during a group gives up the marks and leaves
        // the ace where it is; it takes another click to remove it.
        if (markedCount > 0) {
            gAudio.PlayWarning();
            ClearMarkedCards();
            return;
        }
        kovMove move;
        move.MakeCardPair(serial, serial);
        ClearMarkedCards();
        if (IsMoveLegal(move))
            ExecuteMove(&move, 0);
        else
            gAudio.PlayError();
        return;
    }
    bool failed = false;
    int32_t faces = IsFaceCard(card) ? 1 : 0;
    int32_t sum = faces ? 0 : card->GetRank();
    for (int32_t k = 0; k < markedCount; ++k) {
        if (markedCards[k] == serial) {
            UnmarkAt(k);
            return;
        }
        const kovCard* marked = CardOfSerial(markedCards[k]);
        if (marked == nullptr || marked->GetRank() == card->GetRank()) {
            failed = true;
            // The loop goes on after a failure because a later mark may be the clicked card
            // itself, which then is unmarked rather than failed.
            continue;
        }
        if (IsFaceCard(marked))
            ++faces;
        else
            sum += marked->GetRank();
    }
    const int32_t after = markedCount + 1;
    // Refuses what can no longer become a set: a second face card, a fifth card, four cards
    // without a face, or more than 18 points. With king, 9 and 7 marked, a 2 completes the 18;
    // with 2, 3 and 4 marked, a 9 also makes 18 but fails for want of a face card.
    if (faces > 1 || after > 4 || (after == 4 && faces == 0) || sum > 18)
        failed = true;
    FinishGroupClick(failed, serial, &kovSolitaireGame::IsEighteensSet);
}

void kovSolitaireGame::ClickMatchRankOrDealTableau()
{
    // A pair already begun goes first. With nothing marked and cards in the stock, the click deals
    // instead of marking, so pairs can be started only once the stock is empty or there are no
    // stores.
    if (markedCount > 0) {
        PairClick(kovPairMatchRankOrDealTableau);
        return;
    }
    kovPile* stock = PileAt(Loc::kStock, 0);
    if (stock == nullptr || stock->IsEmpty() || storeCount <= 0) {
        PairClick(kovPairMatchRankOrDealTableau);
        return;
    }
    for (int32_t i = 0; i < storeCount && !stock->IsEmpty(); ++i) {
        uint32_t next = 0;
        if (!stores[i]->NextFreeIndex(next))
            continue;
        kovMove move;
        // The top card and its index are read anew for each store, since each move made changes
        // them. If a move is refused, the same card is offered to the next store with a free
        // place.
        move.MakeCardsMove(static_cast<uint32_t>(stock->TopCardId()),
                           Loc(Loc::kStock, 0, stock->TopIndex()),
                           Loc(Loc::kStore, static_cast<uint32_t>(i), next));
        if (IsMoveLegal(move))
            ExecuteMove(&move, 0);
    }
}

void kovSolitaireGame::ClickMatch14OrFillSpace(bool rightClick)
{
    const kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (rightClick && storeCount > 0 && card != nullptr) {
        const uint32_t n = static_cast<uint32_t>(storeCount);
        for (uint32_t tries = 0; tries < n; ++tries) {
            // fillCursor outlasts the click, so the search resumes where the last one ended. It
            // can reach n, which the remainder brings back to 0: with four stores and the cursor
            // at 3, the order is 3, 0, 1, 2. After a fill it stays on that store, which is passed
            // over next time once it holds a card.
            const uint32_t i = fillCursor % n;
            fillCursor = i;
            if (stores[i]->IsEmpty()) {
                kovMove move;
                move.MakeCardsMove(static_cast<uint32_t>(card->serial), selectionLocation,
                                   Loc(Loc::kStore, i, 0));
                if (IsMoveLegal(move)) {
                    ClearMarkedCards();
                    ExecuteMove(&move, 0);
                    return;
                }
            }
            fillCursor = i + 1;
        }
    }
    // A right click that finds no empty store, or no legal move to one, ends up here as well and
    // counts as an ordinary pair click.
    PairClick(kovPairMatch14OrFillSpace);
}

// Once the stock and the reserve are both empty and nothing is marked, the clicked card first
// moves to the reserve and is then marked there as the first of a new pair.
void kovSolitaireGame::ClickMatchBackwards()
{
    const kovPile* stock = PileAt(Loc::kStock, 0);
    kovPile* reserve = PileAt(Loc::kReserve, 0);
    const kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (card != nullptr && stock != nullptr && stock->IsEmpty() && reserve != nullptr &&
        reserve->IsEmpty() && markedCount == 0) {
        kovMove move;
        move.MakeCardsMove(static_cast<uint32_t>(card->serial), selectionLocation,
                           Loc(Loc::kReserve, 0, 0));
        if (IsMoveLegal(move)) {
            ExecuteMove(&move, 0);
            // The selection has to follow the card: PairClick takes the top of currentPile, which
            // would otherwise be whatever the moved card had covered.
            selectionLocation = Loc(Loc::kReserve, 0, 0);
            currentPile = reserve;
        }
    }
    PairClick(kovPairMatchBackwards);
}

// --- groups of three and four ---------------------------------------------------------------------

void kovSolitaireGame::TripleClick(bool (*qualifies)(const kovCard*))
{
    const kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (!Playable(card) || !qualifies(card))
        return;
    const uint32_t serial = static_cast<uint32_t>(card->serial);
    if (markedCount == 0) {
        if (AppendMark(serial))
            gAudio.PlaySelect();
        return;
    }
    // The clicked card must differ in rank from each mark. Clicking a marked card again therefore
    // fails against itself and clears the marks instead of taking one back. More than two marks
    // are refused on the first pass, so looking at two is enough.
    for (int32_t k = 0; k < markedCount && k < 2; ++k) {
        const kovCard* marked = CardOfSerial(markedCards[k]);
        if (marked == nullptr || !qualifies(marked) || marked->GetRank() == card->GetRank() ||
            markedCount > 2) {
            gAudio.PlayWarning();
            ClearMarkedCards();
            return;
        }
    }
    if (!AppendMark(serial))
        return;
    if (markedCount < 3)
        gAudio.PlaySelect();
    else
        RemoveMarked();
}

// Three ranks qualify in each case, so three cards of different rank are bound to be jack, queen
// and king, or ace, two and three.
void kovSolitaireGame::MarkFaceTriple() { TripleClick(IsFaceCard); }
void kovSolitaireGame::MarkLowTriple() { TripleClick(IsLowCard); }

void kovSolitaireGame::RunOfFourClick(bool sameRank)
{
    const kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (!Playable(card) || !IsTenUp(card))
        return;
    const uint32_t serial = static_cast<uint32_t>(card->serial);
    for (int32_t k = 0; k < markedCount; ++k) {
        const kovCard* marked = CardOfSerial(markedCards[k]);
        // The test for the same card matters when equal ranks are wanted: without it, four clicks
        // on one card would fill the group.
        const bool fits = marked != nullptr && IsTenUp(marked) && marked != card &&
                          (sameRank ? marked->GetRank() == card->GetRank()
                                    : marked->GetRank() != card->GetRank());
        if (!fits || markedCount >= 4) {
            gAudio.PlayWarning();
            ClearMarkedCards();
            return;
        }
    }
    if (!AppendMark(serial))
        return;
    if (markedCount == 4)
        RemoveMarked();
    else
        gAudio.PlaySelect();
}

// Different ranks from ten up give 10, jack, queen and king, one each; equal ranks give four tens,
// four jacks and so on. Either way the fourth mark sends the group to RemoveMarked.
void kovSolitaireGame::MarkTenToKingRun() { RunOfFourClick(false); }
void kovSolitaireGame::MarkTenToKingFour() { RunOfFourClick(true); }

// --- dispatch ------------------------------------------------------------------------------------

bool kovSolitaireGame::DoPairAction(uint32_t code, bool rightClick)
{
    // False means that the code is no pairing rule and nothing was done. True means that the click
    // was passed to its rule, even if no card was marked or moved.
    const PairRule* row = PairRuleOf(code);
    if (row == nullptr)
        return false;
    row->click(*this, code, rightClick);
    return true;
}
