/*
 * Builds a game from a piece of XML without the program around it. The constructor wraps the body
 * in its outer elements, reads the definition and creates the pack; Deal then shuffles and lays
 * out. The deal number and the game-over flag pass through the global gOptions, so two games in
 * one process share them.
 */
#include "DealtGame.h"

#include "CardNames.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"

#include <gtest/gtest.h>

namespace testsupport {

DealtGame::DealtGame(const std::string& body)
    : kovSolitaireGame(&info) // the record is a member: only its address is taken here
{
    info.width = 10;
    info.height = 6;
    deck = new kovDeck();
    graphics = new kovGraphics();
    graphics->deck = deck;
    const std::string text = "<QUORVEL><GAME name=\"Test\">" + body + "</GAME></QUORVEL>";
    EXPECT_TRUE(document.Parse(text.data(), static_cast<uint32_t>(text.size())));
    // The cursor has to stand on the GAME element when ReadDefinition takes over.
    document.ResetCursor();
    EXPECT_TRUE(document.FindElement("QUORVEL"));
    EXPECT_TRUE(document.FindElement("GAME"));
    try {
        ReadDefinition(&document, info.width, info.height);
    } catch (const char*) {
        // The constructor ends here without CreateDeck, so a test looks at refused before it
        // deals.
        refused = true;
        return;
    }
    EXPECT_TRUE(CreateDeck());
}

void DealtGame::Deal(int64_t number)
{
    // Shuffle takes no argument; the number is put into the options before it runs.
    gOptions.deal = number;
    // A new deal is a game in progress, whatever an earlier case of the process ended.
    gOptions.gameOver = false;
    Shuffle();
    DealLayout();
}

std::string DealtGame::Name(const kovCard* card, bool showFace)
{
    return showFace ? CardText(card, false) : CardName(card);
}

std::string DealtGame::Cards(const kovGroup* group, bool showFace)
{
    std::string text;
    for (uint32_t i = 0; i < group->GetCount(); ++i) {
        if (i > 0)
            text += ' ';
        text += Name(group->CardAt(i), showFace);
    }
    return text;
}

std::string DealtGame::PackOrder() const
{
    std::string text;
    for (int32_t i = 0; i < deck->GetCount(); ++i) {
        if (i > 0)
            text += ' ';
        text += Name(deck->GetCard(i), false);
    }
    return text;
}

} // namespace testsupport
