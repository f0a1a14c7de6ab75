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

namespace {

using Loc = kovLocation;

bool Playable(const kovCard* card) { return card != nullptr && card->shown && !card->blocked; }

int32_t Rank(const kovCard* card) { return card->GetRank(); }

bool IsFaceCard(const kovCard* card) { return card->GetRank() >= 11; }
bool IsLowCard(const kovCard* card) { return card->GetRank() <= 3; }
bool IsTenUp(const kovCard* card) { return card->GetRank() >= 10; }

// The two-card condition of a rule; false for a rule without one.
bool PairCondition(uint32_t rule, const kovCard* a, const kovCard* b)
{
    const int32_t ra = Rank(a), rb = Rank(b);
    const int32_t gap = ra > rb ? ra - rb : rb - ra;
    switch (rule) {
        case kovPairMatchRank:
        case kovPairRevealMatchRank:
        case kovPairMatchRankOrDealTableau: return ra == rb;
        case kovPairMatch13:
        case kovPairMatch13OrDealStock: return ra + rb == 13;
        case kovPairMatch14:
        case kovPairMatch14OrFillSpace:
        case kovPairMatchBackwards: return ra + rb == 14;
        case kovPairMatch15: return ra + rb == 15 || (ra == 1 && rb == 1);
        case kovPairMatchNear: return gap <= 1;
        case kovPairCompareSuit: return a->GetSuit() == b->GetSuit();
        case kovPairMatchSuitOrRank: return ra == rb || a->GetSuit() == b->GetSuit();
        case kovPairMatch10:
        case kovPairMatchTens: return ra + rb == 10;
        case kovPairMatchElevens: return ra + rb == 11;
        case kovPairMatch15Aces: return ra + rb == 15;
        case kovPairMatchAdjacent: return gap == 1 || gap == 12;
        case kovPairMatchExit:
            return ra + rb == 11 || (ra == 11 && rb == 11) ||
                   (ra + rb == 25 && a->GetSuit() != b->GetSuit());
        case kovPairMatch10Pairs: return ra + rb == 10 || (ra == rb && ra >= 10);
        case kovPairMatch13Pairs: return ra == rb || ra + rb == 13;
        case kovPairMatchBlockTen: return ra + rb == 10 || (ra == rb && ra >= 11);
        case kovPairMatchDozen: return ra + rb == 25 || ra + rb == 12;
        case kovPairMatchNines: return ra + rb == 9;
        case kovPairMatchSeventeens: return ra + rb == 17;
        case kovPairMatchSixteens:
            if (ra == 1 || rb == 1)
                return ra + rb == 3;
            return ra + rb == 16;
        case kovPairMatchRankAndColor: return ra == rb && a->GetColour() == b->GetColour();
        case kovPairMatchConsecutive: return gap == 1;
        default: return false;
    }
}

// The lone-card condition (a pair of a card with itself); false for a rule without one.
bool LoneCondition(uint32_t rule, const kovCard* card)
{
    switch (rule) {
        case kovPairMatch13:
        case kovPairMatch13Pairs:
        case kovPairMatch13OrDealStock: return card->IsKing();
        case kovPairCompareSuit: return true;
        case kovPairMatch10: return card->GetRank() == 10;
        case kovPairMatch15Aces:
        case kovPairGroupEighteens: return card->IsAce();
        case kovPairMatchNines: return card->GetRank() == 9;
        default: return false;
    }
}

uint32_t Fold(uint32_t rule)
{
    switch (rule) {
        case kovPairMatchRankOrDealTableau: return kovPairMatchRank;
        case kovPairMatch13OrDealStock: return kovPairMatch13;
        case kovPairMatch14OrFillSpace:
        case kovPairMatchBackwards: return kovPairMatch14;
        default: return rule;
    }
}

} // namespace

// --- pair and set tests -------------------------------------------------------------------------

bool kovSolitaireGame::IsPairOfRule(uint32_t rule, uint32_t a, uint32_t b)
{
    const kovCard* first = CardOfSerial(a);
    const kovCard* second = CardOfSerial(b);
    if (first == nullptr || second == nullptr)
        return false;
    if (rule == kovPairMatchMarriage) {
        // The two cards between two stores whose top cards match leave; store 0 and the last
        // store have no outer neighbour.
        int64_t ia = 0, ib = 0;
        for (int32_t i = 0; i < storeCount && !stores[i]->IsEmpty(); ++i) {
            if (stores[i]->TopCardId() == static_cast<int32_t>(a))
                ia = i;
            if (stores[i]->TopCardId() == static_cast<int32_t>(b))
                ib = i;
        }
        const int64_t n = storeCount - 1;
        if (ia == 0 || ia == n || ib == 0 || ib == n)
            return false;
        const int64_t lo = ia < ib ? ia : ib, hi = ia < ib ? ib : ia;
        if (hi - lo > 1)
            return false;
        const kovPile* left = PileAt(Loc::kStore, static_cast<int32_t>(lo - 1));
        const kovPile* right = PileAt(Loc::kStore, static_cast<int32_t>(hi + 1));
        const kovCard* l = left != nullptr ? left->TopCard() : nullptr;
        const kovCard* r = right != nullptr ? right->TopCard() : nullptr;
        return l != nullptr && r != nullptr &&
               (l->GetSuit() == r->GetSuit() || l->GetRank() == r->GetRank());
    }
    if (a == b) {
        if (rule == kovPairGroupEighteens)
            return first->IsAce();
        return Playable(first) && LoneCondition(rule, first);
    }
    return Playable(first) && Playable(second) && PairCondition(rule, first, second);
}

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
    const uint32_t fa = Fold(ra);
    if (fa != Fold(rb) || fa < kovPairMatchRank || fa > kovPairMatchConsecutive)
        return false;
    return IsPairOfRule(ra, a, b);
}

bool kovSolitaireGame::IsCardSetLegal(uint32_t count, const uint32_t* serials)
{
    if (count < 1 || count > kovMove::kMaxCardSet || serials == nullptr)
        return false;
    for (uint32_t k = 0; k < count; ++k)
        if (CardOfSerial(serials[k]) == nullptr)
            return false;
    uint32_t rule = 0;
    for (int32_t i = 0; i < pileCount; ++i) {
        const kovPile* pile = piles[i];
        if (pile == nullptr || pile->IsEmpty())
            continue;
        for (uint32_t k = 0; k < count; ++k) {
            if (pile->TopCardId() != static_cast<int32_t>(serials[k]))
                continue;
            if (rule == 0)
                rule = pile->action;
            else if (pile->action != rule)
                return false;
        }
    }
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

bool kovSolitaireGame::IsFifteensSet(uint32_t count, const uint32_t* serials)
{
    const kovCard* cards[kovMove::kMaxCardSet] = {};
    if (count < 1 || count > kovMove::kMaxCardSet || serials == nullptr ||
        !DistinctPlayable(*this, count, serials, cards))
        return false;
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
    if (highCount > 0)
        return false;
    return sum == 15;
}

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
        gAudio.PlayWarning();
        ClearMarkedCards();
        return false;
    }
    if (currentPile != nullptr)
        currentPile->DrawTop(graphics);
    markedCards[markedCount++] = serial;
    return true;
}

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
    move.MakeCardSet(static_cast<uint32_t>(markedCount), markedCards);
    ClearMarkedCards();
    if (IsMoveLegal(move))
        ExecuteMove(&move, 0);
    else
        gAudio.PlayError();
}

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
        UnmarkAt(0);
        return;
    } else if (!AppendMark(serial)) {
        return;
    }
    const uint32_t first = markedCards[0];
    const bool selfTestless = code == kovPairMatchRank || code == kovPairMatch14 ||
                              code == kovPairMatch15 || code == kovPairMatchRankOrDealTableau ||
                              code == kovPairMatch14OrFillSpace || code == kovPairMatchBackwards ||
                              code == kovPairMatchConsecutive;
    const bool holds = !(selfTestless && first == serial) && IsPairOfRule(code, first, serial);
    if (holds) {
        kovMove move;
        move.MakeCardPair(first, serial);
        ClearMarkedCards();
        if (IsMoveLegal(move))
            ExecuteMove(&move, 0);
        else
            gAudio.PlayError();
        return;
    }
    if (markedCount >= 2) {
        gAudio.PlayWarning();
        ClearMarkedCards();
    }
}

bool kovSolitaireGame::ClickCompareSuit()
{
    kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (!Playable(card) || card->IsAce())
        return false;
    for (int32_t i = 0; i < storeCount; ++i) {
        const kovCard* top = stores[i]->TopCard();
        if (top == nullptr || top == card || top->GetSuit() != card->GetSuit())
            continue;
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
    if (card == nullptr || IsFaceCard(card))
        return;
    PairClick(kovPairMatch10);
}

void kovSolitaireGame::ClickSumRule(uint32_t code)
{
    const kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (!Playable(card))
        return;
    if (markedCount >= 2) {
        gAudio.PlayWarning();
        ClearMarkedCards();
        return;
    }
    PairClick(code);
}

void kovSolitaireGame::ClickRevealMatchRank()
{
    kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    if (card == nullptr || !card->shown)
        return;
    const kovCard* found[2] = {};
    int found_n = 0;
    for (int32_t i = 0; i < pileCount && found_n < 2; ++i) {
        const kovCard* top = piles[i] != nullptr ? piles[i]->TopCard() : nullptr;
        if (top != nullptr && !top->faceDown)
            found[found_n++] = top;
    }
    if (found_n == 2) {
        const uint32_t f1 = static_cast<uint32_t>(found[0]->serial);
        const uint32_t f2 = static_cast<uint32_t>(found[1]->serial);
        kovMove move;
        if (found[0]->GetRank() == found[1]->GetRank()) {
            move.MakeCardPair(f1, f2);
            ExecuteMove(&move, 0);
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
    if (card->faceDown) {
        kovMove up;
        up.MakeCardOperation(static_cast<uint32_t>(card->serial), kovMove::kTurnUp);
        ExecuteMove(&up, 0);
    }
}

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
    if (rank >= 10)
        seen[rank] = true;
    for (int32_t k = 0; k < markedCount; ++k) {
        if (markedCards[k] == serial) {
            UnmarkAt(k);
            return;
        }
        const kovCard* marked = CardOfSerial(markedCards[k]);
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
            continue;
        }
        if (IsFaceCard(marked))
            ++faces;
        else
            sum += marked->GetRank();
    }
    const int32_t after = markedCount + 1;
    if (faces > 1 || after > 4 || (after == 4 && faces == 0) || sum > 18)
        failed = true;
    FinishGroupClick(failed, serial, &kovSolitaireGame::IsEighteensSet);
}

void kovSolitaireGame::ClickMatchRankOrDealTableau()
{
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
    PairClick(kovPairMatch14OrFillSpace);
}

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

void kovSolitaireGame::MarkTenToKingRun() { RunOfFourClick(false); }
void kovSolitaireGame::MarkTenToKingFour() { RunOfFourClick(true); }

// --- dispatch ------------------------------------------------------------------------------------

bool kovSolitaireGame::DoPairAction(uint32_t code, bool rightClick)
{
    const kovCard* card = currentPile != nullptr ? currentPile->TopCard() : nullptr;
    switch (code) {
        case kovPairMatchRank:
        case kovPairMatch13:
        case kovPairMatch14:
        case kovPairMatch15:
        case kovPairMatchNear:
        case kovPairMatchSuitOrRank:
        case kovPairMatch15Aces:
        case kovPairMatchAdjacent:
        case kovPairMatchExit:
        case kovPairMatch10Pairs:
        case kovPairMatch13Pairs:
        case kovPairMatchBlockTen:
        case kovPairMatchMarriage:
        case kovPairMatch13OrDealStock:
        case kovPairMatchDozen:
        case kovPairMatchSixteens:
        case kovPairMatchRankAndColor:
        case kovPairMatchConsecutive: PairClick(code); return true;
        case kovPairCompareSuit: ClickCompareSuit(); return true;
        case kovPairMatch10: ClickMatchTen(); return true;
        case kovPairMatchElevens:
            if (card != nullptr && IsFaceCard(card))
                MarkFaceTriple();
            else
                ClickSumRule(code);
            return true;
        case kovPairRevealMatchRank: ClickRevealMatchRank(); return true;
        case kovPairGroupFifteens: ClickGroupFifteens(); return true;
        case kovPairMatchRankOrDealTableau: ClickMatchRankOrDealTableau(); return true;
        case kovPairGroupEighteens: ClickGroupEighteens(); return true;
        case kovPairMatchNines:
            if (card != nullptr && IsTenUp(card))
                MarkTenToKingRun();
            else
                ClickSumRule(code);
            return true;
        case kovPairMatchTens:
            if (card != nullptr && IsTenUp(card))
                MarkTenToKingFour();
            else
                ClickSumRule(code);
            return true;
        case kovPairMatchSeventeens:
            if (card != nullptr && IsLowCard(card))
                MarkLowTriple();
            else
                ClickSumRule(code);
            return true;
        case kovPairMatch14OrFillSpace: ClickMatch14OrFillSpace(rightClick); return true;
        case kovPairMatchBackwards: ClickMatchBackwards(); return true;
        default: return false;
    }
}
