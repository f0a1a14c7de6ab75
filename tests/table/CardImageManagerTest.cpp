// The card-image manager: the card size the setting, field and layout give, the field's size and
// the layout's place in it, the choice of face, back and symbol sets (exact or resampled), the
// card-size commands, the fallback to the default set, and the table backgrounds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

#include "CardSetFixtures.h"
#include "catalogue/kovOptions.h"
#include "library/clImage.h"
#include "platform/Alert.h"
#include "platform/Layer.h"
#include "platform/qt/LayerRenderer.h"
#include "platform/qt/QtPlatformImage.h"
#include "support/TempFolder.h"
#include "table/kovAnimation.h"
#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "table/kovCardSymbols.h"
#include "table/kovDisplay.h"

namespace {

using cardfixtures::Package;

uint32_t Rgb(const clImage* image, int x, int y)
{
    const uint8_t* p = image->PixelAddress(x, y);
    return uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The table background as the player sees it: the field picture put in the background layer
// and that layer rendered over the whole field.
QImage ShownBackground(kovDisplay& display)
{
    display.ShowFieldPicture();
    return platform::LayerRenderer::RenderToImage(
        *display.GetBackgroundLayer(), 0.0,
        QSize(display.GetFieldWidth(), display.GetFieldHeight()), Qt::magenta);
}

uint32_t Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// A resource folder of small card sets as the working directory, the options scanned from it,
// and every option these tests change put back afterwards.
class CardImageManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(temp.Path().c_str()), 0);
        saved = Snapshot();
        // The smallest mode, held by the test sets as it is: nothing to resample unless a test
        // asks for it.
        gOptions.minsize = gOptions.maxsize = 5;
        gOptions.forcevirtual = false;
        gOptions.gameListActive = false;
        gOptions.cardback = 0;
        // Two face sizes, backs of one of them, symbols of another.
        ASSERT_TRUE(Package({{71, 96}, {53, 72}}, {{71, 96}}, {{53, 72}}).Save("pair.cards"));
        ASSERT_TRUE(Package({{60, 80}, {80, 60}}, {{60, 80}}, {{60, 80}}).Save("even.cards"));
        ASSERT_TRUE(Package({{30, 40}}, {{30, 40}}, {{30, 40}}).Save("quorvel.cards"));
        Choose("pair.cards");
    }
    void TearDown() override { Restore(saved); }
    // A display for a window of the size, with the layout's cards loaded.
    static void Show(kovDisplay& display, uint32_t width, uint32_t height, uint32_t columns,
                     uint32_t rows)
    {
        display.Initialize();
        ASSERT_TRUE(display.SetWindowSize(width, height));
        display.SetLayoutSize(columns, rows);
        display.Reload();
    }

    void Choose(const char* file)
    {
        gOptions.SetCardSetName(file);
        gOptions.SetCardBacksName(file);
        gOptions.SetCardSymbolsName(file);
        gOptions.ScanCardSets();
    }

    struct Options {
        int64_t minsize, maxsize, background, color, defaultBackground, defaultColor, cardback;
        bool forcevirtual, gameListActive;
        std::string cardset, backs, symbols, image, defaultImage;
    };
    static Options Snapshot()
    {
        return Options{gOptions.minsize,
                       gOptions.maxsize,
                       gOptions.background,
                       gOptions.color,
                       gOptions.defaultBackground,
                       gOptions.defaultColor,
                       gOptions.cardback,
                       gOptions.forcevirtual,
                       gOptions.gameListActive,
                       gOptions.cardset,
                       gOptions.backs,
                       gOptions.symbols,
                       gOptions.image,
                       gOptions.defaultImage};
    }
    static void Restore(const Options& o)
    {
        gOptions.minsize = o.minsize;
        gOptions.maxsize = o.maxsize;
        gOptions.background = o.background;
        gOptions.color = o.color;
        gOptions.defaultBackground = o.defaultBackground;
        gOptions.defaultColor = o.defaultColor;
        gOptions.cardback = o.cardback;
        gOptions.forcevirtual = o.forcevirtual;
        gOptions.gameListActive = o.gameListActive;
        gOptions.SetCardSetName(o.cardset.c_str());
        gOptions.SetCardBacksName(o.backs.c_str());
        gOptions.SetCardSymbolsName(o.symbols.c_str());
        gOptions.SetBackgroundImage(o.image.c_str());
        gOptions.SetDefaultBackgroundImage(o.defaultImage.c_str());
    }

    testsupport::WorkingDirectoryGuard guard;
    testsupport::TempFolder temp;
    Options saved;
};

TEST_F(CardImageManager, WantedCardSizeFollowsTheSettingAndTheField)
{
    struct Case {
        int64_t minsize, maxsize;
        uint32_t columns, rows;
        int32_t fieldWidth, fieldHeight;
        uint32_t width, height;
    } cases[] = {
        {0, 0, 10, 4, 1000, 700, 90, 120},  // huge and large are too wide
        {0, 0, 7, 4, 1440, 900, 150, 200},  //
        {3, 2, 20, 10, 1000, 700, 90, 120}, // nothing fits: the smallest of the range
        {2, 3, 10, 4, 1000, 700, 150, 200}, // a reversed range chooses nothing
        {5, 2, 10, 4, 700, 500, 53, 72},    //
        {4, 4, 30, 30, 100, 100, 71, 96},   // one mode is taken whether it fits or not
    };
    for (const Case& c : cases) {
        kovDisplay display;
        display.Initialize();
        display.SetLayoutSize(c.columns, c.rows);
        display.SetFieldSize(c.fieldWidth, c.fieldHeight);
        gOptions.minsize = c.minsize;
        gOptions.maxsize = c.maxsize;
        uint32_t w = 150, h = 200;
        display.GetWantedCardSize(w, h);
        EXPECT_EQ(w, c.width) << c.minsize << "/" << c.maxsize << " " << c.columns;
        EXPECT_EQ(h, c.height) << c.minsize << "/" << c.maxsize << " " << c.columns;
    }
}

TEST_F(CardImageManager, FieldCoversTheWindowAndTheLayoutAtTheSmallestCard)
{
    struct Case {
        uint32_t windowWidth, windowHeight, columns, rows;
        bool forceVirtual;
        int32_t width, height;
    } cases[] = {
        {200, 150, 0, 0, false, 320, 200},
        {800, 600, 20, 10, false, 1060, 720},
        {600, 400, 0, 0, true, 720, 540},
        {800, 600, 0, 0, true, 800, 600},
    };
    for (const Case& c : cases) {
        gOptions.forcevirtual = c.forceVirtual;
        kovDisplay display;
        display.Initialize();
        display.SetWindowSize(c.windowWidth, c.windowHeight);
        if (c.columns != 0)
            display.SetLayoutSize(c.columns, c.rows);
        int32_t w = 0, h = 0;
        display.GetFieldSize(w, h);
        EXPECT_EQ(w, c.width) << c.windowWidth;
        EXPECT_EQ(h, c.height) << c.windowWidth;
    }
}

TEST_F(CardImageManager, LayoutIsCentredInTheField)
{
    struct Case {
        int32_t fieldWidth;
        uint32_t columns, cardWidth;
        double x;
        int32_t pixel;
    } cases[] = {
        {1000, 10, 90, 0, 50},
        {1000, 10, 90, 0.33, 80},
        {1000, 10, 90, 2.5, 275},
        {600, 10, 71, 0, -55}, // a layout wider than the field has a negative margin
    };
    for (const Case& c : cases) {
        kovDisplay display;
        display.Initialize();
        display.SetLayoutSize(c.columns, 4);
        display.SetFieldSize(c.fieldWidth, 700);
        display.SetLoadedCardSize(c.cardWidth, 120);
        EXPECT_EQ(display.GetCardX(c.x), c.pixel) << c.fieldWidth << " " << c.x;
    }
    kovDisplay display;
    display.Initialize();
    display.SetLayoutSize(10, 4);
    display.SetFieldSize(1000, 700);
    display.SetLoadedCardSize(90, 120);
    EXPECT_EQ(display.GetCardY(1.5), (700 - 480) / 2 + 180);
}

// Where the layout reaches past the window the field is the layout with a margin of an eighth of
// a card on both sides, the layout in its middle, across and down.
TEST_F(CardImageManager, AFieldLargerThanTheWindowHasAMarginOnBothSides)
{
    kovDisplay display;
    Show(display, 400, 300, 20, 8);
    const int32_t width = int32_t(display.GetCardWidth());
    const int32_t height = int32_t(display.GetCardHeight());
    ASSERT_GT(20 * width, 400);
    ASSERT_GT(8 * height, 300);
    const int32_t across = width / int32_t(kovDisplay::kMarginPart);
    const int32_t down = height / int32_t(kovDisplay::kMarginPart);
    ASSERT_GT(across, 0);
    EXPECT_EQ(display.GetFieldWidth(), 20 * width + 2 * across);
    EXPECT_EQ(display.GetFieldHeight(), 8 * height + 2 * down);
    EXPECT_EQ(display.GetCardX(0), across);
    EXPECT_EQ(display.GetCardY(0), down);
}

TEST_F(CardImageManager, LoadsTheExactSizeOrResamplesTheLargestSet)
{
    kovDisplay display;
    display.Initialize();
    gOptions.minsize = gOptions.maxsize = 4; // 71 x 96: set 0 as it is
    ASSERT_TRUE(display.LoadCardSet());
    EXPECT_EQ(display.GetFaceSet()->GetWidth(), 71);
    EXPECT_EQ(display.GetCardWidth(), 71u);
    EXPECT_EQ(display.GetFaceSet()->GetImage(0)->width, 71);
    // Backs match exactly; the symbols are resampled to the face size.
    EXPECT_EQ(display.GetBackSet()->GetWidth(), 71);
    EXPECT_EQ(display.GetSymbolSet()->GetWidth(), 71);
    EXPECT_EQ(display.GetSymbolSet()->GetSymbol(0)->height, 96);

    gOptions.minsize = gOptions.maxsize = 2; // 120 x 160: the largest set, resampled
    ASSERT_TRUE(display.LoadCardSet());
    EXPECT_EQ(display.GetFaceSet()->GetImage(0)->width, 120);
    EXPECT_EQ(display.GetCardHeight(), 160u);
    EXPECT_EQ(display.GetBackSet()->GetBack(0)->width, 120);
    EXPECT_EQ(Rgb(display.GetFaceSet()->GetImage(5), 60, 80), cardfixtures::Colour(5) & 0xFFFFFF);

    // Of two sets of equal area the earlier one is chosen.
    Choose("even.cards");
    uint32_t index = 9;
    EXPECT_FALSE(display.FindFaceSet(53, 72, index));
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(display.FindFaceSet(80, 60, index));
    EXPECT_EQ(index, 1u);
}

TEST_F(CardImageManager, CardSizeCommandsFixASetOrACustomSize)
{
    kovDisplay display;
    display.Initialize();
    display.SetSizeIndex(1);
    EXPECT_TRUE(display.IsFixedSet());
    EXPECT_EQ(display.GetFaceSet()->GetWidth(), 53);
    uint32_t w = 150, h = 200;
    display.GetWantedCardSize(w, h);
    EXPECT_EQ(w, 53u);

    display.SetCustomSize(100, 130);
    EXPECT_TRUE(display.IsCustomSize());
    EXPECT_FALSE(display.IsFixedSet());
    EXPECT_EQ(display.GetFaceSet()->GetImage(10)->width, 100);
    EXPECT_EQ(display.GetBackSet()->GetBack(display.GetCurrentBack())->height, 130);
    EXPECT_EQ(display.GetSymbolSet()->GetSymbol(15)->width, 100);
    display.Reload(); // keeps the custom size
    EXPECT_EQ(display.GetCardWidth(), 100u);

    gOptions.minsize = gOptions.maxsize = 5;
    display.SetAutoSize();
    EXPECT_FALSE(display.IsCustomSize());
    EXPECT_EQ(display.GetCardWidth(), 53u);
}

TEST_F(CardImageManager, ASetThatCannotBeLoadedFallsBackToTheDefaultSet)
{
    ASSERT_TRUE(cardset::PackageWriter::SaveBytes("broken.cards", "TPXD"));
    gOptions.SetCardSetName("broken.cards");
    gOptions.SetCardBacksName("gone.cards");
    gOptions.SetCardSymbolsName("gone.cards");
    kovDisplay display;
    display.Initialize();
    EXPECT_STREQ(gOptions.cardset, "quorvel.cards");
    EXPECT_STREQ(gOptions.backs, "quorvel.cards");
    EXPECT_STREQ(gOptions.symbols, "quorvel.cards");
    EXPECT_EQ(display.GetFaceSet()->GetCount(), 56);
    EXPECT_EQ(display.GetBackSet()->GetCount(), 4);
    EXPECT_EQ(display.GetSymbolSet()->GetCount(), 16);
}

// The chosen set, listed when it was good, is damaged or gone by the time it is loaded: the
// player is told once which set and file could not be shown and that the default set is shown,
// and the bitmap reader's own message does not come on top of it.
TEST_F(CardImageManager, AChosenSetThatCannotBeLoadedIsNamedOnceWithWhatIsShownInstead)
{
    // Every sheet of the file marked as compressed, which the reader refuses.
    const auto damageSheets = [] {
        std::string bytes = Package({{71, 96}, {53, 72}}, {{71, 96}}, {{53, 72}}).Bytes();
        for (size_t at = bytes.find("BM"); at != std::string::npos; at = bytes.find("BM", at + 1))
            if (at + 34 <= bytes.size() && bytes[at + 26] == 1 && bytes[at + 28] == 32)
                bytes[at + 30] = 1;
        ASSERT_TRUE(cardset::PackageWriter::SaveBytes("pair.cards", bytes));
    };
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"damaged sheets", damageSheets},
        {"file gone", [] { ASSERT_TRUE(std::filesystem::remove("pair.cards")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Package({{71, 96}, {53, 72}}, {{71, 96}}, {{53, 72}}).Save("pair.cards"));
        Choose("pair.cards");
        c.spoil();
        platform::ScopedAlertSink alerts;
        kovDisplay display;
        display.Initialize();
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        const std::string& text = alerts.Alerts()[0].informative;
        EXPECT_NE(text.find("\"Test Cards\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"pair.cards\""), std::string::npos) << text;
        EXPECT_NE(text.find("default card set (\"quorvel.cards\") is used instead"),
                  std::string::npos)
            << text;
        EXPECT_STREQ(gOptions.cardset, "quorvel.cards");
        EXPECT_EQ(display.GetFaceSet()->GetCount(), 56);
        EXPECT_EQ(display.GetBackSet()->GetCount(), 4);
        // The set now chosen loads without a word.
        display.Reload();
        EXPECT_EQ(alerts.Alerts().size(), 1u);
    }
}

TEST_F(CardImageManager, ChosenBackStaysWithinTheBackSet)
{
    gOptions.cardback = 9;
    kovDisplay display;
    display.Initialize();
    display.SelectBack(9);
    ASSERT_TRUE(display.LoadCardSet());
    EXPECT_EQ(display.GetBackCount(), 4u);
    EXPECT_EQ(display.GetCurrentBack(), 0u);
    display.SelectBack(3);
    EXPECT_EQ(display.GetCurrentBack(), 3u);
    EXPECT_EQ(gOptions.cardback, 3);
    display.SelectBack(4); // equal to the count: nothing
    EXPECT_EQ(display.GetCurrentBack(), 3u);
    EXPECT_EQ(gOptions.cardback, 3);
}

// The table holds the back it shows, not the set's others; a back chosen later is read then, in
// its own colour, and one that cannot be read leaves the shown back as it was.
TEST_F(CardImageManager, TheTableHoldsOnlyTheBackItShows)
{
    kovDisplay display;
    display.Initialize();
    ASSERT_TRUE(display.LoadCardSet());
    const kovCardBacks& backs = *display.GetBackSet();
    const auto held = [&backs] {
        std::string shown;
        for (int64_t i = 0; i < backs.GetCount(); ++i)
            shown += backs.GetBack(uint64_t(i)) != nullptr ? '+' : '-';
        return shown;
    };
    EXPECT_EQ(held(), "+---");
    display.SelectBack(2);
    EXPECT_EQ(held(), "--+-");
    ASSERT_NE(backs.GetBack(2), nullptr);
    EXPECT_EQ(Rgb(backs.GetBack(2), 5, 5), cardfixtures::Colour(2, 0x405060) & 0xFFFFFF);
    display.Reload(); // the same set again: the shown back stays, nothing else is read
    EXPECT_EQ(held(), "--+-");

    ASSERT_EQ(std::remove("pair.cards"), 0);
    display.SelectBack(1);
    EXPECT_EQ(display.GetCurrentBack(), 2u);
    EXPECT_EQ(gOptions.cardback, 2);
    EXPECT_EQ(held(), "--+-");
}

TEST_F(CardImageManager, BackgroundsSolidFadeTileAndStretch)
{
    // A 2 x 1 picture: red, blue.
    cardset::Pixels tile(2, 1);
    tile.At(0, 0) = 0xFFFF0000u;
    tile.At(1, 0) = 0xFF0000FFu;
    ASSERT_TRUE(cardset::PackageWriter::SaveBytes("tile.bmp", cardset::Bitmap32(tile)));

    kovDisplay display;
    display.Initialize();
    ASSERT_TRUE(display.SetWindowSize(5, 3));
    // The background covers the whole field (at least 320 x 200), not only the window.
    const int right = display.GetFieldWidth() - 1;
    const int last = display.GetFieldHeight() - 1;
    const clImage* field = display.GetFieldImage();

    // A fade and a solid colour are the same along a row: one column of pixels stretched.
    gOptions.SetFadeBackground(0x00FF00);
    display.DrawBackground();
    EXPECT_EQ(field->width, 1);
    EXPECT_EQ(field->height, display.GetFieldHeight());
    QImage shown = ShownBackground(display);
    for (const int x : {0, 4, right}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Rgb(shown, x, 0), 0x00FF00u);
        EXPECT_EQ(Rgb(shown, x, last / 2), uint32_t(255 * (last - last / 2) / last) << 8);
        EXPECT_EQ(Rgb(shown, x, last), 0x000000u);
    }

    gOptions.SetSolidBackground(0x123456);
    display.DrawBackground();
    shown = ShownBackground(display);
    EXPECT_EQ(Rgb(shown, 3, 2), 0x123456u);
    EXPECT_EQ(Rgb(shown, right, last), 0x123456u);

    // A picture is drawn at the field's size.
    gOptions.SetBackgroundImage("tile.bmp");
    gOptions.background = 4; // tiled from the top left
    display.DrawBackground();
    EXPECT_EQ(field->width, display.GetFieldWidth());
    shown = ShownBackground(display);
    EXPECT_EQ(Rgb(shown, 0, 2), 0xFF0000u);
    EXPECT_EQ(Rgb(shown, 3, 1), 0x0000FFu);
    EXPECT_EQ(Rgb(shown, 4, 0), 0xFF0000u);
    gOptions.background = 3; // stretched over the field
    display.DrawBackground();
    shown = ShownBackground(display);
    EXPECT_EQ(Rgb(shown, 0, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(shown, right, 1), 0x0000FFu);

    // Neither the picture nor the default one: solid green, kept in the options.
    gOptions.SetBackgroundImage("missing.png");
    gOptions.SetDefaultBackgroundImage("missing-too.png");
    display.DrawBackground();
    EXPECT_EQ(Rgb(ShownBackground(display), 2, 1), 0x00FF00u);
    EXPECT_EQ(gOptions.background, 1);
    EXPECT_EQ(gOptions.color, 0x00FF00);

    // Nothing is drawn while the game list shows.
    gOptions.SetSolidBackground(0x0000FF);
    gOptions.gameListActive = true;
    display.DrawBackground();
    gOptions.gameListActive = false;
    EXPECT_EQ(Rgb(ShownBackground(display), 2, 1), 0x00FF00u);
}

// A chosen background picture that cannot be shown is named once a run with why, and the table
// says what it shows instead; it is never passed over without a word.
TEST_F(CardImageManager, ABackgroundPictureThatCannotBeShownIsNamedWithWhy)
{
    cardset::Pixels tile(2, 1);
    tile.At(0, 0) = 0xFFFF0000u;
    tile.At(1, 0) = 0xFF0000FFu;
    ASSERT_TRUE(cardset::PackageWriter::SaveBytes("tile.bmp", cardset::Bitmap32(tile)));
    ASSERT_TRUE(cardset::PackageWriter::SaveBytes("junk.png", std::string(64, '\x07')));
    ASSERT_TRUE(cardset::PackageWriter::SaveBytes("empty.png", std::string()));
    std::filesystem::create_directories("folder.png");
    kovDisplay display;
    display.Initialize();
    ASSERT_TRUE(display.SetWindowSize(5, 3));
    const struct {
        const char* chosen;
        const char* fallback;
        const char* says;
    } cases[] = {
        {"junk.png", "tile.bmp",
         "The background picture \"junk.png\" cannot be shown: it is not a picture this program "
         "can read. The player's background picture is shown instead."},
        {"empty.png", "tile.bmp",
         "The background picture \"empty.png\" cannot be shown: it is empty. The player's "
         "background picture is shown instead."},
        {"folder.png", "missing.png",
         "The background picture \"folder.png\" cannot be shown: it is a folder. The table has a "
         "plain background instead."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        platform::ScopedAlertSink alerts;
        gOptions.SetDefaultBackgroundImage(c.fallback);
        gOptions.SetBackgroundImage(c.chosen);
        gOptions.background = 4;
        display.DrawBackground();
        ASSERT_FALSE(alerts.Alerts().empty());
        EXPECT_EQ(alerts.Alerts()[0].informative, c.says);
        const size_t told = alerts.Alerts().size();
        gOptions.SetBackgroundImage(c.chosen);
        gOptions.background = 4;
        display.DrawBackground();
        EXPECT_EQ(alerts.Alerts().size(), told) << "once a run";
    }
}

// A games file may ask for any layout: the field, and the background picture drawn at its size,
// stay within a fixed limit.
TEST_F(CardImageManager, AFieldIsNeverLargerThanItsLimit)
{
    kovDisplay display;
    display.Initialize();
    display.SetLayoutSize(100000, 60000);
    EXPECT_EQ(display.GetFieldWidth(), kovDisplay::kMaxFieldSide);
    EXPECT_EQ(display.GetFieldHeight(), kovDisplay::kMaxFieldSide);
    EXPECT_LE(display.GetFieldImage()->width, kovDisplay::kMaxFieldSide);
    EXPECT_LE(display.GetFieldImage()->height, kovDisplay::kMaxFieldSide);
}

// Counts the openings of card-set files in a folder, as the kernel reports them: what the
// display read, whatever became of the pictures it made (a freed picture's address can be
// handed out again, so addresses cannot tell).
class CardSetReads {
public:
    explicit CardSetReads(const std::string& folder)
        : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          // The closings too: the kernel folds an event into the one before it when both are
          // alike and unread, so two openings in a row would count as one.
          watch(fd >= 0 ? inotify_add_watch(fd, folder.c_str(), IN_OPEN | IN_CLOSE) : -1)
    {}
    ~CardSetReads()
    {
        if (fd >= 0)
            close(fd);
    }
    bool Ready() const { return watch >= 0; }
    // The card-set files opened since the last call, by name, in order.
    std::vector<std::string> Take()
    {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        while ((length = read(fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len > 0 ? event->name : "";
                if ((event->mask & IN_OPEN) != 0 && name.size() > 6 &&
                    name.compare(name.size() - 6, 6, ".cards") == 0)
                    names.push_back(name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int fd;
    int watch;
};

TEST_F(CardImageManager, AReloadOfTheCardsAlreadyHeldReadsNothingAgain)
{
    kovDisplay display;
    Show(display, 800, 600, 4, 3);
    CardSetReads reads(temp.Path());
    ASSERT_TRUE(reads.Ready());
    ASSERT_EQ(display.GetCardWidth(), 53u);
    display.Reload();
    display.LoadCardSet();
    EXPECT_EQ(reads.Take(), std::vector<std::string>{}) << "same file, set and size";

    struct Change {
        const char* what;
        std::function<void()> apply;
        uint32_t width; // of the faces then
        const char* file;
    };
    const Change changes[] = {
        {"another size", [] { gOptions.minsize = gOptions.maxsize = 4; }, 71, "pair.cards"},
        {"the same file written again",
         [] {
             ASSERT_TRUE(Package({{71, 96}, {53, 72}}, {{71, 96}}, {{53, 72}}).Save("pair.cards"));
             std::filesystem::last_write_time("pair.cards",
                                              std::filesystem::last_write_time("pair.cards") +
                                                  std::chrono::seconds(2));
         },
         71, "pair.cards"},
        {"another card set, scaled to the size", [this] { Choose("even.cards"); }, 71,
         "even.cards"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        reads.Take();
        display.Reload();
        // The faces, the backs and the symbols are each read again.
        EXPECT_EQ(reads.Take(), std::vector<std::string>(3, change.file));
        EXPECT_EQ(display.GetCardWidth(), change.width);
    }
}

TEST_F(CardImageManager, TheShownBackgroundHoldsTheTablesOnlyCopyUntilItIsDrawnAgain)
{
    // A picture background, field-sized: the costly case the single copy is for.
    cardset::Pixels tile(1, 1);
    tile.At(0, 0) = 0xFF123456u;
    ASSERT_TRUE(cardset::PackageWriter::SaveBytes("tile.bmp", cardset::Bitmap32(tile)));
    kovDisplay display;
    display.Initialize();
    ASSERT_TRUE(display.SetWindowSize(5, 3));
    clImage* field = display.GetFieldImage();
    gOptions.SetBackgroundImage("tile.bmp");
    gOptions.background = 4;
    display.DrawBackground();
    ASSERT_EQ(field->width, display.GetFieldWidth());

    const platform::LayerContents shown = display.GetFieldPicture();
    const QImage* picture = platform::qt::ToQImage(shown.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixel(4, 2), 0xFF123456u);
    EXPECT_FALSE(picture->hasAlphaChannel()) << "an opaque table is copied, not blended";
    EXPECT_EQ(field->pixels, nullptr) << "the picture keeps the one copy";
    EXPECT_EQ(display.GetFieldPicture(), shown);

    // Drawn again as a colour: a column, shown stretched; the old picture stays as it was.
    gOptions.SetSolidBackground(0x654321);
    display.DrawBackground();
    ASSERT_NE(field->pixels, nullptr);
    EXPECT_EQ(field->width, 1);
    EXPECT_EQ(Rgb(field, 0, 2), 0x654321u);
    const platform::LayerContents redrawn = display.GetFieldPicture();
    ASSERT_NE(redrawn, shown);
    EXPECT_EQ(platform::qt::ToQImage(redrawn.get())->pixel(0, 0), 0xFF654321u);
    EXPECT_EQ(platform::qt::ToQImage(shown.get())->pixel(0, 0), 0xFF123456u)
        << "a picture already shown stays as it was";
    EXPECT_EQ(Rgb(ShownBackground(display), display.GetFieldWidth() - 1, 2), 0x654321u);

    // And back to a picture: field-sized again.
    gOptions.background = 4;
    display.DrawBackground();
    EXPECT_EQ(field->width, display.GetFieldWidth());
    EXPECT_EQ(Rgb(ShownBackground(display), 3, 1), 0x123456u);
}

} // namespace
