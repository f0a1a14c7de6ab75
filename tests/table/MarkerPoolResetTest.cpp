// The markers of empty piles are sprites of one pool that every redraw of the table starts
// again. A marker shown before the redraw must leave the table with it: a base rank that the
// last deal chose (a "3" on an empty foundation) must not stay on a table dealt again.
#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>

#include "catalogue/kovOptions.h"
#include "engine/model/kovPile.h"
#include "engine/model/kovRuleCodes.h"
#include "platform/Folders.h"
#include "platform/Layer.h"
#include "platform/MediaClock.h"
#include "platform/qt/LayerRenderer.h"
#include "support/DealtGame.h"
#include "support/TempFolder.h"
#include "table/kovAnimation.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"
#include "table/kovPlayWindowPort.h"

namespace {

class MarkerPoolReset : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(platform::ResourceFolder().c_str()), 0);
        gOptions.SetCardSetName("quorvel.cards");
        gOptions.SetCardBacksName("quorvel.cards");
        gOptions.SetCardSymbolsName("quorvel.cards");
        gOptions.ScanCardSets();
        gOptions.minsize = gOptions.maxsize = 4;
        gOptions.gameListActive = false;
        ASSERT_TRUE(gDisplay.Initialize());
        kovAnimation::Clear();
        game = std::make_unique<testsupport::DealtGame>(
            "<LAYOUT><FOUNDATION><PILE base='any'/><POSITION x='1' y='1'/></FOUNDATION>"
            "</LAYOUT>");
        game->Deal(3);
        pile = game->PileAt(2, 0);
        ASSERT_NE(pile, nullptr);
        ASSERT_TRUE(pile->IsEmpty());
        view = game->View();
    }
    void TearDown() override
    {
        game.reset();
        kovAnimation::Clear();
    }

    // The pile's place on the table as painted once every step has ended.
    QImage PileArea() const
    {
        int32_t x = 0, y = 0;
        view->GetCardPosition(&pile->base, x, y);
        const QImage frame = platform::LayerRenderer::RenderToImage(
            *gDisplay.GetBackgroundLayer(), platform::CurrentMediaTime() + 10.0,
            QSize(int(gDisplay.GetWindowWidth()), int(gDisplay.GetWindowHeight())));
        return frame.copy(x, y, int(gDisplay.GetCardWidth()), int(gDisplay.GetCardHeight()));
    }

    testsupport::WorkingDirectoryGuard guard;
    kovScopedPlayWindow window;
    std::unique_ptr<testsupport::DealtGame> game;
    kovPile* pile = nullptr;
    kovGraphics* view = nullptr;
};

TEST_F(MarkerPoolReset, AMarkerShownBeforeTheTableIsRedrawnLeavesWithIt)
{
    view->ShowBackground();
    pile->DrawMarker(view);
    const QImage dealt = PileArea();

    // The rank the pile's first card chose, drawn over its marker as the rules do.
    view->ShowSymbol(kovMarkerOfRank(3), &pile->base, false);
    ASSERT_NE(PileArea(), dealt) << "the three is not shown";

    // The table drawn again, the pile's own marker on it: the three is gone.
    view->ShowBackground();
    pile->DrawMarker(view);
    EXPECT_EQ(PileArea(), dealt);
}

} // namespace
