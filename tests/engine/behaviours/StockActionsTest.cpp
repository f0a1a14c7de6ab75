// The actions a click on a pile runs: each recorded so that undo and replay give back the same
// tables, the deals from the stock to the wastes within the redeal limits, the stock deals,
// fills and redeals on small tables, and the press paths that choose the action.

#include "support/CardNames.h"
#include "support/GameHarness.h"
#include "support/StackedTable.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "engine/model/kovSaveGame.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using testsupport::DealtGame;
using testsupport::Table;
using testsupport::TableText;

namespace {

// The running game, played by presses on its piles.
class ActionGame : public kovSolitaireGame {
public:
    // The info record is passed through to kovSolitaireGame unchanged. Tests get such a game from
    // the fixture's Start, which loads the record first.
    explicit ActionGame(kovGameInfo* info) : kovSolitaireGame(info) {}
    // A press on the pile's card at the index (or on the empty pile).
    bool Press(kovPile* pile, uint32_t index = 0, bool rightButton = false)
    {
        // DoEmptyAction and DoQuickAction are given neither a pile nor an index, so the pressed
        // place has to be stored in these two fields before either of them is called.
        currentPile = pile;
        selectedIndex = index;
        // An empty pile goes to the empty action of its kind, where the button plays no part. A
        // pile with cards runs its quick action, which may depend on the button.
        return pile->IsEmpty() ? DoEmptyAction() : DoQuickAction(rightButton);
    }
    // Tests compare this count before and after a click to see whether the click recorded a move.
    // A deal of several cards by one click still counts as one.
    uint32_t History() const { return GetMoves()->GetCount(); }
    std::string Text() const { return TableText(*this); }
    using kovSolitaireGame::EmptyHistory;
    using kovSolitaireGame::GameName;
    kovMove* LastMove()
    {
        // Stepping the move list back hands over the latest move, and stepping it forward again
        // leaves the list where it was. The calls go to the list and not to the game, so a later
        // Undo of the game still finds this move. There must be a move to step back over.
        kovMove* move = GetMoves()->Undo();
        GetMoves()->Redo();
        return move;
    }
};

// A laid table for single positions.
struct LaidGame : DealtGame {
    // A refused record marks the test as failed, but the constructor cannot stop the test, so the
    // lines after it still run.
    explicit LaidGame(const std::string& body) : DealtGame(body) { EXPECT_FALSE(refused); }
    // "S0=[KD] [3C]; T1=5H; W0=" as in the other table tests.
    LaidGame& Lay(const std::string& layout)
    {
        // Laying starts from a cleared table, so a pile the text leaves out ends up empty. The
        // second Algerian layout depends on this: it names the stock alone and then expects the
        // reserves of the first deal to be gone.
        Table table(*this);
        std::istringstream entries(layout);
        // Entries end at a semicolon and split at the first equals sign. An entry with nothing
        // after the sign, such as F1=, lays an empty pile.
        for (std::string entry; std::getline(entries, entry, ';');) {
            const size_t eq = entry.find('=');
            std::string name = entry.substr(0, eq);
            // Entries are written with a blank after the semicolon, which would otherwise be taken
            // as the pile letter below.
            name.erase(0, name.find_first_not_of(' '));
            // The first character chooses the kind and the rest is the index counted from 0, so
            // T11 is the twelfth tableau pile. The rest must be a number, as stoi throws
            // otherwise.
            kovPile* pile = PileAt(Kind(name[0]), std::stoi(name.substr(1)));
            // A pile the layout does not have fails the test by name, and the check after it keeps
            // the null pointer away from Put.
            EXPECT_NE(pile, nullptr) << name;
            if (pile != nullptr)
                table.Put(pile, entry.substr(eq + 1));
        }
        return *this;
    }
    // Turns the pile letter of the table texts into a location kind. The tableau goes by T here
    // but is kStore in the code, and a letter outside the list means the symbol piles.
    static uint32_t Kind(char letter)
    {
        switch (letter) {
            case 'S': return kovLocation::kStock;
            case 'F': return kovLocation::kFoundation;
            case 'T': return kovLocation::kStore;
            case 'R': return kovLocation::kReserve;
            case 'W': return kovLocation::kWaste;
            default: return kovLocation::kSymbol;
        }
    }
    // The cards are written from the bottom to the top with face-down cards in brackets, the same
    // form that Lay reads, so a laid text and a result can be compared directly.
    std::string Of(char letter, int index) { return Cards(PileAt(Kind(letter), index)); }
    bool Press(kovPile* pile, uint32_t index = 0, bool rightButton = false)
    {
        // The same two steps as in ActionGame, repeated because a laid game derives from
        // DealtGame: first the pressed place is stored, then the action is chosen by whether the
        // pile holds cards.
        currentPile = pile;
        selectedIndex = index;
        return pile->IsEmpty() ? DoEmptyAction() : DoQuickAction(rightButton);
    }
};

// Every card of the pack lies on exactly one pile; empty when so.
std::string WholePack(const kovSolitaireGame& game)
{
    // The deck is the list of what must exist and the piles are searched against it. Going the
    // other way, from the piles, would miss a card that had dropped off the table.
    const kovDeck* deck = game.GetDeck();
    std::string problems;
    for (int32_t i = 0; i < deck->GetCount(); ++i) {
        // Cards are compared by address and not by rank and suit. A count of 0 means the card was
        // lost by an action, a count of 2 or more that it was left in its old pile as well.
        const kovCard* card = deck->GetCard(i);
        int holders = 0;
        for (int32_t p = 0; p < game.pileCount; ++p)
            for (uint32_t c = 0; c < game.piles[p]->GetCount(); ++c)
                holders += game.piles[p]->CardAt(c) == card ? 1 : 0;
        if (holders != 1)
            problems += testsupport::CardName(card) + " on " + std::to_string(holders) + " piles ";
    }
    // The text names each misplaced card with its count, so a failed comparison with the empty
    // string shows at once which cards went wrong.
    return problems;
}

// Wraps piles and rules into a complete one-deck record. The text ends with the closing RULES tag,
// and the test that adds a KLUDGE afterwards searches for that tag to find its place.
std::string Layout(const std::string& piles, const std::string& rules)
{
    return "<CARDS decks='1'/><LAYOUT width='10' height='6'>" + piles + "</LAYOUT><RULES>" + rules +
           "</RULES>";
}

// The stock has no start count of its own. The card counts in the tests take it to hold what the
// other piles leave, for example 52 - 6 * 7 = 10 cards beside six piles of seven.
const char* const kStock = "<STOCK><PILE face='down'/><POSITION x='0' y='0'/></STOCK>";
// Four foundations without start cards, so after a deal they are empty and a press on one runs the
// empty action.
const char* const kFoundations =
    "<FOUNDATION count='4'><POSITION type='left' x='2' y='0'/></FOUNDATION>";

// The wastes lie face up in a row from x 1 and get no cards at the start. With n above 1, a deal
// to the wastes goes round them in turn.
std::string Wastes(int n)
{
    return "<WASTE count='" + std::to_string(n) +
           "'><PILE face='up'/><POSITION type='left' x='1' y='0'/></WASTE>";
}

// A start of 0 gives empty piles, which suits tables laid by hand. The face code still matters
// then, because a tableau redeal turns its cards by it: with "top" the uppermost card lies face up
// and the ones below face down.
std::string Tableau(int n, int start = 0, const char* face = "up")
{
    return "<TABLEAU count='" + std::to_string(n) + "'><START count='" + std::to_string(start) +
           "' face='" + face + "'/><POSITION type='left' x='0' y='1.5'/></TABLEAU>";
}

// Fixture for both ways of testing: Start runs a whole game with its history and options, while
// the laid games are built inside the tests and use the fixture for the application, whose
// messages they read.
class StockActions : public testsupport::GameHarness {
protected:
    void SetUp() override
    {
        // The base goes first, so that nothing it sets up can overwrite the options chosen here.
        GameHarness::SetUp();
        // The options are global and some tests change them: the round trip test ends with
        // animation off and others choose a deal number. Setting autosave and animation here gives
        // each test the same start for these two.
        gOptions.autosave = false;
        gOptions.animation = true;
    }
    ActionGame* Start(const std::string& body)
    {
        // The record has to be loaded before the game is started from it. The result can be null,
        // which is why the callers assert on it before they use it.
        LoadRecord(body);
        return StartGame<ActionGame>();
    }
    // Undo gives back the table before, redo and a replay of the history the table after.
    static void ExpectRoundTrip(ActionGame& game, const std::string& before,
                                const std::string& after)
    {
        // One undo has to reach the earlier table, so the history must stand right after the
        // single step being tested. The game is left in the later state, with its history
        // replayed.
        game.Undo();
        EXPECT_EQ(game.Text(), before) << "after undo";
        game.Redo();
        EXPECT_EQ(game.Text(), after) << "after redo";
        // A replay starts again from the deal and plays the recorded moves. It would differ here
        // if an action depended on anything that the deal and the history do not carry.
        game.Replay();
        EXPECT_EQ(game.Text(), after) << "after replay";
    }
};

// --- every recorded action, played, undone, redone and replayed ---------------------------------

// A table with every kind of pile, so that each action finds something to work on.
std::string EveryPileKind(const char* action)
{
    // Six piles of four and two reserves of one take 26 cards, which leaves 26 in the stock, while
    // wastes, foundations and the symbol start empty. The action sits on the symbol, so one press
    // there runs any keyword. Both limits are 3, so the first click is never refused for lack of
    // redeals.
    return Layout(std::string(kStock) + Wastes(2) + kFoundations + Tableau(6, 4, "top") +
                      "<RESERVE count='2'><START count='1' face='up'/><POSITION type='left' "
                      "x='7' y='1.5'/></RESERVE><SYMBOL><POSITION x='9' y='0'/></SYMBOL>",
                  std::string("<ACTION><SYMBOL action='") + action +
                      "' limit='3'/><STOCK limit='3' empty='refreshstockfromwastes'/></ACTION>");
}

// Each keyword is played twice, with and without animation, and must pass the same round trip and
// end in the same table both times.
TEST_F(StockActions, EveryActionIsReproducedByUndoRedoAndReplay)
{
    // The actions recorded as action moves, with whether the first click on this table
    // changes it. One that changes nothing records nothing: no empty undo step, and the deal
    // does not count as played.
    const struct {
        const char* keyword;
        // True demands a different table after the click. False merely allows an unchanged one, as
        // with redealcruel, where six piles of four are gathered and dealt out in fours again.
        bool changes;
    } cases[] = {
        {"redealtableau", true},
        {"redealfans", true},
        {"redealcruel", false}, // piles of four get their own cards back
        {"redealperseverance", true},
        {"redealsthelena", true},
        {"refreshstockfromreservewaste", true},
        {"refreshstockfromtableau", true},
        {"refreshstockfromtableaupiles", true},
        {"dealstocktoreservetowaste", true},
        {"dealstocktotableau", true},
        {"dealstocktoreserve", true},
        {"dealspider", true},
        {"dealfivepiles", true},
        {"redealintelligence", true},
        {"redealcrescent", true},
        {"redealsevenbyseven", true},
        {"fillmontecarlo", false}, // no gap to close, no space to fill
        {"openpack", true},
        {"refreshstocktournament", true},
        {"dealstocktotableau2", true},
        {"dealstocktotableau3", true},
        {"dealstocktotableau4", true},
        {"dealstocktononspace", true},
        {"dealalgerian", true},
        {"dealstocktoreserverepeat", true},
        {"redealrainbow", true},
        {"redealseniorwrangler", true},
        {"dealdoublefives", true},
        {"dealcone", true},
        {"refreshstockfromtableaureverse", true},
        {"dealamazons", true},
        {"dealkingsway", false}, // counts a redeal; the wastes are empty
        {"refreshstockfromreserves", true},
        {"dealmatrimony", true},
        {"dealsaliclaw", true},
        {"redealripple", false}, // full piles take their own cards back
        {"dealstocktotableaureserve", true},
        {"refreshstockfromreservetableau", true},
        {"redealdemonfan", true},
        {"dealstocktononbase", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        // Index 1 holds the table reached with animation and index 0 the one without, to be
        // compared after both runs.
        std::string ends[2];
        for (bool animation : {true, false}) {
            // The option is set before the game starts, so that the deal and the click both run
            // under it.
            gOptions.animation = animation;
            ActionGame* game = Start(EveryPileKind(c.keyword));
            ASSERT_NE(game, nullptr);
            const std::string before = game->Text();
            // The symbol pile holds no card, so the press takes the route of the empty action.
            // True says the click was taken, not that it changed something: redealcruel returns it
            // as well.
            EXPECT_TRUE(game->Press(game->symbols[0]));
            const std::string after = game->Text();
            // An action that may change nothing is done when table and history are both untouched.
            // If it did record a move or alter the table, it falls through to the full checks
            // instead of being excused.
            if (!c.changes && after == before && game->History() == 0u) {
                ends[animation ? 1 : 0] = after;
                CloseCurrent();
                continue;
            }
            // Exactly one move must stand for the whole action, however many cards it dealt,
            // because the round trip below goes back a single step.
            ASSERT_EQ(game->History(), 1u);
            if (c.changes) {
                EXPECT_NE(after, before);
            }
            // Comparing texts before and after cannot tell a lost card from an intended move, so
            // the pack is counted as well.
            EXPECT_EQ(WholePack(*game), "");
            ExpectRoundTrip(*game, before, after);
            ends[animation ? 1 : 0] = after;
            CloseCurrent();
        }
        // The animated run and the plain run must agree card for card, otherwise a game would
        // depend on a display option.
        EXPECT_EQ(ends[0], ends[1]) << "animation changes the result";
    }
}

// --- stock to waste -------------------------------------------------------------------------------

TEST_F(StockActions, DealsFromTheStockAreCardMovesUndoneTogether)
{
    // The tableau size sets the stock: 10 piles of 5 leave 52 - 50 = 2 cards, so a deal of three
    // has to stop after two.
    const struct {
        int tableau, start; // the stock holds 52 - tableau * start cards
        int cards, wastes;
        uint32_t stockBefore;
        uint32_t moved;        // cards dealt by one click
        const char* wasteTops; // which stock card (from the top, 0 the top) tops each waste
    } cases[] = {
        {6, 7, 3, 1, 10, 3, "2"},   // three cards, the third on top
        {10, 5, 3, 1, 2, 2, "1"},   // two left: both, in one compound
        {3, 17, 3, 1, 1, 1, "0"},   // one left: a single cards move
        {6, 7, 1, 3, 10, 3, "012"}, // one to each waste
        {7, 7, 2, 2, 3, 3, "21"},   // wastes 0, 1, 0; the stock runs out
    };
    for (const auto& c : cases) {
        // The trace names the row by its numbers, because the rows have no names of their own.
        SCOPED_TRACE(::testing::Message() << c.cards << " cards, " << c.wastes << " wastes, "
                                          << c.stockBefore << " in the stock");
        ActionGame* game =
            Start(Layout(std::string(kStock) + Wastes(c.wastes) + Tableau(c.tableau, c.start),
                         "<ACTION><STOCK quick='dealstocktowaste' cards='" +
                             std::to_string(c.cards) + "'/></ACTION>"));
        ASSERT_NE(game, nullptr);
        kovPile* stock = game->stocks[0];
        ASSERT_EQ(stock->GetCount(), c.stockBefore);
        // The names are taken before the click, since the cards have left the stock afterwards. A
        // stock of one or two cards leaves the other entries blank.
        std::string fromTop[3];
        for (uint32_t i = 0; i < 3 && i < stock->GetCount(); ++i)
            fromTop[i] = testsupport::CardName(stock->CardAt(stock->TopIndex() - i));
        const std::string before = game->Text();
        // The press is on the top card, as a click on the stock would be.
        game->Press(stock, stock->TopIndex());
        ASSERT_EQ(game->History(), 1u);
        EXPECT_EQ(stock->GetCount(), c.stockBefore - c.moved);
        // One card is recorded as a plain cards move and several as a compound, so that a single
        // undo takes the whole deal back.
        EXPECT_EQ(game->LastMove()->kind, c.moved == 1 ? kovMove::kCardsMove : kovMove::kCompound);
        // Each digit is a depth in the old stock. In the last row three cards go to wastes 0, 1
        // and 0, so waste 0 ends with the third card and waste 1 with the second, written as 21.
        for (int w = 0; w < c.wastes; ++w)
            EXPECT_EQ(testsupport::CardName(game->wastes[w]->TopCard()),
                      fromTop[c.wasteTops[w] - '0'])
                << "waste " << w;
        // The text passed as the later table is read before the undo starts, so it is the table
        // right after the click.
        ExpectRoundTrip(*game, before, game->Text());
        CloseCurrent();
    }
}

// The stock starts with 52 - 42 = 10 cards and may be refreshed twice. The test goes through it
// three times, so that the last click on the empty stock comes after the limit.
TEST_F(StockActions, RefreshesStopAtTheRedealLimitAndReplayKeepsTheCount)
{
    ActionGame* game = Start(Layout(std::string(kStock) + Wastes(1) + Tableau(6, 7),
                                    "<ACTION><STOCK quick='dealstocktowaste' "
                                    "empty='refreshstock' limit='2'/></ACTION>"));
    ASSERT_NE(game, nullptr);
    kovPile* stock = game->stocks[0];
    kovPile* waste = game->wastes[0];
    // The order is kept without faces, for comparison with the stock after each refresh.
    const std::string stockOrder = testsupport::PileText(stock, false);
    // Clicks until the stock has run out, whatever number of cards a click deals. It relies on
    // each press taking at least one card.
    auto empty = [&] {
        while (!stock->IsEmpty())
            game->Press(stock, stock->TopIndex());
    };
    for (uint32_t used = 1; used <= 2; ++used) {
        empty();
        // With the stock empty and a redeal left, the marker offers the redeal. It is read before
        // the press that uses it up.
        EXPECT_EQ(stock->marker, kovMarkerRedeal);
        const uint32_t moves = game->History();
        // The stock is empty now, so the same press that dealt cards before runs the refresh.
        game->Press(stock);
        ASSERT_EQ(game->History(), moves + 1);
        EXPECT_EQ(stock->redealsUsed, used);
        EXPECT_TRUE(waste->IsEmpty());
        // The waste turned over gives the stock back in its first order (faces aside).
        EXPECT_EQ(testsupport::PileText(stock, false), stockOrder);
    }
    // The marker changes with the last refresh itself, while the stock is full again, and does not
    // wait until the stock runs out.
    EXPECT_EQ(stock->marker, kovMarkerNoDeal);
    empty();
    const uint32_t moves = game->History();
    const std::string table = game->Text();
    // The click past the limit is still answered with true, so the caller cannot tell a refusal
    // from the result. The unchanged history and table show it.
    EXPECT_TRUE(game->Press(stock));
    EXPECT_EQ(game->History(), moves) << "a click past the limit records nothing";
    EXPECT_EQ(game->Text(), table);
    game->Replay();
    // The replay refreshes twice again and must count from zero. Carrying on from the old count
    // would give 4, or refuse the refreshes at the limit.
    EXPECT_EQ(stock->redealsUsed, 2u);
    EXPECT_EQ(game->Text(), table);
    // Undoing the last deal and both refreshes gives the redeals back.
    for (int i = 0; i < 100 && stock->redealsUsed == 2; ++i)
        game->Undo();
    // The loop ends at the undo that takes back the second refresh, so the first one still counts.
    // The bound of 100 ends the test should the count never fall.
    EXPECT_EQ(stock->redealsUsed, 1u);
}

// With three cards and two redeals, a click deals 3 cards while no redeal is used, 2 after the
// first and 1 after the second.
TEST_F(StockActions, RushDealsFewerCardsAsTheRedealsRunOut)
{
    ActionGame* game = Start(Layout(std::string(kStock) + Wastes(1) + Tableau(6, 7),
                                    "<ACTION><STOCK quick='dealstocktowasterush' "
                                    "empty='refreshstock' cards='3' limit='2'/></ACTION>"));
    ASSERT_NE(game, nullptr);
    kovPile* stock = game->stocks[0];
    for (uint32_t expected : {3u, 2u, 1u}) {
        SCOPED_TRACE(expected);
        const uint32_t n = stock->GetCount();
        game->Press(stock, stock->TopIndex());
        // The first click of each pass is the one measured. The clicks that follow merely empty
        // the stock to reach the next redeal.
        EXPECT_EQ(n - stock->GetCount(), expected);
        while (!stock->IsEmpty())
            game->Press(stock, stock->TopIndex());
        // Refreshes the empty stock for the next pass. In the third pass both redeals are gone,
        // and nothing is checked after that click.
        game->Press(stock);
    }
    // An unlimited stock deals the full count every time.
    CloseCurrent();
    // The old game has been closed, so the pointer must be taken anew before it is used again.
    game = Start(Layout(std::string(kStock) + Wastes(1) + Tableau(6, 7),
                        "<ACTION><STOCK quick='dealstocktowasterush' empty='refreshstock' "
                        "cards='3'/></ACTION>"));
    ASSERT_NE(game, nullptr);
    game->Press(game->stocks[0], game->stocks[0]->TopIndex());
    // Ten cards less the full three leave 7, since without a limit there is no number of remaining
    // redeals to reduce the deal.
    EXPECT_EQ(game->stocks[0]->GetCount(), 7u);
}

// --- the checks of the click ---------------------------------------------------------------------

TEST_F(StockActions, ClickChecksRefuseWithoutRecording)
{
    ActionGame* game = Start(Layout(std::string(kStock) + kFoundations + Tableau(4, 2),
                                    "<ACTION><STOCK quick='dealspider'/></ACTION>"));
    ASSERT_NE(game, nullptr);
    kovPile* stock = game->stocks[0];
    // With four filled piles the spider deal is allowed. It gives the test a history of one,
    // against which the refused click is measured.
    game->Press(stock, stock->TopIndex());
    EXPECT_EQ(game->History(), 1u);
    EXPECT_TRUE(application.messages.empty());
    // One empty tableau pile: the message, and nothing recorded.
    game->stores[2]->GiveCards(&game->transferGroup, 0);
    // The whole of pile 2 is lifted from index 0 and put on pile 3 directly. This goes past the
    // history, so the count stays at 1 and the click below finds one pile empty.
    game->stores[3]->DealFrom(&game->transferGroup);
    // Taken after the cards were shifted by hand, so that it shows the table the refused click
    // must leave alone.
    const std::string table = game->Text();
    game->Press(stock, stock->TopIndex());
    EXPECT_EQ(game->History(), 1u);
    EXPECT_EQ(game->Text(), table);
    // The earlier, accepted deal produced no message, so the single one here belongs to the
    // refused click.
    ASSERT_EQ(application.messages.size(), 1u);
    EXPECT_EQ(application.messages[0], "All tableau piles must be filled prior to a deal.");
}

// Four foundations with the last one empty do not stop the deal, while an empty one before the
// last does, even when the last is filled.
TEST_F(StockActions, FoundationRowsCheckLeavesOutTheLastRow)
{
    const std::string body =
        Layout(std::string(kStock) + kFoundations + Tableau(4, 2) +
                   "<RESERVE count='2'><POSITION type='left' x='7' y='1.5'/></RESERVE>",
               "<ACTION><STOCK quick='dealvirginiareel'/></ACTION>");
    LaidGame game(body);
    game.Lay("S0=[2S] [3S]; F0=AC; F1=AD; F2=AH");
    // Index 1 is the top of the two-card stock. The 3S goes to the first reserve and the 2S below
    // it to the second.
    EXPECT_TRUE(game.Press(game.stocks[0], 1));
    EXPECT_EQ(game.Of('R', 0), "3S");
    EXPECT_EQ(game.Of('R', 1), "2S");
    // The gap is now at F1 and F3 holds an ace. Three of four foundations are filled as before, so
    // it is the place of the gap that decides, not the number.
    game.Lay("S0=[2S] [3S]; F0=AC; F1=; F2=AH; F3=AS");
    game.Press(game.stocks[0], 1);
    EXPECT_EQ(game.Of('S', 0), "[2S] [3S]");
    EXPECT_EQ(application.messages.back(), "All foundation rows must be filled prior to a deal.");
}

// Each row lays one pile, presses one card and compares both the answer and the cards. A refusal
// has to return false and leave the pile as it was.
TEST_F(StockActions, CardOperationsActOnlyWhereTheyApply)
{
    // The percent sign stands where the keyword goes. It is replaced in a copy for each row, so
    // the template itself stays whole.
    const std::string body = Layout(Tableau(1) + "<RESERVE><POSITION x='7' y='1.5'/></RESERVE>",
                                    "<ACTION><TABLEAU quick='%'/></ACTION>");
    const struct {
        const char* keyword;
        const char* pile;
        uint32_t index;
        // The expected result of the press: false where the operation does not apply to the card.
        bool acts;
        const char* after;
    } cases[] = {
        {"movecardtotop", "2C 3C 4C", 0, true, "3C 4C 2C"},
        {"movecardtotop", "2C 3C 4C", 2, false, "2C 3C 4C"}, // already on top
        {"movecardtotop", "[2C] 3C 4C", 0, false, "[2C] 3C 4C"},
        {"movecardtobottom", "[2C] 3C [4C]", 2, true, "[4C] [2C] 3C"},
        {"movecardtobottom", "2C 3C", 0, false, "2C 3C"},
        {"reveal", "2C [3C]", 1, true, "2C 3C"},
        {"reveal", "[2C] 3C", 0, false, "[2C] 3C"}, // not the top card
        {"reveallastchance", "2C [3C]", 1, true, "2C 3C"},
    };
    for (const auto& c : cases) {
        // Keyword, pile and index together identify the row, as several rows share a keyword.
        SCOPED_TRACE(::testing::Message() << c.keyword << " on " << c.pile << " at " << c.index);
        std::string text = body;
        text.replace(text.find('%'), 1, c.keyword);
        LaidGame game(text);
        game.Lay(std::string("T0=") + c.pile);
        // The two moves treat face-down cards differently. A face-down card is not brought to the
        // top, but [4C] does go to the bottom, and it stays face down there. The reveal turns a
        // face-down card when it is on top.
        EXPECT_EQ(game.Press(game.stores[0], c.index), c.acts);
        // The reserve is empty in these rows, which is why reveallastchance may turn the card
        // here.
        EXPECT_EQ(game.Of('T', 0), c.after);
    }
    // The last-chance reveal waits until the reserve is empty.
    std::string text = body;
    // A fresh copy of the template, now with a card in the reserve. The table is otherwise that of
    // the last row, so the refusal comes from the KH.
    text.replace(text.find('%'), 1, "reveallastchance");
    LaidGame game(text);
    game.Lay("T0=2C [3C]; R0=KH");
    EXPECT_FALSE(game.Press(game.stores[0], 1));
    EXPECT_EQ(game.Of('T', 0), "2C [3C]");
}

// An action move read from a saved game is legal only where the layout has the piles its
// handler works on, and only for codes that are recorded as action moves at all.
TEST_F(StockActions, ActionCodesLegalInRecordedMoves)
{
    const struct {
        const char* layout;
        std::string body;
        // The codes in rising order, each followed by a blank, including the last one. The loop
        // below builds its text the same way, so the two can be compared as whole strings.
        const char* legal;
    } cases[] = {
        {"every kind of pile", EveryPileKind("redealtableau"),
         "1 2 3 4 5 6 7 10 11 12 15 16 17 18 19 20 29 30 31 32 33 34 35 36 37 38 39 40 45 46 "
         "47 48 49 54 55 56 58 61 67 68 72 79 81 82 83 84 "},
        {"a stock alone", Layout(kStock, ""), "10 11 12 34 40 46 48 54 55 58 67 81 82 "},
        {"a tableau alone", Layout(Tableau(4, 1, "up"), ""), "3 32 49 79 "},
        {"a stock and wastes", Layout(std::string(kStock) + Wastes(2), ""),
         "10 11 12 33 34 40 46 48 54 55 58 67 72 81 82 "},
        {"a stock and a tableau", Layout(std::string(kStock) + Tableau(4, 1, "up"), ""),
         "3 4 10 11 12 16 18 19 32 34 35 36 37 38 39 40 46 48 49 54 55 56 58 67 68 79 81 82 "
         "84 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        LaidGame game(c.body);
        std::string legal;
        // The range starts at 0 and runs past 84, the highest code in the lists, so that codes
        // outside them are checked to be illegal too.
        for (uint32_t code = 0; code <= 90; ++code)
            if (game.IsActionLegal(code))
                legal += std::to_string(code) + ' ';
        EXPECT_EQ(legal, c.legal);
    }
}

// A saved game may hold any action code. Opening one whose actions need piles the game does
// not have (a refresh from the wastes or the reserves in a game without a stock) fails the
// load and leaves the game as it was, whatever code the file holds.
TEST_F(StockActions, SavedActionsTheLayoutCannotCarryFailTheLoad)
{
    // Cards on the waste and the reserve, for the refreshes to take.
    ActionGame* game = Start(
        Layout(Tableau(6, 4, "up") +
                   "<WASTE><START count='2'/><POSITION type='left' x='1' y='0'/></WASTE>"
                   "<RESERVE><START count='2'/><POSITION type='left' x='7' y='1.5'/></RESERVE>",
               ""));
    ASSERT_NE(game, nullptr);
    // The deal number is fixed and replayed with an empty history, so the table is exactly deal 1,
    // the same number that the saved records carry.
    gOptions.deal = 1;
    game->Replay();
    const std::string dealt = game->Text();
    const std::string path = temp / "actions.quorvel";
    // Each code is written to the same path as a game of one action and then opened by the running
    // game.
    for (uint32_t code = 1; code <= 90; ++code) {
        SCOPED_TRACE(code);
        kovMoveList file;
        kovMove action;
        action.MakeAction(code);
        file.Add(action);
        kovSaveGame record;
        // Name and deal match the running game, so what differs from one record to the next is the
        // action code alone.
        record.SetName(game->GameName());
        record.deal = 1;
        // The record borrows a list that lives in this loop body. The pointer is cleared again
        // once the file has been written, so the record does not keep hold of it.
        record.moves = &file;
        ASSERT_TRUE(kovSaveGame::Save(record, path.c_str()));
        record.moves = nullptr;
        const bool loaded = game->LoadGame(path.c_str());
        // These two codes must fail because the layout has no stock to refresh. Other codes may
        // load or fail, and a failure is then held to the check that follows.
        if (code == kovActionRefreshStockFromWastes || code == kovActionRefreshStockFromReserves) {
            EXPECT_FALSE(loaded);
        }
        // The history was emptied at the end of the previous round, so an untouched game has no
        // moves and still shows the dealt table.
        if (!loaded) {
            EXPECT_EQ(game->History(), 0u);
            EXPECT_EQ(game->Text(), dealt);
        }
        // A load that succeeded leaves its action in the history. The history is emptied first and
        // then replayed, which brings back the bare deal for the next code; in the other order the
        // action would be played again.
        game->EmptyHistory();
        game->Replay();
    }
}

// --- deals, fills and refreshes on laid tables ----------------------------------------------------

TEST_F(StockActions, DealsAndFillsOnLaidTables)
{
    // Each row lays a few cards on one shared layout of a stock, four tableau piles, two wastes
    // and a reserve, runs one action and reads back the piles it names.
    const struct {
        const char* name;
        const char* piles;
        uint32_t code;
        const char* layout;
        const char* expected; // the piles named, in this order, after the action
        // The texts of the named piles joined by bars, with nothing between two bars for an empty
        // pile. In the first row seven cards go round four piles: 8C to 5C in the first pass, then
        // 4C, 3C and 2C, and the third pass finds the stock empty.
        const char* shown;
    } cases[] = {
        {"three passes stop with the stock", "<STOCK><POSITION x='0' y='0'/></STOCK>",
         kovActionDealStockToTableau3, "S0=[2C] [3C] [4C] [5C] [6C] [7C] [8C]", "T0 T1 T2 S0",
         "8C 4C|7C 3C|6C 2C|"},
        {"fill closes up, then deals from the stock", "", kovActionFillMonteCarlo,
         "S0=[2C] [3C]; T0=AH; T2=AS", "T0 T1 T2", "AH|AS|[3C]"},
        {"a king opens the first space, a card goes onto it", "", kovActionDealSaliclaw,
         "S0=[7D] [KC]; T0=QH", "T0 T1 S0", "QH|KC|[7D]"},
        {"a card that is no king goes before the first space", "", kovActionDealSaliclaw,
         "S0=[7D]; T0=QH; T1=KC", "T0 T1 S0", "QH|KC 7D|"},
        {"five piles take one each", "", kovActionDealFivePiles, "S0=[2C] [3C] [4C]", "T0 T1 T2 T3",
         "4C|3C|2C|"},
        {"the first space takes one card", "", kovActionDealStockToSpace, "S0=[2C] [3C]; T0=AH",
         "T0 T1 T2", "AH|3C|"},
        {"only piles that hold cards", "", kovActionDealStockToNonSpace,
         "S0=[2C] [3C]; T1=AH; T3=AS", "T0 T1 T3 S0", "|AH 3C|AS 2C|"},
        {"the wastes go back, the last waste at the bottom", "", kovActionRefreshStockFromWastes,
         "W0=2C 3C; W1=4C 5C", "S0 W0 W1", "[5C] [4C] [3C] [2C]||"},
        {"tableau piles go back whole, the last on top", "", kovActionRefreshStockFromTableauPiles,
         "T0=2C 3C; T2=4C", "S0", "[2C] [3C] [4C]"},
        {"tableau cards go back one by one, last pile first", "", kovActionRefreshStockFromTableau,
         "T0=2C 3C; T2=4C", "S0", "[4C] [3C] [2C]"},
        {"fourteens: the first piles take the last piles", "", kovActionFillFourteens,
         "T0=2C; T1=; T2=3C; T3=4C 5C", "T0 T1 T2 T3", "2C|4C 5C||3C"},
        {"reserve card to waste, stock card to reserve", "", kovActionDealStockToReserveToWaste,
         "S0=[2C] [3C]; R0=KH", "W0 R0 S0", "KH|3C|[2C]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LaidGame game(Layout(std::string(kStock) + Tableau(4) + Wastes(2) +
                                 "<RESERVE><POSITION x='7' y='1.5'/></RESERVE>",
                             "<ACTION><STOCK limit='3'/></ACTION>"));
        game.Lay(c.layout);
        // The action is called by its code and not through a press, so the checks made at a click
        // have no part in these results.
        game.PerformAction(c.code, false);
        std::string shown;
        std::istringstream names(c.expected);
        for (std::string name; names >> name;)
            shown += game.Of(name[0], std::stoi(name.substr(1))) + "|";
        // Drops the bar after the last pile. If that pile is empty, the bar of the pile before it
        // stays, which is why some expected texts end in a bar.
        shown.pop_back();
        EXPECT_EQ(shown, c.shown) << TableText(game);
    }
}

TEST_F(StockActions, DealsBetweenTableauAndReservesByTheStockCount)
{
    // Algerian: more stock cards than tableau piles go to the reserves twice.
    const std::string body = Layout(std::string(kStock) + Tableau(3) +
                                        "<RESERVE count='2'><POSITION type='left' x='7' "
                                        "y='1.5'/></RESERVE>",
                                    "");
    // Three tableau piles and two reserves: the stock counts below are chosen to fall on either
    // side of these sizes.
    LaidGame game(body);
    game.Lay("S0=[2C] [3C] [4C] [5C]");
    // Four cards are more than three piles, so two rounds go to the reserves: 5C and 4C first,
    // then 3C and 2C on top of them.
    game.PerformAction(kovActionDealAlgerian, false);
    EXPECT_EQ(game.Of('R', 0), "5C 3C");
    EXPECT_EQ(game.Of('R', 1), "4C 2C");
    game.Lay("S0=[2C] [3C] [4C]");
    // Three cards are not more than three piles, so they go to the tableau, one to each, and the
    // last one, 2C, lands on T2.
    game.PerformAction(kovActionDealAlgerian, false);
    EXPECT_EQ(game.Of('T', 2), "2C");
    EXPECT_TRUE(game.reserves[0]->IsEmpty());
    // Cone: what is left after the tableau pass fits the reserves and goes there.
    game.Lay("S0=[2C] [3C] [4C] [5C] [6C]");
    // Five cards give 6C, 5C and 4C to the three piles, and the two that are left go to the two
    // reserves.
    game.PerformAction(kovActionDealCone, false);
    EXPECT_EQ(game.Of('R', 0), "3C");
    EXPECT_EQ(game.Of('R', 1), "2C");
}

TEST_F(StockActions, RedealsKeepTheirOrderRules)
{
    // Symbol and stock both carry a limit of 2, because the redeals do not count in the same
    // place: perseverance counts on the stock and the tableau redeal on the symbol.
    const std::string body =
        Layout(std::string(kStock) + Tableau(3) + "<SYMBOL><POSITION x='9' y='0'/></SYMBOL>",
               "<ACTION><SYMBOL limit='2'/><STOCK limit='2'/></ACTION>");
    {
        SCOPED_TRACE("cruel: piles of four get their own cards back");
        LaidGame game(body);
        game.Lay("T0=2C 3C 4C 5C; T1=6C 7C 8C 9C; T2=2D 3D");
        game.PerformAction(kovActionRedealCruel, false);
        EXPECT_EQ(game.Of('T', 0), "2C 3C 4C 5C");
        EXPECT_EQ(game.Of('T', 1), "6C 7C 8C 9C");
        EXPECT_EQ(game.Of('T', 2), "2D 3D");
        game.Lay("T0=2C 3C; T1=6C 7C 8C 9C; T2=2D 3D");
        // The piles are gathered with the last at the bottom, giving 2D 3D 6C 7C 8C 9C 2C 3C.
        // Fours are dealt from the upper end without changing their order, so T0 gets 8C 9C 2C 3C,
        // T1 the other four and T2 nothing.
        game.PerformAction(kovActionRedealCruel, false);
        EXPECT_EQ(game.Of('T', 0), "8C 9C 2C 3C");
        EXPECT_EQ(game.Of('T', 1), "2D 3D 6C 7C");
        EXPECT_EQ(game.Of('T', 2), "");
        // A card played back from a foundation leaves more than four a pile: the last pile
        // takes the rest and no card is left behind on the scratch pile.
        game.Lay("T0=2C 3C 4C 5C 6C; T1=7C 8C 9C TC; T2=2D 3D 4D 5D");
        // Thirteen cards are one more than three fours. After T0 and T1 have taken theirs from the
        // upper end, five are left, and the last pile must take them all.
        game.PerformAction(kovActionRedealCruel, false);
        EXPECT_EQ(game.Of('T', 0) + " | " + game.Of('T', 1) + " | " + game.Of('T', 2),
                  "3C 4C 5C 6C | 8C 9C TC 2C | 2D 3D 4D 5D 7C");
        EXPECT_TRUE(game.GetScratchPile()->IsEmpty());
    }
    {
        SCOPED_TRACE("perseverance: kings go to the bottom of their piles");
        LaidGame game(body);
        game.Lay("T0=5C KD 7C KS; T1=2C 3C 4C; T2=KH QH");
        // This redeal shuffles, so the test cannot name the resulting piles. It checks the rule
        // for kings and the number of cards instead.
        game.PerformAction(kovActionRedealPerseverance, false);
        EXPECT_EQ(game.stocks[0]->redealsUsed, 1u);
        for (int k = 0; k < 3; ++k) {
            // Set once a card that is no king has been passed on the way up. A king found after
            // that lies above another card and breaks the rule.
            bool other = false;
            for (uint32_t i = 0; i < game.stores[k]->GetCount(); ++i) {
                const bool king = game.stores[k]->CardAt(i)->IsKing();
                EXPECT_FALSE(king && other) << "a king above another card: " << game.Of('T', k);
                other = other || !king;
            }
        }
        // 4 + 3 + 2 cards were laid, and moving the kings must not lose or double one.
        EXPECT_EQ(game.stores[0]->GetCount() + game.stores[1]->GetCount() +
                      game.stores[2]->GetCount(),
                  9u);
    }
    {
        SCOPED_TRACE("rainbow and crescent move one card round each pile");
        LaidGame game(body);
        game.Lay("T0=2C 3C 4C; T1=5C");
        // Rainbow takes the top card to the bottom, so 4C goes under 2C. A pile of one card comes
        // out as it was.
        game.PerformAction(kovActionRedealRainbow, false);
        EXPECT_EQ(game.Of('T', 0), "4C 2C 3C");
        EXPECT_EQ(game.Of('T', 1), "5C");
        game.Lay("T0=[2C] 3C 4C");
        // Crescent goes the other way, bottom card to top, and the card that lay face down arrives
        // face up.
        game.PerformAction(kovActionRedealCrescent, false);
        EXPECT_EQ(game.Of('T', 0), "3C 4C 2C");
    }
    {
        SCOPED_TRACE("a redeal past the limit changes nothing");
        LaidGame game(body);
        game.Lay("T0=2C 3C; T1=4C");
        // Two redeals use up the limit of 2. The third call further down is the one under test.
        game.PerformAction(kovActionRedealTableau, false);
        game.PerformAction(kovActionRedealTableau, false);
        EXPECT_EQ(game.symbols[0]->redealsUsed, 2u);
        // Read after the second redeal, as the first two may change the table and the third must
        // not.
        const std::string table = TableText(game);
        game.PerformAction(kovActionRedealTableau, false);
        EXPECT_EQ(TableText(game), table);
        EXPECT_EQ(game.symbols[0]->marker, kovMarkerNoDeal);
    }
}

TEST_F(StockActions, RedealTableauFacesByTheStartCode)
{
    LaidGame game(Layout(Tableau(3, 0, "top") + "<SYMBOL><POSITION x='9' y='0'/></SYMBOL>",
                         "<ACTION><SYMBOL limit='1'/></ACTION>"));
    game.Lay("T0=2C 3C 4C; T1=5C 6C; T2=7C");
    // Six cards over three piles make two for each, which is enough to tell the lower card from
    // the top one.
    game.PerformAction(kovActionRedealTableau, false);
    for (int k = 0; k < 3; ++k) {
        const kovPile* pile = game.stores[k];
        ASSERT_EQ(pile->GetCount(), 2u);
        // The face is read from the start code "top" although the start count is 0: the redeal
        // turns the lower card down and leaves the top one up.
        EXPECT_TRUE(pile->CardAt(0)->faceDown) << game.Of('T', k);
        EXPECT_FALSE(pile->CardAt(1)->faceDown) << game.Of('T', k);
    }
}

// --- presses -------------------------------------------------------------------------------------

TEST_F(StockActions, PressesChooseTheActionOfThePileKind)
{
    // The tableau has a quick action but no empty one, and the foundations an empty action but no
    // quick one, so each press below shows which of the two was looked up.
    const std::string rules = "<ACTION><TABLEAU quick='movecardtotop'/><FOUNDATION "
                              "empty='dealstocktotableau'/></ACTION>";
    {
        SCOPED_TRACE("a left press in a right-quick game goes on to the pick-up");
        LaidGame game(Layout(std::string(kStock) + kFoundations + Tableau(2),
                             rules + "<KLUDGE type='rightquick'/>"));
        game.Lay("T0=2C 3C");
        // False tells the caller that the press was not used, so it can go on to pick up the card.
        // The pile must be unchanged for that.
        EXPECT_FALSE(game.Press(game.stores[0], 0));
        EXPECT_EQ(game.Of('T', 0), "2C 3C");
        EXPECT_TRUE(game.Press(game.stores[0], 0, true));
        EXPECT_EQ(game.Of('T', 0), "3C 2C");
    }
    {
        SCOPED_TRACE("an empty pile runs its kind's empty action, or nothing");
        LaidGame game(Layout(std::string(kStock) + kFoundations + Tableau(2), rules));
        game.Lay("S0=[2C] [3C]");
        // The tableau has no empty action, yet the press counts as taken. The stock is compared to
        // show that the foundations' deal was not run in its place.
        EXPECT_TRUE(game.Press(game.stores[0]));
        EXPECT_EQ(game.Of('S', 0), "[2C] [3C]");
        // Here the empty action exists and deals the stock to the tableau, top card first: 3C to
        // T0 and 2C to T1.
        EXPECT_TRUE(game.Press(game.foundations[0]));
        EXPECT_EQ(game.Of('T', 0), "3C");
        EXPECT_EQ(game.Of('T', 1), "2C");
    }
}

TEST_F(StockActions, CardToTopOncePerDeal)
{
    // Both rules allow one buried card per deal to be brought to the top. The draw rule also waits
    // until the redeals are used up.
    for (const char* kludge : {"merci", "draw"}) {
        SCOPED_TRACE(kludge);
        ActionGame* game = Start(
            Layout(std::string(kStock) + Tableau(4, 3) + "<SYMBOL><POSITION x='9' y='0'/></SYMBOL>",
                   std::string("<ACTION><SYMBOL action='redealtableau' "
                               "limit='1'/></ACTION><KLUDGE type='") +
                       kludge + "'/>"));
        ASSERT_NE(game, nullptr);
        kovPile* pile = game->stores[0];
        // The test calls the move directly and not through a press, so it has to set the selected
        // pile and card itself.
        game->currentPile = pile;
        game->selectedIndex = 2;
        // Index 2 is the top of three cards. The refusal must not use up the one move, since the
        // call for index 0 below still has to succeed.
        EXPECT_FALSE(game->MoveSelectedCardToTop()) << "the top card never uses the move";
        game->selectedIndex = 0;
        if (std::string(kludge) == "draw") {
            EXPECT_FALSE(game->MoveSelectedCardToTop()) << "not before the last redeal";
            game->symbols[0]->CountRedeal();
        }
        // The card is remembered before the move, so that the top card can be compared with the
        // very same card afterwards.
        const kovCard* buried = pile->CardAt(0);
        EXPECT_TRUE(game->MoveSelectedCardToTop());
        EXPECT_EQ(pile->TopCard(), buried);
        // The selection is set again, so that the refusal comes from the used move and not from
        // whatever the first move left selected.
        game->currentPile = pile;
        game->selectedIndex = 0;
        EXPECT_FALSE(game->MoveSelectedCardToTop()) << "once per deal";
        // A new start of the same deal gives the move back. For the draw rule the redeal is then
        // counted again, as that rule needs it used up.
        game->RestartGame();
        if (std::string(kludge) == "draw")
            game->symbols[0]->CountRedeal();
        game->currentPile = game->stores[0];
        game->selectedIndex = 0;
        EXPECT_TRUE(game->MoveSelectedCardToTop()) << "again after a restart";
        CloseCurrent();
    }
}

TEST_F(StockActions, TableauCardToFoundationGivesTheStockItsRedealsBack)
{
    LaidGame game(Layout(std::string(kStock) + kFoundations + Tableau(2) +
                             "<RESERVE><POSITION x='7' y='1.5'/></RESERVE>",
                         "<ACTION><STOCK limit='2'/></ACTION><KLUDGE type='amazons'/>"));
    game.Lay("T0=AC; R0=AD");
    // One redeal is counted by hand, so that there is something to give back.
    game.stocks[0]->CountRedeal();
    kovMove fromReserve;
    fromReserve.MakeCardsMove(0, kovLocation(kovLocation::kReserve, 0, 0),
                              kovLocation(kovLocation::kFoundation, 1, 0));
    // This calls just the step that follows a move of cards; no card changes its pile here. A card
    // from the reserve leaves the count at 1.
    game.AfterCardsMove(fromReserve);
    EXPECT_EQ(game.stocks[0]->redealsUsed, 1u);
    kovMove fromTableau;
    fromTableau.MakeCardsMove(0, kovLocation(kovLocation::kStore, 0, 0),
                              kovLocation(kovLocation::kFoundation, 0, 0));
    // The same target row, but the card comes from the tableau, and that sets the count back to 0.
    game.AfterCardsMove(fromTableau);
    EXPECT_EQ(game.stocks[0]->redealsUsed, 0u);
}

} // namespace

namespace {

TEST_F(StockActions, RowRedealsKeepTheRunAtTheLeftOfEachRow)
{
    // Four rows of four positions; each row keeps its run from the 2 up in one suit.
    const std::string body =
        Layout("<TABLEAU count='16'><POSITION type='left' x='0' y='1'/></TABLEAU>"
               "<SYMBOL><POSITION x='9' y='0'/></SYMBOL>",
               "<ACTION><SYMBOL limit='2'/></ACTION>");
    // By rows: 2C 3C 4C and a gap; 2D 5D, a gap and 8D; a gap and 6H 7H 8H; 9S, a gap, JS QS. The
    // runs from the 2 up are therefore 3, 1, 0 and 0 cards long.
    const char* const table = "T0=2C; T1=3C; T2=4C; T4=2D; T5=5D; T7=8D; T9=6H; T10=7H; "
                              "T11=8H; T12=9S; T14=JS; T15=QS";
    {
        SCOPED_TRACE("montana: the gap after the run stays, the rest of the row is dealt");
        LaidGame game(body);
        game.Lay(table);
        game.PerformAction(kovActionRedealMontana, false);
        for (int p = 0; p < 16; ++p) {
            // The gap comes right after the run: 0 + 3, 4 + 1, 8 + 0 and 12 + 0. The twelve
            // positions left take the runs and the shuffled rest.
            const bool gap = p == 3 || p == 5 || p == 8 || p == 12;
            EXPECT_EQ(game.stores[p]->IsEmpty(), gap) << "position " << p;
        }
        // The redealt cards are shuffled, so just the runs have places that can be named.
        EXPECT_EQ(game.Of('T', 0) + game.Of('T', 1) + game.Of('T', 2), "2C3C4C");
        EXPECT_EQ(game.Of('T', 4), "2D");
        EXPECT_EQ(game.symbols[0]->redealsUsed, 1u);
    }
    {
        SCOPED_TRACE("gaps: the aces come back and every empty position takes a card");
        LaidGame game(body);
        game.Lay(table);
        // Twelve cards are laid and the four aces join them, which makes 16 for 16 positions, so
        // no gap is left.
        game.PerformAction(kovActionRedealGaps, false);
        int aces = 0;
        for (int p = 0; p < 16; ++p) {
            ASSERT_EQ(game.stores[p]->GetCount(), 1u) << "position " << p;
            aces += game.stores[p]->TopCard()->IsAce() ? 1 : 0;
        }
        EXPECT_EQ(aces, 4);
        EXPECT_EQ(game.Of('T', 0) + game.Of('T', 1) + game.Of('T', 2), "2C3C4C");
    }
}

TEST_F(StockActions, AShuffleThatChangesNothingLeavesTheLaterRedealsAsTheReplayDealsThem)
{
    // Two piles of one card, redealt without limit: a redeal shuffles them back into their places about every second
    // click and records nothing. The redeals after it shuffle as the replay of the history,
    // which knows nothing of that click, shuffles them.
    ActionGame* game =
        Start(Layout(std::string(kStock) + Tableau(2, 1),
                     "<ACTION><STOCK quick='redealperseverance' empty='refreshstock'/></ACTION>"));
    ASSERT_NE(game, nullptr);
    // Counts the clicks that recorded nothing, the case this test is about.
    int unchanged = 0;
    for (int click = 0; click < 8; ++click) {
        const uint32_t before = game->History();
        // The stock still holds cards, so the press runs its quick action, the redeal, and not the
        // refresh.
        game->Press(game->stocks[0]);
        unchanged += game->History() == before ? 1 : 0;
    }
    // The shuffles decide whether the case comes up. Without one unchanged click and one real
    // redeal the comparison below would prove nothing.
    ASSERT_GT(unchanged, 0) << "no click left the table as it was";
    ASSERT_GT(game->History(), 0u) << "no click redealt";
    const std::string played = game->Text();
    // If an unrecorded click moved the shuffle on, the redeals after it would come out differently
    // here than when they were played.
    game->Replay();
    EXPECT_EQ(game->Text(), played);
}

// Four clicks against a limit of 3: the fourth must add neither to the history nor to the count.
TEST_F(StockActions, RedealClickPastTheLimitRecordsNothing)
{
    ActionGame* game = Start(EveryPileKind("redealtableau"));
    ASSERT_NE(game, nullptr);
    for (uint32_t i = 1; i <= 4; ++i)
        game->Press(game->symbols[0]);
    EXPECT_EQ(game->History(), 3u);
    EXPECT_EQ(game->symbols[0]->redealsUsed, 3u);
    // Undoing a redeal gives its count back.
    game->Undo();
    EXPECT_EQ(game->symbols[0]->redealsUsed, 2u);
}

} // namespace

namespace {

TEST_F(StockActions, UndoingTheCardThatResetTheRedealsTakesTheResetBack)
{
    std::string body = EveryPileKind("dealkingsway");
    // Inserts the rule just before the closing RULES tag; a length of 0 replaces nothing. It has
    // to stand inside the rules, where the other tests put theirs.
    body.replace(body.rfind("</RULES>"), 0, "<KLUDGE type='amazons'/>");
    ActionGame* game = Start(body);
    ASSERT_NE(game, nullptr);
    kovPile* stock = game->stocks[0];
    kovPile* pile = game->stores[0];
    // A deal that leaves an ace on top of the first tableau pile.
    for (int64_t deal = 1; deal < 1000 && !pile->TopCard()->IsAce(); ++deal) {
        // The history is still empty, so the replay does no more than deal the chosen number. The
        // search stops at the first deal that suits.
        gOptions.deal = deal;
        game->Replay();
    }
    ASSERT_TRUE(pile->TopCard()->IsAce()) << game->Text();
    game->Press(game->symbols[0]); // counts a redeal; nothing else to do on this table
    ASSERT_EQ(stock->redealsUsed, 1u);
    kovMove toFoundation;
    // The move names the card by its serial and its present place, the top of the first tableau
    // pile. An ace is needed because the foundation is empty.
    toFoundation.MakeCardsMove(static_cast<uint32_t>(pile->TopCard()->serial),
                               kovLocation(kovLocation::kStore, 0, pile->TopIndex()),
                               kovLocation(kovLocation::kFoundation, 0, 0));
    // Carried out by the game itself, so that the move enters the history together with its effect
    // on the redeals.
    game->ExecuteMove(&toFoundation, false);
    ASSERT_EQ(game->foundations[0]->GetCount(), 1u);
    EXPECT_EQ(stock->redealsUsed, 0u);
    game->Undo();
    // The undo must restore the count of 1 as well as the card. Otherwise playing the ace and
    // taking it back would give a free redeal.
    EXPECT_EQ(stock->redealsUsed, 1u);
    EXPECT_TRUE(game->foundations[0]->IsEmpty());
}

} // namespace

// Checks both sides of the bound on ten piles: nine cards empty the stock, and ten leave five of
// them in it.
TEST_F(StockActions, FivePilesDealAllOfNineCardsButOnlyFiveOfTen)
{
    // Nine cards or fewer are dealt out whole, one to each pile; more than nine deal five.
    const struct {
        const char* stock;
        const char* tableau; // T0 to T9 after the deal, the stock last
    } cases[] = {
        {"S0=[2C] [3C] [4C] [5C] [6C] [7C] [8C] [9C] [TC]", "TC|9C|8C|7C|6C|5C|4C|3C|2C||"},
        {"S0=[2C] [3C] [4C] [5C] [6C] [7C] [8C] [9C] [TC] [JC]",
         "JC|TC|9C|8C|7C||||||[2C] [3C] [4C] [5C] [6C]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock);
        // Ten piles give nine cards a pile each with one to spare, so T9 shows that the deal
        // stopped when the stock ran out.
        LaidGame game(Layout(std::string(kStock) + Tableau(10), ""));
        game.Lay(c.stock);
        game.PerformAction(kovActionDealFivePiles, false);
        std::string shown;
        for (int k = 0; k < 10; ++k)
            shown += game.Of('T', k) + "|";
        // The stock is added without a bar. After nine cards the text ends in two bars, one for 2C
        // on T8 and one for the empty T9, with nothing after them for the empty stock.
        shown += game.Of('S', 0);
        EXPECT_EQ(shown, c.tableau);
    }
}
