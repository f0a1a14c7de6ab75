// The pick-up and drop rules of a pile: which run may be picked up (the move rule) and what
// may be dropped on it (the build rule, the base rank and the empty suit rule).
#include "engine/model/kovPile.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovRuleCodes.h"

#include <algorithm>
#include <climits>

namespace {
uint32_t NextUp(uint32_t rank, uint32_t step)
{
    return static_cast<uint32_t>(kovCard::StepRank(rank, step));
}

uint32_t NextDown(uint32_t rank, uint32_t step)
{
    // The step is widened to a signed type before it is negated; negating the unsigned value would
    // give a huge step up instead of a step down.
    return static_cast<uint32_t>(kovCard::StepRank(rank, -static_cast<int64_t>(step)));
}

// The pattern between a first card (suit, colour) and the previous card, and the next card.
bool PatternHolds(uint32_t pattern, const kovCard* card, uint32_t firstSuit, uint32_t firstColour,
                  uint32_t previousSuit, uint32_t previousColour)
{
    switch (pattern) {
        case kovPatternInSuit: return static_cast<uint32_t>(card->GetSuit()) == firstSuit;
        case kovPatternAlternating:
            return static_cast<uint32_t>(card->GetColour()) != previousColour;
        case kovPatternInColour: return static_cast<uint32_t>(card->GetColour()) == firstColour;
        case kovPatternDiffering: return static_cast<uint32_t>(card->GetSuit()) != previousSuit;
        // No pattern, and any code without a case above, puts no condition on the card.
        default: return true;
    }
}
} // namespace

// On entry rank is the previous card's rank; when one of the sequences 2 to 7 accepts the card, it
// leaves as this card's rank, ready for the next step of a walk. After a refusal it may hold a
// rank that was only tried, so callers stop there.
bool kovPile::FollowsInSequence(uint32_t sequence, const kovCard* card, uint32_t& rank,
                                uint32_t step) const
{
    if (card == nullptr)
        return false;
    // Nothing follows the terminus, whatever the sequence: with terminus 13 a King ends the run.
    // Terminus 0 equals no card's rank, so it never stops one.
    if (rank == terminus)
        return false;
    // This replaces the rule's own code, kovSequenceNone included, so the callers here refuse that
    // code before they ask.
    if (terminus == kovRankAceKing) {
        // Both ends stop a sequence: after an Ace it can only go up, after a King only down.
        if (rank == 1)
            sequence = kovSequenceUp;
        else if (rank == kovRankKing)
            sequence = kovSequenceDown;
    }
    if (sequence > kovSequenceDownOrSame || sequence == kovSequenceAny)
        return true;
    if (sequence == kovSequenceNone)
        return false;
    const uint32_t wanted = static_cast<uint32_t>(card->GetRank());
    // Kept apart because an attempt overwrites rank, and the second attempt must start from the
    // same place: from 7 with step 1, up or down tries 8 and then 6, not 7 again.
    const uint32_t current = rank;
    bool follows = false;
    switch (sequence) {
        case kovSequenceUp:
            rank = NextUp(current, step);
            follows = wanted == rank;
            break;
        case kovSequenceDown:
            rank = NextDown(current, step);
            follows = wanted == rank;
            break;
        case kovSequenceSame: follows = wanted == current; break;
        case kovSequenceUpOrDown:
            rank = NextUp(current, step);
            follows = wanted == rank;
            if (!follows) {
                rank = NextDown(current, step);
                follows = wanted == rank;
            }
            break;
        case kovSequenceUpOrSame:
            follows = wanted == current;
            if (!follows) {
                rank = NextUp(current, step);
                follows = wanted == rank;
            }
            break;
        case kovSequenceDownOrSame:
            follows = wanted == current;
            if (!follows) {
                rank = NextDown(current, step);
                follows = wanted == rank;
            }
            break;
    }
    if (follows)
        rank = wanted;
    return follows;
}

bool kovPile::UsesShortcutTests() const
{
    // A pile whose sequences end at both the Ace and the King goes through the general walk,
    // which knows that terminus, instead of through the group's one-step tests, which would
    // refuse every card. Any other terminus above the King ("same", "dynamic", "foundation")
    // is no rank at all: the one-step tests refuse every card for it, and the pile takes and
    // gives nothing by those rules.
    return terminus != kovRankAceKing;
}

// The caller carries suit and colour from card to card. They start as those of the first card, and
// only the value a previous-card pattern compares is moved on; for the in-suit and in-colour
// patterns both stay at the first card.
bool kovPile::MatchesPattern(uint32_t pattern, const kovCard* card, uint32_t& suit,
                             uint32_t& colour)
{
    if (card == nullptr)
        return false;
    bool holds = PatternHolds(pattern, card, suit, colour, suit, colour);
    if (pattern == kovPatternDiffering)
        suit = static_cast<uint32_t>(card->GetSuit());
    else if (pattern == kovPatternAlternating)
        colour = static_cast<uint32_t>(card->GetColour());
    return holds;
}

namespace {
// The general walk: every card from `from` up must follow its predecessor by the rule.
bool WalkRun(const kovPile& pile, const kovGroup& group, uint32_t from, const kovPileRule& rule)
{
    const kovCard* start = group.CardAt(from);
    if (start == nullptr)
        return false;
    uint32_t rank = static_cast<uint32_t>(start->GetRank());
    const uint32_t firstSuit = static_cast<uint32_t>(start->GetSuit());
    const uint32_t firstColour = static_cast<uint32_t>(start->GetColour());
    uint32_t previousSuit = firstSuit, previousColour = firstColour;
    // Starts at the second card, so a run of one card holds without any test. For a 9, 8, 7 going
    // down by 1, rank enters the steps as 9 and then 8, while the first suit and colour stay fixed
    // and the previous ones move along.
    for (uint32_t i = from + 1; i < group.GetCount(); ++i) {
        const kovCard* card = group.CardAt(i);
        if (card == nullptr || !pile.FollowsInSequence(rule.sequence, card, rank, rule.step))
            return false;
        if (!PatternHolds(rule.pattern, card, firstSuit, firstColour, previousSuit, previousColour))
            return false;
        previousSuit = static_cast<uint32_t>(card->GetSuit());
        previousColour = static_cast<uint32_t>(card->GetColour());
    }
    return true;
}

// The step-1 run shortcuts of the group; -1 when the rule has none.
int RunShortcut(const kovGroup& group, uint32_t from, const kovPileRule& rule, uint32_t stop)
{
    if (rule.step != 1)
        return -1;
    const int32_t index = static_cast<int32_t>(from);
    // Limited before the cast, since a larger unsigned terminus could turn into a negative stop
    // rank.
    const int32_t stopRank = static_cast<int32_t>(std::min<uint32_t>(stop, INT32_MAX));
    if (rule.sequence == kovSequenceUp) {
        // Patterns without a case, such as in colour, leave the switch and reach the -1 below,
        // which sends the caller to the general walk.
        switch (rule.pattern) {
            case kovPatternAlternating: return group.IsRunUpAlternating(index, stopRank);
            case kovPatternInSuit: return group.IsRunUpInSuit(index, stopRank);
            case kovPatternNone: return group.IsRunUpAnySuit(index, stopRank);
        }
    } else if (rule.sequence == kovSequenceDown) {
        switch (rule.pattern) {
            case kovPatternAlternating: return group.IsRunDownAltColour(index, stopRank);
            case kovPatternInSuit: return group.IsRunDownInSuit(index, stopRank);
            case kovPatternNone: return group.IsRunDownAnySuit(index, stopRank);
        }
    }
    return -1;
}
} // namespace

bool kovPile::IsMovableRun(uint32_t index) const
{
    if (cards == nullptr || index >= count)
        return false;
    // Every card from index to the top must be present and face up, because the whole tail moves
    // together.
    for (uint32_t i = index; i < count; ++i)
        if (cards[i] == nullptr || cards[i]->faceDown)
            return false;
    // This rule holds back even a single top card, which the walk would let through as a run of
    // one.
    if (move.sequence == kovSequenceNone)
        return false;
    if (move.sequence == kovSequenceAny && move.pattern == kovPatternNone)
        return true;
    if (UsesShortcutTests()) {
        // A result of 0 is a final refusal; only -1 means that no shortcut exists and the walk has
        // to decide.
        int shortcut = RunShortcut(*this, index, move, terminus);
        if (shortcut >= 0)
            return shortcut != 0;
    }
    return WalkRun(*this, *this, index, move);
}

// Answers without a target, so giveFilter is not asked here; PickUp repeats these tests and adds
// that one.
bool kovPile::CanPickUp(uint32_t index) const
{
    if (locked || !canGive)
        return false;
    if (index >= count)
        return false;
    // A pick-up takes everything from index to the top: index 4 of 7 cards means 3 cards, which a
    // maximum of 2 refuses. A maximum of 0 sets no upper limit.
    const uint32_t n = count - index;
    if ((move.max != 0 && n > move.max) || n < move.min)
        return false;
    if (cards == nullptr || cards[index] == nullptr || cards[index]->blocked ||
        cards[index]->faceDown)
        return false;
    return IsMovableRun(index);
}

// The drag group is touched only after every test has passed, so a refusal leaves it as it was.
// The cards are copied into it, and this pile's own count does not change.
bool kovPile::PickUp(int32_t index, const kovLocation& target, kovGroup* dragGroup) const
{
    if (index < 0 || dragGroup == nullptr)
        return false;
    if (locked || !canGive || static_cast<uint32_t>(index) >= count)
        return false;
    const uint32_t n = count - static_cast<uint32_t>(index);
    if ((move.max != 0 && n > move.max) || n < move.min)
        return false;
    if (cards == nullptr || cards[index] == nullptr || cards[index]->blocked ||
        cards[index]->faceDown)
        return false;
    if (target.kind == kovLocation::kSymbol || !giveFilter.Match(target))
        return false;
    if (!IsMovableRun(static_cast<uint32_t>(index)))
        return false;
    dragGroup->SetRotated(rotated);
    CopyCardsTo(dragGroup, static_cast<uint32_t>(index));
    return true;
}

// On a top card the build rule decides; on an empty pile the suit rule and the base rank do. Only
// this one card is judged, not the cards that may come with it.
bool kovPile::CanBuildOnTop(const kovCard* card) const
{
    if (card == nullptr)
        return false;
    const kovCard* top = TopCard();
    if (top != nullptr) {
        if (build.sequence == kovSequenceNone)
            return false;
        // Returns before the terminus is looked at, so this rule also builds on a terminus card.
        if (build.sequence == kovSequenceAny && build.pattern == kovPatternNone)
            return true;
        if (build.step == 1 && UsesShortcutTests()) {
            const int32_t stop = static_cast<int32_t>(std::min<uint32_t>(terminus, INT32_MAX));
            if (build.sequence == kovSequenceUp) {
                switch (build.pattern) {
                    case kovPatternNone: return CanBuildUpAnySuit(card, stop);
                    case kovPatternInSuit: return CanBuildUpInSuit(card, stop);
                    case kovPatternAlternating: return CanBuildUpAlternating(card, stop);
                    case kovPatternInColour: return CanBuildUpInColour(card, stop);
                }
            } else if (build.sequence == kovSequenceDown) {
                // In colour has a shortcut going up but none going down, so a downward build in
                // colour falls through to the general test below, as the differing pattern does in
                // both directions.
                switch (build.pattern) {
                    case kovPatternAlternating: return CanBuildDownAlternating(card, stop);
                    case kovPatternInSuit: return CanBuildDownInSuit(card, stop);
                    case kovPatternNone: return CanBuildDownAnySuit(card, stop);
                }
            }
        }
        uint32_t rank = static_cast<uint32_t>(top->GetRank());
        if (!FollowsInSequence(build.sequence, card, rank, build.step))
            return false;
        const uint32_t suit = static_cast<uint32_t>(top->GetSuit());
        const uint32_t colour = static_cast<uint32_t>(top->GetColour());
        // Only two cards are compared, so the top card serves as both the first and the previous
        // card of the pattern.
        return PatternHolds(build.pattern, card, suit, colour, suit, colour);
    }

    const int32_t suit = card->GetSuit();
    const int32_t colour = card->GetColour();
    switch (emptySuit) {
        case kovSuitRed:
            if (colour != kovCard::kRed)
                return false;
            break;
        case kovSuitBlack:
            if (colour != kovCard::kBlack)
                return false;
            break;
        case kovSuitSpades:
            if (suit != kovCard::kSpades)
                return false;
            break;
        case kovSuitHearts:
            if (suit != kovCard::kHearts)
                return false;
            break;
        case kovSuitDiamonds:
            if (suit != kovCard::kDiamonds)
                return false;
            break;
        case kovSuitClubs:
            if (suit != kovCard::kClubs)
                return false;
            break;
        case kovSuitNothing: return false;
        default: break;
    }
    if (baseRank == kovRankAny)
        return true;
    if (baseRank == kovRankAceKing)
        return card->IsAce() || card->IsKing();
    // Base codes that are no rank, such as kovRankNone or kovRankDynamic, equal no card's rank, so
    // the empty pile refuses every card while one of them is set.
    return static_cast<uint32_t>(card->GetRank()) == baseRank;
}

// Tests the group's own order from its first card by this pile's build rule and terminus. Whether
// that first card fits the pile is left to CanBuildOnTop.
bool kovPile::IsBuildSequence(const kovGroup* group) const
{
    if (group == nullptr || group->GetCount() == 0)
        return false;
    if (build.sequence == kovSequenceNone)
        return false;
    if (build.sequence == kovSequenceAny && build.pattern == kovPatternNone)
        return true;
    if (UsesShortcutTests()) {
        int shortcut = RunShortcut(*group, 0, build, terminus);
        if (shortcut >= 0)
            return shortcut != 0;
    }
    return WalkRun(*this, *group, 0, build);
}

bool kovPile::CanDrop(int32_t index, const kovGroup* group, const kovLocation& source) const
{
    if (locked || index < 0 || !canReceive || group == nullptr)
        return false;
    // Cards can only be added at the end: with 5 cards in the pile, only index 5 passes.
    if (static_cast<uint32_t>(index) != count || !IsNextFreeIndex(static_cast<uint32_t>(index)))
        return false;
    const uint32_t g = group->GetCount();
    if ((build.max != 0 && g > build.max) || g < build.min)
        return false;
    // Added in 64 bits, so that a large count cannot wrap round and slip under the capacity.
    if (static_cast<uint64_t>(count) + g > capacity)
        return false;
    if (source.kind == kovLocation::kSymbol || !CanReceiveFrom(source))
        return false;
    // When the minimum equals the capacity, only a full set can arrive. With both at 13, the tests
    // above leave just 13 cards on an empty pile, and these must already be in build order, since
    // no later drop could complete them.
    if (build.min == capacity && !IsBuildSequence(group))
        return false;
    // Only the group's first card meets the pile, so it alone is held against the top card or the
    // empty-pile rules.
    return CanBuildOnTop(group->CardAt(0u));
}

bool kovPile::CanGiveTo(const kovLocation& location) const
{
    return location.kind != kovLocation::kSymbol && giveFilter.Match(location);
}

bool kovPile::CanReceiveFrom(const kovLocation& location) const
{
    if (location.kind == kovLocation::kSymbol)
        return false;
    // An empty pile may accept other sources than a filled one, so the filter in force changes as
    // soon as the first card arrives or the last one leaves.
    return count != 0 ? targetFilter.Match(location) : fillFilter.Match(location);
}
