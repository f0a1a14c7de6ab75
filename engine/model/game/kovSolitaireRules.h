#pragma once
// The layer of the game object that owns the piles and turns the player's input into moves.
//
// It holds the pile registry that the definition reader fills: one array per pile kind, each
// with its count, and the list of all piles in creation order. It finds the pile under the
// pointer, picks cards up into a selection, judges moves by the generic rules of the piles and
// carries them out forwards (tested or not) and backwards. The game's own rules override the
// legality tests and supply the actions.

#include <cstdint>

#include "engine/model/kovGroup.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/game/kovSolitaireType.h"
#include "library/clPoint.h"

class clFrame;
class kovCard;

class kovPile;
class kovStock;
class kovFoundation;
class kovStore;
class kovReserve;
class kovWaste;
class kovSymbol;

class kovSolitaireRules : public kovSolitaireType {
public:
    // Capacities of the pile arrays. Pile indexes are baked into saved games, so a definition
    // that needs more is refused rather than trimmed.
    static constexpr int32_t kMaxPiles = 128;
    static constexpr int32_t kMaxStocks = 4;
    static constexpr int32_t kMaxFoundations = 48;
    static constexpr int32_t kMaxStores = 108;
    static constexpr int32_t kMaxReserves = 32;
    static constexpr int32_t kMaxWastes = 8;
    static constexpr int32_t kMaxSymbols = 4;

    explicit kovSolitaireRules(kovGameInfo* info = nullptr);
    ~kovSolitaireRules() override;

    // --- slots (order continues the solitaire layer's) ----------------------------------------
    // A click: here the same as a right press.
    virtual void ClickCardAt(const clPoint& point);
    // The topmost pile under the point (later piles lie above earlier ones) and its rectangle.
    virtual kovPile* LocatePoint(const clPoint& point, clFrame& rect);
    // The press hit an empty pile / a card of a pile with a quick action / (right press) a
    // card that might go to the top of its pile. Here they only drop the selection.
    virtual bool DoEmptyAction();
    virtual bool DoQuickAction(bool rightButton);
    virtual bool MoveSelectedCardToTop();
    virtual bool CanPickUpSelection();
    // Legality of a move record by its kind; false for a kind outside 1..7.
    virtual bool IsMoveLegal(const kovMove& move);
    // A cards move refused where it was dropped gets a second try at the target pile's next
    // free index; the record is rewritten.
    virtual bool CheckMoveTarget(kovMove& move);
    // A cards move of the selection to the first pile that takes it: foundations, stores (from
    // the store search start, wrapping), reserves, wastes.
    virtual bool FindTargetPile(kovMove& move);
    // The longest movable run of the current pile that some pile takes.
    virtual bool QuickMoveFromPile(kovMove& move);
    // Plays the card to the first foundation that takes it, as an automatic move.
    virtual bool TryMoveToFoundation(uint32_t serial, const kovLocation& location);
    virtual bool IsCardsMoveLegal(const kovLocation& source, const kovLocation& target);
    virtual bool IsLocationPairLegal(const kovLocation& first, const kovLocation& second);
    virtual bool IsCardPairLegal(uint32_t a, uint32_t b);
    virtual bool IsCardSetLegal(uint32_t count, const uint32_t* serials);
    virtual bool IsCardOperationLegal(uint32_t serial, uint32_t operation);
    virtual bool IsActionLegal(uint32_t code);
    virtual bool IsCompoundMoveLegal(uint32_t count, const kovMove* moves);
    // The game's rules give these their work; empty here.
    virtual void Redeal(bool animate);
    virtual void PerformAction(uint32_t code, bool animate);
    virtual void AfterCardsMove(const kovMove& move);
    virtual void ClickCardAtBasic(const clPoint& point);
    // Special cards moves of some games; none here.
    virtual bool IsFoundationSwap(const kovLocation& source, const kovLocation& target);
    virtual bool IsFoundationSwapBack(const kovLocation& source, const kovLocation& target);
    virtual bool IsVariantStoreMove(const kovLocation& source, const kovLocation& target);

    // --- page and solitaire slots served here ----------------------------------------------------
    void Undo() override;
    void OnMouseDown(const clPoint& point) override;
    void OnMouseUp(const clPoint& point) override;
    void OnRightMouseDown(const clPoint& point) override;
    void OnMouseMoved(const clPoint& point) override;
    void OnMouseDragged(const clPoint& point) override;
    void OnKeyDown(int32_t key) override;
    void Refresh() override;
    bool AutoPlay(bool all) override;
    // The pile at which automatic play looks first, shared by every game: a caller that plays
    // moves only to try them and takes them back keeps it as it was.
    static int32_t GetAutoPlayStart();
    static void SetAutoPlayStart(int32_t pile);
    void ShowCards() override;
    void HideCards() override;
    // Tested and silent (replay, verification, the player's drop); false changes nothing.
    bool ApplyMove(kovMove& move) override;
    // Untested, animated by choice (the program's moves, redo).
    void DoMove(kovMove& move, bool animate) override;
    // Backwards: card moves and face turns directly, everything else by replaying.
    void UndoMove(kovMove& move) override;

    // --- lookup and selection ----------------------------------------------------------------------
    kovPile* PileAtPoint(const clPoint& point);
    kovPile* PileAtLocation(const kovLocation& location) const;
    void ClearSelection();
    // Shows the rules of the pile under the point (or under the last point when null) in the
    // info text, unless the same pile in the same state is described already.
    void ShowPileRules(const clPoint* point);
    void StartDrag();
    // Finds the card (or else the empty pile) under the point and makes its pile current;
    // with select, copies the cards from it to the top into the selection. False when nothing
    // is hit.
    bool SelectAtPoint(const clPoint& point, bool select);
    // The location under the point that a release drops on: a card, else an empty pile.
    bool TargetAtPoint(const clPoint& point, kovLocation& location);
    bool SelectByShortcut(uint32_t key, uint32_t previousKey);

    // --- legality helpers --------------------------------------------------------------------------
    bool PickUpAt(const kovLocation& source, const kovLocation& target, kovGroup* group);
    bool DropAt(const kovLocation& target, kovGroup* group, const kovLocation& source);
    bool IsNextFreeLocation(const kovLocation& location) const;
    bool TryTarget(kovPile* pile, kovMove& move);

    // --- carrying out ------------------------------------------------------------------------------
    // Moves the cards from the location's index up into the transfer group; false, nothing
    // moved, when there is no such card.
    bool GiveFromLocation(const kovLocation& location, kovGroup* group);
    // Deals the group onto the location's pile; false, nothing moved, when the pile cannot
    // take every card.
    bool DropOnLocation(const kovLocation& location, kovGroup* group);
    void MoveCardToTop(kovCard* card);
    void MoveCardToBottom(kovCard* card);
    void RemovePair(uint32_t a, uint32_t b);
    void RemoveCardSet(const kovMove& move);
    void SwapFoundations(const kovLocation& source, const kovLocation& target, bool animate);
    void PerformVariantStoreMove(const kovLocation& source, const kovLocation& target,
                                 bool animate);
    bool ApplySpecialCardsMove(const kovLocation& source, const kovLocation& target, bool animate);
    void ApplyCardOperation(uint32_t serial, uint32_t operation);
    void UndoCardOperation(uint32_t serial, uint32_t operation);
    // The card of a serial, null when the pack has none.
    kovCard* CardOfSerial(uint32_t serial) const;
    // Whether the card at a cards move's source location is the card the move names: a record
    // naming another card (a damaged or edited saved game) must not replay.
    bool LeadsFromSource(const kovMove& move) const;
    // Whether a move can be reversed directly (else the game is dealt again and replayed).
    bool IsReversible(const kovMove& move);

    // The pile of a location kind (1 stock .. 6 symbol) and index; null for another kind, a
    // negative index or an index not below that kind's count.
    kovPile* PileAt(uint32_t kind, int32_t index) const;

    // Deletes every pile (symbols first, then wastes, reserves, stores, foundations, stocks,
    // each array from its last pile to its first) and clears the counts.
    void DeletePiles();

    int32_t pileCount = 0;
    kovPile* piles[kMaxPiles] = {};
    int32_t stockCount = 0;
    kovStock* stocks[kMaxStocks] = {};
    int32_t foundationCount = 0;
    kovFoundation* foundations[kMaxFoundations] = {};
    int32_t storeCount = 0;
    kovStore* stores[kMaxStores] = {};
    int32_t reserveCount = 0;
    kovReserve* reserves[kMaxReserves] = {};
    int32_t wasteCount = 0;
    kovWaste* wastes[kMaxWastes] = {};
    int32_t symbolCount = 0;
    kovSymbol* symbols[kMaxSymbols] = {};

    // The store with which the next target search begins.
    uint32_t storeSearchStart = 0;

    // Cards in transit while a move is carried out.
    kovGroup transferGroup;
    // The cards the player has picked up: copies of the pointers, the pile keeps them.
    kovGroup selectionGroup;
    uint32_t selectedIndex = 0;
    kovLocation selectionLocation;
    kovPile* currentPile = nullptr;
    uint8_t dragShown = 0;
    // The pile whose rules the info text shows, and whether it was empty then.
    kovPile* describedPile = nullptr;
    uint32_t describedPileEmpty = 1;
    clPoint pressPoint;

private:
    // Compound moves nest; past this depth a record is refused (never recursed into).
    static constexpr int kMaxNesting = kovMove::kMaxStoredNesting;
    bool ApplyMoveAt(kovMove& move, int depth);
    void DoMoveAt(kovMove& move, bool animate, int depth);
    void DoCompound(kovMove& move, bool animate, int depth);
    bool CarryOut(kovMove& move, bool played, bool animate);
    // The first steps of a press: what lies under the point is selected (else the warning
    // sounds) and the clock runs on. False when nothing is hit.
    bool SelectForPress(const clPoint& point);
    // A locked pile sounds the error; an empty one runs its empty action. True when the press
    // ends there.
    bool EndsOnPile();
    // Background, no animation layers, every pile shown with its faces or hidden, the window
    // updated.
    void ShowEveryPile(bool faces);
    void UndoCompound(kovMove& move);
    // The ordinary cards move (no special one): false, nothing changed, when the cards are
    // not there or the target cannot take all of them.
    bool MoveCards(const kovLocation& source, const kovLocation& target, bool animate);
    // Shows a group leaving its place (before) or arriving (after): lifted and dropped with
    // animation, else hidden and drawn.
    void ShowLeaving(kovGroup* group, bool animate);
    void ShowArriving(kovGroup* group, bool animate);
    void LayBack(kovPile* pile);
    int32_t legalityDepth = 0;
};
