// The victory dialog's random card: one card of the program-wide generator's choosing, face down
// one time in twelve, lands at a random place of the won game's table.
#include <gtest/gtest.h>

#include <memory>

#include <QImage>

#include <unistd.h>

#include "app/kovVictoryDialog.h"
#include "catalogue/kovOptions.h"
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
#include "table/kovCardSet.h"
#include "table/kovDisplay.h"
#include "table/kovPlayWindowPort.h"

namespace {

class VictoryRandomCard : public ::testing::Test {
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
            "<LAYOUT><TABLEAU><START count='1' face='up'/><POSITION x='1' y='1'/></TABLEAU>"
            "</LAYOUT>");
        game->Deal(3);
    }
    void TearDown() override
    {
        game.reset();
        kovAnimation::Clear();
    }

    // Whether the table, painted once every step has ended, shows the picture with its top left
    // at (x, y).
    static bool Shows(const clImage* picture, int x, int y)
    {
        const QImage frame = platform::LayerRenderer::RenderToImage(
            *gDisplay.GetBackgroundLayer(), platform::CurrentMediaTime() + 10.0,
            QSize(int(gDisplay.GetWindowWidth()), int(gDisplay.GetWindowHeight())));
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
};

TEST_F(VictoryRandomCard, AFaceDownCardOneTimeInTwelveElseAnyCardOrJoker)
{
    int width = 0;
    int height = 0;
    GetPlayWindowPort().GetClientSize(width, height);
    const clImage* back = gDisplay.GetBackSet()->GetBack(gDisplay.GetCurrentBack());
    ASSERT_NE(back, nullptr);
    // The first seeds whose first draw turns the card face down, and whose second draw picks a
    // card, a joker.
    struct Case {
        const char* kind;
        bool (*fits)(int32_t first, int32_t second);
    } cases[] = {
        {"face down", [](int32_t first, int32_t) { return first % 12 == 0; }},
        {"a card",
         [](int32_t first, int32_t second) { return first % 12 != 0 && second % 54 < 52; }},
        {"a joker",
         [](int32_t first, int32_t second) { return first % 12 != 0 && second % 54 >= 52; }},
    };
    for (const Case& c : cases) {
        uint32_t seed = 1;
        int32_t first = 0;
        int32_t second = 0;
        for (;; ++seed) {
            SetRandomSeed(seed);
            first = Random();
            second = Random();
            if (c.fits(first, second))
                break;
        }
        const bool faceDown = first % 12 == 0;
        const clImage* picture = faceDown ? back : gDisplay.GetFaceSet()->GetImage(second % 54);
        ASSERT_NE(picture, nullptr) << c.kind;
        // The place takes the next two draws.
        SetRandomSeed(seed);
        for (int skip = faceDown ? 1 : 2; skip > 0; --skip)
            Random();
        const int32_t across = Random() % (width - picture->width);
        const int32_t down = Random() % (height - picture->height);

        kovVictoryDialog dialog;
        dialog.ShowRandomCard(); // no table view: nothing
        dialog.SetGraphics(game->View());
        SetRandomSeed(seed);
        dialog.ShowRandomCard();
        EXPECT_TRUE(Shows(picture, across, down)) << c.kind << ", seed " << seed;
    }
}

} // namespace
