/*
 * Sets up the game's scratch pile and drops its passing state. Undo clears the marks before the
 * base rules take the move back, while ClearTable empties the piles, both card groups and the
 * selection but leaves the marks alone.
 */
#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "table/kovGraphics.h"

kovSolitaireGame::kovSolitaireGame(kovGameInfo* info) : kovSolitaireTemplate(info)
{
    if (info == nullptr)
        throw "kovSolitaireGame::kovSolitaireGame";
    if (!scratchPile.Initialize(kScratchCapacity))
        throw "kovPile::Initialize";
}

kovSolitaireGame::~kovSolitaireGame() = default;

void kovSolitaireGame::Undo()
{
    ClearMarkedCards();
    kovSolitaireRules::Undo();
}

void kovSolitaireGame::ClearMarkedCards()
{
    for (int32_t i = 0; i < markedCount && i < kMaxMarkedCards; ++i) {
        kovCard* card = deck != nullptr ? deck->GetCard(markedCards[i]) : nullptr;
        // A serial without a card, or a card not shown, needs no redrawing; its mark still goes
        // with the count below.
        if (card == nullptr || !card->shown)
            continue;
        if (graphics != nullptr)
            graphics->ShowCard(card);
        for (int32_t p = 0; p < pileCount; ++p)
            if (piles[p] != nullptr && piles[p]->TopCard() == card)
                piles[p]->DrawHighlight(graphics);
    }
    // Only the count is reset; serials left in the array are ignored.
    markedCount = 0;
}

void kovSolitaireGame::ClearTable()
{
    for (int32_t p = 0; p < pileCount; ++p)
        if (piles[p] != nullptr)
            piles[p]->Clear();
    transferGroup.Clear();
    selectionGroup.Clear();
    currentPile = nullptr;
    dragShown = 0;
}
