// The rule description of a pile that the info text shows while the pointer rests on it.
// The texts are fixed English, blanks included.
#include "engine/model/kovPile.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovLocation.h"

#include "library/clString.h"

namespace {
// Each phrase lives in a program-wide buffer that the next call overwrites.
char gBuildPhrase[256];
// DescribeBuild does not write here, so a move phrase outlives a call to it, but not a
// DescribeMove for another pile.
char gMovePhrase[256];
char gSequencePhrase[256];

// Read at kind - 1, so the order must follow the location kinds 1 to 5. The pattern phrases below
// are indexed by the pattern code itself.
const char* const kKindNames[] = {"Stock", "Foundation", "Tableau", "Reserve", "Waste"};
const char* const kPatternPhrases[] = {"regardless of suit", "in suit", "by alternate color",
                                       "in color", "in different suit"};
const char* const kRankNames[] = {"Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
                                  "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};

struct PairingLine {
    uint32_t action;
    const char* text;
};
// Looked up by action code, so the order is free. The search in DescribeMove does not stop at a
// match: of two lines with the same code, the later one would show.
const PairingLine kPairingLines[] = {
    {kovPairMatchRank, "- pair cards by rank"},
    {kovPairMatch13, "- pair ranks that add to 13, Kings singly"},
    {kovPairMatch14, "- pair ranks that add to 14"},
    {kovPairMatch15, "- pair ranks that add to 15, Aces pair"},
    {kovPairMatchNear, "- pair ranks that match or differ by one"},
    {kovPairMatchSuitOrRank, "- pair cards by rank or suit"},
    {kovPairMatchElevens, "- pair ranks that add to 11"},
    {kovPairMatch15Aces, "- pair ranks that add to 15, Aces singly"},
    {kovPairMatchAdjacent, "- pair ranks that differ by only one"},
    {kovPairMatchExit, "- pair ranks that add to 11, Kings/Queens of different suits, pair Jacks"},
    {kovPairMatch10Pairs, "- pair ranks that add to 10 - Tens, Jacks, Queens, and Kings pair"},
    {kovPairGroupFifteens, "- match 10/J/Q/K together, match other ranks that add to 15"},
    {kovPairMatch13Pairs, "- pair ranks that add to 13 or of same rank, Kings singly"},
    {kovPairMatchBlockTen,
     "- pair ranks that add to 10 - Jacks, Queens, and Kings pair - Tens block"},
    {kovPairMatchMarriage,
     "- remove single or adjacent cards between two cards of same rank or suit"},
    {kovPairGroupEighteens,
     "- match one J/Q/K with 3 other ranks that add to 18; remove Aces singly"},
    {kovPairMatchDozen, "- pair ranks that add to 12 - pair Queens with Kings"},
    {kovPairMatchNines, "- pair ranks that add to 9, match 10/J/Q/K together"},
    {kovPairMatchTens, "- pair ranks that add to 10, match 10/10/10/10, J/J/J/J, Q/Q/Q/Q, K/K/K/K"},
    {kovPairMatchSeventeens, "- pair ranks that add to 17, match A/2/3 together"},
    {kovPairMatchSixteens, "- pair ranks that add to 16 - pair Aces with Dueces"},
    {kovPairMatchRankAndColor, "- pair cards by rank and color"},
    {kovPairMatchConsecutive, "- pair consecutive ranks"},
};
const char* const kElevensSingles = "- pair ranks that add to 11, move single cards only";

// No kind has more piles than a game has in all.
constexpr uint32_t kMostPilesOfAKind = 128;

// A filter that no pile of any kind matches: the pile takes nothing from, or gives nothing to,
// anyone.
bool MatchesNoPile(const kovPileFilter& filter)
{
    // The filter is asked about 5 * 128 = 640 places, with card index 0, until one matches. Symbol
    // places are not among them.
    for (uint32_t kind = kovLocation::kStock; kind <= kovLocation::kWaste; ++kind)
        for (uint32_t index = 0; index < kMostPilesOfAKind; ++index)
            if (filter.Match(kovLocation(kind, index, 0)))
                return false;
    return true;
}

// Whether the pile lets cards be picked up from it to be moved.
bool GivesByMoving(const kovPile& pile)
{
    // A move rule without a sequence lets no run be picked up, so the give flag alone is not
    // enough.
    return !pile.locked && pile.canGive != 0 && pile.move.sequence != kovSequenceNone;
}

// Whether the pile takes some card from the location, holding cards or empty.
bool TakesFrom(const kovPile& pile, const kovLocation& from)
{
    if (pile.locked || pile.canReceive == 0)
        return false;
    // There are two ways in: onto a card, which needs room for a second one, and into a space,
    // which needs a base rank and a suit rule that allows something. Each has its own filter. Both
    // are tried whatever the pile holds now, since it may fill or empty later. A kovWaste with its
    // defaults has neither a build sequence nor a base rank, so it takes nothing.
    const bool builds = pile.GetCapacity() > 1 && pile.build.sequence != kovSequenceNone;
    const bool fills = pile.baseRank != kovRankNone && pile.emptySuit != kovSuitNothing;
    return (builds && pile.targetFilter.Match(from)) || (fills && pile.fillFilter.Match(from));
}
// Whether any other pile of the game (one with a kind) answers `test` of itself, its place and
// the given pile's place.
template <typename Test>
bool AnyOtherPile(const kovPile& pile, const kovPile* const* piles, int32_t pileCount, Test test)
{
    kovLocation here;
    pile.GetLocation(here);
    for (int32_t p = 0; p < pileCount; ++p) {
        const kovPile* other = piles[p];
        // Symbol piles have kind 0 and are passed over, as is the pile itself, which must not
        // count as its own partner.
        if (other == nullptr || other == &pile || other->GetKind() == 0)
            continue;
        kovLocation there;
        other->GetLocation(there);
        if (test(*other, there, here))
            return true;
    }
    return false;
}

} // namespace

// The checks go from the pile's own flags to its filter and then to the other piles. Unlike in
// TakesFrom, the filter is the one for the pile's present state. A null array ends the search with
// false, while an array with a pileCount of 0 offers no giver and so gives true.
bool kovPile::TakesNoCard(const kovPile* const* piles, int32_t pileCount) const
{
    if (locked || canReceive == 0)
        return true;
    const kovPileFilter& from = count != 0 ? targetFilter : fillFilter;
    if (MatchesNoPile(from))
        return true;
    if (piles == nullptr)
        return false;
    return !AnyOtherPile(
        *this, piles, pileCount,
        [&](const kovPile& other, const kovLocation& there, const kovLocation& here) {
            return GivesByMoving(other) && from.Match(there) && other.giveFilter.Match(here);
        });
}

// The mirror of TakesNoCard, except that the receiving pile is judged by TakesFrom, so a pile that
// could take the card just when empty, or just when filled, still counts.
bool kovPile::GivesNoCard(const kovPile* const* piles, int32_t pileCount) const
{
    if (!GivesByMoving(*this) || MatchesNoPile(giveFilter))
        return true;
    if (piles == nullptr)
        return false;
    return !AnyOtherPile(
        *this, piles, pileCount,
        [&](const kovPile& other, const kovLocation& there, const kovLocation& here) {
            return giveFilter.Match(there) && TakesFrom(other, here);
        });
}

const char* kovPile::KindName(uint32_t kind)
{
    return kind >= 1 && kind <= 5 ? kKindNames[kind - 1] : nullptr;
}

const char* kovPile::RankName(uint32_t rank)
{
    if (rank == kovRankNone)
        return "No card";
    if (rank == kovRankAny)
        return "Any card";
    return rank <= kovRankKing ? kRankNames[rank - 1] : "card";
}

const char* kovPile::DescribePattern(const kovPileRule& rule)
{
    return rule.pattern <= kovPatternDiffering ? kPatternPhrases[rule.pattern] : "";
}

// The step phrases end in a blank so that a pattern can follow: down by 2 in suit comes out as
// "down by 2 " plus "in suit". "No building" has no blank because DescribeBuild shows it alone.
const char* kovPile::DescribeSequence(const kovPileRule& rule, bool buildRule)
{
    // Phrases for a step of one, and for larger steps.
    static const char* const kOne[] = {
        "No building",      "any card ",         "up ", "down ", "by same rank ", "up or down ",
        "same rank or up ", "same rank or down "};
    char* const out = gSequencePhrase;
    const uint64_t size = sizeof(gSequencePhrase);
    const int step = static_cast<int>(rule.step);
    // Codes past the end of the table are caught first, before the lookup below. An any-card move
    // rule is left blank, while in a build rule the same code reads "any card ".
    if (rule.sequence > kovSequenceDownOrSame)
        out[0] = 0;
    else if (rule.sequence == kovSequenceAny && !buildRule)
        out[0] = 0;
    else if (rule.step == 1 || rule.sequence <= kovSequenceAny || rule.sequence == kovSequenceSame)
        clString::Copy(out, size, kOne[rule.sequence]);
    else if (rule.sequence == kovSequenceUp)
        clString::Format(out, size, "up by %d ", step);
    else if (rule.sequence == kovSequenceDown)
        clString::Format(out, size, "down by %d ", step);
    else if (rule.sequence == kovSequenceUpOrDown)
        clString::Format(out, size, "up or down by %d ", step);
    else if (rule.sequence == kovSequenceUpOrSame)
        clString::Format(out, size, "same rank or up by %d ", step);
    else
        clString::Format(out, size, "same rank or down by %d ", step);
    return out;
}

// A phrase appears when the terminus does not stop the sequence at its natural end. Building up by
// 1 with the King as terminus gives null; with a Six as terminus it gives the King to Ace text. A
// larger step in one direction gives the text whatever the terminus, and the two-way sequence
// looks at the terminus alone.
const char* kovPile::DescribeWrap(const kovPileRule& rule) const
{
    switch (rule.sequence) {
        case kovSequenceUp:
        case kovSequenceUpOrSame:
            return terminus == kovRankKing && rule.step == 1 ? nullptr : "wrapping King to Ace";
        case kovSequenceDown:
        case kovSequenceDownOrSame:
            return terminus == 1 && rule.step == 1 ? nullptr : "wrapping Ace to King";
        case kovSequenceUpOrDown:
            return terminus == kovRankAceKing ? nullptr : "wrapping between Ace and King";
        default: return nullptr;
    }
}

// The result is either a text the pile owns or the shared buffer, so copy it before another
// DescribeBuild or SetTexts. A pile with cards is described by its build rule, an empty one by
// what may start it.
const char* kovPile::DescribeBuild(const kovPile* const* piles, int32_t pileCount) const
{
    if (locked) {
        clString::Copy(gBuildPhrase, sizeof(gBuildPhrase), "Locked");
        return gBuildPhrase;
    }
    if (count != 0) {
        if (cardText != nullptr)
            return cardText;
        // The sequence phrase shares its buffer, so take a copy before the next call.
        char sequence[256];
        clString::Copy(sequence, sizeof(sequence), DescribeSequence(build, true));
        const char* pattern = DescribePattern(build);
        const char* wrap = DescribeWrap(build);
        // A kovFoundation with its defaults that holds cards and can be given more reads "Build up
        // in suit"; with a Six as terminus, ", wrapping King to Ace" would follow.
        if (capacity == 1 || TakesNoCard(piles, pileCount))
            clString::Copy(gBuildPhrase, sizeof(gBuildPhrase), "No building");
        else if (build.sequence == kovSequenceNone)
            clString::Copy(gBuildPhrase, sizeof(gBuildPhrase), sequence);
        else if (wrap != nullptr)
            clString::Format(gBuildPhrase, sizeof(gBuildPhrase), "Build %s%s, %s", sequence,
                             pattern, wrap);
        else
            clString::Format(gBuildPhrase, sizeof(gBuildPhrase), "Build %s%s", sequence, pattern);
        return gBuildPhrase;
    }

    // A limit of 2 with 2 redeals used ends here, while a limit of 0 goes on to the base. Describe
    // returns a space text before it calls this method, so there the space text wins over "No
    // redeals".
    if (redealLimit != 0 && !CanRedeal()) {
        clString::Copy(gBuildPhrase, sizeof(gBuildPhrase), "No redeals");
        return gBuildPhrase;
    }
    if (spaceText != nullptr)
        return spaceText;
    if (TakesNoCard(piles, pileCount)) {
        clString::Copy(gBuildPhrase, sizeof(gBuildPhrase), "No building in empty pile");
        return gBuildPhrase;
    }
    switch (baseRank) {
        case kovRankNone:
            clString::Copy(gBuildPhrase, sizeof(gBuildPhrase), "No building in empty pile");
            return gBuildPhrase;
        case kovRankAny:
            clString::Copy(gBuildPhrase, sizeof(gBuildPhrase), "Any card in empty pile");
            return gBuildPhrase;
        case kovRankAceKing:
            clString::Copy(gBuildPhrase, sizeof(gBuildPhrase), "Ace or King in empty pile");
            return gBuildPhrase;
        case kovRankDynamic:
            clString::Copy(gBuildPhrase, sizeof(gBuildPhrase),
                           "No building until foundation card selected");
            return gBuildPhrase;
        default: break;
    }
    if (emptySuit == kovSuitNothing) {
        clString::Copy(gBuildPhrase, sizeof(gBuildPhrase), "No building in empty pile");
        return gBuildPhrase;
    }
    const char* name = baseRank >= 1 && baseRank <= kovRankKing ? kRankNames[baseRank - 1] : "card";
    // With a King as base, a build minimum of 13 reads "King (entire suit) in empty pile", 4 reads
    // "King (4-card sequence) in empty pile", and 0 or 1 reads "King in empty pile".
    if (build.min == 13) // a whole suit of cards
        clString::Format(gBuildPhrase, sizeof(gBuildPhrase), "%s (entire suit) in empty pile",
                         name);
    else if (build.min >= 2)
        clString::Format(gBuildPhrase, sizeof(gBuildPhrase), "%s (%d-card sequence) in empty pile",
                         name, static_cast<int>(build.min));
    else
        clString::Format(gBuildPhrase, sizeof(gBuildPhrase), "%s in empty pile", name);
    return gBuildPhrase;
}

const char* kovPile::DescribeMove(const kovPile* const* piles, int32_t pileCount) const
{
    // Cleared first so that an empty phrase is a proper answer, which Describe formats like the
    // others.
    gMovePhrase[0] = 0;
    if (locked || count == 0 || cardText != nullptr)
        return gMovePhrase;
    // Cards that no pile takes are not moved: the pile's pairing rule, if any, is what it does.
    if (move.sequence == kovSequenceNone || GivesNoCard(piles, pileCount)) {
        for (const PairingLine& line : kPairingLines)
            if (line.action == action)
                clString::Copy(gMovePhrase, sizeof(gMovePhrase), line.text);
        return gMovePhrase;
    }
    // This has to come before the general single-card phrase, which would drop the rule about
    // pairs that add to 11.
    if (move.sequence == kovSequenceDown && action == kovPairMatchElevens && move.max == 1) {
        clString::Copy(gMovePhrase, sizeof(gMovePhrase), kElevensSingles);
        return gMovePhrase;
    }
    const bool elevens = move.sequence == kovSequenceDown && action == kovPairMatchElevens;
    if (!elevens && move.max == 1) {
        clString::Copy(gMovePhrase, sizeof(gMovePhrase), "- move single cards only");
        return gMovePhrase;
    }
    if (!elevens && move.sequence == kovSequenceAny && move.pattern == kovPatternNone) {
        clString::Copy(gMovePhrase, sizeof(gMovePhrase),
                       capacity == 1 ? "- move any card" : "- move any group of cards");
        return gMovePhrase;
    }
    char sequence[256];
    clString::Copy(sequence, sizeof(sequence), DescribeSequence(move, false));
    const char* pattern = DescribePattern(move);
    // A maximum of 0 is no limit. A kovStore with its defaults, holding cards that another pile
    // can take, reads "- move card group (down in suit)"; with a maximum of 4 it reads "- move up
    // to 4 cards (down in suit)".
    if (move.max != 0)
        clString::Format(gMovePhrase, sizeof(gMovePhrase), "- move up to %d cards (%s%s)",
                         static_cast<int>(move.max), sequence, pattern);
    else
        clString::Format(gMovePhrase, sizeof(gMovePhrase), "- move card group (%s%s)", sequence,
                         pattern);
    return gMovePhrase;
}

const char* kovPile::Describe(const kovPile* const* piles, int32_t pileCount)
{
    // A text set for the pile replaces the whole description, kind name and move phrase included.
    if (count != 0 && cardText != nullptr)
        return cardText;
    if (count == 0 && spaceText != nullptr)
        return spaceText;
    const uint32_t kind = GetKind();
    char buildPhrase[256];
    clString::Copy(buildPhrase, sizeof(buildPhrase), DescribeBuild(piles, pileCount));
    const char* movePhrase = DescribeMove(piles, pileCount);
    // A kovFoundation with its defaults, holding cards and with piles to take from and give to,
    // reads " Foundation: Build up in suit - move single cards only". KindName is null for kind 0,
    // so symbol piles need the other format.
    if (kind >= 1 && kind <= 5)
        clString::Format(description, sizeof(description), " %s: %s %s", KindName(kind),
                         buildPhrase, movePhrase);
    else
        clString::Format(description, sizeof(description), " %s %s", buildPhrase, movePhrase);
    // This text lives in the pile itself, so describing other piles does not disturb it; the next
    // Describe of this pile may overwrite it.
    return description;
}
