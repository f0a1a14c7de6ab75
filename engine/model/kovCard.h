// One card of the pack with its table state. Cards belong to the pack (kovDeck); groups and
// piles only point at them.
#pragma once

#include <cstdint>

class kovCard {
public:
    // Identities: 0..51 = (suit - 1) * 13 + (rank - 1); 52 and 53 the jokers; 54 no card.
    static constexpr int32_t kFirstJoker = 52;
    static constexpr int32_t kSecondJoker = 53;
    static constexpr int32_t kNoCard = 54;
    // Ranks 1 (ace) .. 13 (king).
    static constexpr int32_t kClubs = 1;
    static constexpr int32_t kDiamonds = 2;
    static constexpr int32_t kHearts = 3;
    static constexpr int32_t kSpades = 4;
    static constexpr int32_t kBlack = 1;
    static constexpr int32_t kRed = 2;

    kovCard();
    ~kovCard();

    void Reset();

    void Set(int32_t rank, int32_t suit);
    static bool IsSuitValid(int32_t suit);
    void SetSuit(int32_t suit);
    void SetRank(int32_t rank);
    int32_t GetRank() const;
    int32_t GetSuit() const;
    int32_t GetColour() const;
    void SetJoker(int32_t first);
    void SetNoCard();
    bool IsJoker() const;
    bool IsAce() const;
    bool IsTen() const;
    bool IsJack() const;
    bool IsQueen() const;
    bool IsKing() const;
    bool IsSpotCard() const;
    bool IsFace() const;

    // The rank `step` places above the rank (below it for a negative step), counting round
    // from the King to the Ace going up and from the Ace to the King going down. A rank outside
    // 1..13 counts by its place modulo 13, so a joker's 0 steps as the King does.
    static int32_t StepRank(int64_t rank, int64_t step);

    // Stores the place; ignored entirely when x or y is negative.
    void SetPosition(double x, double y, int32_t xOffset, int32_t yOffset);
    // Gives x and y; returns the shown flag.
    bool GetPosition(double& x, double& y) const;
    // Within one unit of the other card in both directions (strictly).
    bool IsAt(const kovCard* other) const;

    uint8_t shown;     // the sprite is on display (set and cleared by the table view)
    uint8_t faceDown;  // shows its back
    uint8_t blocked;   // face up but not playable
    uint8_t copyDrawn; // the table view draws it through its copy path, with inverted colours
    int32_t id;
    int32_t serial;     // place in the pack order after the last shuffle or reset
    int32_t layerIndex; // index of its sprite in the pack (its creation index)
    double x;           // table units
    double y;
    int32_t xOffset; // pixels added when drawn
    int32_t yOffset;
    int32_t deck;    // 0-based deck number (jokers keep 0)
    uint8_t rotated; // lies sideways; stamped by the group that holds it
};
