#pragma once
// One place on the table: a card group with the rules of that place.
//
// The six pile kinds below differ only in their defaults and in the location kind they
// report; the definition reader overwrites the defaults from the game's PILE, START, BUILD,
// MOVE, SOURCE, TARGET, FILL, POSITION, SPREAD, SHORTCUT and HINT elements.

#include "engine/model/kovGroup.h"
#include "engine/model/kovPileFilter.h"
#include "engine/model/kovRuleCodes.h"

#include <cstdint>

class clPoint;
class kovCard;
class kovDeck;
class kovGraphics;
class kovLocation;

// A move or build rule: which runs may be picked up, or what may be dropped.
struct kovPileRule {
    uint32_t sequence = kovSequenceNone; // kovSequence
    uint32_t pattern = kovPatternNone;   // kovPattern
    uint32_t step = 1;
    uint32_t max = 0;
    uint32_t min = 0;
};

class kovPile : public kovGroup {
public:
    static constexpr uint32_t kDescriptionSize = 1024;

    kovPile();
    ~kovPile() override;
    kovPile(const kovPile&) = delete;
    kovPile& operator=(const kovPile&) = delete;

    // Location -----------------------------------------------------------------------------
    // The location of the top card and its serial. A bare pile clears the location and
    // answers true with the top card's serial when it has one.
    virtual bool GetTopLocation(kovLocation& location, int32_t& serial) const;
    void GetLocation(kovLocation& location) const;
    uint32_t GetKind() const; // 1..5, 0 for anything else (symbol piles)
    bool HasAction() const;   // action code neither 0 nor 87

    // Laying out ----------------------------------------------------------------------------
    void Layout();
    bool CompressSpread();

    // Receiving and giving cards -------------------------------------------------------------
    void DealFrom(kovGroup* source);
    void GiveCards(kovGroup* destination, uint32_t from);
    void UpdateBlockedFlags();
    // The face code sets the faces of the cards the pile already holds when cards arrive; and
    // the card on top is faced otherwise than the cards below it, so that an arrival turns the
    // previous top.
    bool FacesHeldCards() const;
    bool FaceFollowsTop() const;
    kovCard* PickCard(kovDeck* deck, int32_t serial, bool faceUp, bool unblocked);

    // Hit tests (play-field point; the view decides whether a card covers it) ----------------
    // The topmost card under the point: the pile's location with that card's index.
    bool HitTestCards(const kovGraphics* view, const clPoint& point, kovLocation& location,
                      uint32_t& index) const;
    bool HitTestCardLocation(const kovGraphics* view, const clPoint& point,
                             kovLocation& location) const;
    bool HitTestAnyCard(const kovGraphics* view, const clPoint& point) const;
    // Only for an empty pile: its base is under the point; the location is index 0.
    bool HitTestEmpty(const kovGraphics* view, const clPoint& point, kovLocation& location) const;
    bool HitTestBase(const kovGraphics* view, const clPoint& point) const;

    // Redeals --------------------------------------------------------------------------------
    void SetRedealLimit(int32_t limit);
    void ResetRedeals();
    int32_t CountRedeal();
    bool CanRedeal() const;
    int32_t RedealsLeft() const;

    // Derived bases --------------------------------------------------------------------------
    // A deal or a rule that derives the pile's base from the cards keeps the base, marker and
    // terminus the pile had before (once, until the next deal puts them back), so that every
    // deal starts from the pile as a fresh game of the same definition has it.
    void KeepDefinedBase();
    void RestoreDefinedBase();

    // Texts and filters ----------------------------------------------------------------------
    void SetTexts(const char* cardText, const char* spaceText);
    void SetGiveFilter(const kovPileFilter& filter) { giveFilter = filter; }
    void SetTargetFilter(const kovPileFilter& filter) { targetFilter = filter; }
    void SetFillFilter(const kovPileFilter& filter) { fillFilter = filter; }

    // Pick-up and drop rules -----------------------------------------------------------------
    bool FollowsInSequence(uint32_t sequence, const kovCard* card, uint32_t& rank,
                           uint32_t step) const;
    bool IsMovableRun(uint32_t index) const;
    bool CanPickUp(uint32_t index) const;
    bool PickUp(int32_t index, const kovLocation& target, kovGroup* dragGroup) const;
    bool CanBuildOnTop(const kovCard* card) const;
    bool IsBuildSequence(const kovGroup* group) const;
    bool CanDrop(int32_t index, const kovGroup* group, const kovLocation& source) const;
    bool CanGiveTo(const kovLocation& location) const;
    bool CanReceiveFrom(const kovLocation& location) const;
    static bool MatchesPattern(uint32_t pattern, const kovCard* card, uint32_t& suit,
                               uint32_t& colour);

    // Rule description texts -----------------------------------------------------------------
    // The game's piles, when given (this pile may be among them), tell whether any of them can
    // give this pile a card or take one from it; without them the pile's own flags and filters
    // decide. A pile that takes no card says so, and one whose cards go nowhere describes its
    // pairing rule, or nothing, instead of a move rule it never uses.
    const char* Describe(const kovPile* const* piles = nullptr, int32_t pileCount = 0);
    const char* DescribeBuild(const kovPile* const* piles = nullptr, int32_t pileCount = 0) const;
    const char* DescribeMove(const kovPile* const* piles = nullptr, int32_t pileCount = 0) const;
    // As the pile stands (holding cards or empty): no pile can give it a card.
    bool TakesNoCard(const kovPile* const* piles, int32_t pileCount) const;
    // No pile can take a card from it.
    bool GivesNoCard(const kovPile* const* piles, int32_t pileCount) const;
    static const char* DescribeSequence(const kovPileRule& rule, bool buildRule);
    static const char* DescribePattern(const kovPileRule& rule);
    const char* DescribeWrap(const kovPileRule& rule) const;
    static const char* KindName(uint32_t kind);
    static const char* RankName(uint32_t rank);

    // Fields ---------------------------------------------------------------------------------
    uint8_t locked = 1;
    uint32_t action = 0;
    uint8_t canGive = 0;
    uint8_t canReceive = 0;
    uint32_t pileIndex = 0;
    double spreadX = 0;
    double spreadY = 0;
    int32_t spreadPixelsX = 0;
    int32_t spreadPixelsY = 0;
    double spreadRange = 0;
    uint32_t shield = 0;
    uint32_t face = kovFaceAsTheyAre; // kovFace, applied whenever cards arrive
    uint32_t baseRank = kovRankNone;  // a rank, or a kovRankCode
    uint32_t terminus = kovRankNone;  // nothing follows this rank; kovRankAceKing: both ends
    uint8_t marks[2] = {0, 0};
    struct DefinedBase {
        uint8_t kept = 0;
        uint32_t baseRank = kovRankNone;
        uint32_t marker = 0;
        uint32_t terminus = kovRankNone;
    } definedBase;
    uint32_t startCount = 0;
    uint32_t startRank = 0;
    uint32_t startSuit = 0;
    uint32_t startFace = 0; // kovFace of the opening deal
    kovPileRule move;
    kovPileRule build;
    uint32_t emptySuit = kovSuitAny; // kovSuitRule
    int32_t redealLimit = 0;
    uint32_t redealsUsed = 0;
    char* cardText = nullptr;
    char* spaceText = nullptr;
    char description[kDescriptionSize] = {};
    kovPileFilter giveFilter;
    kovPileFilter targetFilter;
    kovPileFilter fillFilter;
    uint8_t redrawPending = 0;
    uint8_t squeezed = 0;

protected:
    // The defaults every kind starts from; throws "kovGroup::Initialize" when the card array
    // cannot be made.
    void InitializeKind(uint32_t capacity, uint8_t give, uint8_t receive, uint32_t emptyMarker);
    // The first and one-past-last unblocked index for count cards under the move limits.
    void BlockedRange(uint32_t count, uint32_t& lowest, uint32_t& highest) const;
    void ApplyFaceCode();
    bool UsesShortcutTests() const;
};

// Piles of the stock: give cards, never take them; Tab deals.
class kovStock : public kovPile {
public:
    kovStock();
    bool GetTopLocation(kovLocation& location, int32_t& serial) const override;
};

// Foundations: built up in suit from the Ace, one card at a time.
class kovFoundation : public kovPile {
public:
    kovFoundation();
    bool GetTopLocation(kovLocation& location, int32_t& serial) const override;
};

// Tableau piles: built down in suit, any card on a space.
class kovStore : public kovPile {
public:
    kovStore();
    bool GetTopLocation(kovLocation& location, int32_t& serial) const override;
};

// Reserves: anything goes.
class kovReserve : public kovPile {
public:
    kovReserve();
    bool GetTopLocation(kovLocation& location, int32_t& serial) const override;
};

// Wastes: give their top card, take nothing by hand.
class kovWaste : public kovPile {
public:
    kovWaste();
    bool GetTopLocation(kovLocation& location, int32_t& serial) const override;
};

// A decoration that holds no playable card; clicking it runs the game's symbol action.
class kovSymbol : public kovPile {
public:
    kovSymbol();
    bool GetTopLocation(kovLocation& location, int32_t& serial) const override;
};
