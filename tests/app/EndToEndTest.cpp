// The main road as a player walks it, in process and offscreen, on the built-in games: a first
// start asks the player's name, the start screen lists the games, a game started from it with a
// prepared table is won by dragging its cards,
// the victory dialog comes and goes, the statistics and the log hold the win, a game closed in
// play is kept and resumes at the next start, and quitting keeps the player. Screenshots of the
// main window, the play window and the victory dialog land in the build folder ("shots").
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovNameDialog.h"
#include "app/kovPlayField.h"
#include "app/kovRunApplication.h"
#include "app/kovSplashScreen.h"
#include "app/kovHelpCenter.h"
#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/view/kovGameList.h"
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
#include "platform/PreferenceStore.h"
#include "platform/qt/QtMainQueue.h"
#include "table/kovAnimation.h"
#include "table/kovGraphics.h"

#include "support/AppFirstStart.h"
#include "support/QtApplication.h"
#include "support/ScopedHome.h"
#include "support/StackedTable.h"
#include "support/TempFolder.h"

namespace {

using platform::ModalResponder;

using testsupport::WaitFor;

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
        testsupport::EnsureApplication();
        // A first start: no player, no options and no results from an earlier case.
        platform::PreferenceStore::Application().Synchronize();
        home.emplace(homeFolder);
        ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
        gOptions.SetPlayerName("");
        gOptions.help = true; // a new installation greets with the help centre
        gOptions.SetMainWindowFrame(clRect{});
        gOptions.SetGameWindowFrame(clRect{});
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
        kovGameGroupFile::FreeGroups();
        home.reset();
        ASSERT_EQ(chdir(savedFolder.c_str()), 0);
    }

    // What the run function does before its event loop, then the launch; the cards jump to
    // their places, so that a move is done when its event is.
    void Start() { ASSERT_TRUE(testsupport::LaunchProgram(delegate)); }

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

    kovGameList* List() const { return dynamic_cast<kovGameList*>(gCurrentGame); }
    kovSolitaireGame* Game() const { return dynamic_cast<kovSolitaireGame*>(gCurrentGame); }
    kovPlayField* Field() const { return delegate->screen->GetField(); }

    static constexpr int kNameColumn = 1;

    // The names of the games the outline lists at its top level.
    std::vector<std::string> ListedGames() const
    {
        std::vector<std::string> names;
        QTreeView* view = delegate->games;
        for (int r = 0; view != nullptr && r < view->model()->rowCount(); ++r)
            names.push_back(view->model()->index(r, kNameColumn).data().toString().toStdString());
        return names;
    }

    // A double click on the row of the game in the start screen's game view.
    void DoubleClickGame(const char* name)
    {
        QTreeView* view = delegate->games;
        ASSERT_NE(view, nullptr);
        QModelIndex row;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QModelIndex index = view->model()->index(r, kNameColumn);
            if (index.data().toString() == QString::fromUtf8(name))
                row = index;
        }
        ASSERT_TRUE(row.isValid()) << name << " is not listed";
        // The player scrolls the row into sight first, however large the window is.
        view->scrollTo(row);
        QApplication::processEvents();
        const QPoint at = view->visualRect(row).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        }
    }

    // Drags the top card of the pile onto the other pile, as the player does.
    void Drag(kovPile* from, kovPile* to) { testsupport::DragTopCard(*delegate, from, to); }

    kovPile* Tableau(int32_t i) const { return Game()->PileAt(kovLocation::kStore, i); }
    kovPile* Cell(int32_t i) const { return Game()->PileAt(kovLocation::kReserve, i); }
    kovPile* Foundation(int32_t i) const { return Game()->PileAt(kovLocation::kFoundation, i); }

    int CardsUp() const
    {
        int up = 0;
        for (int32_t f = 0; f < 4; ++f)
            up += static_cast<int>(Foundation(f)->GetCount());
        return up;
    }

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

    // A prepared FreeCell table: the king and queen of spades cover the aces on the first
    // column, and every other column holds the rest lowest on top, so that once two moves free
    // the aces every card can go up in turn.
    void LayWinningTable()
    {
        testsupport::Table table(*Game());
        std::vector<std::string> rest;
        for (const char rank : std::string("23456789TJ"))
            for (const char suit : std::string("CDHS"))
                rest.push_back(std::string{rank, suit});
        for (const char* card : {"QC", "QD", "QH", "KC", "KD", "KH"})
            rest.emplace_back(card);
        // Column 1 + c takes the cards whose place in the order is c, c + 7, ...: lowest on top.
        for (int32_t c = 0; c < 7; ++c) {
            std::string bottomFirst;
            std::vector<std::string> cards;
            for (size_t i = static_cast<size_t>(c); i < rest.size(); i += 7)
                cards.push_back(rest[i]);
            for (auto it = cards.rbegin(); it != cards.rend(); ++it)
                bottomFirst += *it + " ";
            table.Put(Tableau(1 + c), bottomFirst);
        }
        table.Put(Tableau(0), "AS AH AD AC QS KS");
        Game()->Refresh();
    }

    // One step of play by mouse: a top card of a column or a cell that fits a foundation goes
    // up. False when none fits.
    bool Step()
    {
        for (int32_t p = 0; p < 12; ++p) {
            kovPile* from = p < 8 ? Tableau(p) : Cell(p - 8);
            if (from == nullptr || from->TopCard() == nullptr)
                continue;
            kovPile* to = FoundationFor(from->TopCard());
            if (to == nullptr)
                continue;
            const int before = CardsUp();
            Drag(from, to);
            EXPECT_GT(CardsUp(), before) << "a card refused by its foundation";
            return CardsUp() > before;
        }
        return false;
    }

    // Plays the prepared table to its end by mouse; the number of cards sent up.
    int PlayToTheEnd()
    {
        // The king, then (once the clock shows a tenth) the queen into the cells: the aces
        // are free, and whatever the game does not send up itself is dragged up.
        Drag(Tableau(0), Cell(0));
        EXPECT_EQ(Cell(0)->GetCount(), 1u) << "the king goes into a free cell";
        Pause(250);
        Drag(Tableau(0), Cell(1));
        for (int steps = 0; steps < 60 && Game() != nullptr && CardsUp() < 52; ++steps) {
            if (!Step())
                break;
        }
        return Game() != nullptr ? CardsUp() : 52;
    }

    std::string PlayerFile(const char* name) const
    {
        char folder[1024];
        clDataFile::GetPath(folder, sizeof folder, gOptions.PlayerFolder().c_str());
        return std::string(folder) + "/" + name;
    }

    testsupport::TempFolder homeFolder;
    std::optional<testsupport::ScopedHome> home;
    std::unique_ptr<QuorvelSolitaireEngine> delegate;
    std::filesystem::path shots;
    std::string savedFolder;
};

TEST_F(EndToEnd, FirstStartWinCloseAndResume)
{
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
    // The help centre greets the player; Play closes it.
    ModalResponder::PushDialog(true);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(ModalResponder::Runs().size(), 2u);
    EXPECT_EQ(ModalResponder::Runs()[0].text, "NameDialog");
    EXPECT_EQ(ModalResponder::Runs()[1].text, "HelpCenter");
    char login[64];
    kovNameDialog::GetLoginName(login, sizeof login);
    EXPECT_EQ(offeredName, login);
    EXPECT_STREQ(gOptions.player, "Tester");

    // --- the start screen lists the built-in games ---------------------------------------------
    ASSERT_NE(List(), nullptr) << "the start screen is the current page; games " << gGameInfoCount
                               << " page "
                               << (gCurrentGame ? typeid(*gCurrentGame).name() : "none");
    EXPECT_TRUE(gOptions.gameListActive);
    EXPECT_TRUE(gMainWindow.IsVisible());
    EXPECT_FALSE(gScreenWindow.IsVisible());
    char title[256];
    ASSERT_TRUE(gMainWindow.GetTitle(title, sizeof title));
    EXPECT_STREQ(title, "Larkspire [Tester]");
    EXPECT_EQ(delegate->games, kovGameListPanel::Panel()->Games()) << "the list's own outline";
    EXPECT_EQ(delegate->players->currentText(), "Tester");
    Shoot(delegate->window, "main-window");
    ASSERT_TRUE(delegate->Perform("AllGames:", delegate->window));
    const std::vector<std::string> listed = ListedGames();
    EXPECT_EQ(listed.size(), 101u); // every built-in game
    for (const char* name : {"Klondike", "FreeCell", "Spider"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;

    // --- a game started from the list and won by dragging its cards ------------------------
    DoubleClickGame("FreeCell");
    ASSERT_NE(Game(), nullptr) << "a double click starts the game";
    EXPECT_FALSE(gOptions.gameListActive);
    EXPECT_TRUE(gScreenWindow.IsVisible());
    EXPECT_FALSE(gMainWindow.IsVisible());
    const QString previewed = kovGameListPanel::Panel()->PreviewFile();
    EXPECT_TRUE(kovGameListPanel::Panel()->Preview()->pixmap().isNull())
        << "the hidden list holds no preview picture during play";
    LayWinningTable();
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
    }();
    // Leaving the victory dialog closes the play window in a later turn.
    ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    EXPECT_TRUE(gMainWindow.IsVisible());
    EXPECT_FALSE(gScreenWindow.IsVisible());

    std::ifstream log(PlayerFile("freecell.log"));
    std::string first, line;
    ASSERT_TRUE(std::getline(log, first)) << "the win is logged";
    EXPECT_EQ(first, "#QUORVEL V1");
    int results = 0;
    while (std::getline(log, line))
        results += line.empty() ? 0 : 1;
    EXPECT_EQ(results, 1);

    // --- the statistics show the win, from the list and from the game ------------------------
    ASSERT_NE(List()->GetSelection(), nullptr) << "the game just played is selected";
    EXPECT_STREQ(List()->GetSelection()->game->name.GetString(), "FreeCell");
    EXPECT_EQ(List()->GetSelection()->gamesWon, 1u);
    kovStatistics statistics;
    statistics.Open("freecell", "FreeCell", false);
    const std::string summary = statistics.SummaryText(kovStatistics::kAllSet);
    EXPECT_NE(summary.find("W/L: 1 - 0"), std::string::npos) << summary;
    ASSERT_TRUE(delegate->Perform("Favorites:", delegate->window));
    EXPECT_FALSE(List()->GetSelection()->favorite) << "FreeCell starts as a favourite";
    {
        // The menus show the list's state when they open.
        QAction* favourite = delegate->FindAction(delegate->window, "Favorites:");
        QAction* allGames = delegate->FindAction(delegate->window, "AllGames:");
        ASSERT_NE(favourite, nullptr);
        ASSERT_NE(allGames, nullptr);
        favourite->setChecked(true);
        allGames->setChecked(false);
        for (QAction* item : {favourite, allGames}) {
            for (QObject* menu = item->parent(); menu != nullptr; menu = menu->parent()) {
                if (auto* shown = qobject_cast<QMenu*>(menu)) {
                    Q_EMIT shown->aboutToShow();
                    break;
                }
            }
        }
        EXPECT_FALSE(favourite->isChecked());
        EXPECT_TRUE(allGames->isChecked());
    }

    ASSERT_TRUE(delegate->Perform("Play:", delegate->window));
    ASSERT_NE(Game(), nullptr);
    bool statisticsShown = false;
    ModalResponder::PushDialog(true, [&statisticsShown](void* object) {
        statisticsShown = static_cast<QDialog*>(object)->objectName() == "StatisticsDialog";
    });
    ASSERT_TRUE(delegate->Perform("Statistics:", delegate->screen));
    EXPECT_TRUE(statisticsShown);

    // --- one move, then the play window closed: the game is kept ------------------------------
    Pause(150);
    Drag(Tableau(0), Cell(0));
    const uint32_t played = Game()->GetMoves()->GetCount();
    ASSERT_GE(played, 1u) << "a card goes into a free cell";
    ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
    ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    EXPECT_TRUE(gMainWindow.IsVisible());
    EXPECT_FALSE(kovGameListPanel::Panel()->Preview()->pixmap().isNull())
        << "the list shows its preview again";
    EXPECT_EQ(kovGameListPanel::Panel()->PreviewFile(), previewed);
    Quit();
    EXPECT_EQ(ModalResponder::Unanswered(), 0u);

    // --- a second start: the player and the favourites are kept, the game resumes -----------
    ModalResponder::ClearRuns();
    ModalResponder::PushDialog(true); // the help centre
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const auto& run : ModalResponder::Runs())
        EXPECT_NE(run.text, "NameDialog") << "no name is asked once a player exists";
    EXPECT_STREQ(gOptions.player, "Tester");
    ASSERT_NE(List(), nullptr);
    ASSERT_NE(List()->GetSelection(), nullptr) << "the last game played is selected";
    EXPECT_STREQ(List()->GetSelection()->game->name.GetString(), "FreeCell");
    EXPECT_FALSE(List()->GetSelection()->favorite) << "the favourite choice is kept";
    EXPECT_EQ(List()->GetSelection()->gamesWon, 1u);
    {
        // A damaged file handed to the program: a message naming it, and the program goes on.
        const std::string damaged = PlayerFile("damaged.quorvel");
        std::ofstream(damaged) << "not a saved game";
        ModalResponder::ClearRuns();
        ModalResponder::PushMessage();
        delegate->OpenFiles({damaged});
        ASSERT_EQ(ModalResponder::Runs().size(), 1u);
        EXPECT_EQ(ModalResponder::Runs()[0].kind, platform::ModalKind::Message);
        EXPECT_NE(ModalResponder::Runs()[0].text.find(damaged + "\" is damaged"), std::string::npos)
            << ModalResponder::Runs()[0].text;
        EXPECT_NE(List(), nullptr);
    }
    ASSERT_TRUE(delegate->Perform("Play:", delegate->window));
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->GetMoves()->GetCount(), played)
        << "the closed game resumes from its autosave";
    Quit();
    EXPECT_EQ(ModalResponder::Unanswered(), 0u);
    EXPECT_FALSE(std::filesystem::exists(GetErrorFilePath()));
}

} // namespace
