#pragma once
// The running solitaire game: what the game does with the rule codes of its definition. This
// file holds the game object, the pack (contents by card type and the two shuffles) and the
// deal engine; the other rule behaviours add their own source files.
//
// A deal is a function of the deal number and the definition alone: saved games store only
// the number and the moves, so the order of every random draw below is part of the format.

#include "engine/model/kovPile.h"
#include "engine/model/kovSolitaireTemplate.h"

#include <cstdint>

class kovGameInfo;
class kovGroup;

class kovSolitaireGame : public kovSolitaireTemplate {
public:
    static constexpr uint32_t kScratchCapacity = 216;
    static constexpr int32_t kMaxMarkedCards = 15;
    // Deal numbers above this are dealt by the random shuffle even in numbered-shuffle games.
    static constexpr int32_t kLastNumberedDeal = 10000000;
    // The deal number that leaves the pack in creation order.
    static constexpr int32_t kUnshuffledDeal = 2147483647;

    // Throws "kovSolitaireGame::kovSolitaireGame" for a null record, "kovPile::Initialize"
    // when the scratch pile cannot take its cards.
    explicit kovSolitaireGame(kovGameInfo* info);
    ~kovSolitaireGame() override;

    // Undo forgets the marked cards first.
    void Undo() override;

    // --- the marked cards of the pair and group rules ------------------------------------------
    void ClearMarkedCards();

    // --- the pack -------------------------------------------------------------------------------
    // Builds the pack for the definition's decks and card type; false when it cannot be made.
    bool CreateDeck() override;
    // Puts the pack into the order of the current deal number and empties every pile.
    void Shuffle() override;
    bool ShuffleNumbered();
    void ShuffleRandom();
    void ApplyCardType();
    void MakeTwoSuits();
    // Lays the shuffled pack on the pack pile, drops the ranks the card type leaves out and
    // places the start cards the layout asks for.
    void FillPack(kovPile* pack);
    // How many cards of the pack the card type keeps in play.
    int32_t CountCardsInPlay() const;

    // --- the deal ----------------------------------------------------------------------------
    void DealLayout() override;
    void DealDefault();
    // The foundations start from the pack's top card when the layout gives them no base; base
    // cards go up as they are dealt, and empty foundations take the pack's next cards at the end.
    void DealBase();
    void DealAnnoDomini();
    // The foundation bases of the "annodomini" deal for a year.
    void SetYearBases(int32_t year);
    void ResetDeal();
    kovPile* PrepareDeal();
    void DealRound(kovPile* pack, int32_t first, int32_t count);
    void DealRoundReverse(kovPile* pack, int32_t first, int32_t count);
    void DealRoundGrow(kovPile* pack, int32_t first, int32_t count);
    // DealRound that, after every round, plays base cards from the tableaux to empty
    // foundations and refills each tableau that gave one from the pack.
    void DealRoundBase(kovPile* pack, int32_t first, int32_t count);
    // Moves the source's top card onto the pile; false when the source is empty or the pile
    // cannot take the card.
    bool DealCard(kovGroup* source, kovPile* pile, bool faceUp);
    void FinishDeal();
    // Whether the deal face code turns the card face up; n is the pile's count before the
    // card arrives, target its deal count.
    static bool IsDealtFaceUp(uint32_t faceCode, uint32_t n, uint32_t target);

    // The last deal ran out of cards before every pile had its deal count.
    bool WasDealShort() const { return dealShort; }

    kovPile* GetScratchPile() { return &scratchPile; }

protected:
    // Calls dealer(pack, first, count) for each run of consecutive piles of one kind.
    void DealByRuns(kovPile* pack, void (kovSolitaireGame::*dealer)(kovPile*, int32_t, int32_t));
    // The round-robin of DealRound, with the base cards played after every round when asked.
    void DealRounds(kovPile* pack, int32_t first, int32_t count, bool playBases);
    // Each empty foundation in turn takes the first tableau top card it legally can (one card
    // each); the tableau gets the pack's next card face up.
    void PlayBaseCards(kovPile* pack);
    // Deals one card to the pile by its START face code; false when the pack had none left.
    bool DealStartFaced(kovPile* pack, kovPile* pile);
    // Empties every pile, the transfer and selection groups and the selection.
    void ClearTable();
    // Tells the player once per game that the definition deals more cards than its pack holds.
    void ReportShortDeal();

    kovPile scratchPile;
    uint32_t savedKeyboard = 0;
    int32_t markedCount = 0;
    uint32_t markedCards[kMaxMarkedCards] = {};

    // Pile deal counts summed by kind in the last PrepareDeal.
    uint32_t dealtToFoundations = 0;
    uint32_t dealtToTableaux = 0;
    bool dealShort = false;
    bool shortDealReported = false;
};
