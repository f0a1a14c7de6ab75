// A bounded search for a winning line of a dealt game, over the moves the engine itself offers:
// the drags its legality accepts, clicks on piles with an action (the stock, the redeal
// buttons, empty piles with an empty action), right presses where a game moves a covered card
// to the top, and the pairs and groups of top cards that a pairing game removes by clicks.
// Every move is played on the running game and taken back with its undo; a transposition
// table on the table's contents keeps the search from seeing one table twice, and a node
// budget bounds it.
//
// A line is kept as text, one action a word, so that a test can replay it on the same deal:
//   dT3.4>F0   drag the card at index 4 of store 3 (and the cards on it) onto foundation 0
//   cS0        click the top of stock 0 (or the pile itself when it is empty)
//   rT2.1      right press on the card at index 1 of store 2
//   pT1+T4     click the top cards of store 1 and store 4, in that order (one pile: one click)
// Kinds: S stock, F foundation, T store (tableau), R reserve, W waste, Y symbol.
//
// Plain C++ without the test framework, so that the benchmark can run the search as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class kovSolitaireGame;
class kovGameInfo;

namespace winsearch {

struct Place {
    uint32_t kind = 0; // location kind 1..5, 6 for a symbol pile
    uint32_t pile = 0;
    uint32_t index = 0; // card index, where the action names one
};

struct Action {
    char type = 0; // 'd' drag, 'c' click, 'r' right press, 'p' pair or group of clicks
    std::vector<Place> at;
};

std::string ActionText(const Action& action);
// False when the word is no action.
bool ParseAction(const std::string& word, Action& action);
std::string LineText(const std::vector<Action>& line);
// False, and the word that is wrong in what, when a word is no action.
bool ParseLine(const std::string& text, std::vector<Action>& line, std::string& what);

// The orders a pack may be stacked in before the deal, for games whose numbered deals are too
// hard for the search's budget: 0 the game's own shuffle; 1 by rank upward (suits in turn),
// 2 by rank downward, 3 suit by suit upward, 4 suit by suit downward; 5 each pile a run in
// suit down from its bottom, 6 the lowest cards on top of the piles, 7 the same with the
// stock's cards lowest of all, 8 whole suits shown by pairs of columns once the stock is dealt
// over them, 9 the cards in the order the foundations take them from the top of the stock
// (5 to 9 after a first deal that shows where the pack's places land; 8 and 9 where the layout
// has room for them, else as 5).
// A stacked pack's deal number mixes it: deal 1 is the order as stacked, a later deal swaps a
// few pairs of its cards (which, and how many, follow from the number), so that play must put
// blocking cards aside on the tableau before the foundations take the rest.
constexpr int kStackings = 10;
const char* StackingName(int stacking);
int StackingOfName(const std::string& name); // -1 when unknown

// The moves a tableau may make that a line from a stacked pack must show it makes: a build from
// one column onto a card of another, a card from a column to a cell (a reserve of one card), a
// card or run from a column to an empty column.
enum MoveKind : uint32_t { kBuild = 1, kToCell = 2, kToSpace = 4 };
// The kinds the game's piles allow.
uint32_t TableauMoveKinds(const kovSolitaireGame& game);
// The kind of the action on the table as it stands, before it is played; 0 for any other.
uint32_t MoveKindOf(const kovSolitaireGame& game, const Action& action);
// "build, cell, space", or "none".
std::string MoveKindsText(uint32_t kinds);

// The running game the search plays: the game of the record with, when asked, its pack
// stacked after the shuffle.
kovSolitaireGame* NewSearchGame(kovGameInfo* info, int stacking);

// Deals the number on the game, as a fresh process deals it, and readies it for a line:
// automatic play on (as a player has it), time on the clock (a win needs some), the marks
// cleared.
void DealForLine(kovSolitaireGame& game, int64_t deal);

// Plays one action as the player makes it; true when the engine recorded a move for it.
bool Play(kovSolitaireGame& game, const Action& action);
// The game has been won (its own win test, or the victory already declared).
bool IsWon(kovSolitaireGame& game);

// A hash of everything on the table that play depends on: every pile's cards (rank, suit,
// face), the redeals left and the game's action counter.
uint64_t TableHash(const kovSolitaireGame& game);

struct Limits {
    uint64_t nodes = 20000; // moves played at most
    uint32_t depth = 1500;  // actions in a line at most
    uint32_t idleMoves = 3; // moves in a row that improve nothing (see WinSearch.cpp)
    uint32_t favour = 0;    // kinds of tableau move (MoveKind) tried first until the line has one
    uint32_t forbid = 0;    // kinds of tableau move not tried at all
};

struct Result {
    bool won = false;
    std::vector<Action> line;
    uint64_t nodes = 0;    // moves played
    uint32_t deepest = 0;  // the longest line tried
    uint32_t mostHome = 0; // the most cards seen on the foundations, or out of play
    std::string problem;   // set when the engine misbehaved (an undo that did not restore)
};

// Searches the dealt game for a winning line; the game is left at its deal.
Result Search(kovSolitaireGame& game, const Limits& limits);

} // namespace winsearch
