// The pick-up and drop rules of a pile: which run may be picked up (the move rule) and what
// may be dropped on it (the build rule, the base rank and the empty suit rule).
#include "engine/model/kovPile.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"

namespace {
constexpr uint32_t kAceKing = 15;

uint32_t NextUp(uint32_t rank, uint32_t step)
{
    if (rank == 0)
        return step % 13 == 0 ? 13 : step % 13;
    return static_cast<uint32_t>((static_cast<uint64_t>(rank) + step - 1) % 13 + 1);
}

uint32_t NextDown(uint32_t rank, uint32_t step)
{
    int64_t next = static_cast<int64_t>(rank) - static_cast<int64_t>(step % 13);
    return static_cast<uint32_t>(next <= 0 ? next + 13 : next);
}

// The pattern between a first card (suit, colour) and the previous card, and the next card.
bool PatternHolds(uint32_t pattern, const kovCard* card, uint32_t firstSuit, uint32_t firstColour,
                  uint32_t previousSuit, uint32_t previousColour)
{
    switch (pattern) {
        case 1: return static_cast<uint32_t>(card->GetSuit()) == firstSuit;
        case 2: return static_cast<uint32_t>(card->GetColour()) != previousColour;
        case 3: return static_cast<uint32_t>(card->GetColour()) == firstColour;
        case 4: return static_cast<uint32_t>(card->GetSuit()) != previousSuit;
        default: return true;
    }
}
} // namespace

bool kovPile::FollowsInSequence(uint32_t sequence, const kovCard* card, uint32_t& rank,
                                uint32_t step) const
{
    if (card == nullptr)
        return false;
    if (rank == terminus)
        return false;
    if (terminus == kAceKing) {
        // Both ends stop a sequence: after an Ace it can only go up, after a King only down.
        if (rank == 1)
            sequence = 2;
        else if (rank == 13)
            sequence = 3;
    }
    if (sequence > 7 || sequence == 1)
        return true;
    if (sequence == 0)
        return false;
    const uint32_t wanted = static_cast<uint32_t>(card->GetRank());
    const uint32_t current = rank;
    bool follows = false;
    switch (sequence) {
        case 2:
            rank = NextUp(current, step);
            follows = wanted == rank;
            break;
        case 3:
            rank = NextDown(current, step);
            follows = wanted == rank;
            break;
        case 4: follows = wanted == current; break;
        case 5:
            rank = NextUp(current, step);
            follows = wanted == rank;
            if (!follows) {
                rank = NextDown(current, step);
                follows = wanted == rank;
            }
            break;
        case 6:
            follows = wanted == current;
            if (!follows) {
                rank = NextUp(current, step);
                follows = wanted == rank;
            }
            break;
        case 7:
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
    // The group's one-step tests know no stop rank above 13 (bar the in-suit runs); a pile
    // whose sequences end at both the Ace and the King goes through the general walk, which
    // does, instead of refusing every card.
    return terminus <= 13;
}

bool kovPile::MatchesPattern(uint32_t pattern, const kovCard* card, uint32_t& suit,
                             uint32_t& colour)
{
    if (card == nullptr)
        return false;
    bool holds = PatternHolds(pattern, card, suit, colour, suit, colour);
    if (pattern == 4)
        suit = static_cast<uint32_t>(card->GetSuit());
    else if (pattern == 2)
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
    if (rule.sequence == 2) {
        switch (rule.pattern) {
            case 2: return group.IsRunUpAlternating(index, stop);
            case 1: return group.IsRunUpInSuit(index, stop);
            case 0: return group.IsRunUpAnySuit(index, stop);
        }
    } else if (rule.sequence == 3) {
        switch (rule.pattern) {
            case 2: return group.IsRunDownAltColour(index, stop);
            case 1: return group.IsRunDownInSuit(index, stop);
            case 0: return group.IsRunDownAnySuit(index, stop);
        }
    }
    return -1;
}
} // namespace

bool kovPile::IsMovableRun(uint32_t index) const
{
    if (cards == nullptr || index >= count)
        return false;
    for (uint32_t i = index; i < count; ++i)
        if (cards[i] == nullptr || cards[i]->faceDown)
            return false;
    if (move.sequence == 0)
        return false;
    if (move.sequence == 1 && move.pattern == 0)
        return true;
    if (UsesShortcutTests()) {
        int shortcut = RunShortcut(*this, index, move, terminus);
        if (shortcut >= 0)
            return shortcut != 0;
    }
    return WalkRun(*this, *this, index, move);
}

bool kovPile::CanPickUp(uint32_t index) const
{
    if (locked || !canGive)
        return false;
    if (index >= count)
        return false;
    const uint32_t n = count - index;
    if ((move.max != 0 && n > move.max) || n < move.min)
        return false;
    if (cards == nullptr || cards[index] == nullptr || cards[index]->blocked ||
        cards[index]->faceDown)
        return false;
    return IsMovableRun(index);
}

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

bool kovPile::CanBuildOnTop(const kovCard* card) const
{
    if (card == nullptr)
        return false;
    const kovCard* top = TopCard();
    if (top != nullptr) {
        if (build.sequence == 0)
            return false;
        if (build.sequence == 1 && build.pattern == 0)
            return true;
        if (build.step == 1 && UsesShortcutTests()) {
            if (build.sequence == 2) {
                switch (build.pattern) {
                    case 0: return CanBuildUpAnySuit(card, terminus);
                    case 1: return CanBuildUpInSuit(card, terminus);
                    case 2: return CanBuildUpAlternating(card, terminus);
                    case 3: return CanBuildUpInColour(card, terminus);
                }
            } else if (build.sequence == 3) {
                switch (build.pattern) {
                    case 2: return CanBuildDownAlternating(card, terminus);
                    case 1: return CanBuildDownInSuit(card, terminus);
                    case 0: return CanBuildDownAnySuit(card, terminus);
                }
            }
        }
        uint32_t rank = static_cast<uint32_t>(top->GetRank());
        if (!FollowsInSequence(build.sequence, card, rank, build.step))
            return false;
        const uint32_t suit = static_cast<uint32_t>(top->GetSuit());
        const uint32_t colour = static_cast<uint32_t>(top->GetColour());
        return PatternHolds(build.pattern, card, suit, colour, suit, colour);
    }

    const int32_t suit = card->GetSuit();
    const int32_t colour = card->GetColour();
    switch (emptySuit) {
        case 1:
            if (colour != 2)
                return false;
            break;
        case 2:
            if (colour != 1)
                return false;
            break;
        case 3:
            if (suit != 4)
                return false;
            break;
        case 4:
            if (suit != 3)
                return false;
            break;
        case 5:
            if (suit != 2)
                return false;
            break;
        case 6:
            if (suit != 1)
                return false;
            break;
        case 7: return false;
        default: break;
    }
    if (baseRank == 14)
        return true;
    if (baseRank == 15)
        return card->IsAce() || card->IsKing();
    return static_cast<uint32_t>(card->GetRank()) == baseRank;
}

bool kovPile::IsBuildSequence(const kovGroup* group) const
{
    if (group == nullptr || group->GetCount() == 0)
        return false;
    if (build.sequence == 0)
        return false;
    if (build.sequence == 1 && build.pattern == 0)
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
    if (static_cast<uint32_t>(index) != count || !IsNextFreeIndex(static_cast<uint32_t>(index)))
        return false;
    const uint32_t g = group->GetCount();
    if ((build.max != 0 && g > build.max) || g < build.min)
        return false;
    if (static_cast<uint64_t>(count) + g > capacity)
        return false;
    if (source.kind == kovLocation::kSymbol || !CanReceiveFrom(source))
        return false;
    if (build.min == capacity && !IsBuildSequence(group))
        return false;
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
    return count != 0 ? targetFilter.Match(location) : fillFilter.Match(location);
}
