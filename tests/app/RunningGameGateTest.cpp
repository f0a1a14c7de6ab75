// Every way the running game is closed or replaced goes through one gate: the game's autosave is
// written first, and when it cannot be written the player is asked whether to close the game
// without it; Cancel, also the answer Return gives, keeps the game as it was. Files that arrive
// together open one after the other, or the player is told which did not and why.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovPreferencesHost.h"
#include "app/kovRunApplication.h"
#include "app/kovSingleInstance.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/view/kovGameList.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "engine/model/kovSaveGame.h"
#include "library/clBlockCompress.h"
#include "library/clDataFile.h"
#include "library/ui/clDialog.h"
#include "library/ui/clWindow.h"
#include "platform/Alert.h"
#include "platform/Folders.h"
#include "platform/ModalResponder.h"
#include "platform/SingleInstance.h"
#include "table/kovCardLayer.h"

#include "support/AppFirstStart.h"
#include "support/AppHandOver.h"
#include "support/QtApplication.h"

namespace {

using platform::ModalKind;
using platform::ModalResponder;
using testsupport::WaitFor;

class RunningGameGate : public testsupport::FirstStart {
protected:
    void TearDown() override
    {
        Unblock();
        kovSingleInstance::Release();
        FirstStart::TearDown();
    }

    kovGameList* List() const { return dynamic_cast<kovGameList*>(gCurrentGame); }
    kovSolitaireGame* Game() const { return dynamic_cast<kovSolitaireGame*>(gCurrentGame); }

    // A saved game of the game named, with no move, outside the player's folder.
    std::string SaveOf(const char* game, const char* file)
    {
        EXPECT_TRUE(List() != nullptr && List()->PlayGame(game));
        const std::string path = elsewhere / file;
        EXPECT_TRUE(Game() != nullptr && Game()->WriteGameFile(path.c_str()));
        EXPECT_TRUE(delegate->Perform("Close:", delegate->screen));
        EXPECT_TRUE(WaitFor([this] { return List() != nullptr; }));
        return path;
    }

    // FreeCell with a card moved into a free cell.
    void PlayFreeCell()
    {
        ASSERT_TRUE(List() != nullptr && List()->PlayGame("FreeCell"));
        ASSERT_NE(Game(), nullptr);
        testsupport::DragTopCard(*delegate, Game()->PileAt(kovLocation::kStore, 0),
                                 Game()->PileAt(kovLocation::kReserve, 0));
        ASSERT_GE(Game()->GetMoves()->GetCount(), 1u);
    }

    // The player's folder cannot be made, for any user: a file stands in its place, and no
    // autosave can be written.
    void Block()
    {
        char folder[1024];
        ASSERT_TRUE(clDataFile::GetPath(folder, sizeof folder, gOptions.PlayerFolder().c_str()));
        blocked = folder;
        std::filesystem::remove_all(blocked);
        std::FILE* blocker = std::fopen(blocked.c_str(), "w");
        ASSERT_NE(blocker, nullptr);
        std::fclose(blocker);
    }
    void Unblock()
    {
        if (!blocked.empty())
            std::filesystem::remove(blocked);
        blocked.clear();
    }

    // A later start that hands the files over, as another process does, while this one turns
    // its event loop.
    platform::SingleInstance::Role HandOver(const std::vector<std::string>& files)
    {
        return testsupport::HandOver(files);
    }

    void ClaimProgram() { ASSERT_TRUE(testsupport::ClaimProgram()); }

    // The cards of the game on the table that are shown; 0 for the game list.
    size_t CardsOnTable() const
    {
        size_t shown = 0;
        if (const kovSolitaireGame* game = Game()) {
            const kovDeck* deck = game->GetDeck();
            for (int32_t i = 0; i < deck->GetCount(); ++i)
                shown += deck->GetLayer(deck->GetCard(i))->onScreen != 0 ? 1 : 0;
        }
        return shown;
    }

    std::string blocked;
};

TEST_F(RunningGameGate, EveryPathThatClosesOrReplacesTheGameAsksAndCancelKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(Start("Gate"));
    const std::string klondike = SaveOf("Klondike", "klondike.quorvel");
    gOptions.autosave = true;
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    ASSERT_NO_FATAL_FAILURE(Block());
    ASSERT_NO_FATAL_FAILURE(ClaimProgram());
    const kovSolitaireGame* playing = Game();
    const uint32_t played = Game()->GetMoves()->GetCount();

    const struct {
        const char* path;
        std::function<void()> close;
    } rows[] = {
        {"the play window's close box", [this] { delegate->screen->close(); }},
        {"Close", [this] { delegate->Perform("Close:", delegate->screen); }},
        {"Quit", [this] { delegate->Perform("Quit:", delegate->screen); }},
        {"the main window's close box", [this] { delegate->window->close(); }},
        {"the game closing itself (a won climb)", [] { gInterface.CloseGame(); }},
        {"Game > Open of another game's saved game",
         [this, klondike] {
             ModalResponder::Push({ModalKind::FilePanel, true, klondike, {}});
             delegate->Perform("Open:", delegate->screen);
         }},
        {"a file handed to the program", [this, klondike] { delegate->OpenFiles({klondike}); }},
        {"a file a later start hands over",
         [this, klondike] {
             EXPECT_EQ(HandOver({klondike}), platform::SingleInstance::Role::HandedOver);
         }},
        {"a file named on a later start's command line",
         [this, klondike] {
             const std::filesystem::path started = std::filesystem::current_path();
             std::filesystem::current_path(elsewhere.Path());
             std::array<char*, 3> argv{const_cast<char*>("larkspire"),
                                       const_cast<char*>("klondike.quorvel"), nullptr};
             const std::vector<std::string> files = CommandLineFiles(2, argv.data());
             std::filesystem::current_path(started);
             EXPECT_EQ(HandOver(files), platform::SingleInstance::Role::HandedOver);
         }},
        {"a game launched by name", [] { gInterface.PostLaunchGameName("Klondike"); }},
        {"a change of player", [] { GetPreferencesHost().ChangePlayer("Someone Else"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        ModalResponder::ClearRuns();
        row.close();
        // Work the path posted runs; the question, when it comes, is answered Cancel.
        WaitFor([] { return false; }, 300);
        std::vector<platform::ModalRun> questions;
        for (const platform::ModalRun& run : ModalResponder::Runs()) {
            if (run.kind == ModalKind::Question)
                questions.push_back(run);
        }
        ASSERT_EQ(questions.size(), 1u) << "the player is asked once";
        EXPECT_NE(questions[0].text.find("could not be saved to"), std::string::npos)
            << questions[0].text;
        EXPECT_EQ(Game(), playing) << "Cancel keeps the game";
        EXPECT_EQ(Game()->GetMoves()->GetCount(), played);
        EXPECT_TRUE(delegate->screen->isVisible());
        EXPECT_FALSE(delegate->IsQuitting());
        EXPECT_STREQ(gOptions.player, "Gate");
    }

    // Close Without Saving lets the other game's file open in its place.
    ModalResponder::ClearRuns();
    ModalResponder::PushQuestion(true);
    delegate->OpenFiles({klondike});
    ASSERT_TRUE(WaitFor([this, playing] { return Game() != nullptr && Game() != playing; }));
    EXPECT_STREQ(Game()->GetGameInfo()->name.GetString(), "Klondike");
}

// A file opened from outside leaves climb mode, but only once the climb has given way.
TEST_F(RunningGameGate, AClimbKeptByCancelStaysInClimbMode)
{
    ASSERT_NO_FATAL_FAILURE(Start("Gate"));
    const std::string klondike = SaveOf("Klondike", "klondike.quorvel");
    ASSERT_TRUE(delegate->Perform("ClimbMode:", delegate->window));
    ASSERT_TRUE(gOptions.climbmode);
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    ASSERT_NO_FATAL_FAILURE(Block());
    const kovSolitaireGame* playing = Game();
    ModalResponder::ClearRuns();
    delegate->OpenFiles({klondike});
    ASSERT_EQ(ModalResponder::Runs().size(), 1u);
    EXPECT_EQ(ModalResponder::Runs()[0].kind, ModalKind::Question);
    EXPECT_EQ(Game(), playing);
    EXPECT_TRUE(gOptions.climbmode) << "the climb goes on";

    ModalResponder::PushQuestion(true);
    delegate->OpenFiles({klondike});
    ASSERT_TRUE(WaitFor([this, playing] { return Game() != nullptr && Game() != playing; }));
    EXPECT_FALSE(gOptions.climbmode);
}

TEST_F(RunningGameGate, ReturnAnswersCancel)
{
    ASSERT_NO_FATAL_FAILURE(Start("Gate"));
    gOptions.autosave = true;
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    ASSERT_NO_FATAL_FAILURE(Block());
    const kovSolitaireGame* playing = Game();
    ModalResponder::ClearRuns();
    // The player presses Return in the question.
    ModalResponder::Push({ModalKind::Question, true, {}, [](void* dialog) {
                              QWidget* window = static_cast<clDialog*>(dialog)->GetWindow();
                              window->show();
                              QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                              QApplication::sendEvent(window, &press);
                          }});
    delegate->screen->close();
    ASSERT_EQ(ModalResponder::Runs().size(), 1u);
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(Game(), playing) << "Return keeps the game";
    EXPECT_TRUE(delegate->screen->isVisible());
}

TEST_F(RunningGameGate, FilesThatArriveTogetherOpenInTurnOrThePlayerIsToldWhichAndWhy)
{
    ASSERT_NO_FATAL_FAILURE(Start("Gate"));
    const std::string klondike = SaveOf("Klondike", "klondike.quorvel");
    const std::string freecell = SaveOf("FreeCell", "freecell.quorvel");
    const std::string golf = SaveOf("Golf", "golf.quorvel");
    const std::string missing = elsewhere / "missing.quorvel";
    const std::string damaged = elsewhere / "damaged.quorvel";
    {
        // A saved game of another game whose moves were cut off.
        std::filesystem::copy_file(
            LARKSPIRE_TESTS_DIR "/fuzz/corpus/autosave/freecell-three-moves.quorvel", damaged);
        std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) - 3);
    }
    // Every game that starts is noted as its window title shows it.
    std::vector<std::string> started;
    QObject::connect(delegate->screen, &QWidget::windowTitleChanged, delegate->screen,
                     [&started](const QString& title) {
                         if (started.empty() || started.back() != title.toStdString())
                             started.push_back(title.toStdString());
                     });

    // Two files on one command line, as the launch opens them.
    ModalResponder::ClearRuns();
    delegate->OpenFiles({klondike, freecell});
    ASSERT_TRUE(WaitFor([this] {
        return Game() != nullptr &&
               std::string(Game()->GetGameInfo()->name.GetString()) == "FreeCell";
    }));
    EXPECT_EQ(started, (std::vector<std::string>{"Larkspire: Klondike [Gate]",
                                                 "Larkspire: FreeCell [Gate]"}));
    EXPECT_TRUE(ModalResponder::Runs().empty());

    // Two launches asked for in one turn (each a game's Open of another game's file): both
    // start, in turn.
    started.clear();
    gInterface.PostLaunchGame("Klondike", klondike.c_str());
    gInterface.PostLaunchGame("Golf", golf.c_str());
    ASSERT_TRUE(WaitFor([&started] { return started.size() >= 2; }));
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(started,
              (std::vector<std::string>{"Larkspire: Klondike [Gate]", "Larkspire: Golf [Gate]"}));

    // Several later starts at once, each with a file: every file opens in turn, the last one
    // stays; a file that cannot be used is named with why, and the game on the table stays.
    ASSERT_NO_FATAL_FAILURE(ClaimProgram());
    ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
    ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    delegate->screen->setWindowTitle(QStringLiteral("none"));
    started.clear();
    ModalResponder::ClearRuns();
    std::vector<std::future<platform::SingleInstance::Role>> senders;
    std::vector<std::unique_ptr<platform::SingleInstance>> copies;
    const std::vector<std::string> files = {klondike, missing, damaged, freecell, golf};
    for (const std::string& file : files) {
        copies.push_back(
            std::make_unique<platform::SingleInstance>(platform::ConfigFolder() + "/Larkspire"));
        platform::SingleInstance* copy = copies.back().get();
        senders.push_back(
            std::async(std::launch::async, [copy, file] { return copy->Claim({file}, 8000); }));
    }
    for (auto& sender : senders) {
        while (sender.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(sender.get(), platform::SingleInstance::Role::HandedOver);
    }
    ASSERT_TRUE(WaitFor([&started] { return started.size() >= 3; }));
    WaitFor([] { return false; }, 200);
    // The senders' order among themselves is the system's: each good game opened once.
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started,
              (std::vector<std::string>{"Larkspire: FreeCell [Gate]", "Larkspire: Golf [Gate]",
                                        "Larkspire: Klondike [Gate]"}));
    size_t told = 0;
    for (const platform::ModalRun& run : ModalResponder::Runs()) {
        EXPECT_EQ(run.kind, ModalKind::Message) << run.text;
        if (run.text.find(missing) != std::string::npos) {
            EXPECT_NE(run.text.find("cannot be used: it does not exist"), std::string::npos)
                << run.text;
            ++told;
        }
        if (run.text.find(damaged) != std::string::npos) {
            EXPECT_NE(run.text.find("is damaged. It was not opened"), std::string::npos)
                << run.text;
            EXPECT_EQ(run.text.find("game in progress is kept"), std::string::npos) << run.text;
            ++told;
        }
    }
    EXPECT_EQ(told, 2u);
    EXPECT_NE(Game(), nullptr);
}

// A saved game of another game that cannot be opened is refused before anything closes, on
// every way a file arrives: one that reads well but whose moves do not replay, whether it names
// its game by the full name or by the base name, one of a game not in the list (a custom game
// since deleted) and one of a game whose definition does not read. No question is asked, the
// running game, its moves and its table stay, and the message says why and that nothing was
// opened. Good files, by either name, open.
TEST_F(RunningGameGate, ASavedGameWhoseMovesDoNotReplayIsRefusedBeforeTheRunningGameCloses)
{
    {
        // A custom game whose definition does not read: it is in the list, and never starts.
        const std::string xml = "<QUORVEL><GAME name=\"Broken Patience\"><LAYOUT width=\"10\" "
                                "height=\"4\"/><CARDS decks=\"9\"/><RULES/></GAME></QUORVEL>";
        uint32_t size = 0;
        void* block = CompressBlock(xml.c_str(), static_cast<uint32_t>(xml.size() + 1), &size);
        ASSERT_NE(block, nullptr);
        std::filesystem::create_directories(elsewhere / "data/Larkspire");
        std::ofstream(elsewhere / "data/Larkspire/custom.kovgames", std::ios::binary)
            .write(static_cast<const char*>(block), size);
        FreeBlock(block);
    }
    ASSERT_NO_FATAL_FAILURE(Start("Gate"));
    ASSERT_NE(kovGameInfo::Find("Broken Patience"), nullptr);
    // The game a file names, in the header's zero-padded name field after magic and version.
    const auto rename = [](const std::string& path, const std::string& game) {
        std::string field(kovSaveGame::kNameSize, '\0');
        field.replace(0, game.size(), game);
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(8);
        file.write(field.data(), static_cast<std::streamsize>(field.size()));
    };
    const std::string good = elsewhere / "good.quorvel";
    const std::string astray = elsewhere / "astray.quorvel";
    const std::string astrayBase = elsewhere / "astraybase.quorvel";
    const std::string unlisted = elsewhere / "unlisted.quorvel";
    std::filesystem::copy_file(
        LARKSPIRE_TESTS_DIR "/fuzz/corpus/autosave/freecell-three-moves.quorvel", good);
    std::filesystem::copy_file(good, astray);
    {
        // The first move takes its card from a free cell, all empty after the deal, instead of
        // a column: the file is whole, its history no longer plays.
        std::fstream file(astray, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(kovSaveGame::kHeaderSize + 8);
        file.put(static_cast<char>(kovLocation::kReserve));
    }
    // The same history under the base name of a game whose free cells are empty after the deal.
    std::filesystem::copy_file(astray, astrayBase);
    rename(astrayBase, "bakersgame");
    std::filesystem::copy_file(good, unlisted);
    rename(unlisted, "Lost Custom Game");
    const std::string unstartable = elsewhere / "unstartable.quorvel";
    std::filesystem::copy_file(good, unstartable);
    rename(unstartable, "Broken Patience");
    // A good file that names its game by the base name: a card into a free cell, saved.
    const std::string goodBase = elsewhere / "goodbase.quorvel";
    ASSERT_TRUE(List() != nullptr && List()->PlayGame("Baker's Game"));
    testsupport::DragTopCard(*delegate, Game()->PileAt(kovLocation::kStore, 0),
                             Game()->PileAt(kovLocation::kReserve, 0));
    const uint32_t goodBaseMoves = Game()->GetMoves()->GetCount();
    ASSERT_GE(goodBaseMoves, 1u);
    ASSERT_TRUE(Game()->WriteGameFile(goodBase.c_str()));
    ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
    ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    rename(goodBase, "bakersgame");

    const auto bytes = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const struct {
        const char* what;
        std::string path;
        std::string told;
        std::string alert = {}; // the alert before it, as the game's start would give it
    } files[] = {
        {"moves that do not replay", astray,
         "The saved game \"" + astray +
             "\" holds moves that do not replay. It was not opened, and the file is left as it "
             "is."},
        {"moves that do not replay, the game named by its base name", astrayBase,
         "The saved game \"" + astrayBase +
             "\" holds moves that do not replay. It was not opened, and the file is left as it "
             "is."},
        {"a game not in the list", unlisted,
         "The saved game \"" + unlisted +
             "\" belongs to the game \"Lost Custom Game\", which cannot be started here. The "
             "file is left as it is."},
        {"a game whose definition does not read", unstartable,
         "The saved game \"" + unstartable +
             "\" belongs to the game \"Broken Patience\", which cannot be started here. The "
             "file is left as it is.",
         "This game cannot be played: it asks for 9 decks; a game uses 1 to 4."},
    };
    std::vector<std::string> before;
    for (const auto& file : files)
        before.push_back(bytes(file.path));

    // A game with a move on the table whose autosave cannot be written: closing it would ask.
    ASSERT_NO_FATAL_FAILURE(ClaimProgram());
    gOptions.autosave = true;
    ASSERT_TRUE(List() != nullptr && List()->PlayGame("Double FreeCell"));
    testsupport::DragTopCard(*delegate, Game()->PileAt(kovLocation::kStore, 0),
                             Game()->PileAt(kovLocation::kReserve, 0));
    ASSERT_GE(Game()->GetMoves()->GetCount(), 1u);
    ASSERT_NO_FATAL_FAILURE(Block());
    ASSERT_GT(CardsOnTable(), 0u);

    const auto commandLine = [this](const std::string& argument) {
        const std::filesystem::path started = std::filesystem::current_path();
        std::filesystem::current_path(elsewhere.Path());
        std::array<char*, 3> argv{const_cast<char*>("larkspire"),
                                  const_cast<char*>(argument.c_str()), nullptr};
        const std::vector<std::string> files = CommandLineFiles(2, argv.data());
        std::filesystem::current_path(started);
        return files;
    };
    const struct {
        const char* path;
        bool fromList; // the game list is up, not a game
        std::function<void(const std::string&)> open;
    } rows[] = {
        {"Game > Open", false,
         [this](const std::string& file) {
             ModalResponder::Push({ModalKind::FilePanel, true, file, {}});
             delegate->Perform("Open:", delegate->screen);
         }},
        {"a file handed to the program", false,
         [this](const std::string& file) { delegate->OpenFiles({file}); }},
        {"a file a later start hands over", false,
         [this](const std::string& file) {
             EXPECT_EQ(HandOver({file}), platform::SingleInstance::Role::HandedOver);
         }},
        {"a file named on a later start's command line", false,
         [this, commandLine](const std::string& file) {
             EXPECT_EQ(HandOver(commandLine(std::filesystem::path(file).filename())),
                       platform::SingleInstance::Role::HandedOver);
         }},
        {"a file handed over to the game list", true,
         [this](const std::string& file) {
             EXPECT_EQ(HandOver({file}), platform::SingleInstance::Role::HandedOver);
         }},
        {"Game > Open on the game list", true,
         [this](const std::string& file) {
             ModalResponder::Push({ModalKind::FilePanel, true, file, {}});
             delegate->Perform("Open:", delegate->window);
         }},
    };
    for (const auto& row : rows) {
        if (row.fromList && List() == nullptr) {
            ModalResponder::PushQuestion(true);
            ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
            ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
        }
        for (size_t f = 0; f < std::size(files); ++f) {
            SCOPED_TRACE(std::string(row.path) + ", " + files[f].what);
            const kovGame* page = gCurrentGame;
            const QString title = delegate->screen->windowTitle();
            const int64_t deal = gOptions.deal;
            const size_t shown = CardsOnTable();
            const uint32_t played = Game() != nullptr ? Game()->GetMoves()->GetCount() : 0;
            ModalResponder::ClearRuns();
            std::vector<platform::Alert> alerts;
            {
                const platform::ScopedAlertSink shown;
                row.open(files[f].path);
                WaitFor([] { return false; }, 300);
                alerts = shown.Alerts();
            }
            // Besides the file panel of Game > Open, one message and no question.
            std::vector<platform::ModalRun> told;
            std::string texts;
            for (const platform::ModalRun& run : ModalResponder::Runs()) {
                if (run.kind != ModalKind::FilePanel) {
                    told.push_back(run);
                    texts += run.text + "\n";
                }
            }
            ASSERT_EQ(told.size(), 1u) << texts;
            const platform::ModalRun& run = told[0];
            EXPECT_EQ(run.kind, ModalKind::Message);
            EXPECT_NE(run.text.find(files[f].told), std::string::npos) << run.text;
            EXPECT_EQ(run.text.find("game in progress is kept"), std::string::npos) << run.text;
            std::vector<std::string> alerted;
            for (const platform::Alert& alert : alerts)
                alerted.push_back(alert.informative);
            EXPECT_EQ(alerted, files[f].alert.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{files[f].alert});
            EXPECT_EQ(gCurrentGame, page) << "the page that was up stays";
            EXPECT_EQ(delegate->screen->windowTitle(), title);
            EXPECT_EQ(gOptions.deal, deal) << "the check deals on a table of its own";
            EXPECT_EQ(CardsOnTable(), shown) << "the running game's cards stay on the table";
            if (Game() != nullptr) {
                EXPECT_EQ(Game()->GetMoves()->GetCount(), played) << "its moves stay";
            }
            EXPECT_EQ(bytes(files[f].path), before[f]);
        }
    }

    // The files as they were written open, their moves replayed, by either name of the game.
    ASSERT_NO_FATAL_FAILURE(Unblock());
    const struct {
        std::string path;
        const char* game;
        uint32_t moves;
    } opened[] = {{good, "FreeCell", 5u}, {goodBase, "Baker's Game", goodBaseMoves}};
    for (const auto& file : opened) {
        SCOPED_TRACE(file.game);
        ModalResponder::ClearRuns();
        delegate->OpenFiles({file.path});
        ASSERT_TRUE(WaitFor([this, &file] {
            return Game() != nullptr &&
                   std::string(Game()->GetGameInfo()->name.GetString()) == file.game;
        }));
        WaitFor([] { return false; }, 200);
        EXPECT_EQ(Game()->GetMoves()->GetCount(), file.moves);
        EXPECT_TRUE(ModalResponder::Runs().empty());
        EXPECT_EQ(std::string(Game()->GetGameInfo()->name.GetString()), file.game);
    }
}

} // namespace
