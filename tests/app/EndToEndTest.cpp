// The main road as a player walks it, in process and offscreen: a first start asks the player's
// name, the start screen lists the games, a game started from it is won by dragging its cards,
// the victory dialog comes and goes, the statistics and the log hold the win, a game closed in
// play is kept and resumes at the next start, and quitting keeps the player. Screenshots of the
// main window, the play window and the victory dialog land in the build folder ("shots").
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovNameDialog.h"
#include "app/kovPlayField.h"
#include "app/kovRunApplication.h"
#include "app/kovSplashScreen.h"
#include "app/kovStartPage.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clXMLDocument.h"
#include "library/ui/clWindow.h"
#include "platform/Alert.h"
#include "platform/Folders.h"
#include "platform/MainQueue.h"
#include "platform/ModalResponder.h"
#include "platform/qt/QtMainQueue.h"
#include "table/kovAnimation.h"
#include "table/kovGraphics.h"

namespace {

using platform::ModalResponder;

// Four foundations and thirteen piles of four cards face up, on which any card may be put: every
// deal can be won by moving the cards that cover the next card up elsewhere.
const char* const kGamesFile = R"(<QUORVEL version="1.1">
  <GAME name="Open Parade" base="openparade" code="9100">
    <HELP icon="Klondike"/>
    <GOAL object="foundations" scoring="foundations"/>
    <CARDS decks="1"/>
    <LAYOUT width="15" height="7">
      <FOUNDATION count="4"><POSITION type="down" x="0" y="0" space="0.1"/></FOUNDATION>
      <TABLEAU count="13">
        <START count="4" face="up"/>
        <BUILD type="any"/>
        <MOVE type="any"/>
        <POSITION type="across" x="1.3" y="0" space="0.02"/>
        <SPREAD type="tableau"/>
      </TABLEAU>
    </LAYOUT>
    <RULES><AUTOPLAY type="none"/></RULES>
  </GAME>
</QUORVEL>)";

QApplication* EnsureApplication()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    static int argc = 1;
    static char name[] = "larkspire-test";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

void Pause(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    WaitFor([&] { return clock.elapsed() >= milliseconds; }, milliseconds + 100);
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        char here[1024];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        savedFolder = here;
        ModalResponder::Install();
        kovSplashScreen::GetTiming().minimum = 0.0;
        kovSplashScreen::GetTiming().spinFor = 0.0;
        shots = std::filesystem::path(platform::ResourceFolder()).parent_path() / "shots";
        std::filesystem::create_directories(shots);
    }

    void TearDown() override
    {
        if (delegate != nullptr)
            delegate->Quit();
        delegate.reset();
        platform::MainQueue::Discard();
        platform::QtMainQueue::Uninstall();
        ModalResponder::Uninstall();
        kovSplashScreen::ResetTiming();
        ASSERT_EQ(chdir(savedFolder.c_str()), 0);
    }

    // The player's games file, in the data folder where the catalogue looks for it.
    void WriteGamesFile()
    {
        ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
        ASSERT_TRUE(clDataFile::CreateFolder(nullptr));
        char folder[1024];
        ASSERT_TRUE(clDataFile::GetPath(folder, sizeof folder, nullptr));
        clXMLDocument document;
        ASSERT_TRUE(document.Parse(kGamesFile, static_cast<uint32_t>(std::strlen(kGamesFile))));
        ASSERT_TRUE(document.SaveCompressed((std::string(folder) + "/custom.kovgames").c_str()));
    }

    // What the run function does before its event loop, then the launch.
    void Start()
    {
        InstallApplicationPorts();
        ASSERT_TRUE(InitApplication(platform::ProgramPath().c_str()));
        // The cards jump to their places, so that a move is done when its event is.
        gOptions.animation = false;
        gOptions.dealanimation = false;
        delegate = std::make_unique<QuorvelSolitaireEngine>();
        delegate->ApplicationDidFinishLaunching();
    }

    void Quit()
    {
        delegate->Perform("Quit:", delegate->window);
        delegate.reset();
        kovAnimation::Clear();
    }

    void Shoot(QWidget* widget, const char* name)
    {
        ASSERT_NE(widget, nullptr);
        const std::string path = (shots / (std::string(name) + ".png")).string();
        EXPECT_TRUE(widget->grab().save(QString::fromStdString(path), "PNG")) << path;
    }

    kovStartPage* List() const { return dynamic_cast<kovStartPage*>(gCurrentGame); }
    kovSolitaireGame* Game() const { return dynamic_cast<kovSolitaireGame*>(gCurrentGame); }
    kovPlayField* Field() const { return delegate->screen->GetField(); }

    // A double click on the row of the game in the start screen's game view.
    void DoubleClickGame(const char* name)
    {
        QTreeView* view = delegate->games;
        ASSERT_NE(view, nullptr);
        QModelIndex row;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QModelIndex index = view->model()->index(r, 0);
            if (index.data().toString() == QString::fromUtf8(name))
                row = index;
        }
        ASSERT_TRUE(row.isValid()) << name << " is not listed";
        // The player scrolls the row into sight first: the window's toolbar leaves the list
        // less room.
        view->scrollTo(row);
        const QPoint at = view->visualRect(row).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        }
    }

    void Mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
    {
        kovPlayField* field = Field();
        const QPointF local(at.x() - field->ScrollX(), at.y() - field->ScrollY());
        QMouseEvent event(type, local, field->mapToGlobal(local), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(field, &event);
    }

    // Drags the top card of the pile onto the other pile, as the player does.
    void Drag(kovPile* from, kovPile* to)
    {
        int32_t x = 0, y = 0;
        Game()->GetGraphics()->GetCardPosition(from->TopCard(), x, y);
        clFrame target;
        Game()->GetGraphics()->GetPileRect(to, target);
        const QPoint start(x + 20, y + 20);
        const QPoint end(target.rect.left + 20, target.rect.top + 20);
        Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
        Mouse(QEvent::MouseMove, end, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
    }

    kovPile* Tableau(int32_t i) const { return Game()->PileAt(kovLocation::kStore, i); }
    kovPile* Foundation(int32_t i) const { return Game()->PileAt(kovLocation::kFoundation, i); }

    // The foundation the card goes up on, or null.
    kovPile* FoundationFor(const kovCard* card) const
    {
        for (int32_t f = 0; f < 4; ++f) {
            const kovCard* top = Foundation(f)->TopCard();
            if (top == nullptr
                    ? card->GetRank() == 1
                    : card->GetSuit() == top->GetSuit() && card->GetRank() == top->GetRank() + 1)
                return Foundation(f);
        }
        return nullptr;
    }

    // One step of play by mouse: a top card that fits a foundation goes up; otherwise the card
    // covering the nearest card that fits goes onto a pile that holds no card that fits.
    // False when no card fits anywhere.
    bool Step()
    {
        int best = -1;
        int32_t bestPile = -1;
        for (int32_t p = 0; p < 13; ++p) {
            kovPile* pile = Tableau(p);
            for (uint32_t i = 0; i < pile->GetCount(); ++i) {
                const int above = static_cast<int>(pile->GetCount() - 1 - i);
                if (FoundationFor(pile->CardAt(i)) != nullptr && (best < 0 || above < best)) {
                    best = above;
                    bestPile = p;
                }
            }
        }
        if (bestPile < 0)
            return false;
        kovPile* from = Tableau(bestPile);
        if (best == 0) {
            kovPile* to = FoundationFor(from->TopCard());
            const uint32_t before = to->GetCount();
            Drag(from, to);
            EXPECT_EQ(to->GetCount(), before + 1) << "a card refused by its foundation";
            return to->GetCount() == before + 1 || Game() == nullptr;
        }
        // Piles that hold no card that fits come first, then empty piles, then any other.
        for (int pass = 0; pass < 3; ++pass) {
            for (int32_t p = 0; p < 13; ++p) {
                kovPile* to = Tableau(p);
                bool holdsNeeded = false;
                for (uint32_t i = 0; i < to->GetCount(); ++i)
                    holdsNeeded = holdsNeeded || FoundationFor(to->CardAt(i)) != nullptr;
                const bool empty = to->GetCount() == 0;
                const int rank = empty ? 1 : holdsNeeded ? 2 : 0;
                if (p == bestPile || rank != pass)
                    continue;
                const uint32_t before = to->GetCount();
                Drag(from, to);
                if (to->GetCount() == before + 1)
                    return true;
            }
        }
        return false;
    }

    // Plays the game to its end by mouse; the number of cards sent up to the foundations.
    int PlayToTheEnd()
    {
        int up = 0;
        for (int steps = 0; steps < 2000 && Game() != nullptr; ++steps) {
            up = 0;
            for (int32_t f = 0; f < 4; ++f)
                up += static_cast<int>(Foundation(f)->GetCount());
            if (up == 52 || !Step())
                break;
            // The clock starts with the first move; a game counts once it shows a tenth.
            if (steps == 0)
                Pause(250);
        }
        return up;
    }

    std::string PlayerFile(const char* name) const
    {
        char folder[1024];
        clDataFile::GetPath(folder, sizeof folder, gOptions.PlayerFolder().c_str());
        return std::string(folder) + "/" + name;
    }

    std::unique_ptr<QuorvelSolitaireEngine> delegate;
    std::filesystem::path shots;
    std::string savedFolder;
};

TEST_F(EndToEnd, FirstStartWinCloseAndResume)
{
    WriteGamesFile();

    // --- a first start: no player yet, so the name dialog asks for one ----------------------
    std::string offeredName;
    ModalResponder::PushDialog(true, [&offeredName](void* object) {
        auto* dialog = dynamic_cast<kovNameDialog*>(static_cast<clDialog*>(object));
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->GetWindow()->findChild<QLineEdit*>("player");
        ASSERT_NE(field, nullptr);
        offeredName = field->text().toStdString();
        field->setText("Tester");
        Q_EMIT field->textEdited(field->text());
    });
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(ModalResponder::Runs().size(), 1u);
    EXPECT_EQ(ModalResponder::Runs()[0].text, "NameDialog");
    char login[64];
    kovNameDialog::GetLoginName(login, sizeof login);
    EXPECT_EQ(offeredName, login);
    EXPECT_STREQ(gOptions.player, "Tester");

    // --- the start screen ---------------------------------------------------------------------
    ASSERT_NE(List(), nullptr) << "the start screen is the current page; games " << gGameInfoCount
                               << " page "
                               << (gCurrentGame ? typeid(*gCurrentGame).name() : "none");
    EXPECT_TRUE(gOptions.gameListActive);
    EXPECT_TRUE(gMainWindow.IsVisible());
    EXPECT_FALSE(gScreenWindow.IsVisible());
    char title[256];
    ASSERT_TRUE(gMainWindow.GetTitle(title, sizeof title));
    EXPECT_STREQ(title, "Larkspire [Tester]");
    EXPECT_GE(List()->RowCount(), 1);
    Shoot(delegate->window, "main-window");

    // --- a game started from the list and won by dragging its cards ------------------------
    DoubleClickGame("Open Parade");
    ASSERT_NE(Game(), nullptr) << "a double click starts the game";
    EXPECT_FALSE(gOptions.gameListActive);
    EXPECT_TRUE(gScreenWindow.IsVisible());
    EXPECT_FALSE(gMainWindow.IsVisible());
    // The clock must show a tenth of a second for the game to count.
    Pause(250);
    Shoot(delegate->screen, "play-window");

    bool victoryShown = false;
    ModalResponder::Push({platform::ModalKind::Dialog, true, {}, [&](void* object) {
                              auto* dialog = static_cast<QDialog*>(object);
                              victoryShown = dialog->objectName() == "VictoryDialog";
                              dialog->resize(dialog->sizeHint());
                              Shoot(dialog, "victory-dialog");
                              if (auto* exit = dialog->findChild<QPushButton*>("exit"))
                                  exit->click();
                          }});
    EXPECT_EQ(PlayToTheEnd(), 52);
    WaitFor([&victoryShown] { return victoryShown; });
    EXPECT_TRUE(victoryShown) << [] {
        std::string runs;
        for (const auto& run : ModalResponder::Runs())
            runs += run.text + (run.answered ? " " : "(unanswered) ");
        return runs;
    }() << " time " << (gCurrentGame ? "game" : "none");
    // Leaving the victory dialog closes the play window in a later turn.
    ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    EXPECT_TRUE(gMainWindow.IsVisible());
    EXPECT_FALSE(gScreenWindow.IsVisible());

    std::ifstream log(PlayerFile("openparade.log"));
    std::string first, line;
    ASSERT_TRUE(std::getline(log, first)) << "the win is logged";
    EXPECT_EQ(first, "#QUORVEL V1");
    int results = 0;
    while (std::getline(log, line))
        results += line.empty() ? 0 : 1;
    EXPECT_EQ(results, 1);

    // --- the statistics show the win ------------------------------------------------------------
    // The catalogue holds the built-in games too: the game is chosen, not drawn at random.
    DoubleClickGame("Open Parade");
    ASSERT_NE(Game(), nullptr);
    bool statisticsShown = false;
    ModalResponder::PushDialog(true, [&statisticsShown](void* object) {
        statisticsShown = static_cast<QDialog*>(object)->objectName() == "StatisticsDialog";
    });
    ASSERT_TRUE(delegate->Perform("Statistics:", delegate->screen));
    EXPECT_TRUE(statisticsShown);
    kovStatistics statistics;
    statistics.Open("openparade", "Open Parade", false);
    const std::string summary = statistics.SummaryText(kovStatistics::kAllSet);
    EXPECT_NE(summary.find("W/L: 1 - 0"), std::string::npos) << summary;

    // --- one move, then the play window closed: the game is kept ------------------------------
    Pause(150);
    ASSERT_TRUE(Step());
    const uint32_t played = Game()->GetMoves()->GetCount();
    ASSERT_GE(played, 1u);
    ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
    ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    Quit();
    EXPECT_EQ(ModalResponder::Unanswered(), 0u);

    // --- a second start: the player is kept and the game resumes where it was left ----------
    ModalResponder::ClearRuns();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(ModalResponder::Runs().empty()) << "no name is asked once a player exists";
    EXPECT_STREQ(gOptions.player, "Tester");
    ASSERT_NE(List(), nullptr);
    ASSERT_NE(List()->GetSelectedGame(), nullptr) << "the last game played is selected";
    {
        // A damaged file handed to the program: a message, and the program goes on.
        const std::string damaged = PlayerFile("damaged.quorvel");
        std::ofstream(damaged) << "not a saved game";
        platform::ScopedAlertSink alertsSeen;
        delegate->OpenFiles({damaged});
        EXPECT_EQ(alertsSeen.Alerts().size(), 1u);
        EXPECT_NE(List(), nullptr);
    }
    ASSERT_TRUE(delegate->Perform("Play:", delegate->window));
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->GetMoves()->GetCount(), played)
        << "the closed game resumes from its autosave";
    Quit();
    EXPECT_FALSE(std::filesystem::exists(GetErrorFilePath()));
}

} // namespace
