// The status text of a running game: cards left in the stock and the waste, redeals left.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/game/kovApplicationPort.h"
#include "library/clString.h"

namespace {

// Builds the status texts from the piles and hands them to the application port. MeasureStatusText
// adds the panes, choosing them by the same tests that StatusTexts uses to decide which texts
// exist, so the two must be changed together. UpdateStatusText then fills those panes whenever it
// is called.
constexpr uint32_t kTextSize = 32;
constexpr uint32_t kStockWastePane = 2;
constexpr uint32_t kRedealPane = 3;

} // namespace

int32_t kovSolitaireGame::CountStockCards() const
{
    int32_t total = 0;
    for (int32_t i = 0; i < stockCount; ++i)
        total += static_cast<int32_t>(stocks[i]->GetCount());
    return total;
}

int32_t kovSolitaireGame::CountWasteCards() const
{
    int32_t total = 0;
    for (int32_t i = 0; i < wasteCount; ++i)
        total += static_cast<int32_t>(wastes[i]->GetCount());
    return total;
}

void kovSolitaireGame::StatusTexts(char* stockWaste, char* redeals, uint32_t size) const
{
    if (stockWaste == nullptr || redeals == nullptr || size == 0)
        return;
    // Both texts start out empty, and an empty text tells UpdateStatusText that there is nothing
    // to show.
    stockWaste[0] = 0;
    redeals[0] = 0;
    if (stockCount > 0 && wasteCount > 0)
        clString::Format(stockWaste, size, " Stock: %d  Waste: %d", CountStockCards(),
                         CountWasteCards());
    else if (stockCount > 0)
        clString::Format(stockWaste, size, " Stock: %d", CountStockCards());
    else if (wasteCount > 0)
        clString::Format(stockWaste, size, " Waste: %d", CountWasteCards());

    if ((stockCount > 0 && stockRedealLimit != 0) || (symbolCount > 0 && symbolRedealLimit != 0)) {
        // Piles that may be redealt without limit have no count of their own to add.
        int32_t left = 0;
        // Sums over piles with a limit of their own: stocks with 2 and 1 redeals left show 3.
        for (int32_t i = 0; i < stockCount; ++i)
            if (stocks[i]->redealLimit > 0)
                left += stocks[i]->RedealsLeft();
        for (int32_t i = 0; i < symbolCount; ++i)
            if (symbols[i]->redealLimit > 0)
                left += symbols[i]->RedealsLeft();
        clString::Format(redeals, size, " ReDeals: %d", left);
    }
}

void kovSolitaireGame::UpdateStatusText()
{
    char stockWaste[kTextSize];
    char redeals[kTextSize];
    StatusTexts(stockWaste, redeals, kTextSize);
    // An empty text leaves its pane untouched, which matters because that pane may not have been
    // added.
    if (stockWaste[0] != 0)
        GetApplicationPort().SetPaneText(kStockWastePane, stockWaste);
    // Without a stock or a waste there is no first text, so the redeal pane is added first and
    // takes its number.
    if (redeals[0] != 0)
        GetApplicationPort().SetPaneText(
            stockCount > 0 || wasteCount > 0 ? kRedealPane : kStockWastePane, redeals);
}

void kovSolitaireGame::MeasureStatusText()
{
    // Sample texts of the widest values fix the widths of the panes.
    if (stockCount > 0 && wasteCount > 0)
        GetApplicationPort().AddStatusPane(" Stock: 000  Waste: 000 ");
    else if (stockCount > 0)
        GetApplicationPort().AddStatusPane(" Stock: 000 ");
    else if (wasteCount > 0)
        GetApplicationPort().AddStatusPane(" Waste: 000 ");
    // Must come after the stock and waste pane, since the pane numbers follow the order of adding.
    if ((stockCount > 0 && stockRedealLimit != 0) || (symbolCount > 0 && symbolRedealLimit != 0))
        GetApplicationPort().AddStatusPane(" ReDeals: 0 ");
}
