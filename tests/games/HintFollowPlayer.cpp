/*
 * Plays one deal by obeying Hint and counts the outcome and the broken promises. FollowDeal builds
 * a Follower, whose Play deals and then presses Hint, with an occasional undo before a press,
 * until the game ends, Press asks to stop or the presses run out. A press is judged against what
 * was read from the table before it and against the tables recorded for the moves in force. Note
 * therefore has to follow a change of the table before the next press, and to come after the check
 * for a repeat.
 */
#include "HintFollowPlayer.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "ConformancePlayer.h"
#include "GameStage.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "support/CardNames.h"
#include "support/WinSearch.h"

namespace hintfollow {

// A counter added to DealFigures needs a line here and in Text, or the totals would leave it out.
void DealFigures::Add(const DealFigures& other)
{
    deals += other.deals;
    won += other.won;
    noMove += other.noMove;
    stillOn += other.stillOn;
    otherEnd += other.otherEnd;
    presses += other.presses;
    played += other.played;
    pointed += other.pointed;
    undos += other.undos;
    repeats += other.repeats;
    idleStock += other.idleStock;
    silentAfter += other.silentAfter;
    neverPlayed += other.neverPlayed;
    homeLeft += other.homeLeft;
    betweenHomes += other.betweenHomes;
    goingRound += other.goingRound;
}

std::string DealFigures::Text() const
{
    char perDeal[32];
    // Guards the division for figures without deals; 50 presses over 3 deals print as 16.7.
    std::snprintf(perDeal, sizeof perDeal, "%.1f", deals > 0 ? double(presses) / deals : 0.0);
    return std::to_string(deals) + " deals: " + std::to_string(won) + " won, " +
           std::to_string(noMove) + " no move, " + std::to_string(stillOn) + " still on, " +
           std::to_string(otherEnd) + " lost; " + std::to_string(presses) + " presses (" + perDeal +
           " a deal): " + std::to_string(played) + " played, " + std::to_string(pointed) +
           " pointed at a pile; " + std::to_string(undos) +
           " undos; faults: " + std::to_string(repeats) + " tables again, " +
           std::to_string(idleStock) + " idle stock, " + std::to_string(silentAfter) +
           " silent after undo, " + std::to_string(neverPlayed) + " deals without a hint, " +
           std::to_string(homeLeft) + " cards home left, " + std::to_string(betweenHomes) +
           " moves between foundations, " + std::to_string(goingRound) + " deals going round";
}

// The name of a card, on top of a pile other than a foundation, that may go to a foundation now;
// empty when none may.
std::string CardThatCanGoHome(kovSolitaireGame& game)
{
    for (int32_t p = 0; p < game.pileCount; ++p) {
        kovLocation source;
        int32_t serial = 0;
        if (game.piles[p]->GetKind() == kovLocation::kFoundation ||
            !game.piles[p]->GetTopLocation(source, serial))
            continue;
        for (int32_t f = 0; f < game.foundationCount; ++f) {
            if (game.foundations[f]->IsFull())
                continue;
            kovMove move;
            // The target index is the foundation's count, the place after its top card: a
            // foundation of four cards is tried at index 4. The move is tested and not made.
            move.MakeCardsMove(static_cast<uint32_t>(serial), source,
                               kovLocation(kovLocation::kFoundation, static_cast<uint32_t>(f),
                                           game.foundations[f]->GetCount()));
            if (game.IsMoveLegal(move))
                return testsupport::CardName(game.piles[p]->TopCard());
        }
    }
    return "";
}

namespace {

const char kNoMove[] = " no suggested moves available";

// One in this many presses is preceded by an undo.
constexpr uint32_t kUndoEvery = 10;

// Deals followed for at least this many presses are checked for going round at the end.
constexpr int kRoundPresses = 200;

std::string InfoText()
{
    // Under another kind of application port the cast gives null and the text is empty, which
    // Press does not take for "no move".
    auto* recording = dynamic_cast<kovRecordingApplication*>(&GetApplicationPort());
    return recording != nullptr ? recording->infoText : std::string();
}

// The player's move of a history entry: a compound's first part.
kovMove PlayersMove(const kovMove& entry)
{
    if (entry.kind == kovMove::kCompound && entry.subMoves && entry.count > 0)
        return entry.subMoves[0];
    return entry;
}

// Indexed by the kind of a location, so the order must follow those codes; PlaceText shows "?"
// above 5.
const char* const kKindNames[] = {"?", "stock", "foundation", "tableau", "reserve", "waste"};

std::string PlaceText(const kovLocation& at)
{
    return std::string(at.kind <= 5 ? kKindNames[at.kind] : "?") + " " + std::to_string(at.pile);
}

std::string MoveText(const kovMove& move)
{
    if (move.kind == kovMove::kCardsMove)
        return "card " + std::to_string(move.value1) + " " + PlaceText(move.from) + " to " +
               PlaceText(move.to);
    return "a move of kind " + std::to_string(move.kind);
}

// Follows Hint through one deal. The figures, the line of tables and the undo state belong to that
// deal, so each deal takes a new Follower.
class Follower {
public:
    Follower(kovSolitaireGame& game, std::string gameName, int64_t deal, uint64_t seed,
             bool countOnly)
        : game(game), gameName(std::move(gameName)), deal(deal), random(seed), countOnly(countOnly)
    {}

    DealFigures Play(int presses)
    {
        figures.deals = 1;
        winsearch::DealForLine(game, deal);
        line.clear();
        shown.clear();
        Note(0, TableKey());
        std::vector<uint32_t> halfway;
        for (press = 1; press <= presses; ++press) {
            // Asked before each press because Press returns true on a finished game and leaves the
            // counting of win or loss to this call.
            if (Ended())
                return Finish();
            // With 1000 presses this is taken before press 500. With a single press it is not
            // taken at all, and the size test below then keeps halfway from being read.
            if (press == presses / 2)
                halfway = Gains();
            // A number is drawn only when there is a move to take back, so a seed repeats the same
            // undos as long as the play is the same.
            if (game.GetMoves()->GetCursor() > 0 && random() % kUndoEvery == 0)
                UndoOne();
            if (!Press())
                return Finish();
        }
        if (!Ended()) {
            ++figures.stillOn;
            // A deal that gains nothing in its second half of many presses goes round.
            std::vector<uint32_t> now = Gains();
            // If halfway held 10 cards home, 5 face down and 12 in stocks and wastes, the same
            // figures at the end count as going round; an 11th card home, or a fall in either of
            // the others, does not.
            if (presses >= kRoundPresses && now[0] <= halfway[0] && now[1] >= halfway[1] &&
                now[2] >= halfway[2] &&
                !Promise(false, "Hint still goes round at the last press, nothing gained since "
                                "press " +
                                    std::to_string(presses / 2)))
                ++figures.goingRound;
        }
        return Finish();
    }

private:
    using Key = size_t;

    std::string Table() const { return testsupport::TableText(game, false); }

    // The table's cards, the piles that play alike once the deal is over (Klondike's columns,
    // free cells) compared as a set: which of them holds a pile makes no new table.
    Key TableKey() const
    {
        // Piles are grouped by what PlaysAlikeWith returns, and a multiset sorts each group: two
        // free cells holding a 5 and a 9 give the same text as a 9 and a 5.
        std::map<int32_t, std::multiset<std::string>> alike;
        for (int32_t p = 0; p < game.pileCount; ++p)
            alike[game.PlaysAlikeWith(p)].insert(testsupport::PileText(game.piles[p], false));
        std::string text;
        for (const auto& [first, piles] : alike) {
            text += std::to_string(first) + ":";
            for (const std::string& pile : piles)
                text += pile + "|";
            text += "\n";
        }
        // Setting the lowest bit keeps a key from being 0, which marks an unseen place in the
        // line. Hashes that differ in that bit alone become equal.
        return std::hash<std::string>()(text) | 1;
    }

    // What following Hint gains: cards home, cards turned up, cards left in stocks and wastes.
    std::vector<uint32_t> Gains() const
    {
        uint32_t home = 0, faceDown = 0, stocks = 0;
        for (int32_t p = 0; p < game.pileCount; ++p) {
            const kovPile* pile = game.piles[p];
            if (pile->GetKind() == kovLocation::kFoundation)
                home += pile->GetCount();
            if (pile->GetKind() == kovLocation::kStock || pile->GetKind() == kovLocation::kWaste)
                stocks += pile->GetCount();
            for (uint32_t i = 0; i < pile->GetCount(); ++i)
                faceDown += pile->CardAt(i)->faceDown;
        }
        return {home, faceDown, stocks, game.GetMoves()->GetCursor() > 0 ? 1u : 0u};
    }

    // Counts the result as it finds it, so a caller must stop on true or the deal would be counted
    // twice. A won game counts as won even if gameOver is set already.
    bool Ended()
    {
        if (!gOptions.gameOver && !game.IsGameWon())
            return false;
        if (game.IsGameWon())
            ++figures.won;
        else
            ++figures.otherEnd;
        gOptions.gameOver = true;
        return true;
    }

    DealFigures Finish()
    {
        // Rows of places (each place taking the card after its left neighbour) always offer a
        // move into a gap: Hint must find one.
        if (game.update == kovUpdateGaps && figures.played == 0 &&
            !Promise(false, "Hint played no move in the whole deal"))
            figures.neverPlayed = 1;
        return figures;
    }

    // False, after a failure that names where (unless only counted), when the promise broke.
    bool Promise(bool kept, const std::string& what)
    {
        if (!kept && !countOnly)
            ADD_FAILURE() << what << "\ngame \"" << gameName << "\", deal " << deal << ", press "
                          << press << " (seed " << conformance::SuiteSeed()
                          << ", LARKSPIRE_GAMES_SEED)\nlast actions:" << Trail() << "\ntable now:\n"
                          << Table();
        return kept;
    }

    std::string Trail() const
    {
        std::string text;
        for (const std::string& action : trail)
            text += "\n  " + action;
        return text;
    }

    void Say(std::string action)
    {
        trail.push_back(std::move(action));
        if (trail.size() > 10)
            trail.pop_front();
    }

    // The table shown with that many moves in force; what the line held beyond is forgotten.
    void Note(uint32_t cursor, Key key)
    {
        // With tables held for 0 to 5 moves, an undo to 3 drops those of 5 and 4 and then replaces
        // the one at 3.
        while (line.size() > cursor + 1) {
            Forget(line.back());
            line.pop_back();
        }
        // Fills with 0 the counts skipped when the cursor rose by more than one.
        line.resize(cursor + 1, 0);
        // The old key is released before the new one is counted, so noting the same table again
        // leaves its count unchanged.
        Forget(line[cursor]);
        line[cursor] = key;
        ++shown[key];
    }

    void Forget(Key key)
    {
        if (key == 0)
            return;
        auto at = shown.find(key);
        // The entry goes at zero because ShownBefore asks whether the key is present, not for its
        // count.
        if (at != shown.end() && --at->second == 0)
            shown.erase(at);
    }

    bool ShownBefore(Key key) const { return shown.count(key) != 0; }

    void UndoOne()
    {
        kovMoveList* moves = game.GetMoves();
        // The list's Undo and Redo serve here to read the last entry; the cursor is back in place
        // before game.Undo takes the move back. The entry is copied first, for UndoneCanBeMade to
        // try later.
        const kovMove* entry = moves->Undo();
        if (entry == nullptr)
            return;
        undone = PlayersMove(*entry);
        moves->Redo();
        game.Undo();
        ++figures.undos;
        afterUndo = true;
        Say("undo to move " + std::to_string(moves->GetCursor()));
        Note(moves->GetCursor(), TableKey());
    }

    // Whether the move taken back can be made again: then Hint has something to say.
    bool UndoneCanBeMade()
    {
        // Moves of cards and pairs are put to the rules again, an action is taken as repeatable
        // without asking, and other kinds make no demand on Hint.
        switch (undone.kind) {
            case kovMove::kCardsMove:
            case kovMove::kCardPair: return game.IsMoveLegal(undone);
            case kovMove::kAction: return true;
            default: return false;
        }
    }

    // One press of Hint and what the player does about it; false when the deal ends.
    bool Press()
    {
        ++figures.presses;
        kovMoveList* moves = game.GetMoves();
        const uint32_t cursor = moves->GetCursor();
        const bool askedAfterUndo = afterUndo;
        afterUndo = false;
        // This and cardHomeBefore must be read before Hint, which may change the table they
        // describe. couldPlay can hold only for the press right after an undo.
        const bool couldPlay = askedAfterUndo && UndoneCanBeMade();
        const bool cardHome = couldPlay && undone.kind == kovMove::kCardsMove &&
                              undone.to.kind == kovLocation::kFoundation;
        const std::string cardHomeBefore = CardThatCanGoHome(game);
        game.Hint();
        // A game over counts as played even if the cursor did not rise; returning true then sends
        // Play on to Ended, which counts the result.
        if (gOptions.gameOver || moves->GetCursor() > cursor) {
            ++figures.played;
            Say("hint played move " + std::to_string(cursor + 1));
            if (gOptions.gameOver)
                return true;
            const kovMove* entry = moves->Undo();
            moves->Redo();
            const kovMove played = entry != nullptr ? PlayersMove(*entry) : kovMove();
            Say("  that is " + MoveText(played));
            if (played.kind == kovMove::kCardsMove &&
                played.from.kind == kovLocation::kFoundation &&
                played.to.kind == kovLocation::kFoundation &&
                !Promise(false, "Hint carried a card from one foundation to another"))
                ++figures.betweenHomes;
            const Key key = TableKey();
            // Has to come before Note, which records this key and would make it look like a
            // repeat.
            if (!Promise(!ShownBefore(key), "Hint brought back a table already shown"))
                ++figures.repeats;
            Note(moves->GetCursor(), key);
            return figures.Faults() == 0 || countOnly;
        }
        if (const kovPile* stock = game.PointedPile()) {
            ++figures.pointed;
            Say("hint pointed at a pile (" + InfoText() + ")");
            if (!cardHomeBefore.empty() &&
                !Promise(false, "Hint pointed at a pile while " + cardHomeBefore +
                                    " can go to a foundation"))
                ++figures.homeLeft;
            // Pointing at a pile is accepted after other undone moves, so the complaint is limited
            // to a card that could return to its foundation. One press can add to both homeLeft
            // and silentAfter.
            if (cardHome &&
                !Promise(false, "after an undo Hint pointed at the stock while the card taken "
                                "back from a foundation can go home again"))
                ++figures.silentAfter;
            const Key before = TableKey();
            const clPoint at = gamestests::PointOfTop(game, stock);
            game.OnMouseDown(at);
            game.OnMouseUp(at);
            Say("click the pile");
            if (gOptions.gameOver)
                return true;
            const Key key = TableKey();
            // A recorded move is accepted even if the key stays equal, but the next check then
            // finds that table already shown.
            if (!Promise(key != before || moves->GetCursor() > cursor,
                         "Hint pointed at a pile whose click changes nothing")) {
                ++figures.idleStock;
                // The deal stops here even with countOnly, whereas a repeated table lets it go on.
                return false;
            }
            if (!Promise(!ShownBefore(key), "the pile Hint pointed at brought back a table "
                                            "already shown"))
                ++figures.repeats;
            Note(moves->GetCursor(), key);
            return figures.Faults() == 0 || countOnly;
        }
        // Reached when Hint neither played nor pointed: whatever the text says, the deal ends with
        // this press.
        const std::string said = InfoText();
        Say("hint: \"" + said + "\"");
        if (couldPlay && !Promise(false, "after an undo Hint said \"" + said +
                                             "\" while the move taken back can be made again"))
            ++figures.silentAfter;
        if (said == kNoMove && !cardHomeBefore.empty() &&
            !Promise(false, "Hint said \"" + said + "\" while " + cardHomeBefore +
                                " can go to a foundation"))
            ++figures.homeLeft;
        if (said == kNoMove)
            ++figures.noMove;
        else
            Promise(false, "Hint neither played, pointed nor said that no move is left");
        return false;
    }

    kovSolitaireGame& game;
    std::string gameName;
    int64_t deal;
    std::mt19937_64 random;
    bool countOnly;
    int press = 0;
    DealFigures figures;
    // The tables shown with each count of moves in force (0: not seen), and how often each
    // table stands in that line.
    std::vector<Key> line;
    // Holds the nonzero keys of line with their number of places; Note and Forget keep the two in
    // step.
    std::unordered_map<Key, int> shown;
    bool afterUndo = false;
    // A copy of the move last taken back, which matters only to the press that finds afterUndo
    // set.
    kovMove undone;
    std::deque<std::string> trail;
};

} // namespace

DealFigures FollowDeal(kovSolitaireGame& game, const std::string& gameName, int64_t deal,
                       uint64_t seed, int presses, bool countOnly)
{
    // The follower lasts for this one call and refers to the caller's game, which must already be
    // started.
    Follower follower(game, gameName, deal, seed, countOnly);
    return follower.Play(presses);
}

} // namespace hintfollow
