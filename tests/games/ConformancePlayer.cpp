#include "ConformancePlayer.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameStage.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "support/CardNames.h"
#include "support/TempFolder.h"

namespace conformance {

namespace {

using gamestests::CheckConservation;
using gamestests::PointOfCard;
using gamestests::PointOfTop;

// Tries at finding a drag that the engine's legality accepts before a random one is made.
constexpr int kDragSearch = 16;

std::string KindName(const kovPile* pile)
{
    kovLocation location;
    pile->GetLocation(location);
    // Symbol piles have no kind name of their own.
    const char* kind = kovPile::KindName(location.kind);
    return std::string(kind != nullptr ? kind : "Symbol") + " " + std::to_string(pile->pileIndex);
}

// Plays one deal at random and checks it. Every check that fails names the game, the deal,
// the step and the last actions, and ends the deal.
class RandomPlayer {
public:
    RandomPlayer(kovSolitaireGame& game, std::string gameName, int64_t deal, uint64_t seed)
        : game(game), gameName(std::move(gameName)), deal(deal), random(seed)
    {}

    // Deals and plays; false after the first failure.
    bool Play(int actions, testsupport::TempFolder& temp)
    {
        gOptions.deal = deal;
        game.StartDeal();
        known.assign(1, Table());
        if (!Expect(CheckConservation(game).empty(), "the deal: " + CheckConservation(game)))
            return false;
        if (!Expect(game.GetMoves()->GetCount() == 0, "the deal left moves in the history"))
            return false;
        for (step = 1; step <= actions; ++step) {
            if (game.IsGameWon() || gOptions.gameOver) {
                won = game.IsGameWon();
                lost = !won;
                break;
            }
            if (!Act())
                return false;
        }
        return SaveLoadAndRestart(temp);
    }

    bool won = false;
    bool lost = false; // ended by a table that can no longer be won
    // What the deal saw: moves recorded by the player's actions (with the program's moves that
    // followed them), and steps undone and redone.
    int movesMade = 0;
    int undone = 0;
    int redone = 0;

private:
    std::string Table() const { return testsupport::TableText(game); }

    uint32_t Below(uint32_t bound) { return bound == 0 ? 0 : random() % bound; }

    std::string Context() const
    {
        std::string text = "game \"" + gameName + "\", deal " + std::to_string(deal) + ", step " +
                           std::to_string(step) + " (seed " + std::to_string(SuiteSeed()) +
                           ")\nlast actions:";
        for (const std::string& action : trail)
            text += "\n  " + action;
        return text + "\nmoves in the history:\n" + History() + "table now:\n" + Table();
    }

    // The history's moves, the cursor marked, each as kind and fields (compounds part by part).
    static std::string Describe(const kovMove& move)
    {
        if (move.kind == kovMove::kCompound) {
            kovMove parts[kovMove::kMaxCompound];
            const uint32_t n = move.GetCompound(kovMove::kMaxCompound, parts);
            std::string text = "{";
            for (uint32_t i = 0; i < n; ++i)
                text += (i > 0 ? "; " : "") + Describe(parts[i]);
            return text + "}";
        }
        auto where = [](const kovLocation& l) {
            uint32_t kind = 0, pile = 0, index = 0;
            l.Get(kind, pile, index);
            return std::to_string(kind) + "/" + std::to_string(pile) + "/" + std::to_string(index);
        };
        return "kind " + std::to_string(move.kind) + " " + where(move.from) + " -> " +
               where(move.to) + " v " + std::to_string(move.value1) + "," +
               std::to_string(move.value2);
    }

    std::string History() const
    {
        kovMoveList* moves = game.GetMoves();
        const uint32_t cursor = moves->GetCursor();
        std::string text;
        moves->SetCursor(0);
        for (uint32_t i = 0; i < moves->GetCount(); ++i) {
            const kovMove* move = moves->Redo();
            if (move == nullptr)
                break;
            if (i + 1 + 5 < cursor)
                continue; // the last moves before the cursor, and those after it
            text += (i < cursor ? "  " : "  (undone) ") + std::to_string(i + 1) + ": " +
                    Describe(*move) + "\n";
        }
        moves->SetCursor(cursor);
        return text;
    }

    bool Expect(bool ok, const std::string& what)
    {
        if (!ok)
            ADD_FAILURE() << what << "\n" << Context();
        return ok;
    }

    void Note(std::string action)
    {
        trail.push_back(std::move(action));
        if (trail.size() > 8)
            trail.pop_front();
    }

    // One action of the player, then the checks of what it left.
    bool Act()
    {
        const uint32_t cursor = game.GetMoves()->GetCursor();
        const std::string before = Table();
        lastBefore = LastMove();
        wonBefore = game.GetStatistics()->all.wonCount;
        lostBefore = game.GetStatistics()->all.lostCount;
        const uint32_t choice = Below(100);
        if (choice < 10)
            return UndoAndRedo();
        if (choice < 28)
            Hint();
        else if (choice < 48)
            Click();
        else if (choice < 60)
            RightPress();
        else
            Drag();
        return CheckAfterAction(cursor, before);
    }

    bool CheckAfterAction(uint32_t cursor, const std::string& before)
    {
        const std::string problems = CheckConservation(game);
        if (!Expect(problems.empty(), "cards lost or doubled: " + problems))
            return false;
        if (gOptions.gameOver)
            return CheckEnded(before);
        kovMoveList* moves = game.GetMoves();
        const uint32_t now = moves->GetCursor();
        if (now == cursor) {
            // A move folded into the last one in force changes the table along with that move.
            if (now > 0 && !(LastMove() == lastBefore)) {
                known[now] = Table();
                return true;
            }
            // Nothing recorded: the table must not have changed, or undo could not restore it.
            return Expect(Table() == before, "the table changed without a recorded move");
        }
        if (!Expect(now > cursor && moves->GetCount() >= now,
                    "the history after a move: cursor " + std::to_string(now) + " of " +
                        std::to_string(moves->GetCount()) + ", was " + std::to_string(cursor)))
            return false;
        movesMade += static_cast<int>(now - cursor);
        if (moves->GetCount() > now) {
            // The moves made were those the history held next (the redo ones are kept): the
            // tables seen along them still hold.
            return CheckKnown("a move the history held next");
        }
        // The tables between the player's move and the program's moves that followed it (the
        // FORCE rule, automatic play) were not seen; the first undo that reaches one records it.
        known.resize(now + 1);
        for (uint32_t i = cursor + 1; i < now; ++i)
            known[i].clear();
        known[now] = Table();
        return true;
    }

    // The action ended the game: won, or lost on a table that can no longer be won. Its move
    // was carried out, the result is recorded, and the history is emptied so that nothing of
    // the finished game is left to undo, save or resume.
    bool CheckEnded(const std::string& before)
    {
        ++movesMade;
        const kovResultSet& results = game.GetStatistics()->all;
        const bool wonNow = game.IsGameWon();
        const bool recorded = results.wonCount == wonBefore + (wonNow ? 1 : 0) &&
                              results.lostCount == lostBefore + (wonNow ? 0 : 1);
        kovMoveList* moves = game.GetMoves();
        return Expect(Table() != before, "the game ended without a move") &&
               Expect(recorded, std::string("the ended game was not recorded as ") +
                                    (wonNow ? "won" : "lost")) &&
               Expect(moves->GetCount() == 0 && moves->GetCursor() == 0,
                      "the ended game kept its history: cursor " +
                          std::to_string(moves->GetCursor()) + " of " +
                          std::to_string(moves->GetCount()));
    }

    // The table at the cursor against the one seen there before (recorded when none was).
    bool CheckKnown(const char* what)
    {
        const std::string problems = CheckConservation(game);
        if (!Expect(problems.empty(),
                    std::string("cards lost or doubled after ") + what + ": " + problems))
            return false;
        const uint32_t cursor = game.GetMoves()->GetCursor();
        if (!Expect(cursor < known.size(), std::string("cursor beyond the history after ") + what))
            return false;
        if (known[cursor].empty()) {
            known[cursor] = Table();
            return true;
        }
        return Expect(Table() == known[cursor], std::string("after ") + what + " to move " +
                                                    std::to_string(cursor) +
                                                    " the table differs from the one seen "
                                                    "there before:\n" +
                                                    known[cursor]);
    }

    bool UndoAndRedo()
    {
        kovMoveList* moves = game.GetMoves();
        const uint32_t undos = 1 + Below(4);
        for (uint32_t i = 0; i < undos && moves->GetCursor() > 0; ++i) {
            const uint32_t cursor = moves->GetCursor();
            Note("undo from move " + std::to_string(cursor));
            game.Undo();
            ++undone;
            if (!Expect(moves->GetCursor() == cursor - 1, "undo did not step back one move") ||
                !CheckKnown("undo"))
                return false;
        }
        const uint32_t redos = Below(undos + 1);
        for (uint32_t i = 0; i < redos && moves->GetCursor() < moves->GetCount(); ++i) {
            const uint32_t cursor = moves->GetCursor();
            Note("redo from move " + std::to_string(cursor));
            game.Redo();
            ++redone;
            if (!Expect(moves->GetCursor() == cursor + 1, "redo did not step forward one move") ||
                !CheckKnown("redo"))
                return false;
        }
        return true;
    }

    void Hint()
    {
        kovMove probe;
        if (!game.FindSuggestedMove(probe)) {
            Note("hint: none");
            return;
        }
        Note("hint");
        game.Hint();
    }

    // The move in force last (an empty record when none is).
    kovMove LastMove() const
    {
        kovMoveList* moves = game.GetMoves();
        const kovMove* last = moves->Undo();
        if (last == nullptr)
            return kovMove();
        kovMove copy = *last;
        moves->Redo();
        return copy;
    }

    kovPile* AnyPile() { return game.piles[Below(static_cast<uint32_t>(game.pileCount))]; }

    kovPile* AnyFilledPile()
    {
        for (int tries = 0; tries < 8; ++tries) {
            kovPile* pile = AnyPile();
            if (!pile->IsEmpty())
                return pile;
        }
        return nullptr;
    }

    // A press and release on the top card of a pile (or on its base when empty): the stock and
    // quick actions, the empty-pile actions and the game's own clicks.
    void Click()
    {
        kovPile* pile = AnyPile();
        const clPoint point = PointOfTop(game, pile);
        Note("click " + KindName(pile) +
             (pile->IsEmpty() ? " (empty)" : " on " + testsupport::CardText(pile->TopCard())));
        game.OnMouseDown(point);
        game.OnMouseUp(point);
    }

    // A right press sends the card (mostly a top card) where the engine finds room for it.
    void RightPress()
    {
        kovPile* pile = AnyFilledPile();
        if (pile == nullptr)
            return Click();
        const uint32_t index = Below(3) == 0 ? Below(pile->GetCount()) : pile->TopIndex();
        Note("right press " + KindName(pile) + " on " + testsupport::CardText(pile->CardAt(index)));
        game.OnRightMouseDown(PointOfCard(game, pile, index));
    }

    // A drag of a card and the cards on it, chosen among those the engine's legality accepts
    // when it can find one, and carried out by the pointer as the player would.
    void Drag()
    {
        kovPile* from = nullptr;
        kovPile* to = nullptr;
        uint32_t index = 0;
        for (int tries = 0; tries < kDragSearch; ++tries) {
            kovPile* source = AnyFilledPile();
            kovPile* target = AnyPile();
            if (source == nullptr || source == target)
                continue;
            const uint32_t at = Below(2) == 0 ? Below(source->GetCount()) : source->TopIndex();
            from = source;
            to = target;
            index = at;
            kovLocation sourceAt, targetAt;
            source->GetLocation(sourceAt);
            sourceAt.index = at;
            target->GetLocation(targetAt);
            targetAt.index = target->GetCount();
            kovMove move;
            move.MakeCardsMove(static_cast<uint32_t>(source->CardAt(at)->serial), sourceAt,
                               targetAt);
            if (game.IsMoveLegal(move))
                break;
        }
        if (from == nullptr)
            return Click();
        Note("drag " + testsupport::CardText(from->CardAt(index)) + " from " + KindName(from) +
             " to " + KindName(to));
        const clPoint press = PointOfCard(game, from, index);
        const clPoint drop = PointOfTop(game, to);
        game.OnMouseDown(press);
        game.OnMouseDragged(drop);
        game.OnMouseUp(drop);
    }

    // Saved, restarted, loaded with verification and replayed: the same table every time.
    bool SaveLoadAndRestart(testsupport::TempFolder& temp)
    {
        step = 0;
        if (gOptions.gameOver)
            return true; // an ended game keeps no history: nothing left to save
        kovMoveList* moves = game.GetMoves();
        const std::string final = Table();
        const uint32_t cursor = moves->GetCursor();
        const uint32_t count = moves->GetCount();
        const std::string path = temp / "conformance.quorvel";
        Note("save with " + std::to_string(count) + " moves, cursor " + std::to_string(cursor));
        game.WriteGameFile(path.c_str());

        Note("restart");
        game.RestartGame();
        if (!Expect(Table() == known[0], "restart did not give the fresh deal:\n" + known[0]) ||
            !Expect(moves->GetCount() == 0, "restart kept moves"))
            return false;

        Note("load");
        game.OpenFile(path.c_str());
        if (!Expect(moves->GetCount() == count && moves->GetCursor() == cursor,
                    "the loaded game has " + std::to_string(moves->GetCount()) + " moves, cursor " +
                        std::to_string(moves->GetCursor())) ||
            !Expect(Table() == final, "the loaded game replays to another table:\n" + final))
            return false;

        Note("verify and replay");
        if (!Expect(game.VerifyMoves(), "the history does not verify"))
            return false;
        game.Replay();
        return Expect(Table() == final, "the replay gives another table:\n" + final) &&
               Expect(moves->GetCursor() == cursor, "the replay moved the cursor");
    }

    kovSolitaireGame& game;
    std::string gameName;
    int64_t deal;
    std::mt19937 random;
    int step = 0;
    std::vector<std::string> known; // the table seen at each cursor, "" when not seen
    kovMove lastBefore;             // the move in force last before the current action
    uint32_t wonBefore = 0;         // the game's results before the current action
    uint32_t lostBefore = 0;
    std::deque<std::string> trail;
};

} // namespace

int Knob(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 1000000)
        return fallback;
    return static_cast<int>(value);
}

uint64_t SuiteSeed()
{
    static const uint64_t seed = [] {
        if (const char* text = std::getenv("LARKSPIRE_GAMES_SEED"))
            return static_cast<uint64_t>(std::strtoull(text, nullptr, 10));
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() &
                                     0xFFFFFFFF);
    }();
    return seed;
}

uint64_t Mix(uint64_t hash, const std::string& text)
{
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

DealResult PlayDeal(kovSolitaireGame& game, const std::string& gameName, int64_t deal,
                    uint64_t seed, int actions, testsupport::TempFolder& temp)
{
    RandomPlayer player(game, gameName, deal, seed);
    DealResult result;
    result.passed = player.Play(actions, temp);
    result.won = player.won;
    result.lost = player.lost;
    result.movesMade = player.movesMade;
    result.undone = player.undone;
    result.redone = player.redone;
    return result;
}

} // namespace conformance
