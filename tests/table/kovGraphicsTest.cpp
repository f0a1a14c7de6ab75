// The card table view with the program's own card set: what each card's sprite shows and where,
// the order piles are stacked in, the drag image, tinted and inverted cards, the marker pool
// and the view's geometry.
#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>

#include <vector>

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovPile.h"
#include "engine/model/kovRuleCodes.h"
#include "library/clFrame.h"
#include "library/clImage.h"
#include "library/clRandom.h"
#include "platform/Folders.h"
#include "platform/Layer.h"
#include "platform/MediaClock.h"
#include "platform/qt/LayerRenderer.h"
#include "support/DealtGame.h"
#include "support/TempFolder.h"
#include "table/kovAnimation.h"
#include "table/kovCardBacks.h"
#include "table/kovCardLayer.h"
#include "table/kovCardSet.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"
#include "table/kovPlayWindowPort.h"

namespace {

// One tableau pile of five face-up cards on a 71 x 96 card set.
class TableView : public ::testing::Test {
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
        ASSERT_EQ(gDisplay.GetCardHeight(), 96u);
        kovAnimation::Clear();
        game = std::make_unique<testsupport::DealtGame>(
            "<LAYOUT><TABLEAU><START count='5' face='up'/><POSITION x='1' y='1'/>"
            "<SPREAD dy='0.2'/></TABLEAU></LAYOUT>");
        game->Deal(3);
        pile = game->PileAt(3, 0);
        ASSERT_NE(pile, nullptr);
        ASSERT_EQ(pile->GetCount(), 5u);
        pile->Layout();
        view = game->View();
    }
    void TearDown() override
    {
        game.reset();
        kovAnimation::Clear();
    }

    kovCard* Card(uint32_t i) const { return pile->CardAt(i); }
    kovCardLayer* Sprite(uint32_t i) const { return game->Deck()->GetLayer(Card(i)); }
    static clImage* Face(int32_t id) { return gDisplay.GetFaceSet()->GetImage(id); }

    // The table as painted once every step has ended.
    static QImage Painted()
    {
        const platform::Layer& table = *gDisplay.GetBackgroundLayer();
        return platform::LayerRenderer::RenderToImage(
            table, platform::CurrentMediaTime() + 10.0,
            QSize(int(gDisplay.GetWindowWidth()), int(gDisplay.GetWindowHeight())));
    }
    // Whether the painted table shows the picture with its top left at (x, y).
    static bool Shows(const QImage& frame, const clImage* picture, int x, int y)
    {
        for (int py = 5; py < picture->height - 5; py += 11) {
            for (int px = 5; px < picture->width - 5; px += 11) {
                const uint8_t* p = picture->PixelAddress(px, py);
                const QRgb c = frame.pixel(x + px, y + py);
                if (qRed(c) != p[1] || qGreen(c) != p[2] || qBlue(c) != p[3])
                    return false;
            }
        }
        return true;
    }

    testsupport::WorkingDirectoryGuard guard;
    kovScopedPlayWindow window;
    std::unique_ptr<testsupport::DealtGame> game;
    kovPile* pile = nullptr;
    kovGraphics* view = nullptr;
};

TEST_F(TableView, DrawnPileLiesBottomToTopAndRedrawingLiftsItAboveAll)
{
    view->DrawPile(pile);
    for (uint32_t i = 1; i < 5; ++i)
        EXPECT_LT(Sprite(i - 1)->layer->ZPosition(), Sprite(i)->layer->ZPosition()) << i;
    int32_t x = 0, y = 0;
    view->GetCardPosition(Card(4), x, y);
    EXPECT_TRUE(Shows(Painted(), Face(Card(4)->id), x, y));

    // A card drawn alone afterwards lies on top; drawing the pile again lifts its top card.
    view->DrawCard(Card(0));
    EXPECT_GT(Sprite(0)->layer->ZPosition(), Sprite(4)->layer->ZPosition());
    view->DrawPile(pile);
    EXPECT_GT(Sprite(4)->layer->ZPosition(), Sprite(0)->layer->ZPosition());

    // Hit tests: the top-left pixel counts, the first pixel past the right edge does not, and a
    // hidden card is never hit.
    EXPECT_TRUE(view->HitTestCard(Card(4), x, y));
    EXPECT_FALSE(view->HitTestCard(Card(4), x + 71, y));
    EXPECT_TRUE(view->HitTestCard(Card(4), x + 70, y + 95));
    view->HideCard(Card(4));
    EXPECT_FALSE(view->HitTestCard(Card(4), x, y));
    EXPECT_FALSE(Sprite(4)->layer->Present(platform::CurrentMediaTime() + 10.0).opacity > 0.0);
}

TEST_F(TableView, FaceDownJokerInvertedAndTintedCardsShowTheirPictures)
{
    view->DrawPile(pile);
    int32_t x = 0, y = 0;
    view->GetCardPosition(Card(4), x, y);

    // Turned face down: the current back, at once.
    Card(4)->faceDown = 1;
    view->FlipCard(Card(4));
    const clImage* back = gDisplay.GetBackSet()->GetBack(gDisplay.GetCurrentBack());
    EXPECT_TRUE(Shows(Painted(), back, x, y));
    Card(4)->faceDown = 0;
    view->FlipCard(Card(4));
    EXPECT_TRUE(Shows(Painted(), Face(Card(4)->id), x, y));

    // Cards hidden as jokers alternate the two jokers.
    const int32_t first = kovGraphics::NextJokerId();
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t joker = first ^ (i & 1);
        EXPECT_EQ(kovGraphics::NextJokerId(), joker);
        view->FadeInAsJoker(Card(4));
        EXPECT_TRUE(Shows(Painted(), Face(joker), x, y)) << i;
    }
    EXPECT_EQ(Card(4)->id, pile->TopCard()->id) << "the card itself stays what it is";

    // Inverted: every colour channel of the face turned over.
    view->FadeInCardCopy(Card(4));
    const clImage* face = Face(Card(4)->id);
    const QImage inverted = Painted();
    const uint8_t* p = face->PixelAddress(20, 30);
    EXPECT_EQ(qRed(inverted.pixel(x + 20, y + 30)), 255 - p[1]);
    EXPECT_EQ(qBlue(inverted.pixel(x + 20, y + 30)), 255 - p[3]);

    // Tinted red at half strength: halfway between the face and red.
    view->HighlightCard(Card(4), 0xFF0000, 128);
    const QImage tinted = Painted();
    const QRgb c = tinted.pixel(x + 20, y + 30);
    EXPECT_NEAR(qRed(c), (p[1] * 127 + 255 * 128) / 255, 2);
    EXPECT_NEAR(qGreen(c), p[2] * 127 / 255, 2);
}

TEST_F(TableView, DragImageStacksTheRunAFifthOfACardApart)
{
    kovGroup run;
    ASSERT_TRUE(run.Initialize(4));
    for (uint32_t i = 1; i < 5; ++i)
        run.AddCard(Card(i));
    view->CreateDragImage(&run);
    ASSERT_TRUE(kovGraphics::IsDragImageShown());
    const kovCardLayer* drag = view->GetDragLayer();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->width, 71);
    EXPECT_EQ(drag->height, 3 * 19 + 96);
    EXPECT_EQ(view->hotspotX, 35u);
    EXPECT_EQ(view->hotspotY, 9u);
    // Each card shows its top fifth, the last one all of it; below it nothing is drawn.
    const clImage* image = drag->image.get();
    for (uint32_t i = 0; i < 4; ++i) {
        const uint8_t* face = Face(run.CardAt(i)->id)->PixelAddress(30, 12);
        const uint8_t* shown = image->PixelAddress(30, int(i) * 19 + 12);
        EXPECT_EQ(shown[1], face[1]) << i;
        EXPECT_EQ(shown[3], face[3]) << i;
    }

    view->MoveDragImage(200, 150);
    EXPECT_EQ(drag->x, 200 - 35);
    EXPECT_EQ(drag->y, 150 - 9);
    EXPECT_TRUE(Shows(Painted(), Face(run.TopCard()->id), 165, 141 + 3 * 19));
    view->HideDragImage();
    EXPECT_FALSE(kovGraphics::IsDragImageShown());
    EXPECT_FALSE(Shows(Painted(), Face(run.TopCard()->id), 165, 141 + 3 * 19));
    // An idle table keeps no picture of a run no longer dragged.
    EXPECT_EQ(view->GetDragLayer(), nullptr);
}

TEST_F(TableView, MarkerPoolServesItsSpritesUntilTheNextReset)
{
    kovGraphics::ResetSymbolPool();
    // One sprite for each place marked, however often it is marked again.
    std::vector<kovCard> places(145);
    view->ShowSymbol(0, &places[0], false);
    view->ShowSymbol(1, &places[0], false);
    EXPECT_EQ(kovGraphics::SymbolPoolUsed(), 1u);
    for (uint32_t i = 0; i < 144; ++i)
        view->ShowSymbol(0, &places[i], false);
    EXPECT_EQ(kovGraphics::SymbolPoolUsed(), 144u);
    view->ShowSymbol(0, &places[144], false);
    view->ShowSymbolTinted(2, &places[144], 0, 128, false);
    EXPECT_EQ(kovGraphics::SymbolPoolUsed(), 144u) << "a used-up pool shows nothing more";
    view->ShowSymbol(9999, &pile->base, false);
    view->ShowBackground();
    EXPECT_EQ(kovGraphics::SymbolPoolUsed(), 0u);
    view->ShowSymbol(9999, &pile->base, false);
    EXPECT_EQ(kovGraphics::SymbolPoolUsed(), 0u) << "a symbol the set lacks takes no sprite";
}

// A marker shown before the table is drawn again leaves the table with that drawing, also when
// the next drawing needs fewer markers: a base rank the last deal chose (a "3" on an empty
// foundation) must not stay on the table dealt again.
TEST_F(TableView, MarkersShownBeforeTheTableIsDrawnAgainLeaveIt)
{
    kovGroup empty;
    ASSERT_TRUE(empty.Initialize(4));
    empty.SetPosition(0, 0, 3.0, 1.0);
    empty.marker = kovMarkerBlank;
    int32_t x = 0, y = 0;
    view->GetCardPosition(&empty.base, x, y);
    auto area = [&] { return Painted().copy(x, y, 71, 96); };
    view->ShowBackground();
    empty.DrawMarker(view);
    const QImage dealt = area();

    // The rank the pile's first card chose, drawn over its marker as the rules do.
    view->ShowSymbol(kovMarkerOfRank(3), &empty.base, false);
    ASSERT_NE(area(), dealt) << "the three is not shown";

    view->ShowBackground();
    empty.DrawMarker(view);
    EXPECT_EQ(area(), dealt);

    // Dealt again with the chosen rank still on the pile, which the rules then take back: the
    // pile's own marker replaces the three instead of lying over it.
    view->ShowBackground();
    empty.marker = kovMarkerOfRank(3);
    empty.DrawMarker(view);
    empty.marker = kovMarkerBlank;
    empty.DrawMarker(view);
    EXPECT_EQ(area(), dealt);
}

// A drawing that marks fewer places than the one before leaves no marker of the earlier drawing
// at the places it no longer marks, whichever sprites the new markers take.
TEST_F(TableView, APlaceNoLongerMarkedShowsNoMarkerAfterTheTableIsDrawnAgain)
{
    kovGroup first, second;
    ASSERT_TRUE(first.Initialize(4));
    ASSERT_TRUE(second.Initialize(4));
    first.SetPosition(0, 0, 3.0, 1.0);
    second.SetPosition(0, 0, 5.0, 1.0);
    const auto area = [&](const kovGroup& place) {
        int32_t x = 0, y = 0;
        view->GetCardPosition(&place.base, x, y);
        return Painted().copy(x, y, 71, 96);
    };
    view->ShowBackground();
    const QImage bareFirst = area(first), bareSecond = area(second);

    for (kovGroup* place : {&first, &second}) {
        view->ShowSymbol(kovMarkerOfRank(3), &place->base, false);
        place->marker = kovMarkerOfRank(3);
    }
    ASSERT_NE(area(first), bareFirst) << "the first mark is not shown";
    ASSERT_NE(area(second), bareSecond) << "the second mark is not shown";

    // Drawn again, with only the first place marked (with another symbol); then the same with
    // the second place alone.
    view->ShowBackground();
    view->ShowSymbol(kovMarkerBlank, &first.base, false);
    EXPECT_NE(area(first), bareFirst);
    EXPECT_EQ(area(second), bareSecond) << "the second place keeps the earlier drawing's mark";

    view->ShowBackground();
    view->ShowSymbol(kovMarkerOfRank(5), &second.base, false);
    EXPECT_EQ(area(first), bareFirst) << "the first place keeps the earlier drawing's mark";
    EXPECT_NE(area(second), bareSecond);
}

TEST_F(TableView, PileRectOfAnEmptyPileLeftOfTheFieldStartsAtItsEdge)
{
    kovGroup empty;
    ASSERT_TRUE(empty.Initialize(4));
    const int32_t left = gDisplay.GetCardX(0.0);
    empty.SetPosition(-left - 20, 0, 0.0, 1.0);
    clFrame frame;
    view->GetPileRect(&empty, frame);
    EXPECT_EQ(frame.origin.h, 0);
    EXPECT_EQ(frame.size.width, -20 + 71);
    EXPECT_EQ(frame.size.height, 96);
}

} // namespace

namespace {

TEST_F(TableView, RandomCardLandsInsideTheWindowAlsoWhenTheWindowIsSmall)
{
    SetRandomSeed(5);
    const int32_t across = Random() % (800 - 71);
    const int32_t down = Random() % (600 - 96);
    SetRandomSeed(5);
    view->ShowCardAtRandom(Card(2));
    EXPECT_TRUE(Shows(Painted(), Face(Card(2)->id), across, down));

    // A window no larger than a card leaves no room: the card lies at the corner.
    window.width = 60;
    window.height = 50;
    view->ShowCardAtRandom(Card(3));
    EXPECT_TRUE(Shows(Painted(), Face(Card(3)->id), 0, 0));
}

} // namespace
