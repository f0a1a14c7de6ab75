// The table follows the card size, the game and the window: after each change the field, the
// layout's place, the scroll range and the scroll position are those of the new state, and every
// pile can be seen or scrolled to. Driven through the real interface object, play field widget
// and built-in games.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMouseEvent>

#include <sstream>
#include <string>
#include <unistd.h>

#include "app/kovInterface.h"
#include "app/kovPlayField.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovPile.h"
#include "library/clFrame.h"
#include "library/clImage.h"
#include "platform/TimerService.h"
#include "platform/Folders.h"
#include "platform/Layer.h"
#include "support/AppHarness.h"
#include "support/TempFolder.h"
#include "table/kovAnimation.h"
#include "platform/qt/QtPlatformImage.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"

namespace {

class TableFit : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        // Card sets are found in the working folder.
        ASSERT_EQ(chdir(platform::ResourceFolder().c_str()), 0);
        gOptions.SetCardSetName("quorvel.cards");
        gOptions.SetCardBacksName("quorvel.cards");
        gOptions.SetCardSymbolsName("quorvel.cards");
        gOptions.ScanCardSets();
        gOptions.minsize = gOptions.maxsize = 0;
        gOptions.forcevirtual = false;
        gOptions.autosave = false;
        gOptions.confirm = false;
        gOptions.prompt = false;
        gOptions.animation = false;
        gOptions.dealanimation = false;
        gOptions.autoscroll = true;
        gOptions.gameListActive = false;
        gOptions.SetFadeBackground(0x006E2E);
        ASSERT_NE(kovGameInfo::LoadGames((platform::ResourceFolder() + "/lark1.kovgames").c_str(),
                                         nullptr),
                  nullptr);

        field = new kovPlayField();
        playWindowWidget->setCentralWidget(field);
        gInterface.BindPlayField(field);
        playWindowWidget->show();
        Resize(1000, 700);
        ASSERT_TRUE(gDisplay.Initialize());
    }

    void TearDown() override
    {
        if (gCurrentGame != nullptr)
            CloseCurrent();
        gInterface.BindPlayField(nullptr);
        AppHarness::TearDown();
        kovAnimation::Clear();
        kovGameInfo::FreeAll();
        gOptions.fieldScroll = 0;
    }

    // The play field widget at this size.
    void Resize(int width, int height)
    {
        playWindowWidget->resize(width + 200, height + 200);
        QApplication::processEvents();
        const QSize frame = playWindowWidget->size() - field->size();
        playWindowWidget->resize(width + frame.width(), height + frame.height());
        QApplication::processEvents();
        ASSERT_EQ(field->width(), width);
        ASSERT_EQ(field->height(), height);
    }

    // Starts the named built-in game the way the game list does, in place of the one running.
    kovSolitaireGame* Start(const char* name)
    {
        if (gCurrentGame != nullptr)
            CloseCurrent();
        kovGameInfo* info = kovGameInfo::Find(name);
        if (info == nullptr) {
            ADD_FAILURE() << "no game " << name;
            return nullptr;
        }
        gOptions.SetGameName(info->name.GetString());
        auto* started = new kovSolitaireGame(info);
        gCurrentGame = started;
        if (!started->Initialize()) {
            delete started;
            gCurrentGame = nullptr;
            ADD_FAILURE() << name << " does not start";
            return nullptr;
        }
        game = started;
        QApplication::processEvents();
        return game;
    }

    // What a fresh choice gives for the widget as it is: the largest mode whose layout fits.
    static uint32_t AutomaticWidth(int width, int height, const kovGameInfo& info)
    {
        for (int mode = 1; mode <= 5; ++mode)
            if (info.width * int64_t(kovDisplay::GetModeWidth(mode)) <= width &&
                info.height * int64_t(kovDisplay::GetModeHeight(mode)) <= height)
                return kovDisplay::GetModeWidth(mode);
        return kovDisplay::GetModeWidth(5);
    }

    // The field, the layout's place, the scroll range and flag, and every pile: inside the
    // field, and inside the widget at the scroll position when the field fits.
    std::string CheckTable() const
    {
        std::ostringstream problems;
        const int w = field->width();
        const int h = field->height();
        const int fieldWidth = gDisplay.GetFieldWidth();
        const int fieldHeight = gDisplay.GetFieldHeight();
        const int cardWidth = int(gDisplay.GetCardWidth());
        const int cardHeight = int(gDisplay.GetCardHeight());
        const int layoutWidth = int(gDisplay.GetLayoutColumns()) * cardWidth;
        const int layoutHeight = int(gDisplay.GetLayoutRows()) * cardHeight;
        if (fieldWidth < w || fieldHeight < h)
            problems << "field " << fieldWidth << "x" << fieldHeight
                     << " smaller than the window; ";
        // The field is the window where the layout fits, and no more than the layout with its
        // margin where it does not.
        const int slackX = 2 * (cardWidth / int(kovDisplay::kMarginPart));
        const int slackY = 2 * (cardHeight / int(kovDisplay::kMarginPart));
        if (layoutWidth <= w ? fieldWidth != w : fieldWidth > layoutWidth + slackX)
            problems << "field width " << fieldWidth << " for a layout of " << layoutWidth << " in "
                     << w << "; ";
        if (layoutHeight <= h ? fieldHeight != h : fieldHeight > layoutHeight + slackY)
            problems << "field height " << fieldHeight << " for a layout of " << layoutHeight
                     << " in " << h << "; ";
        if (gDisplay.GetCardX(0) != (fieldWidth - layoutWidth) / 2 ||
            gDisplay.GetCardY(0) != (fieldHeight - layoutHeight) / 2 || gDisplay.GetCardX(0) < 0 ||
            gDisplay.GetCardY(0) < 0)
            problems << "layout origin " << gDisplay.GetCardX(0) << "," << gDisplay.GetCardY(0)
                     << "; ";
        const bool larger = fieldWidth > w || fieldHeight > h;
        if (bool(gOptions.fieldScroll) != larger)
            problems << "scroll flag " << gOptions.fieldScroll << "; ";
        if (field->MaxScrollX() != fieldWidth - w || field->MaxScrollY() != fieldHeight - h)
            problems << "scroll range " << field->MaxScrollX() << "," << field->MaxScrollY()
                     << "; ";
        if (field->ScrollX() < 0 || field->ScrollX() > field->MaxScrollX() ||
            field->ScrollY() < 0 || field->ScrollY() > field->MaxScrollY())
            problems << "scroll position " << field->ScrollX() << "," << field->ScrollY() << "; ";
        const clImage* image = gDisplay.GetFieldImage();
        const platform::SizeF bounds = gDisplay.GetBackgroundLayer()->Bounds();
        if (image->width != gDisplay.FieldImageWidth() || image->height != fieldHeight ||
            bounds.width != fieldWidth || bounds.height != fieldHeight)
            problems << "background " << image->width << "x" << image->height << ", layer "
                     << bounds.width << "x" << bounds.height << "; ";
        for (int32_t i = 0; i < game->pileCount; ++i) {
            clFrame rect;
            game->GetGraphics()->GetPileRect(game->piles[i], rect);
            const int left = rect.origin.h, top = rect.origin.v;
            const int right = left + rect.size.width, bottom = top + rect.size.height;
            if (left < 0 || top < 0 || right > fieldWidth || bottom > fieldHeight)
                problems << "pile " << i << " at " << left << "," << top << "-" << right << ","
                         << bottom << " outside the field; ";
            else if (!larger && (right > w || bottom > h))
                problems << "pile " << i << " cut off by the window; ";
        }
        return problems.str();
    }

    testsupport::WorkingDirectoryGuard guard;
    kovPlayField* field = nullptr;
    kovSolitaireGame* game = nullptr;
};

TEST_F(TableFit, HugeThenASmallerSizeOrAutomaticFitsTheTableAgain)
{
    ASSERT_NE(Start("Forty Thieves"), nullptr);
    const kovGameInfo& info = *game->GetGameInfo();
    EXPECT_EQ(CheckTable(), "");
    const uint32_t automatic = AutomaticWidth(1000, 700, info);
    EXPECT_EQ(gDisplay.GetCardWidth(), automatic);

    struct Step {
        int32_t mode;
        uint32_t cardWidth;
        bool scrolls;
    } steps[] = {
        {1, 150, true},        {5, 53, false}, {1, 150, true},
        {0, automatic, false}, {2, 120, true}, {4, 71, false},
    };
    for (const Step& step : steps) {
        gInterface.SetCardSize(step.mode);
        QApplication::processEvents();
        EXPECT_EQ(gDisplay.GetCardWidth(), step.cardWidth) << "mode " << step.mode;
        EXPECT_EQ(bool(gOptions.fieldScroll), step.scrolls) << "mode " << step.mode;
        EXPECT_EQ(CheckTable(), "") << "mode " << step.mode;
    }
}

// The choice is made against the window as it is: a larger window takes larger cards, a smaller
// one smaller cards, and the field follows both ways.
TEST_F(TableFit, AutomaticFollowsTheWindowBothWays)
{
    ASSERT_NE(Start("Klondike"), nullptr);
    const kovGameInfo& info = *game->GetGameInfo();
    for (QSize size : {QSize(1300, 1000), QSize(700, 450), QSize(1100, 980), QSize(1000, 700)}) {
        Resize(size.width(), size.height());
        EXPECT_EQ(gDisplay.GetCardWidth(), AutomaticWidth(size.width(), size.height(), info))
            << size.width() << "x" << size.height();
        EXPECT_EQ(CheckTable(), "") << size.width() << "x" << size.height();
    }
    // A window the layout fits exactly takes that size; a pixel less in either direction does
    // not.
    for (int mode = 1; mode <= 4; ++mode) {
        const int width = int(info.width * kovDisplay::GetModeWidth(mode));
        const int height = int(info.height * kovDisplay::GetModeHeight(mode));
        if (width < 720)
            continue; // narrower than the play window can be made
        const struct {
            int w, h;
            uint32_t cardWidth;
        } fits[] = {
            {width, height, kovDisplay::GetModeWidth(mode)},
            {width - 1, height, kovDisplay::GetModeWidth(mode + 1)},
            {width, height - 1, kovDisplay::GetModeWidth(mode + 1)},
        };
        for (const auto& fit : fits) {
            Resize(fit.w, fit.h);
            EXPECT_EQ(gDisplay.GetCardWidth(), fit.cardWidth) << fit.w << "x" << fit.h;
            EXPECT_EQ(CheckTable(), "") << fit.w << "x" << fit.h;
        }
    }
}

TEST_F(TableFit, ALargeGameAfterASmallOneScrollsAndEveryPileCanBeReached)
{
    Resize(700, 440);
    ASSERT_NE(Start("Klondike"), nullptr);
    EXPECT_EQ(CheckTable(), "");
    ASSERT_NE(Start("Spider"), nullptr);
    EXPECT_EQ(CheckTable(), "");
    // Seven rows of the smallest card are more than the window is high.
    ASSERT_TRUE(gOptions.fieldScroll);
    ASSERT_GT(field->MaxScrollY(), 0);

    // The pointer at the bottom edge scrolls the field down, step by step, to its end: each
    // motion arms one step of the edge timer, whose time is moved on by hand.
    platform::ManualTimerService timers;
    platform::TimerService::Install(&timers);
    const QPointF at(field->width() / 2.0, field->height() - 4.0);
    for (int i = 0; i < 100 && field->ScrollY() < field->MaxScrollY(); ++i) {
        QMouseEvent move(QEvent::MouseMove, at, field->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        timers.Advance(0.02);
        QApplication::processEvents();
    }
    platform::TimerService::Install(nullptr);
    EXPECT_EQ(field->ScrollY(), field->MaxScrollY());
    EXPECT_EQ(CheckTable(), "");
}

TEST_F(TableFit, ANewGameIsShownFromTheTopLeftOfItsOwnField)
{
    Resize(700, 440);
    gInterface.SetCardSize(1);
    ASSERT_NE(Start("Spider"), nullptr);
    ASSERT_EQ(gDisplay.GetCardWidth(), 150u);
    field->ScrollTo(field->MaxScrollX(), field->MaxScrollY());
    ASSERT_GT(field->ScrollX(), 1000);

    gInterface.SetCardSize(0);
    EXPECT_EQ(CheckTable(), "") << "the position is kept inside the smaller field";
    gInterface.SetCardSize(1);
    field->ScrollTo(field->MaxScrollX(), field->MaxScrollY());
    ASSERT_NE(Start("Klondike"), nullptr);
    EXPECT_EQ(field->ScrollX(), 0);
    EXPECT_EQ(field->ScrollY(), 0);
    EXPECT_EQ(CheckTable(), "");
}

// A fade runs over the whole field: scrolled to its end, the window shows the field's own last
// rows, not the fade begun again at the window's edge.
TEST_F(TableFit, AScrolledTableShowsTheBackgroundOfTheWholeField)
{
    Resize(700, 440);
    gInterface.SetCardSize(1);
    ASSERT_NE(Start("Klondike"), nullptr);
    gOptions.SetFadeBackground(0x00FF00);
    gDisplay.DrawBackground();
    game->Refresh();
    field->ScrollTo(field->MaxScrollX(), field->MaxScrollY());
    const QImage frame = field->Frame();
    // The background as shown holds the field's only copy of its pixels.
    const platform::LayerContents picture = gDisplay.GetFieldPicture();
    ASSERT_NE(picture, nullptr);
    const QImage* whole = platform::qt::ToQImage(picture.get());
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->height(), gDisplay.GetFieldHeight());
    // A point of the bottom row right of the last column, where no card lies.
    const int x = field->width() - 2;
    const int y = field->height() - 1;
    // A fade is kept as one column, stretched across the field.
    ASSERT_EQ(whole->width(), 1);
    const QRgb expected = whole->pixel(0, y + field->ScrollY());
    const QRgb shown = frame.pixel(x, y);
    EXPECT_EQ(qGreen(shown), qGreen(expected));
    EXPECT_LT(qGreen(shown), 16) << "the bottom of the fade is black";
}

} // namespace
