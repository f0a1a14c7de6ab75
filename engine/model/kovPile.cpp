/*
 * Gives each pile kind its defaults, and keeps the places, faces and blocked flags of a pile's
 * cards in step as cards come and go. Cards arrive through DealFrom, which moves them, lays the
 * pile out, applies the face code and recomputes the flags; GiveCards does the same for a
 * departure but leaves the faces alone. Layout hands over to CompressSpread, which takes effect
 * when the pile is too long for its range. The rest tracks redeals along with the marker that
 * shows them, and the base that a deal may replace.
 */
#include "engine/model/kovPile.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr double kMinimumStep = 0.025; // the least a squeezed card may show of itself

// The copy comes from malloc and must be released with free. The text must not be null. When
// memory runs out the answer is null, which the description code reads as a pile without a text.
char* CopyText(const char* text)
{
    size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(length));
    if (copy != nullptr)
        std::memcpy(copy, text, length);
    return copy;
}

} // namespace

// --- construction ---------------------------------------------------------------------------

kovPile::kovPile() = default;

kovPile::~kovPile()
{
    std::free(cardText);
    std::free(spaceText);
}

void kovPile::InitializeKind(uint32_t capacity, uint8_t give, uint8_t receive, uint32_t emptyMarker)
{
    // The thrown value is a plain C string, so a handler for std::exception does not catch it.
    if (!Initialize(capacity))
        throw "kovGroup::Initialize";
    locked = 0;
    canGive = give;
    canReceive = receive;
    marker = emptyMarker;
}

kovStock::kovStock()
{
    InitializeKind(216, 1, 0, kovMarkerNoDeal);
    SetShortcut('\t', false);
}

kovFoundation::kovFoundation()
{
    InitializeKind(13, 1, 1, kovMarkerAce);
    baseRank = 1;
    terminus = kovRankKing;
    move = {kovSequenceAny, kovPatternNone, 1, 1, 0};
    build = {kovSequenceUp, kovPatternInSuit, 1, 1, 0};
}

kovStore::kovStore()
{
    InitializeKind(216, 1, 1, kovMarkerBlank);
    baseRank = kovRankAny;
    // A build that runs down ends at the Ace. The maximum of 0 in both rules below means no limit,
    // so by default UpdateBlockedFlags blocks nothing here.
    terminus = 1;
    move = {kovSequenceDown, kovPatternInSuit, 1, 0, 0};
    build = {kovSequenceDown, kovPatternInSuit, 1, 0, 0};
}

kovReserve::kovReserve()
{
    InitializeKind(216, 1, 1, kovMarkerBlank);
    baseRank = kovRankAny;
    move = {kovSequenceAny, kovPatternNone, 1, 0, 0};
    build = {kovSequenceAny, kovPatternNone, 1, 0, 0};
}

kovWaste::kovWaste()
{
    // Receiving is on, but build and baseRank keep their defaults of no sequence and no rank, so
    // TakesFrom in the description code finds no way in for a card.
    InitializeKind(216, 1, 1, kovMarkerBlank);
    SetShortcut('W', false);
    move = {kovSequenceAny, kovPatternNone, 1, 1, 0};
}

kovSymbol::kovSymbol()
{
    InitializeKind(1, 0, 0, kovMarkerRedeal);
    SetShortcut('\t', true);
    action = 1;
}

// --- location -------------------------------------------------------------------------------

namespace {
// An empty pile still reports its kind and pile index, with card index 0, and leaves serial
// untouched; GetKind relies on this to work for empty piles. For a pile of 5 cards the index is 4.
bool KindTopLocation(const kovPile& pile, uint32_t kind, kovLocation& location, int32_t& serial)
{
    const kovCard* top = pile.TopCard();
    if (top == nullptr) {
        location.Set(kind, pile.pileIndex, 0);
        return false;
    }
    location.Set(kind, pile.pileIndex, pile.GetCount() - 1);
    serial = top->serial;
    return true;
}
} // namespace

bool kovPile::GetTopLocation(kovLocation& location, int32_t& serial) const
{
    location.Clear();
    const kovCard* top = TopCard();
    if (top == nullptr)
        return false;
    serial = top->serial;
    return true;
}

bool kovStock::GetTopLocation(kovLocation& location, int32_t& serial) const
{
    return KindTopLocation(*this, kovLocation::kStock, location, serial);
}
bool kovFoundation::GetTopLocation(kovLocation& location, int32_t& serial) const
{
    return KindTopLocation(*this, kovLocation::kFoundation, location, serial);
}
bool kovStore::GetTopLocation(kovLocation& location, int32_t& serial) const
{
    return KindTopLocation(*this, kovLocation::kStore, location, serial);
}
bool kovReserve::GetTopLocation(kovLocation& location, int32_t& serial) const
{
    return KindTopLocation(*this, kovLocation::kReserve, location, serial);
}
bool kovWaste::GetTopLocation(kovLocation& location, int32_t& serial) const
{
    return KindTopLocation(*this, kovLocation::kWaste, location, serial);
}

bool kovSymbol::GetTopLocation(kovLocation& location, int32_t&) const
{
    location.SetSymbol(pileIndex);
    return false;
}

void kovPile::GetLocation(kovLocation& location) const
{
    int32_t serial = 0;
    GetTopLocation(location, serial);
}

uint32_t kovPile::GetKind() const
{
    kovLocation location;
    GetLocation(location);
    return location.kind >= kovLocation::kStock && location.kind <= kovLocation::kWaste
               ? location.kind
               : 0;
}

bool kovPile::HasAction() const
{
    // "forcemove" counts as no action of the pile.
    return action != kovActionNone && action != kovActionForceMove;
}

// --- laying out -----------------------------------------------------------------------------

void kovPile::Layout()
{
    if (!base.shown)
        return;
    // A pile squeezed last time needs a redraw even if it now fits, so the flag is read before it
    // is cleared.
    if (squeezed)
        redrawPending = 1;
    squeezed = 0;
    if (CompressSpread())
        return;
    double x = base.x, y = base.y;
    int32_t xOffset = base.xOffset, yOffset = base.yOffset;
    for (uint32_t i = 0; i < count; ++i) {
        kovCard* card = cards[i];
        if (card == nullptr)
            continue;
        card->SetPosition(x, y, xOffset, yOffset);
        card->rotated = rotated;
        x += spreadX;
        y += spreadY;
        xOffset += spreadPixelsX;
        yOffset += spreadPixelsY;
    }
}

bool kovPile::CompressSpread()
{
    const uint32_t n = count;
    const double range = spreadRange;
    if (n <= 1 || range <= 0.01)
        return false;
    // With a range of 2.0 and 10 cards, a spread above 0.2 squeezes the pile. A pile still marked
    // squeezed goes on even when it fits, which spreads it out again; when Layout calls, the mark
    // has just been cleared.
    if (spreadX > range / n || spreadY > range / n)
        squeezed = 1;
    else if (!squeezed)
        return false;
    redrawPending = 1;

    uint32_t down = 0, up = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (cards[i] == nullptr)
            continue;
        if (cards[i]->faceDown)
            ++down;
        else
            ++up;
    }
    // The shield covers face-up cards counted from the bottom, which keep their full spread.
    // Capping it at the number of face-up cards stops up - keep from wrapping below zero.
    const uint32_t keep = std::min(shield, up);
    const double big = std::max(spreadX, spreadY);
    // When the shielded cards alone reach past the range the room is negative, and the cards
    // after them step back over the shielded ones, so that the pile ends inside its range.
    const double room = range - keep * big;
    const uint32_t rest = (up - keep) + down;
    double downStep = rest != 0 ? room / rest : big;
    double upStep = downStep;
    // With room for the minimum step, face-up cards come first. Take 6 down, 4 up, no shield,
    // spread 0.25. A range of 1.0 is less than 6 * 0.025 + 4 * 0.25 = 1.15, so the down cards step
    // 0.025 and the up cards (1.0 - 0.15) / 4 = 0.2125. A range of 2.0 leaves the up cards at 0.25
    // and gives the down cards (2.0 - 1.0) / 6, about 0.167. Below the minimum, both use the even
    // step.
    if (downStep >= kMinimumStep) {
        if (room < kMinimumStep * down + (up - keep) * big) {
            downStep = kMinimumStep;
            upStep = up == keep ? big : (room - kMinimumStep * down) / (up - keep);
        } else {
            upStep = big;
            downStep = down == 0 ? big : (room - (up - keep) * big) / down;
        }
    }
    if (!base.shown)
        return false;

    // A squeezed step can be negative (see room above); it applies only along an axis the pile
    // spreads on, so a pile spread downwards never drifts sideways.
    auto advance = [](double spread, double step) {
        // A step can exceed the spread when there is room to spare; the smaller of the two keeps
        // the cards at their normal distance.
        return spread == 0 ? 0.0 : std::min(spread, step);
    };
    double x = base.x, y = base.y;
    int32_t xOffset = base.xOffset, yOffset = base.yOffset;
    uint32_t keptSoFar = 0;
    for (uint32_t i = 0; i < n; ++i) {
        kovCard* card = cards[i];
        if (card == nullptr)
            continue;
        card->SetPosition(x, y, xOffset, yOffset);
        card->rotated = rotated;
        xOffset += spreadPixelsX;
        yOffset += spreadPixelsY;
        if (card->faceDown) {
            x += advance(spreadX, downStep);
            y += advance(spreadY, downStep);
        } else if (keptSoFar < keep) {
            ++keptSoFar;
            x += spreadX;
            y += spreadY;
        } else {
            x += advance(spreadX, upStep);
            y += advance(spreadY, upStep);
        }
    }
    return true;
}

// --- receiving and giving cards -------------------------------------------------------------

void kovPile::BlockedRange(uint32_t n, uint32_t& lowest, uint32_t& highest) const
{
    // With 8 cards and a maximum of 3, lowest is 5, so indexes below 5 are blocked. The
    // comparisons also keep the unsigned subtractions from wrapping in a short pile.
    lowest = (move.max != 0 && n >= move.max) ? n - move.max : 0;
    highest = (move.min != 0 && n > move.min) ? n - move.min : n;
}

void kovPile::UpdateBlockedFlags()
{
    if (cards == nullptr)
        return;
    uint32_t lowest = 0, highest = 0;
    BlockedRange(count, lowest, highest);
    for (uint32_t i = 0; i < count; ++i)
        if (cards[i] != nullptr)
            cards[i]->blocked = (i < lowest || i >= highest) ? 1 : 0;
}

void kovPile::ApplyFaceCode()
{
    if (cards == nullptr || count == 0)
        return;
    const uint32_t n = count;
    for (uint32_t i = 0; i < n; ++i) {
        kovCard* card = cards[i];
        if (card == nullptr)
            continue;
        switch (face) {
            case kovFaceUp: card->faceDown = 0; break;
            case kovFaceDown: card->faceDown = 1; break;
            case kovFaceTop: card->faceDown = 1; break;
            case kovFaceEven: card->faceDown = (i % 2 == 0) ? 0 : 1; break;
            case kovFaceOdd: card->faceDown = (i % 2 == 0) ? 1 : 0; break;
            case kovFaceTopDown: card->faceDown = 0; break;
            default:
                // The number of cards turned down is the distance of the code from kovFaceOdd, so
                // this relies on the order of the kovFace values: a code 3 past kovFaceOdd turns
                // indexes 0, 1 and 2 down and the others up.
                if (face >= kovFaceOneDown && face <= kovFaceTwelveDown)
                    card->faceDown = i < face - kovFaceOdd ? 1 : 0;
                break;
        }
    }
    kovCard* top = cards[n - 1];
    if (top == nullptr)
        return;
    if (face == kovFaceTop) {
        top->faceDown = 0;
        top->blocked = 0;
    } else if (face == kovFaceTopDown) {
        top->faceDown = 1;
    }
}

bool kovPile::FacesHeldCards() const
{
    // These are the codes that ApplyFaceCode acts on; a code added to one belongs in the other.
    switch (face) {
        case kovFaceUp:
        case kovFaceDown:
        case kovFaceTop:
        case kovFaceEven:
        case kovFaceOdd:
        case kovFaceTopDown: return true;
        default: return face >= kovFaceOneDown && face <= kovFaceTwelveDown;
    }
}

bool kovPile::FaceFollowsTop() const { return face == kovFaceTop || face == kovFaceTopDown; }

void kovPile::DealFrom(kovGroup* source)
{
    if (source == nullptr)
        return;
    source->MoveCardsTo(this, 0);
    Layout();
    ApplyFaceCode();
    // This rewrites each card's flag from its index alone, so the face-down top of a
    // kovFaceTopDown pile has to be blocked afterwards.
    UpdateBlockedFlags();
    if (face == kovFaceTopDown && count > 0 && cards[count - 1] != nullptr)
        cards[count - 1]->blocked = 1;
}

void kovPile::GiveCards(kovGroup* destination, uint32_t from)
{
    // No face code is applied here, so a face-down card that becomes the top is not turned up by
    // this method.
    MoveCardsTo(destination, from);
    Layout();
    UpdateBlockedFlags();
}

kovCard* kovPile::PickCard(kovDeck* deck, int32_t serial, bool faceUp, bool unblocked)
{
    if (deck == nullptr || serial < 0)
        return nullptr;
    kovCard* card = deck->GetCard(serial);
    if (card == nullptr)
        return nullptr;
    kovGroup one(card);
    DealFrom(&one);
    // Set after DealFrom, which has just faced and blocked the card by the pile's rules and would
    // overwrite values set earlier.
    card->faceDown = faceUp ? 0 : 1;
    card->blocked = unblocked ? 0 : 1;
    return card;
}

// --- derived bases --------------------------------------------------------------------------

void kovPile::KeepDefinedBase()
{
    // A second derivation before the restore must not save values that are already derived.
    if (definedBase.kept)
        return;
    definedBase.kept = 1;
    definedBase.baseRank = baseRank;
    definedBase.marker = marker;
    definedBase.terminus = terminus;
}

void kovPile::RestoreDefinedBase()
{
    if (!definedBase.kept)
        return;
    definedBase.kept = 0;
    baseRank = definedBase.baseRank;
    marker = definedBase.marker;
    terminus = definedBase.terminus;
}

// --- redeals --------------------------------------------------------------------------------

void kovPile::SetRedealLimit(int32_t limit)
{
    redealLimit = limit;
    redealsUsed = 0;
    if (marker != kovMarkerNone) {
        marker = limit != 0 ? kovMarkerRedeal : kovMarkerNoDeal;
        persistent = limit != 0 ? 1 : 0;
    }
}

void kovPile::ResetRedeals()
{
    redealsUsed = 0;
    if (marker != kovMarkerNone) {
        marker = redealLimit != 0 ? kovMarkerRedeal : kovMarkerNoDeal;
        persistent = redealLimit != 0 ? 1 : 0;
    }
}

int32_t kovPile::CountRedeal()
{
    // Unlimited redeals are not counted. Otherwise the answer is the limit, not what is left: with
    // a limit of 2, the second call brings redealsUsed to 2 and switches the marker to
    // kovMarkerNoDeal.
    if (redealLimit < 0)
        return redealLimit;
    ++redealsUsed;
    // A pile that shows no marker keeps showing none when its redeals run out.
    if (redealsUsed >= static_cast<uint32_t>(redealLimit) && marker != kovMarkerNone) {
        marker = kovMarkerNoDeal;
        persistent = 0;
    }
    return redealLimit;
}

bool kovPile::CanRedeal() const
{
    return redealLimit < 0 || redealsUsed < static_cast<uint32_t>(redealLimit);
}

int32_t kovPile::RedealsLeft() const
{
    return redealLimit < 0 ? redealLimit : redealLimit - static_cast<int32_t>(redealsUsed);
}

// --- texts ----------------------------------------------------------------------------------

void kovPile::SetTexts(const char* newCardText, const char* newSpaceText)
{
    // Null leaves the held text alone. The old text is freed before the new one is copied, so the
    // argument must not point into it.
    if (newCardText != nullptr) {
        std::free(cardText);
        cardText = CopyText(newCardText);
    }
    if (newSpaceText != nullptr) {
        std::free(spaceText);
        spaceText = CopyText(newSpaceText);
    }
}
