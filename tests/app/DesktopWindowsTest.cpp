// The application's windows on a desktop: frames kept across starts and brought back onto the
// screen, messages that open during start-up seen over the splash, help pages usable over the
// modal help centre, and Return pressing each dialog's obvious button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/kovInterface.h"
#include "app/kovMessageBox.h"
#include "library/ui/clDialog.h"
#include "platform/ModalResponder.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovDisplayList.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/view/kovResultListView.h"
#include "library/ui/clWindow.h"
#include "platform/Alert.h"
#include "platform/WebBrowser.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/WindowResource.h"
#include "support/AppHarness.h"

namespace {

using Desktop = testsupport::AppHarness;

QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The displays as the running program reports them.
void ListScreens(kovScopedDisplayList& displays)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        displays.list.push_back(
            {double(g.x()), double(g.y()), double(g.width()), double(g.height())});
    }
}

// The placement cases run again on a landscape and on a portrait screen (LARKSPIRE_TEST_SCREEN
// names the one the offscreen platform's configuration describes): a configuration the platform
// ignored would leave them on its square default, where a width taken for a height goes unseen.
TEST_F(Desktop, TheScreenHasTheShapeTheRunAskedFor)
{
    const char* shape = std::getenv("LARKSPIRE_TEST_SCREEN");
    if (shape == nullptr)
        GTEST_SKIP() << "the run asked for no screen of its own";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (std::string(shape) == "landscape")
        EXPECT_GT(screen.width(), screen.height());
    else
        EXPECT_LT(screen.width(), screen.height());
}

TEST_F(Desktop, WindowFramesStayWhereThePlayerLeftThemAcrossStarts)
{
    kovScopedDisplayList displays;
    ListScreens(displays);
    const QRect area = Area();
    mainWindow->show();
    playWindowWidget->show();
    QApplication::processEvents();
    gMainWindow.SetFrame(area.x() + 40, area.y() + 30, 500, 360);
    gScreenWindow.SetFrame(area.x() + 90, area.y() + 60, 560, 400);
    gScreenWindow.Show();
    QApplication::processEvents();
    const QRect mainFrame = mainWindow->frameGeometry();
    const QRect playFrame = playWindowWidget->frameGeometry();
    ASSERT_EQ(mainFrame.topLeft(), QPoint(area.x() + 40, area.y() + 30));

    // Each start restores what the last one saved: twenty of them move nothing. (With a title
    // bar, a frame restored as the client area's origin rose by its height every time.)
    for (int start = 0; start < 20; ++start) {
        SCOPED_TRACE(start);
        gInterface.SaveWindowFrames();
        mainWindow->move(0, 0);
        playWindowWidget->move(0, 0);
        gInterface.RestoreWindowFrames();
        QApplication::processEvents();
        ASSERT_EQ(mainWindow->frameGeometry(), mainFrame);
        ASSERT_EQ(playWindowWidget->frameGeometry(), playFrame);
    }
    // A game shown again within one run stays put as well.
    gScreenWindow.Hide();
    gScreenWindow.Show();
    QApplication::processEvents();
    EXPECT_EQ(playWindowWidget->frameGeometry(), playFrame);
}

TEST_F(Desktop, ARestoredWindowIsBroughtBackOntoTheScreen)
{
    kovScopedDisplayList displays;
    ListScreens(displays);
    const QRect area = Area();
    mainWindow->show();
    QApplication::processEvents();
    struct Case {
        const char* what;
        QRect stored; // frame origin, window size
    };
    const Case cases[] = {
        {"title bar above the screen", QRect(area.x() + 50, area.y() - 120, 400, 300)},
        {"hanging over the left edge", QRect(area.x() - 200, area.y() + 40, 400, 300)},
        {"hanging below the bottom", QRect(area.x() + 50, area.bottom() - 100, 400, 300)},
        {"larger than the screen",
         QRect(area.x(), area.y(), area.width() + 300, area.height() + 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gOptions.SetMainWindowFrame(clRect(c.stored.left(), c.stored.top(),
                                           c.stored.left() + c.stored.width(),
                                           c.stored.top() + c.stored.height()));
        gInterface.RestoreWindowFrames();
        QApplication::processEvents();
        const QRect frame = mainWindow->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " "
                                          << frame.width() << "x" << frame.height();
    }
    // A frame already on the screen is left exactly as it was.
    const QRect inside(area.x() + 20, area.y() + 20, 300, 200);
    gOptions.SetMainWindowFrame(clRect(inside.left(), inside.top(), inside.left() + inside.width(),
                                       inside.top() + inside.height()));
    gInterface.RestoreWindowFrames();
    QApplication::processEvents();
    EXPECT_EQ(mainWindow->frameGeometry().topLeft(), inside.topLeft());
    EXPECT_EQ(mainWindow->size(), inside.size());
}

// A window stored taller than the screen comes back as tall as the screen, title bar at its top,
// and as wide as it was.
TEST_F(Desktop, ARestoredWindowTallerThanTheScreenIsLimitedToItsHeight)
{
    kovScopedDisplayList displays;
    ListScreens(displays);
    const QRect area = Area();
    mainWindow->show();
    QApplication::processEvents();
    gOptions.SetMainWindowFrame(
        clRect(area.x() + 50, area.y() + 20, area.x() + 450, area.y() + 20 + area.height() + 300));
    gInterface.RestoreWindowFrames();
    QApplication::processEvents();
    const QRect frame = mainWindow->frameGeometry();
    EXPECT_EQ(frame.top(), area.top());
    EXPECT_EQ(frame.height(), area.height());
    EXPECT_EQ(mainWindow->width(), 400);
}

TEST_F(Desktop, AFirstGameOpensZoomedAndAnUnshownPlayWindowKeepsNoFrame)
{
    kovScopedDisplayList displays;
    ListScreens(displays);
    gOptions.SetGameWindowFrame(clRect());
    mainWindow->show();
    gInterface.RestoreWindowFrames();
    EXPECT_TRUE(playWindowWidget->windowState() & Qt::WindowMaximized);
    // Quitting before any game was shown stores no play window frame.
    gInterface.SaveWindowFrames();
    clRect frame;
    EXPECT_FALSE(gOptions.GetGameWindowFrame(&frame));
    // Once shown, its frame is kept, and all of it, title bar first, lies on the screen.
    gScreenWindow.Show();
    QApplication::processEvents();
    gInterface.SaveWindowFrames();
    ASSERT_TRUE(gOptions.GetGameWindowFrame(&frame));
    EXPECT_GE(frame.top, Area().top());
    EXPECT_GE(frame.left, Area().left());
}

// A play window left maximised comes back maximised at the next start, over the frame it had
// before (which un-maximising gives back); one left normal comes back normal.
TEST_F(Desktop, APlayWindowLeftZoomedComesBackZoomedOverItsNormalFrame)
{
    kovScopedDisplayList displays;
    ListScreens(displays);
    gOptions.SetPlayerName("Ann");
    const QRect area = Area();
    const QRect normal(area.x() + 70, area.y() + 50, 600, 420);
    for (const bool zoomed : {true, false}) {
        SCOPED_TRACE(zoomed ? "zoomed" : "normal");
        mainWindow->show();
        gScreenWindow.SetZoomed(false);
        gScreenWindow.SetFrame(normal.x(), normal.y(), normal.width(), normal.height());
        gScreenWindow.Show();
        QApplication::processEvents();
        gScreenWindow.SetZoomed(zoomed);
        QApplication::processEvents();
        ASSERT_EQ(playWindowWidget->isMaximized(), zoomed);
        gInterface.SaveWindowFrames();
        gOptions.SavePlayer();

        // Each next start: a play window made anew (whose decorations nobody knows before it is
        // shown), the player's options read again; the game shows it as it was left and the
        // program quits so again. Five starts keep the frame where it was (a maximised
        // window's normal geometry, turned into a frame with the decorations it has now, moved
        // at every start).
        for (int start = 0; start < 5; ++start) {
            SCOPED_TRACE(start);
            playWindowWidget = std::make_unique<QMainWindow>();
            playWindowWidget->resize(300, 200);
            gScreenWindow.Attach(playWindowWidget.get());
            gOptions.gameZoomed = !zoomed;
            gOptions.SetGameWindowFrame(clRect());
            ASSERT_TRUE(gOptions.LoadPlayer());
            gInterface.RestoreWindowFrames();
            EXPECT_EQ(bool(playWindowWidget->windowState() & Qt::WindowMaximized), zoomed);
            gScreenWindow.Show();
            QApplication::processEvents();
            EXPECT_EQ(playWindowWidget->isMaximized(), zoomed);
            gInterface.SaveWindowFrames();
            gOptions.SavePlayer();
            clRect stored;
            ASSERT_TRUE(gOptions.GetGameWindowFrame(&stored));
            EXPECT_EQ(stored,
                      clFrame(normal.x(), normal.y(), normal.width(), normal.height()).rect);
            EXPECT_EQ(gOptions.gameZoomed, zoomed);
        }
        // Un-maximised, it takes the frame it had before.
        gScreenWindow.SetZoomed(false);
        QApplication::processEvents();
        EXPECT_EQ(playWindowWidget->frameGeometry().topLeft(), normal.topLeft());
        EXPECT_EQ(playWindowWidget->size(), normal.size());
        gScreenWindow.Hide();
    }
}

TEST_F(Desktop, AMessageShownDuringStartUpIsNotHiddenByTheSplash)
{
    kovSplashScreen::GetTiming().minimum = 0.0;
    kovSplashScreen::GetTiming().spinFor = 0.0;
    {
        kovSplashScreen splash;
        splash.Show();
        ASSERT_NE(GetSplashScreen(), nullptr);
        QWidget* window = GetSplashScreen();
        ASSERT_TRUE(window->isVisible());
        // A window of the program's own (the main window) leaves the splash in front.
        mainWindow->show();
        EXPECT_TRUE(window->isVisible());
        // A message (any dialog or modal window) makes it step aside.
        QDialog message(mainWindow.get());
        message.setWindowModality(Qt::ApplicationModal);
        message.show();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(GetSplashScreen(), nullptr);
        message.hide();
        splash.Close();
    }
    kovSplashScreen::ResetTiming();
}

TEST_F(Desktop, HelpPagesOpenedOverAModalWindowCanBeUsedAndOutliveIt)
{
    auto modal = std::make_unique<QDialog>(mainWindow.get());
    modal->setWindowModality(Qt::ApplicationModal);
    modal->show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), modal.get());
    platform::qt::HelpViewer::ShowAnchor("contents");
    QApplication::processEvents();
    auto* viewer = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<QTextBrowser*>(w); browser && browser->isVisible())
                return browser;
        return static_cast<QTextBrowser*>(nullptr);
    }();
    // A window of the modal one: the one kind the modal window lets the player reach.
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parentWidget(), modal.get());
    EXPECT_TRUE(viewer->isWindow());
    // The modal window closes; the page stays up, a window of its own, where it was.
    const QRect frame = viewer->frameGeometry();
    modal->hide();
    QApplication::processEvents();
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->frameGeometry(), frame);
    modal.reset();
    ASSERT_TRUE(viewer->isVisible()) << "it did not go with the modal window";
    // Escape closes it.
    for (QAction* action : viewer->actions()) {
        if (action->shortcuts().contains(QKeySequence(Qt::Key_Escape)))
            action->trigger();
    }
    QApplication::processEvents();
    platform::qt::HelpViewer::Shutdown();
}

TEST_F(Desktop, ReturnPressesTheObviousButtonOfEachDialog)
{
    struct Case {
        const char* resource;
        const char* button;
    };
    const Case cases[] = {
        {"SelectDialog", "play"},     {"AddDialog", "add"},
        {"AddGamesDialog", "add"},    {"AddGroupDialog", "add"},
        {"StatisticsDialog", "done"}, {"HighScoresDialog", "done"},
        {"GroupEditor", "accept"},    {"PreferencesDialog", "accept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        std::unique_ptr<QWidget> window(platform::qt::LoadWindowResource(c.resource, nullptr));
        auto* dialog = qobject_cast<QDialog*>(window.get());
        ASSERT_NE(dialog, nullptr);
        QString pressed;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            QObject::connect(button, &QPushButton::clicked, dialog,
                             [&pressed, button] { pressed = button->objectName(); });
        }
        dialog->show();
        QApplication::processEvents();
        // Typed into a field of the dialog when it has one, else to the dialog.
        QWidget* target = dialog;
        if (auto* field = dialog->findChild<QLineEdit*>())
            target = field;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        EXPECT_EQ(pressed.toStdString(), c.button);
        dialog->hide();
    }
}

TEST_F(Desktop, AWebPageThatNoBrowserCanShowIsReportedWithItsAddress)
{
    platform::ScopedAlertSink alerts;
    {
        // With a browser: nothing to say.
        platform::ScopedWebBrowser browser;
        gInterface.OpenWebPage("index", nullptr);
        EXPECT_TRUE(alerts.Alerts().empty());
    }
    // Without one (the silent browser refuses everything), the player sees why.
    gInterface.OpenWebPage("cardsets", nullptr);
    gInterface.OpenURL("mailto:someone@example.org");
    ASSERT_EQ(alerts.Alerts().size(), 2u);
    EXPECT_NE(alerts.Alerts()[0].informative.find(platform::WebPageAddress("cardsets")),
              std::string::npos)
        << alerts.Alerts()[0].informative;
    // A mail address is named as one, to write to from a mail program.
    EXPECT_NE(alerts.Alerts()[1].informative.find("No mail program could be started to write to\n"
                                                  "someone@example.org"),
              std::string::npos)
        << alerts.Alerts()[1].informative;
}

TEST_F(Desktop, TheResultsTellWonFromLostGamesInTheirFirstColumn)
{
    kovResult won, lost;
    won.SetWon(3, 52, 1200);
    lost.SetLost(4, 10, 900);
    kovResultListView list;
    list.AddRow(&won);
    list.AddRow(&lost);
    clCell first;
    ASSERT_TRUE(list.FillCell(0, QStringLiteral("Icon"), first));
    EXPECT_FALSE(first.GetImage().isNull()) << "a won game carries the victory mark";
    clCell second;
    ASSERT_TRUE(list.FillCell(1, QStringLiteral("Icon"), second));
    EXPECT_TRUE(second.GetImage().isNull());
}

TEST_F(Desktop, AMessageOpensOverItsWindowNotInTheScreensCorner)
{
    const QRect area = Area();
    playWindowWidget->show();
    gScreenWindow.SetFrame(area.x() + area.width() / 3, area.y() + area.height() / 3, 420, 300);
    QApplication::processEvents();
    QPoint shownCentre;
    platform::ModalResponder::Push(
        {platform::ModalKind::Message, true, {}, [&shownCentre](void* object) {
             QWidget* sheet = static_cast<clDialog*>(object)->GetWindow();
             ASSERT_NE(sheet, nullptr);
             sheet->show();
             QApplication::processEvents();
             shownCentre = sheet->frameGeometry().center();
             sheet->hide();
         }});
    // A long text makes the sheet grow before it is shown.
    MessageBox("This game is lost! A message long enough to make the sheet grow before it is "
               "shown, which once pinned it to the corner where it was made.",
               gScreenWindow.GetWindow());
    const QPoint parentCentre = playWindowWidget->frameGeometry().center();
    EXPECT_LE((shownCentre - parentCentre).manhattanLength(), 40)
        << shownCentre.x() << "," << shownCentre.y() << " over " << parentCentre.x() << ","
        << parentCentre.y();
}

} // namespace
