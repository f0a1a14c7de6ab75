// A saved game handed to the running program while its game list is current, as a file named
// on the command line or passed on by a later start is: the game it names starts and resumes
// the file's moves. The path travels through the interface's own launch fields on the way.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMouseEvent>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovPlayField.h"
#include "app/kovRunApplication.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "library/clFrame.h"
#include "library/ui/clWindow.h"
#include "platform/Folders.h"
#include "platform/ModalResponder.h"
#include "table/kovGraphics.h"

#include "support/AppFirstStart.h"
#include "support/QtApplication.h"

namespace {

using platform::ModalResponder;

using testsupport::WaitFor;

// A first start: no player, no preferences, no data; the name dialog is answered and the
// help centre closed.
class SavedGameLaunch : public testsupport::FirstStart {
protected:
    kovGameList* List() const { return dynamic_cast<kovGameList*>(gCurrentGame); }
    kovSolitaireGame* Game() const { return dynamic_cast<kovSolitaireGame*>(gCurrentGame); }

    // Drags the top card of the pile onto the other pile, as the player does.
    void Drag(kovPile* from, kovPile* to) { testsupport::DragTopCard(*delegate, from, to); }
};

TEST_F(SavedGameLaunch, AFileHandedToTheGameListStartsItsGameWithItsMoves)
{
    ASSERT_NO_FATAL_FAILURE(Start("Launcher"));
    ASSERT_NE(List(), nullptr);
    ASSERT_TRUE(List()->PlayGame("FreeCell"));
    ASSERT_NE(Game(), nullptr);
    // A card into a free cell; the game is saved outside the player's folder.
    Drag(Game()->PileAt(kovLocation::kStore, 0), Game()->PileAt(kovLocation::kReserve, 0));
    const uint32_t played = Game()->GetMoves()->GetCount();
    ASSERT_GE(played, 1u) << "a card goes into a free cell";
    const uint32_t inCell = Game()->PileAt(kovLocation::kReserve, 0)->GetCount();
    const int64_t deal = gOptions.deal;
    const std::string saved = elsewhere / "kept.quorvel";
    ASSERT_TRUE(Game()->WriteGameFile(saved.c_str()));
    // Back to the list with no autosave to resume from.
    gOptions.autosave = false;
    Game()->RestartGame();
    ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
    ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));

    // Another deal stored for the game, so that the file's own deal must be the one played.
    gOptions.SetDeal(deal == 30 ? 1 : deal + 1);
    delegate->OpenFiles({saved});
    ASSERT_TRUE(WaitFor([this] { return Game() != nullptr; })) << "the file's game starts";
    EXPECT_EQ(Game()->GetMoves()->GetCount(), played) << "its moves are replayed";
    EXPECT_EQ(gOptions.deal, deal);
    EXPECT_EQ(Game()->PileAt(kovLocation::kReserve, 0)->GetCount(), inCell);
}

TEST_F(SavedGameLaunch, ASaveThatFailsIsShownOverThePlayWindowAndTheGameGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(Start("Launcher"));
    ASSERT_NE(List(), nullptr);
    ASSERT_TRUE(List()->PlayGame("FreeCell"));
    ASSERT_NE(Game(), nullptr);
    Drag(Game()->PileAt(kovLocation::kStore, 0), Game()->PileAt(kovLocation::kReserve, 0));
    const uint32_t played = Game()->GetMoves()->GetCount();
    ModalResponder::ClearRuns();
    const std::string nowhere = elsewhere / "missing/kept.quorvel";
    EXPECT_FALSE(Game()->WriteGameFile(nowhere.c_str()));
    ASSERT_EQ(ModalResponder::Runs().size(), 1u);
    EXPECT_NE(ModalResponder::Runs()[0].text.find(nowhere), std::string::npos)
        << ModalResponder::Runs()[0].text;
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->GetMoves()->GetCount(), played);
}

TEST_F(SavedGameLaunch, AFileNamedOnTheCommandLineOpensThatFileNotTheAutosave)
{
    ASSERT_NO_FATAL_FAILURE(Start("Launcher"));
    ASSERT_TRUE(List()->PlayGame("FreeCell"));
    ASSERT_NE(Game(), nullptr);
    const std::string autosave = Game()->GetAutosaveName();
    Drag(Game()->PileAt(kovLocation::kStore, 0), Game()->PileAt(kovLocation::kReserve, 0));
    const uint32_t named = Game()->GetMoves()->GetCount();
    ASSERT_GE(named, 1u);
    // The named file, under the autosave's own name, in a folder of the player's choosing.
    std::filesystem::create_directories(elsewhere / "sub dir");
    ASSERT_TRUE(Game()->WriteGameFile((elsewhere / autosave).c_str()));
    ASSERT_TRUE(Game()->WriteGameFile((elsewhere / ("sub dir/" + autosave)).c_str()));
    // The player's own autosave holds more moves.
    Drag(Game()->PileAt(kovLocation::kStore, 1), Game()->PileAt(kovLocation::kReserve, 1));
    ASSERT_GT(Game()->GetMoves()->GetCount(), named);
    const std::string two = elsewhere / "two.quorvel";
    ASSERT_TRUE(Game()->WriteGameFile(two.c_str()));
    char folder[1024];
    ASSERT_TRUE(clDataFile::GetPath(folder, sizeof folder, gOptions.PlayerFolder().c_str()));
    const std::string own = std::string(folder) + "/" + autosave;

    const struct {
        std::string argument;
    } rows[] = {
        {autosave},
        {"./" + autosave},
        {"sub dir/" + autosave},
        {"file://" + elsewhere.Path() + "/sub%20dir/" + autosave},
        {"file://localhost" + elsewhere.Path() + "/" + autosave},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.argument);
        ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
        ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
        std::filesystem::copy_file(two, own, std::filesystem::copy_options::overwrite_existing);
        // Started in the folder that holds the file, as the player types it.
        const std::filesystem::path started = std::filesystem::current_path();
        std::filesystem::current_path(elsewhere.Path());
        std::array<char*, 3> argv{const_cast<char*>("larkspire"),
                                  const_cast<char*>(row.argument.c_str()), nullptr};
        const std::vector<std::string> files = CommandLineFiles(2, argv.data());
        std::filesystem::current_path(started);
        ModalResponder::ClearRuns();
        delegate->OpenFiles(files);
        ASSERT_TRUE(WaitFor([this] { return Game() != nullptr; })) << "the file's game starts";
        ASSERT_TRUE(WaitFor([this, named] { return Game()->GetMoves()->GetCount() == named; }))
            << "the named file's moves, not the autosave's";
        EXPECT_TRUE(ModalResponder::Runs().empty()) << ModalResponder::Runs()[0].text;
    }
}

TEST_F(SavedGameLaunch, AnAutosaveThatFailsAtCloseLetsThePlayerKeepTheGame)
{
    ASSERT_NO_FATAL_FAILURE(Start("Launcher"));
    ASSERT_TRUE(List()->PlayGame("FreeCell"));
    ASSERT_NE(Game(), nullptr);
    gOptions.autosave = true;
    Drag(Game()->PileAt(kovLocation::kStore, 0), Game()->PileAt(kovLocation::kReserve, 0));
    const uint32_t played = Game()->GetMoves()->GetCount();
    ASSERT_GE(played, 1u);
    // The player's folder cannot be made, for any user: a file stands in its place.
    char folder[1024];
    ASSERT_TRUE(clDataFile::GetPath(folder, sizeof folder, gOptions.PlayerFolder().c_str()));
    std::filesystem::remove_all(folder);
    std::FILE* blocker = std::fopen(folder, "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    const kovSolitaireGame* playing = Game();

    // Quit, then closing the window, each answered Cancel: the game stays, as it was.
    ModalResponder::ClearRuns();
    delegate->Perform("Quit:", delegate->screen);
    EXPECT_FALSE(delegate->IsQuitting());
    delegate->screen->close();
    ASSERT_EQ(ModalResponder::Runs().size(), 2u);
    for (const platform::ModalRun& run : ModalResponder::Runs()) {
        EXPECT_EQ(run.kind, platform::ModalKind::Question);
        EXPECT_NE(run.text.find(std::string("the player folder \"") + folder +
                                "\" could not be made (" + std::strerror(ENOTDIR) + ")"),
                  std::string::npos)
            << run.text;
    }
    EXPECT_EQ(Game(), playing);
    EXPECT_TRUE(delegate->screen->isVisible());
    EXPECT_EQ(Game()->GetMoves()->GetCount(), played);

    // Close Without Saving: the game closes, with no second word about it.
    ModalResponder::ClearRuns();
    ModalResponder::PushQuestion(true);
    delegate->screen->close();
    ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    EXPECT_EQ(ModalResponder::Runs().size(), 1u);
    EXPECT_FALSE(delegate->screen->isVisible());
}

} // namespace

namespace {

// Save As with a name longer than a file name may be: the panel says why and stays open for a
// shorter name; nothing is written and the game goes on.
TEST_F(SavedGameLaunch, SaveAsWithANameTooLongSaysSoAndKeepsThePanelOpen)
{
    ASSERT_NO_FATAL_FAILURE(Start("Launcher"));
    ASSERT_TRUE(List()->PlayGame("FreeCell"));
    ASSERT_NE(Game(), nullptr);
    Drag(Game()->PileAt(kovLocation::kStore, 0), Game()->PileAt(kovLocation::kReserve, 0));
    const uint32_t played = Game()->GetMoves()->GetCount();
    const std::string name(300, 'n');
    bool stayedOpen = false;
    ModalResponder::ClearRuns();
    ModalResponder::Push({platform::ModalKind::FilePanel, false, {}, [&](void* object) {
                              auto* panel = static_cast<QFileDialog*>(object);
                              panel->setDirectory(QString::fromStdString(elsewhere.Path()));
                              panel->selectFile(QString::fromStdString(name + ".quorvel"));
                              bool finished = false;
                              QObject::connect(panel, &QDialog::finished, panel,
                                               [&finished] { finished = true; });
                              QMetaObject::invokeMethod(panel, "accept");
                              stayedOpen = !finished;
                          }});
    delegate->Perform("Save:", delegate->screen);
    EXPECT_TRUE(stayedOpen);
    std::vector<std::string> messages;
    for (const platform::ModalRun& run : ModalResponder::Runs()) {
        if (run.kind == platform::ModalKind::Message)
            messages.push_back(run.text);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("is too long: a file name in this folder can have at most 255 "
                               "bytes, and this one has 308"),
              std::string::npos)
        << messages[0];
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere.Path()))
        EXPECT_NE(entry.path().extension(), ".quorvel") << "nothing is written";
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->GetMoves()->GetCount(), played);
    // The panel goes before the application object, as the run function lets it go.
    gInterface.ReleaseFilePanels();
}

} // namespace
