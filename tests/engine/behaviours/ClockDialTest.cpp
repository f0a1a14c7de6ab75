// The clock dial played with the pointer: twelve piles round the dial and the kings' pile in
// the centre, cards dragged to the pile of their rank, and undo giving back the table.

#include "support/GameHarness.h"
#include "support/LaidGame.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "library/clPoint.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::LaidGame;

namespace {

const char* const kRanks[] = {"ace",   "two",  "three", "four", "five",  "six", "seven",
                              "eight", "nine", "ten",   "jack", "queen", "king"};

// The dial as the built-in game lays it out: twelve piles round it, the kings' pile of four in
// the centre.
std::string ClockDefinition()
{
    std::string piles;
    for (int p = 0; p < 13; ++p) {
        const double x = p < 12 ? 0.5 + 1.1 * (p % 6) : 7.5;
        const double y = p < 12 ? 0.5 + 2.5 * (p / 6) : 2.5;
        piles += std::string("<TABLEAU><PILE size='") + (p < 12 ? "5" : "4") + "' base='" +
                 kRanks[p] + "'/><START count='4' face='" + (p < 12 ? "down" : "top") +
                 "'/><MOVE type='any' max='1'/><TARGET default='false'/>"
                 "<FILL default='false'/><POSITION x='" +
                 std::to_string(x) + "' y='" + std::to_string(y) +
                 "'/><SPREAD dy='0.05'/></TABLEAU>";
    }
    return "<GOAL object='samerank' scoring='samerank'/><CARDS decks='1'/>"
           "<LAYOUT width='9' height='6'>" +
           piles + "</LAYOUT><RULES><FORCE action='clock'/><LEGALITY type='clock'/></RULES>";
}

class ClockDial : public testsupport::GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        // Cards of a size, so that they lie where the pointer can reach them.
        gDisplay.SetLoadedCardSize(71, 96);
        gOptions.autosave = false;
        gOptions.animation = false;
        gOptions.dealanimation = false;
        gOptions.undoanimation = false;
        LoadRecord(ClockDefinition());
        game = StartGame<LaidGame>();
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override
    {
        GameHarness::TearDown();
        gDisplay.SetLoadedCardSize(0, 0);
    }

    clPoint PointOf(const std::string& pile, uint32_t index) const
    {
        const kovPile* p = game->Pile(pile);
        const kovCard* card = index < p->GetCount() ? p->CardAt(index) : &p->base;
        int32_t x = 0, y = 0;
        game->GetGraphics()->GetCardPosition(card, x, y);
        return clPoint(x + 3, y + 3);
    }

    // Presses on a card, drags it over a card of another pile and lets it go there.
    void Drag(const std::string& from, uint32_t index, const std::string& to, uint32_t onto)
    {
        const clPoint start = PointOf(from, index);
        const clPoint end = PointOf(to, onto);
        game->OnMouseDown(start);
        game->OnMouseDragged(clPoint(start.h + 10, start.v + 10));
        game->OnMouseDragged(end);
        game->OnMouseUp(end);
    }

    uint32_t History() const { return game->History()->GetCursor(); }

    LaidGame* game = nullptr;
};

// A king turned up round the dial goes to the centre, on top of the kings there whatever card
// of the centre it is dropped on; undo takes it back off the top.
TEST_F(ClockDial, UndoTakesAKingBackFromTheCentre)
{
    // Two kings there, so that the third does not end the game (the fourth loses it).
    game->Lay("T0=[2C] [3C] [4C] 5D; T1=[5C] [6C] [7C] 8D; T10=[8C] [9C] [TC] KD; "
              "T12=KS KC");
    const std::string before = game->Text();
    Drag("T10", 3, "T12", 0);
    ASSERT_EQ(History(), 1u) << game->Text();
    EXPECT_EQ(game->Pile("T12")->TopCard(), game->Pile("T12")->CardAt(2));
    game->Undo();
    EXPECT_EQ(game->Text(), before);
    game->Redo();
    game->Undo();
    EXPECT_EQ(game->Text(), before);
}

// A king of the centre is already home: it goes to no pile round the dial, and a card of
// another rank goes only to the pile of its rank.
TEST_F(ClockDial, KingsStayInTheCentre)
{
    game->Lay("T0=[2C] [3C] [4C] 5D; T4=[5C] [6C] [7C] 8D; T10=[8C] [9C] [TC] JS; "
              "T12=[KS] [KC] KH");
    const std::string before = game->Text();
    const struct {
        const char* from;
        uint32_t index;
        const char* to;
        bool moves;
    } cases[] = {
        {"T12", 2, "T10", false}, // the king out of the centre
        {"T12", 2, "T0", false},
        {"T10", 3, "T0", false}, // a jack onto the aces' pile
        {"T0", 3, "T4", true},   // the five to the fives' pile
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        game->Lay("T0=[2C] [3C] [4C] 5D; T4=[5C] [6C] [7C] 8D; T10=[8C] [9C] [TC] JS; "
                  "T12=[KS] [KC] KH");
        ASSERT_EQ(game->Text(), before);
        const uint32_t target = game->Pile(c.to)->TopIndex();
        Drag(c.from, c.index, c.to, target);
        EXPECT_EQ(History(), c.moves ? 1u : 0u) << game->Text();
    }
}

} // namespace
