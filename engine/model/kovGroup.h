// An ordered list of card references: a pile's cards, the cards being dragged, the cards a
// deal gathers, scratch lists of the rules. A group never owns its cards; they belong to the
// pack. It also holds its place on the table, the marker drawn while it is empty, the pile's
// keyboard shortcut and a rotated flag that it stamps on every card it receives.
#pragma once

#include "engine/model/kovCard.h"
#include "engine/model/kovRuleCodes.h"

#include <cstdint>
#include <memory>

class kovGraphics;

class kovGroup {
public:
    // Piles take their capacity from the game definition; this is the usual one.
    static constexpr uint32_t kDefaultCapacity = 216;

    kovGroup();
    // Throws "kovGroup::kovGroup" for capacity 0, "kovGroup::Initialize" when out of memory.
    explicit kovGroup(uint32_t capacity);
    // A one-card group. Throws "kovGroup::kovGroup" for a null card.
    explicit kovGroup(kovCard* card);
    virtual ~kovGroup();
    kovGroup(const kovGroup&) = delete;
    kovGroup& operator=(const kovGroup&) = delete;

    // Empties the group and makes room for capacity cards; a smaller capacity keeps the
    // existing array. False for 0 or when out of memory.
    bool Initialize(uint32_t capacity);
    virtual void Clear();

    // Placement and flags.
    void SetPosition(int32_t xOffset, int32_t yOffset, double x, double y);
    void GetPosition(double& x, double& y, int32_t& xOffset, int32_t& yOffset) const;
    bool IsPlaced() const { return base.shown != 0; }
    void SetShortcut(uint32_t key, uint8_t persistent);
    void SetGridShortcut(uint32_t key, uint32_t secondKey, uint8_t persistent);
    // One-key shortcut: key == first. Grid shortcut (column letter typed first, row digit
    // second): secondKey == first and key == second. Never while the top card is blocked.
    bool MatchesShortcut(uint32_t first, uint32_t second) const;
    void SetRotated(uint8_t flag);

    // Changing the contents. None of them ever drops a card: a card that does not fit stays
    // where it was.
    // Puts the card on top; false (nothing added) for a null card or a full group.
    bool AddCard(kovCard* card, uint32_t* index = nullptr);
    void RemoveTop();
    // Moves the cards from index `from` to the top onto the destination, in order. Moves
    // nothing and returns false unless all of them fit.
    bool MoveCardsTo(kovGroup* destination, uint32_t from);
    // The same, but this group keeps its cards.
    bool CopyCardsTo(kovGroup* destination, uint32_t from) const;
    // Moves the top card onto the destination, face up or face down (and blocked); false and
    // nothing changed when the destination cannot take it.
    bool MoveTopCardTo(kovGroup* destination, bool faceUp);
    // Shuffles the cards with gRandom: count draws.
    void Shuffle();
    // Takes out the first card, from the bottom, of the rank (1..13, 14 any) that fits the
    // suit rule (0 any, 1 red, 2 black, 3 spades, 4 hearts, 5 diamonds, 6 clubs, 7 none),
    // searching deck 0 first, then 1, 2 and 3 (any deck at once with anyDeck); the cards
    // above it move down. Null when none fits.
    kovCard* TakeCard(uint32_t rank, uint32_t suitRule, bool anyDeck);

    // Reading.
    kovCard* CardAt(uint32_t index) const;
    kovCard* CardAt(int32_t index) const;
    bool IsEmpty() const;
    kovCard* BottomCard() const;
    int32_t BottomCardId() const; // serial, 54 when there is none
    kovCard* TopCard() const;
    int32_t TopCardId() const;
    uint32_t TopIndex() const { return count - 1; }
    bool IsNextFreeIndex(uint32_t index) const;
    bool NextFreeIndex(uint32_t& index) const;
    bool IsFull() const { return count == capacity; }
    uint32_t GetCount() const { return count; }
    uint32_t GetCapacity() const { return capacity; }

    // Drawing through the game's table view; nothing without one.
    void Draw(kovGraphics* view);
    void ShowAll(kovGraphics* view);
    void HideAll(kovGraphics* view);
    void DrawTop(kovGraphics* view);
    void DrawTopAt(kovGraphics* view, uint32_t colour, uint32_t level);
    void DrawMarker(kovGraphics* view);
    void DrawHighlight(kovGraphics* view);

    // One-card build tests: may the card go on the top card? Stop rank 0..13; nothing goes
    // on a top card of the stop rank; ranks wrap (King to Ace up, Ace to King down).
    bool CanBuildUpInSuit(const kovCard* card, int32_t stopRank) const;
    bool CanBuildDownInSuit(const kovCard* card, int32_t stopRank) const;
    bool CanBuildUpAlternating(const kovCard* card, int32_t stopRank) const;
    bool CanBuildDownAlternating(const kovCard* card, int32_t stopRank) const;
    bool CanBuildUpAnySuit(const kovCard* card, int32_t stopRank) const;
    bool CanBuildDownAnySuit(const kovCard* card, int32_t stopRank) const;
    bool CanBuildUpInColour(const kovCard* card, int32_t stopRank) const;

    // Run tests from a start index to the top. The in-suit tests also take stop rank 15,
    // which ends an upward run at the King and a downward run at the Ace.
    bool IsRunUpInSuit(int32_t start, int32_t stopRank) const;
    bool IsRunDownInSuit(int32_t start, int32_t stopRank) const;
    bool IsRunUpAlternating(int32_t start, int32_t stopRank) const;
    bool IsRunDownAltColour(int32_t start, int32_t stopRank) const;
    bool IsRunUpAnySuit(int32_t start, int32_t stopRank) const;
    bool IsRunDownAnySuit(int32_t start, int32_t stopRank) const;

    kovCard base;         // the group's place; its shown flag is the placed flag
    uint32_t marker;      // what is drawn while the group is empty (kovMarker)
    uint32_t shortcutKey; // 0 none
    uint32_t secondKey;   // 0 for a one-key shortcut
    uint8_t persistent;   // the shortcut and its mark also count while the group is empty
    uint8_t rotated;      // stamped on every card the group receives

protected:
    std::unique_ptr<kovCard*[]> cards; // capacity + 1 entries; above the top all null
    uint32_t capacity;
    uint32_t count;

private:
    enum class Suit { Same, Alternating, Colour, Any };
    bool CanBuild(const kovCard* card, int32_t stopRank, bool up, Suit rule) const;
    bool IsRun(int32_t start, int32_t stopRank, bool up, Suit rule) const;
    bool Fits(const kovGroup* destination, uint32_t from) const;
    void DrawShortcutMark(kovGraphics* view, const kovCard* card) const;
    // The marker, then every card drawn and faded in by the given step.
    void DrawEachThen(kovGraphics* view, void (kovGraphics::*fadeIn)(kovCard*));
};
