/*
 * Keeps a card's identity in one number and derives rank, suit and colour from it by division and
 * remainder by 13. Set, SetSuit and SetRank ignore values out of range without a word, so the card
 * keeps the identity it had. Place and display flags sit beside the identity and do not affect it.
 */
#include "engine/model/kovCard.h"

#include <cmath>

namespace {
// Indexed by suit - 1: clubs black, diamonds and hearts red, spades black.
const int32_t kColours[4] = {1, 2, 2, 1};
}

kovCard::kovCard() { Reset(); }

kovCard::~kovCard() = default;

void kovCard::Reset()
{
    shown = 0;
    faceDown = 0;
    blocked = 0;
    copyDrawn = 0;
    id = kNoCard;
    serial = 0;
    layerIndex = 0;
    x = 0.0;
    y = 0.0;
    xOffset = 0;
    yOffset = 0;
    deck = 0;
    rotated = 0;
}

void kovCard::Set(int32_t rank, int32_t suit)
{
    // Set(12, 3), the queen of hearts, gives 2 * 13 + 11 = 37.
    if (rank >= 1 && rank <= 13 && IsSuitValid(suit))
        id = (suit - 1) * 13 + rank - 1;
}

bool kovCard::IsSuitValid(int32_t suit) { return suit >= 1 && suit <= 4; }

void kovCard::SetSuit(int32_t suit)
{
    if (IsSuitValid(suit) && !IsJoker())
        id = id % 13 + (suit - 1) * 13;
}

void kovCard::SetRank(int32_t rank)
{
    // id / 13 < 4 also turns away kNoCard, since 54 / 13 is 4.
    if (rank >= 1 && rank <= 13 && !IsJoker() && id / 13 < 4)
        id = rank - 1 + (id / 13) * 13;
}

int32_t kovCard::StepRank(int64_t rank, int64_t step)
{
    // The first remainder is negative for a step below the ace, so 13 is added and it is taken
    // again: rank 1 and step -1 give -1, then 12, so 13. Reducing step first keeps a huge step
    // from overflowing the sum.
    const int64_t place = ((rank - 1 + step % 13) % 13 + 13) % 13;
    return static_cast<int32_t>(place + 1);
}

int32_t kovCard::GetRank() const { return IsJoker() ? 0 : id % 13 + 1; }

int32_t kovCard::GetSuit() const { return IsJoker() ? 0 : id / 13 + 1; }

int32_t kovCard::GetColour() const
{
    if (id < 0 || id >= kFirstJoker)
        return 0;
    return kColours[id / 13];
}

// XOR with 53 turns 1 into 52 and 0 into 53; callers must pass one of these two.
void kovCard::SetJoker(int32_t first) { id = first ^ kSecondJoker; }

void kovCard::SetNoCard() { id = kNoCard; }

bool kovCard::IsJoker() const { return id == kFirstJoker || id == kSecondJoker; }

// Without the joker test the first joker would pass as an ace, as 52 % 13 is 0.
bool kovCard::IsAce() const { return !IsJoker() && id % 13 == 0; }

bool kovCard::IsTen() const { return !IsJoker() && id % 13 == 9; }

bool kovCard::IsJack() const { return !IsJoker() && id % 13 == 10; }

bool kovCard::IsQueen() const { return !IsJoker() && id % 13 == 11; }

bool kovCard::IsKing() const { return !IsJoker() && id % 13 == 12; }

bool kovCard::IsSpotCard() const
{
    int32_t rank = GetRank();
    return !IsJoker() && rank >= 2 && rank <= 10;
}

bool kovCard::IsFace() const
{
    int32_t rank = GetRank();
    return !IsJoker() && rank >= 11 && rank <= 13;
}

void kovCard::SetPosition(double newX, double newY, int32_t newXOffset, int32_t newYOffset)
{
    if (newX < 0.0 || newY < 0.0)
        return;
    x = newX;
    y = newY;
    xOffset = newXOffset;
    yOffset = newYOffset;
}

bool kovCard::GetPosition(double& outX, double& outY) const
{
    outX = x;
    outY = y;
    return shown != 0;
}

bool kovCard::IsAt(const kovCard* other) const
{
    if (!other)
        return false;
    return std::fabs(x - other->x) < 1.0 && std::fabs(y - other->y) < 1.0;
}
