#pragma once
// The running solitaire game: what the game does with the rule codes of its definition. This
// file holds the game object, the pack (contents by card type and the two shuffles) and the
// deal engine; the other rule behaviours add their own source files.
//
// A deal is a function of the deal number and the definition alone: saved games store only
// the number and the moves, so the order of every random draw below is part of the format.

#include "engine/behaviours/kovDealScopes.h"
#include "engine/model/kovPile.h"
#include "engine/model/game/kovSolitaireTemplate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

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
    // The window updates of the cards dealt: held while a deal or a stock action runs and made
    // once at its end.
    void UpdatePlayWindow();
    void DealDefault();
    // The foundations start from the pack's top card when the layout gives them no base; base
    // cards go up as they are dealt, and empty foundations take the pack's next cards at the end.
    void DealBase();
    void DealAnnoDomini();
    // The foundation bases of the "annodomini" deal for a year.
    void SetYearBases(int32_t year);
    bool VerifyMovesOfAnotherYear() override;
    // The year of the year deal, chosen from the clock when its deal number is first dealt
    // and kept by restarts, undo and replays, so that a deal does not change at New Year.
    int32_t dealYear = 0;
    int64_t dealYearNumber = 0;
    void ResetDeal();
    // A rule of a pile that play rewrites (its base, build rule, terminus, source filter or marker)
    // is kept as the deal left it before the first rewrite; the next deal, a restart and every
    // replay put it back, so that each starts from the rules a fresh deal has.
    void KeepDealtRules(kovPile* pile);
    void RestoreDealtRules();
    // Options of PrepareDeal: the stocks are dealt their START counts like other piles and the
    // pack waits on the scratch pile; bases derived by the last deal are left as they are.
    static constexpr uint32_t kPackOnScratch = 1;
    static constexpr uint32_t kKeepDerivedBases = 2;
    kovPile* PrepareDeal(uint32_t options = 0);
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

    // --- the deal methods (one per DEAL method keyword) ---------------------------------------
    void DealReverse();
    void DealGrow();
    void DealDownFirst();
    void DealAutoBase();
    void DealAutoFill();
    void DealAutoRow();
    void DealAutoRowFill();
    void DealDummy();
    void DealSplitDeck();
    void DealYukon();
    void DealNestor();
    void DealAlliance();
    void DealArchway();
    void DealBakersDozen();
    void DealBrisbane();
    void DealCitadel();
    void DealCloverleaf();
    void DealDoubleFives();
    void DealDoubleOrQuits();
    void DealExit();
    void DealFiveAndDiamond();
    void DealFloradora();
    void DealFrog();
    void DealIntelligence();
    void DealInterregnum();
    void DealKings();
    void DealMarriage();
    void DealMicrobe();
    void DealNationale();
    void DealNeedle();
    void DealNumeration();
    void DealOpenPeek();
    void DealPrimeMinister();
    void DealPrinceSerg();
    void DealRightAndLeft();
    void DealRittenhouse();
    void DealSamara();
    void DealSeniorWrangler();
    void DealSpeculation();
    void DealSuitYourself();
    void DealSuspenseful();
    void DealThatcher();
    void DealThirteenPacks();

    // Shared dealers over the piles first .. first + count - 1 of the all-piles list.
    void DealRoundDownFirst(kovPile* pack, int32_t first, int32_t count, bool levelUp);
    void DealRoundAutoBase(kovPile* pack, int32_t first, int32_t count, bool emptyOnly);
    void DealRoundAutoFill(kovPile* pack, int32_t first, int32_t count);
    void DealRoundAutoRow(kovPile* pack, int32_t first, int32_t count);
    void DealRoundAutoRowFill(kovPile* pack, int32_t first, int32_t count);
    void DealRoundNoPairs(kovPile* pack, int32_t first, int32_t count);
    bool DealRoundOnce(kovPile* pack, int32_t first, int32_t count);
    void DealRoundLimited(kovPile* pack, int32_t first, int32_t count, uint32_t limit);
    // The blocked flags of the first stock, keyboard play back, the marks cleared: the end of
    // a deal that derives no bases.
    void FinishDealShort();
    // Every stock's redeals back, its marker drawn again.
    void ResetStockRedeals();

    // --- win test, score and status text ------------------------------------------------------
    bool IsGameWon() override;
    int32_t GetScore() override;
    void UpdateStatusText() override;
    void MeasureStatusText() override;
    // The texts of the stock-and-waste pane and of the redeal pane; empty when the pane keeps
    // its earlier text. The redeal text goes to pane 2 when the first text is empty.
    void StatusTexts(char* stockWaste, char* redeals, uint32_t size) const;
    int32_t CountStockCards() const;
    int32_t CountWasteCards() const;

    bool IsWonFoundations();
    bool IsWonDiscard();
    bool IsWonWaste();
    bool IsWonAcesUp();
    bool IsWonGaps();
    bool IsWonEmpty();
    bool IsWonEmptyStock();
    bool IsWonEmptyStockWaste();
    bool IsWonDownInSuit();
    bool IsWonDownAlternating();
    bool IsWonSameRank();
    bool IsWonSorted();
    bool IsWonTableau();
    bool IsWonUpInSuit();
    bool IsWonUpInSequence();
    bool IsWonPuzzle();
    bool IsWonBlockTen();
    bool IsWonKingsInTheCorners();
    bool IsWonKingsway();
    bool IsWonMarriage();
    bool IsWonMaze();
    bool IsWonOctave();
    bool IsWonQueens();
    bool IsWonSpacesAndAces();
    bool IsWonFoundationsOnly();
    bool IsWonAllFoundations();

    int32_t ScoreFoundations();
    int32_t ScoreDiscard();
    int32_t ScoreEmptyStock();
    int32_t ScoreGaps();
    int32_t ScoreWaste();
    int32_t ScoreGolf();
    int32_t ScoreKingTut();
    int32_t ScoreSpider();
    int32_t ScoreDownInSuit();
    int32_t ScoreDownAlternating();
    int32_t ScoreSameRank();
    int32_t ScoreSorted();
    int32_t ScoreTableau();
    int32_t ScoreUpInSuit();
    int32_t ScoreForwards();
    int32_t ScorePuzzle();
    int32_t ScoreKingsInTheCorners();
    int32_t ScoreKingsway();
    int32_t ScoreMarriage();
    int32_t ScoreMaze();
    int32_t ScoreOctave();
    int32_t ScoreSpacesAndAces();

    // --- the UPDATE rule ----------------------------------------------------------------------
    void DoUpdate() override;
    // The rule of the game's UPDATE code alone, without the redrawing around it. Each code's
    // rule is a function of kovSolitaireGameUpdate.cpp.
    void ApplyUpdateRule();

    // The last deal ran out of cards before every pile had its deal count.
    bool WasDealShort() const { return dealShort; }

    kovPile* GetScratchPile() { return &scratchPile; }

protected:
    // A round dealer over the piles first .. first + count - 1 of the all-piles list.
    using RunDealer = void (kovSolitaireGame::*)(kovPile*, int32_t, int32_t);
    // Calls dealer(pack, first, count) for each run of consecutive piles of one kind.
    void DealByRuns(kovPile* pack, RunDealer dealer);
    // The whole of the plainest deals: PrepareDeal with the options, before(pack) (the pack
    // arranged, or a first pass), every run of piles dealt by the dealer, FinishDeal.
    template <class Before>
    void DealWholeByRuns(RunDealer dealer, uint32_t options, Before before)
    {
        kovPile* pack = PrepareDeal(options);
        before(pack);
        DealByRuns(pack, dealer);
        FinishDeal();
    }
    void DealWholeByRuns(RunDealer dealer)
    {
        DealWholeByRuns(dealer, 0, [](kovPile*) {});
    }
    // The round-robin of DealRound, with the base cards played after every round when asked.
    void DealRounds(kovPile* pack, int32_t first, int32_t count, bool playBases);
    // Each empty foundation in turn takes the first tableau top card it legally can (one card
    // each); the tableau gets the pack's next card face up.
    void PlayBaseCards(kovPile* pack);
    // Deals one card to the pile by its START face code; false when the pack had none left.
    bool DealStartFaced(kovPile* pack, kovPile* pile);
    // Empties every pile, the transfer and selection groups and the selection.
    void ClearTable();
    // Tells the player once per game that the deal method cannot be carried out with the
    // definition's piles or pack; the deal then does what it can.
    void ReportUnfitDeal();
    // Whether the top card of `from` may go to `to` by the game's rules.
    bool CanGiveTop(kovPile* from, kovPile* to);
    // Index of the pile in the all-piles list, -1 when it is not there.
    int32_t ListIndexOf(const kovPile* pile) const;
    // Calls deal(first, count) for each run of consecutive piles of one kind, in list order.
    template <class Deal>
    void ForEachRun(Deal deal);
    // Every run dealt round by round, but each tableau run before the last run of the layout,
    // which deal(first, count) deals.
    template <class Deal>
    void DealInnerTableauRuns(kovPile* pack, Deal deal);
    // Every run dealt round by round; a tableau run deals its face-down cards first.
    void DealTableauFaceDownFirst(kovPile* pack);
    // Whether the pile waits for a start card of its own before it takes dealt cards.
    static bool HasStartCard(const kovPile* pile);
    // The round-robin every round dealer walks: round after round over piles first .. end - 1,
    // passing over the pack and, in the first round, the piles that wait for a start card.
    // step(i, pile) deals to one pile and tells whether it dealt; afterRound() runs after each
    // round and tells whether it dealt too. The walk ends with a round that deals nothing,
    // unless waitForStartCards is set and that round was the first and passed over every pile
    // for its start card.
    template <class Step, class AfterRound>
    void WalkRounds(kovPile* pack, int32_t first, int32_t end, bool waitForStartCards, Step step,
                    AfterRound afterRound);
    template <class Step>
    void WalkRounds(kovPile* pack, int32_t first, int32_t end, bool waitForStartCards, Step step)
    {
        WalkRounds(pack, first, end, waitForStartCards, step, [] { return false; });
    }
    // One card to the pile while it holds fewer than the target and the limit, by its START face
    // code towards the target; true when a card was dealt. A pack that runs out makes the deal
    // short.
    bool DealTowards(kovPile* pack, kovPile* pile, uint32_t target, uint32_t limit);
    // Every empty tableau takes the pack's next card face up; true when one did.
    bool RefillEmptyStores(kovPile* pack);
    // Each foundation-bound helper of the auto dealers: the first foundation (empty ones only
    // when asked) that may take the pile's top card takes it; false when none may.
    bool GiveTopToFoundation(kovPile* pile, bool emptyOnly);
    // The two auto-row dealers: after every round the piles give what they can to the
    // foundations; the plain one counts those cards as dealt, the filling one refills each pile
    // that gave one.
    void DealRoundAutoRows(kovPile* pack, int32_t first, int32_t count, bool refill);
    // Cloverleaf's foundation rules from the pack's last ace or king.
    void SetCloverleafFoundations();
    // The pack laid out in a new order: all of it from a list, top card first.
    void RestackPack(kovPile* pack, const kovCard* const* topFirst, uint32_t count);
    // Deals the pack split by deck (deck 0 first); the deck-0 cards in their order, or reversed.
    void SplitPackByDeck(kovPile* pack, bool reverseFirstDeck);
    // One card taken out of a group at an index; the cards above it close up.
    static kovCard* TakeCardAt(kovGroup* group, uint32_t index);
    // Puts a card (out of any group) on the pile, face up or down.
    void PlaceCard(kovCard* card, kovPile* pile, bool faceUp);

    // Tells the player once per game that the definition deals more cards than its pack holds.
    void ReportShortDeal();

    kovPile scratchPile;
    // Held from the start of a deal to its end (PrepareDeal to FinishDeal).
    std::optional<kovKeyboardOff> keyboardOff;
    int32_t markedCount = 0;
    uint32_t markedCards[kMaxMarkedCards] = {};

    // Pile deal counts summed by kind in the last PrepareDeal.
    uint32_t dealtToFoundations = 0;
    uint32_t dealtToTableaux = 0;
    bool dealShort = false;
    bool shortDealReported = false;
    bool unfitDealReported = false;

    // --- special legality, move targets and variants ------------------------------------------
public:
    // The special rule of the game's legality code first; what it leaves open goes to the
    // generic rule, which reaches the per-kind tests below.
    bool IsMoveLegal(const kovMove& move) override;
    bool CanPickUpSelection() override;
    bool FindTargetPile(kovMove& move) override;
    bool IsCardsMoveLegal(const kovLocation& source, const kovLocation& target) override;
    bool IsCardOperationLegal(uint32_t serial, uint32_t operation) override;
    // Judges the first sub-move only; carrying a compound move out tests every one.
    bool IsCompoundMoveLegal(uint32_t count, const kovMove* moves) override;
    // The second chance of a drop and the location-pair test are the generic rules unchanged;
    // they stand here beside the game's other legality entry points.
    bool CheckMoveTarget(kovMove& move) override;
    bool IsLocationPairLegal(const kovLocation& first, const kovLocation& second) override;
    void Redeal(bool animate) override;
    void ClickCardAtBasic(const clPoint& point) override;

    bool FindNonSpaceTarget(kovMove& move);
    bool FindInSuitTarget(kovMove& move);
    bool FindSteppingTarget(kovMove& move);
    // A run of equal ranks picked up from one store and dropped on another.
    bool IsSameRankMoveLegal(const kovLocation& source, const kovLocation& target);
    // Waste 0 back onto stock 0, its former top card lowest.
    void RedealWasteToStock(bool animate);

    // Where the FIND variants begin among the stores.
    uint32_t variantStoreSearchStart = 0;

    // --- pair and group removal ---------------------------------------------------------------
    // The pair test of a pairing rule for two serials (a == b tests a lone card).
    bool IsPairOfRule(uint32_t rule, uint32_t a, uint32_t b);
    bool IsCardPairLegal(uint32_t a, uint32_t b) override;
    bool IsCardSetLegal(uint32_t count, const uint32_t* serials) override;
    bool IsFifteensSet(uint32_t count, const uint32_t* serials);
    bool IsEighteensSet(uint32_t count, const uint32_t* serials);

    // The click of a pairing rule on the current pile's top card; false for a code that is
    // no pairing rule. rightClick selects the fill of "match14orfillspace".
    bool DoPairAction(uint32_t code, bool rightClick = false);
    void PairClick(uint32_t code);
    bool ClickCompareSuit();
    void ClickMatchTen();
    void ClickSumRule(uint32_t code);
    void ClickRevealMatchRank();
    void ClickGroupFifteens();
    void ClickMatchRankOrDealTableau();
    void ClickGroupEighteens();
    void ClickMatch14OrFillSpace(bool rightClick);
    void ClickMatchBackwards();
    void MarkFaceTriple();
    void MarkLowTriple();
    void MarkTenToKingRun();
    void MarkTenToKingFour();

    int32_t MarkedCount() const { return markedCount; }
    const uint32_t* MarkedCards() const { return markedCards; }

    // The store that the next right click of "match14orfillspace" tries first; kept per game.
    uint32_t fillCursor = 0;

protected:
    // The marked card list as a pair or set move, tested and carried out (error sound when
    // refused); the marks are cleared either way.
    void RemoveMarked();
    // Highlights the current pile's top card and adds the serial to the marks; false, the
    // marks cleared with the warning sound, when the list is full.
    bool AppendMark(uint32_t serial);
    void FinishGroupClick(bool failed, uint32_t serial,
                          bool (kovSolitaireGame::*isSet)(uint32_t, const uint32_t*));
    void UnmarkAt(int32_t index);
    void TripleClick(bool (*qualifies)(const kovCard*));
    void RunOfFourClick(bool sameRank);

    // --- automatic play, hints and the special cards moves --------------------------------------
public:
    // One automatic move to a foundation by the game's autoplay type (every card that can go,
    // with all); false when none was made. Every move raises the foundations' card count, so
    // the callers' loops end.
    bool AutoPlay(bool all) override;
    bool SupportsAutoPlay() override;
    bool CanAutoMove() override;
    // The move the Hint command plays (see kovSolitaireGameHint.cpp): a pair of the game's
    // pairing actions, else the cards move that gets the game on first, never one whose table
    // (after the FORCE rule and automatic play) the moves in force have shown already, never a
    // card off a foundation.
    bool FindSuggestedMove(kovMove& move) override;
    // Tints the pile whose click Hint suggests once no move is left (the stock's top card, the
    // empty stock's marker, a redeal, a card a click discards) and names the click in the info
    // text; the tint goes at the next update of the table. False when no click changes the
    // table into one the moves in force have not shown.
    bool PointAtStock() override;
    // The pile whose click Hint suggests, tried on the copy; null when none.
    kovPile* PileToClick();
    // The pile Hint has tinted, until the next update of the table; null when none.
    const kovPile* PointedPile() const { return pointedStock; }
    // The first pile (all-piles index) that the pile of that index plays alike with once the
    // deal is over: Hint compares the cards of such piles as a set.
    int32_t PlaysAlikeWith(int32_t pile);
    bool IsFoundationSwap(const kovLocation& source, const kovLocation& target) override;
    bool IsFoundationSwapBack(const kovLocation& source, const kovLocation& target) override;
    bool FoundationPairOfOne(const kovLocation& source, const kovLocation& target,
                             const kovPile*& from, const kovPile*& to);
    bool IsVariantStoreMove(const kovLocation& source, const kovLocation& target) override;
    bool AutoPlayBalanced();
    // A store topped by thirteen playable cards (of one suit when asked) offers them all.
    bool AutoPlayWholeRun(bool oneSuit);
    bool AutoPlayReserves();

    // --- the FORCE rule -------------------------------------------------------------------------
    // The game's compulsory moves after a recorded move; each is folded into that move, so one
    // undo takes back both. Each code's rule is a function of kovSolitaireGameForce.cpp; the
    // members below are the building blocks several codes share.
    void DoForce() override;
    void RevealTableauTops();
    void RevealReserveTops();
    // What a fill does once its own source pile has run out: stop, or go on from the other pile.
    enum class StockFill { Alone, ThenWaste };
    enum class WasteFill { Alone, ThenStock };
    void FillSpaceFromStock(StockFill fill, uint32_t cardsPerSpace);
    void FillSpaceFromWaste(WasteFill fill);
    void FillSpaceFromWasteStock(uint32_t cardsPerSpace);
    void FillSpaceFromReserve();
    void FillReserveFromWasteStock();
    void FillReserveFromStockWaste();
    void FillReserveFromStock();
    // Whether the pile's drop rule takes count cards, from index on of the source, as its next
    // cards; they are tried without leaving their pile.
    bool DropRuleTakes(kovPile* target, kovPile* source, uint32_t index, uint32_t count);

protected:
    // Hint search pieces; each pile loop starts where its last run stopped (one start per loop).
    enum { kHintPairFirst = 0, kHintPairSecond = 5, kHintMoves = 10, kHintLoops = 15 };
    struct HintCandidate;
    bool HintPairFor(const kovCard* card, kovMove& move);
    // Every cards move the table allows, those that get the game on first, each rank in the
    // search's order.
    std::vector<HintCandidate> HintMoves();
    uint32_t HintRankOf(const kovMove& move) const;
    static uint32_t HintRankOfPlaces(uint32_t from, uint32_t to);
    // A card home, a face-down card turned up or a card brought into play.
    bool TurnsOrBringsIn(const kovMove& move) const;
    // The lead cards of the moves in force that only carried cards from pile to pile since the
    // last one that got the game on (a card home, a card turned, a pile emptied, a card brought
    // into play, a pair); the stock's clicks and the redeals between count as neither, and a
    // card that goes back out of a free cell, a waste or a stock it was carried into is carried.
    std::vector<uint32_t> CarriedSinceGain();
    // The first candidate whose table the moves in force have not shown, a card off a
    // foundation never; a card sent home always counts, last when its table was shown.
    bool FirstNotShown(const std::vector<HintCandidate>& candidates, kovMove& move);
    // The copy of this game that Hint tries moves and clicks on, brought to the moves in force
    // (played on from where it stood when they only grew, else dealt and replayed); null when
    // it cannot be (a table laid otherwise than by its deal and moves).
    kovSolitaireGame* HintCopy();
    kovSolitaireGame* HintCopyOnLine();
    // On the copy: the try's steps undone; a table they do not give back as it was makes the
    // copy be dealt again.
    void TakeBackTry(uint32_t cursor);
    // The key of the table the Hint command would leave after the move on the copy, and the
    // cards then home.
    bool KeyAfterTry(kovSolitaireGame& copy, const kovMove& move, uint64_t& key, uint32_t& home);
    // A click on the pile (the pile of that index in the all-piles list) on the copy: false when
    // it leaves the table as it is, else true with the key of the table it leaves and whether
    // it took cards off the table.
    bool KeyAfterClick(kovSolitaireGame& copy, int32_t p, uint64_t& key, bool& discards);
    uint32_t CardsHome() const;
    // Takes Hint's tint off the pile it pointed at.
    void ClearPointedStock();
    // A key of the table's cards (which pile, in which order, which face), as the cards move
    // would leave them when one is given. Piles that play alike once the deal is over (free
    // cells, columns of a game without rules of place) count as one set, so that a table whose
    // only change is which of them holds a pile keeps its key.
    uint64_t PositionKey(const kovMove* move) const;
    // The same for the table of this game or of its copy.
    uint64_t PositionKeyOf(const kovSolitaireGame& table, const kovMove* move) const;
    // For every pile of the all-piles list, the first pile it plays alike with.
    void FindTwinPiles();
    // Whether another pile plays alike with the pile at the location.
    bool PlaysAlikeWithAnother(const kovLocation& at);
    // --- the tables shown ---
    // A key per count of moves in force: the deal, then each move in force mixed in. A table
    // shown is kept under the key of the moves that led to it, so that undo, a restart, a
    // snapshot or a loaded game leaves out the tables of moves no longer in force.
    std::vector<uint64_t> LineKeys();
    // Records the table as shown by the moves in force (nothing on the copy).
    void NoteShownTable();
    // Whether the moves in force have shown the table (as of the last NoteShownTable).
    bool IsShown(uint64_t table) const;
    bool IsHintPairing(uint32_t action) const;
    // How many piles a location kind (1 stock .. 5 waste) has.
    int32_t CountOfKind(uint32_t kind) const;
    // Walks the piles of a kind from the loop's start, wrapping; stops at the first pile for
    // which found(pile, index) holds and leaves the start there.
    template <class Found>
    bool RotateOverKind(uint32_t kind, uint32_t loop, Found found);

    uint32_t hintStart[kHintLoops] = {};
    kovPile* pointedStock = nullptr;
    // The tables the moves in force have shown: the key of those moves, the table's key.
    struct ShownTable {
        uint64_t line;
        uint64_t table;
    };
    std::vector<ShownTable> shownTables;
    std::vector<int32_t> twinPiles;
    // The keys of the moves in force, as of the last NoteShownTable.
    std::vector<uint64_t> lineKeys;
    // The copy Hint tries on, the key of the moves it stands on, and (on the copy) its table
    // as they left it: empty once a try did not give it back.
    std::unique_ptr<kovSolitaireGame> hintCopy;
    uint64_t hintCopyLine = 0;
    bool hintCopyFresh = false;
    std::vector<uint32_t> hintCopyTable;
    // Set on the copy: it wins nothing and keeps no tables shown.
    bool hintTrying = false;
    // Cards tried against a drop rule without leaving their pile.
    kovGroup trialGroup{kovGroup::kDefaultCapacity};

public:
    // --- clicks on piles and the actions they run --------------------------------------------
    bool DoEmptyAction() override;
    bool DoQuickAction(bool rightButton) override;
    bool MoveSelectedCardToTop() override;
    // True once the moves in force hold the one card-to-top move of the merci games.
    bool CardToTopInForce();
    // The piles' cards, faces, redeals, bases and markers, to tell whether an action did anything.
    std::vector<uint32_t> TableState() const;
    void AfterCardsMove(const kovMove& move) override;
    // A card that gave the stock its redeals back is undone by replaying, so that the redeals
    // it gave come back off too.
    void UndoMove(kovMove& move) override;
    // A cards move whose arrival turned cards the target held to the target's face code, where
    // those cards had faces of their own (turned by a card operation in force, or the previous
    // top of a pile that shows its top alone): taken back in place they would keep the pile's
    // faces, so the move is taken back by replaying.
    bool TurnedHeldCards(const kovMove& move);
    // Turns an action code into a move and records it; false only when a card operation or a
    // pair found nothing to do, so that the press goes on to the pick-up.
    bool DoStockAction(uint32_t code, bool rightButton = false);
    void PerformAction(uint32_t code, bool animate) override;
    bool IsActionLegal(uint32_t code) override;
    // The first stock, where the stock actions deal from and count their redeals.
    kovPile* FirstStock() const { return stockCount > 0 ? stocks[0] : nullptr; }
    // The pile whose redeals a tableau redeal counts: the first symbol pile.
    kovPile* RedealPile();

    // --- stock to waste --------------------------------------------------------------------------
    void DealStockToWaste(int32_t passes);
    void DealOneToWaste();
    void DealStockToWasteRush();
    // The pressed stock deals to the waste of its own index.
    void DealStockToSameWaste(const kovPile* pressed);
    void DealStockToReserveToWaste(bool animate);

    // --- refreshes -------------------------------------------------------------------------------
    void RefreshStockFromWastes(bool animate);
    void RefreshStockFromReserves(bool animate);
    void RefreshStockFromReserveWaste(bool animate);
    // The order in which a refresh takes the tableau piles back into the stock.
    enum class PileOrder { LastPileFirst, FirstPileFirst };
    void RefreshStockFromTableau(bool animate, PileOrder order);
    void RefreshStockFromTableauPiles(bool animate);
    void RefreshStockFromReserveTableau(bool animate);

    // --- tableau redeals ---------------------------------------------------------------------------
    void RedealTableau(bool animate);
    void RedealPerseverance(bool animate);
    void RedealFans(bool animate);
    void RedealSevenBySeven(bool animate);
    void RedealCruel(bool animate);
    void RedealStHelena(bool animate);
    void RedealRipple(bool animate);
    void RedealSeniorWrangler(bool animate);
    void RedealIntelligence(bool animate);
    void RedealCrescent(bool animate);
    void RedealRainbow(bool animate);
    // The row redeals: every row keeps its run from the left and the rest is dealt again.
    // Gaps brings the aces off the table back and fills every gap; Montana leaves each row's
    // first gap open and fills the positions after it.
    void RedealGaps(bool animate);
    void RedealMontana(bool animate);

    // --- deals and fills -----------------------------------------------------------------------
    void DealToTableau(bool animate, int32_t passes);
    void DealToReserves(bool animate);
    void DealStockToSpace(bool animate);
    void DealStockToNonSpace(bool animate);
    void DealStockToNonBase(bool animate);
    void DealAmazons(bool animate);
    void DealFivePiles(bool animate);
    void DealSaliclaw(bool animate);
    void DealMatrimony(bool animate);
    void DealDoubleFivesAction(bool animate);
    void DealKingsway(bool animate);
    void OpenPack(bool animate);
    void FillMonteCarlo(bool animate);
    void FillFourteens(bool animate);

protected:
    // The first stock's top card, face up, onto the pile (its face pattern applies).
    bool StockCardTo(kovPile* pile, bool animate);
    // The pile's top card onto the first stock (the stock's face pattern applies).
    void CardToStock(kovPile* pile, bool animate);
    // How long the slide of an animated transfer lasts; the cruel redeal's gathering is slow,
    // the ripple redeal's card by card deal quick.
    enum class Slide { Quick, Normal, Slow };
    // A group of cards that changed pile shown at its new place, animated or not.
    void ShowTransfer(kovGroup* group, bool animate, Slide slide);
    void CountRedealOn(kovPile* pile);
    void FinishRedeal(bool animate);
    // Whether the move (or a part of it) is a tableau card reaching a foundation in a game where
    // that gives the stock its redeals back.
    bool ResetsStockRedeals(const kovMove& move) const;
    // Gathers, shuffles and deals the tableau again, counting the redeal on the given pile.
    void RedealTableauOn(kovPile* redealPile, bool animate);
    // Gives the scratch pile the first symbol pile's place, where redeals gather cards.
    void PlaceScratchPile();
    // The whole pile onto another, shown as an animated transfer when asked.
    void MovePileOnto(kovPile* from, kovPile* to, bool animate, Slide slide);
    // Where the cards a row redeal gathers go back to; every gap also takes back the aces that
    // lie on no pile.
    enum class RowRefill { EveryGap, AfterFirstGapOfEachRow };
    void RedealRows(bool animate, RowRefill refill);

private:
    // Holds the game's play-window updates while it lives; the outermost hold makes the one
    // update asked for meanwhile when it ends.
    class WindowUpdateHold {
    public:
        explicit WindowUpdateHold(kovSolitaireGame& game);
        ~WindowUpdateHold();
        WindowUpdateHold(const WindowUpdateHold&) = delete;
        WindowUpdateHold& operator=(const WindowUpdateHold&) = delete;

    private:
        kovSolitaireGame& game;
        bool outermost;
    };

    bool holdingWindowUpdates = false;
    bool windowUpdateWanted = false;

    // The rules KeepDealtRules kept, one entry per pile, as the deal left them.
    struct DealtRules {
        kovPile* pile;
        uint32_t baseRank;
        uint32_t marker;
        kovPileRule build;
        uint32_t terminus;
        kovPileFilter giveFilter;
    };
    std::vector<DealtRules> dealtRules;
};

template <class Step, class AfterRound>
void kovSolitaireGame::WalkRounds(kovPile* pack, int32_t first, int32_t end, bool waitForStartCards,
                                  Step step, AfterRound afterRound)
{
    for (bool firstRound = true;; firstRound = false) {
        bool dealt = false;
        bool allStartPiles = true;
        for (int32_t i = first; i < end; ++i) {
            kovPile* pile = piles[i];
            if (pile == pack) {
                allStartPiles = false;
                continue;
            }
            if (firstRound && HasStartCard(pile))
                continue;
            allStartPiles = false;
            if (step(i, pile))
                dealt = true;
        }
        if (afterRound())
            dealt = true;
        if (!dealt && !(waitForStartCards && firstRound && allStartPiles))
            return;
    }
}
