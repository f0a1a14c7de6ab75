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
#include <optional>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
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
#include "catalogue/kovStatistics.h"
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

    // The game on the table as the player sees it: its name, deal and number of moves; empty
    // for the game list.
    struct Table {
        std::string game;
        int64_t deal = 0;
        uint32_t moves = 0;
        bool operator==(const Table&) const = default;
    };
    Table Seen() const
    {
        if (Game() == nullptr)
            return {};
        return {Game()->GetGameInfo()->name.GetString(), gOptions.deal,
                Game()->GetMoves()->GetCount()};
    }
    // The table a saved game opens to: its game, its deal and its moves as replayed.
    static Table TableOf(const std::string& path, const char* game, uint32_t moves)
    {
        kovMoveList read;
        kovSaveGame record;
        record.moves = &read;
        EXPECT_TRUE(kovSaveGame::Load(record, path.c_str())) << path;
        record.moves = nullptr;
        return {game, static_cast<int64_t>(record.deal), moves};
    }
    // The moves a saved game holds.
    static uint32_t MovesIn(const std::string& path)
    {
        kovMoveList read;
        kovSaveGame record;
        record.moves = &read;
        EXPECT_TRUE(kovSaveGame::Load(record, path.c_str())) << path;
        record.moves = nullptr;
        return read.GetCount();
    }
    // The results of the game's logs, as its statistics read them now.
    static std::unique_ptr<kovStatistics> Results(const char* game)
    {
        auto statistics = std::make_unique<kovStatistics>();
        const kovGameInfo* info = kovGameInfo::Find(game);
        EXPECT_NE(info, nullptr) << game;
        if (info != nullptr)
            statistics->Open(info->base.GetString(), game, false);
        return statistics;
    }
    // The runs of the kind since the record was cleared.
    static std::vector<std::string> Runs(ModalKind kind)
    {
        std::vector<std::string> texts;
        for (const platform::ModalRun& run : ModalResponder::Runs()) {
            if (run.kind == kind)
                texts.push_back(run.text);
        }
        return texts;
    }
    // The game list, the game on the table closed (no question: nothing is asked to resign).
    void BackToList()
    {
        gOptions.prompt = false;
        if (Game() != nullptr) {
            ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
        }
        ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    }
    // The player's autosave of the game, if any, removed.
    static void RemoveAutosave(const char* game)
    {
        char folder[1024];
        ASSERT_TRUE(clDataFile::GetPath(folder, sizeof folder, gOptions.PlayerFolder().c_str()));
        const kovGameInfo* info = kovGameInfo::Find(game);
        ASSERT_NE(info, nullptr);
        std::filesystem::remove(std::filesystem::path(folder) /
                                (std::string(info->base.GetString()) + ".quorvel"));
    }
    // The file a later start names on its command line, started in the folder that holds it.
    std::vector<std::string> CommandLine(const std::string& path)
    {
        const std::filesystem::path started = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(path).parent_path());
        const std::string argument = std::filesystem::path(path).filename();
        std::array<char*, 3> argv{const_cast<char*>("larkspire"),
                                  const_cast<char*>(argument.c_str()), nullptr};
        std::vector<std::string> files = CommandLineFiles(2, argv.data());
        std::filesystem::current_path(started);
        return files;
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
    const Table playing = Seen();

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
        EXPECT_EQ(Seen(), playing) << "Cancel keeps the game";
        EXPECT_TRUE(delegate->screen->isVisible());
        EXPECT_FALSE(delegate->IsQuitting());
        EXPECT_STREQ(gOptions.player, "Gate");
    }

    // Close Without Saving lets the other game's file open in its place.
    ModalResponder::ClearRuns();
    ModalResponder::PushQuestion(true);
    const Table opened = TableOf(klondike, "Klondike", 0);
    delegate->OpenFiles({klondike});
    EXPECT_TRUE(WaitFor([this, &opened] { return Seen() == opened; }));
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
    const Table playing = Seen();
    ModalResponder::ClearRuns();
    delegate->OpenFiles({klondike});
    WaitFor([] { return false; }, 200);
    ASSERT_EQ(ModalResponder::Runs().size(), 1u);
    EXPECT_EQ(ModalResponder::Runs()[0].kind, ModalKind::Question);
    EXPECT_EQ(Seen(), playing);
    EXPECT_TRUE(gOptions.climbmode) << "the climb goes on";

    ModalResponder::PushQuestion(true);
    const Table opened = TableOf(klondike, "Klondike", 0);
    delegate->OpenFiles({klondike});
    EXPECT_TRUE(WaitFor([this, &opened] { return Seen() == opened; }));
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

// A saved game that takes the place of a game in progress does what New does, on every path a
// file comes by: "Do you want to resign the current game?" where the player's option asks,
// Cancel keeps the game and opens nothing, Yes records the game as lost (as New records it) and
// opens the file. That is so for a file of the game on the table (its place on the table, or
// its autosave the file would write over), for one of the game the list starts from its
// autosave, and for any file once no autosave keeps the game. A game its autosave keeps gives
// way without a word.
TEST_F(RunningGameGate, AFileThatTakesTheGamesPlaceDoesWhatNewDoes)
{
    ASSERT_NO_FATAL_FAILURE(Start("Gate"));
    const std::string klondike = SaveOf("Klondike", "klondike.quorvel");
    const std::string freecell = elsewhere / "freecell.quorvel";
    std::filesystem::copy_file(
        LARKSPIRE_TESTS_DIR "/fuzz/corpus/autosave/freecell-three-moves.quorvel", freecell);
    ASSERT_NO_FATAL_FAILURE(ClaimProgram());
    // Its three moves and the cards automatic play then takes.
    const Table freecellOpened = TableOf(freecell, "FreeCell", 5);
    const Table klondikeOpened = TableOf(klondike, "Klondike", 0);

    const struct {
        const char* what;
        const std::string& file;
        const Table& opened;
        bool autosave;
    } files[] = {
        {"a saved game of the same game, autosave on", freecell, freecellOpened, true},
        {"a saved game of the same game, autosave off", freecell, freecellOpened, false},
        {"a saved game of another game, autosave off", klondike, klondikeOpened, false},
        {"a saved game of another game, autosave on", klondike, klondikeOpened, true},
    };
    // The question's answer is queued behind the file panel's, which comes first.
    const auto chosen = [](const std::string& file, std::optional<bool> answer) {
        ModalResponder::Push({ModalKind::FilePanel, true, file, {}});
        if (answer)
            ModalResponder::PushQuestion(*answer);
    };
    const auto answered = [](std::optional<bool> answer) {
        if (answer)
            ModalResponder::PushQuestion(*answer);
    };
    const auto handedOver = [this, answered](const std::string& file, std::optional<bool> answer) {
        answered(answer);
        EXPECT_EQ(HandOver({file}), platform::SingleInstance::Role::HandedOver);
    };
    const struct {
        const char* what;
        bool fromList; // the game played is closed first: the list is up, its autosave kept
        std::function<void(const std::string&, std::optional<bool>)> open;
    } paths[] = {
        {"Game > Open", false,
         [this, chosen](const std::string& file, std::optional<bool> answer) {
             chosen(file, answer);
             delegate->Perform("Open:", delegate->screen);
         }},
        {"a file handed to the program", false,
         [this, answered](const std::string& file, std::optional<bool> answer) {
             answered(answer);
             delegate->OpenFiles({file});
         }},
        {"a file a later start hands over", false, handedOver},
        {"a file named on a later start's command line", false,
         [this, answered](const std::string& file, std::optional<bool> answer) {
             answered(answer);
             EXPECT_EQ(HandOver(CommandLine(file)), platform::SingleInstance::Role::HandedOver);
         }},
        {"a file handed over to the game list", true, handedOver},
        {"Game > Open on the game list", true,
         [this, chosen](const std::string& file, std::optional<bool> answer) {
             chosen(file, answer);
             delegate->Perform("Open:", delegate->window);
         }},
    };
    int64_t deal = 0;
    for (const auto& path : paths) {
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(path.what) + ", " + file.what);
            // FreeCell with a card in a free cell, on a deal other than the file's.
            ASSERT_NO_FATAL_FAILURE(BackToList());
            RemoveAutosave("FreeCell");
            RemoveAutosave("Klondike");
            gOptions.autosave = file.autosave;
            ASSERT_TRUE(List()->PlayGame("FreeCell"));
            // A deal of its own: a result that repeats the last one is not logged again.
            if (++deal == freecellOpened.deal)
                ++deal;
            gOptions.SetDeal(deal);
            Game()->StartDeal();
            testsupport::DragTopCard(*delegate, Game()->PileAt(kovLocation::kStore, 0),
                                     Game()->PileAt(kovLocation::kReserve, 0));
            const Table playing = Seen();
            ASSERT_GE(playing.moves, 1u);
            if (path.fromList) {
                ASSERT_NO_FATAL_FAILURE(BackToList());
            }
            // What is at stake: the game on the table, or the one the list resumes from its
            // autosave, unless the autosave keeps it elsewhere.
            const bool sameGame = &file.file == &freecell;
            const bool asks =
                path.fromList ? sameGame && file.autosave : sameGame || !file.autosave;
            gOptions.prompt = true;
            const uint32_t lost = Results("FreeCell")->normal.lostCount;

            if (asks) {
                ModalResponder::ClearRuns();
                path.open(file.file, false);
                WaitFor([] { return false; }, 300);
                EXPECT_EQ(Runs(ModalKind::Question),
                          std::vector<std::string>{"Do you want to resign the current game?"});
                EXPECT_TRUE(Runs(ModalKind::Message).empty());
                EXPECT_EQ(Seen(), playing) << "Cancel keeps the game";
                EXPECT_EQ(Results("FreeCell")->normal.lostCount, lost);
            }
            if (asks && path.fromList) {
                // The game kept is closed again, to its autosave.
                ASSERT_NO_FATAL_FAILURE(BackToList());
                gOptions.prompt = true;
            }
            ModalResponder::ClearRuns();
            path.open(file.file, asks ? std::optional<bool>(true) : std::nullopt);
            EXPECT_TRUE(WaitFor([this, &file] { return Seen() == file.opened; }))
                << Seen().game << " " << Seen().deal << " " << Seen().moves << " want "
                << file.opened.game << " " << file.opened.deal << " " << file.opened.moves;
            WaitFor([] { return false; }, 100);
            EXPECT_EQ(Runs(ModalKind::Question).size(), asks ? 1u : 0u);
            EXPECT_TRUE(Runs(ModalKind::Message).empty());
            const std::unique_ptr<kovStatistics> results = Results("FreeCell");
            if (asks) {
                // New's record: the game lost, on its deal.
                EXPECT_EQ(results->normal.lostCount, lost + 1);
                EXPECT_EQ(static_cast<int64_t>(results->normal.last.number), playing.deal);
                EXPECT_FALSE(results->normal.last.won);
            } else {
                EXPECT_EQ(results->normal.lostCount, lost) << "the game is in its autosave";
            }
        }
    }
}

// Climb mode is chosen on the game list: a game is played to its end in the mode it started in,
// to that mode's autosave and log. In the play window the item is off and the command changes
// nothing, in either mode; New (Next in a climb) and Quit then leave each mode's game and log
// as they should be.
TEST_F(RunningGameGate, ClimbModeWaitsForTheListAndEachModeKeepsItsOwnGame)
{
    ASSERT_NO_FATAL_FAILURE(Start("Gate"));
    gOptions.autosave = true;
    gOptions.prompt = false;
    const auto drag = [this] {
        testsupport::DragTopCard(*delegate, Game()->PileAt(kovLocation::kStore, 0),
                                 Game()->PileAt(kovLocation::kReserve, 0));
    };
    const auto switchInGame = [this](bool climb) {
        const QString title = delegate->screen->windowTitle();
        QAction* item = delegate->FindAction(delegate->screen, "ClimbMode:");
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isEnabled());
        ASSERT_TRUE(delegate->Perform("ClimbMode:", delegate->screen));
        EXPECT_EQ(gOptions.climbmode, climb);
        EXPECT_EQ(delegate->screen->windowTitle(), title);
    };

    // A normal game: the switch waits; New records the loss in the normal log.
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    const int64_t normalDeal = gOptions.deal;
    ASSERT_NO_FATAL_FAILURE(switchInGame(false));
    ASSERT_TRUE(delegate->Perform("New:", delegate->screen));
    drag();
    const Table normal = Seen();
    ASSERT_NO_FATAL_FAILURE(BackToList());

    // A climb: the switch waits; Next records the level lost in the climb log.
    ASSERT_TRUE(delegate->Perform("ClimbMode:", delegate->window));
    ASSERT_TRUE(gOptions.climbmode);
    ASSERT_TRUE(List()->PlayGame("FreeCell"));
    EXPECT_EQ(gOptions.deal, 1);
    drag();
    ASSERT_NO_FATAL_FAILURE(switchInGame(true));
    ASSERT_TRUE(delegate->Perform("Next:", delegate->screen));
    EXPECT_EQ(gOptions.deal, 2);
    drag();
    const Table climb = Seen();
    // Each log holds its own mode's loss.
    const std::unique_ptr<kovStatistics> results = Results("FreeCell");
    ASSERT_EQ(results->normal.played, 1u);
    EXPECT_EQ(static_cast<int64_t>(results->normal.last.number), normalDeal);
    EXPECT_FALSE(results->normal.last.won);
    ASSERT_EQ(results->climb.played, 1u);
    EXPECT_EQ(results->climb.last.number, 1u);
    EXPECT_FALSE(results->climb.last.won);
    char folder[1024];
    ASSERT_TRUE(clDataFile::GetPath(folder, sizeof folder, gOptions.PlayerFolder().c_str()));
    const std::filesystem::path autosave =
        std::filesystem::path(folder) / Game()->GetGameInfo()->base.GetString();
    delegate->Perform("Quit:", delegate->screen);
    ASSERT_TRUE(delegate->IsQuitting());

    // Each mode's autosave holds its own game.
    const std::string normalFile = autosave.string() + ".quorvel";
    const std::string climbFile = autosave.string() + ".quorvelc";
    EXPECT_EQ(TableOf(normalFile, "FreeCell", MovesIn(normalFile)), normal);
    EXPECT_EQ(TableOf(climbFile, "FreeCell", MovesIn(climbFile)), climb);
}

// Launches come one at a time. One that comes while the gate's question is up (the player
// still answering it) waits for its turn; Cancel keeps the game and drops the launches waiting,
// and the player is told which files were not opened.
TEST_F(RunningGameGate, ALaunchWaitsForTheQuestionUpAndCancelDropsTheRestWithAWord)
{
    ASSERT_NO_FATAL_FAILURE(Start("Gate"));
    const std::string klondike = SaveOf("Klondike", "klondike.quorvel");
    const std::string golf = SaveOf("Golf", "golf.quorvel");
    gOptions.autosave = true;
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    ASSERT_NO_FATAL_FAILURE(Block());
    const Table golfOpened = TableOf(golf, "Golf", 0);

    // A launch asks; while the player reads the question, a second launch comes (a game's Open
    // of another game's file posts one) and waits for its turn.
    ModalResponder::ClearRuns();
    size_t runsWhileAsked = 0;
    std::string tableWhileAsked;
    ModalResponder::Push({ModalKind::Question, true, {}, [&](void*) {
                              const size_t before = ModalResponder::Runs().size();
                              gInterface.PostLaunchGame("Golf", golf.c_str());
                              WaitFor([] { return false; }, 300);
                              runsWhileAsked = ModalResponder::Runs().size() - before;
                              tableWhileAsked = Seen().game;
                          }});
    ModalResponder::PushQuestion(true);
    delegate->OpenFiles({klondike});
    EXPECT_TRUE(WaitFor([this, &golfOpened] { return Seen() == golfOpened; }));
    EXPECT_EQ(runsWhileAsked, 0u) << "nothing else is asked or started under the question";
    EXPECT_EQ(tableWhileAsked, "FreeCell");
    const std::vector<std::string> questions = Runs(ModalKind::Question);
    ASSERT_EQ(questions.size(), 2u) << "each launch asks once, in turn";
    EXPECT_NE(questions[0].find(klondike), std::string::npos) << questions[0];
    EXPECT_NE(questions[1].find(golf), std::string::npos) << questions[1];

    // Cancel with a file waiting: its question (the autosave that fails; with no autosave,
    // New's) is asked once, and the file waiting is named.
    ASSERT_NO_FATAL_FAILURE(Unblock());
    const struct {
        const char* what;
        bool autosave;
    } rows[] = {{"the autosave fails", true}, {"no autosave keeps the game", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(BackToList());
        RemoveAutosave("FreeCell");
        gOptions.autosave = row.autosave;
        gOptions.prompt = true;
        ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
        if (row.autosave) {
            ASSERT_NO_FATAL_FAILURE(Block());
        }
        const Table playing = Seen();
        ModalResponder::ClearRuns();
        ModalResponder::PushQuestion(false);
        delegate->OpenFiles({klondike, golf});
        WaitFor([] { return false; }, 300);
        EXPECT_EQ(Runs(ModalKind::Question).size(), 1u);
        EXPECT_EQ(Runs(ModalKind::Message),
                  std::vector<std::string>{"The saved game \"" + golf +
                                           "\" was not opened: the game in progress was kept."});
        EXPECT_EQ(Seen(), playing);
        EXPECT_EQ(gInterface.TakeUnopenedFiles(), std::vector<std::string>{});
        ASSERT_NO_FATAL_FAILURE(Unblock());
    }

    // A file taken away while the player answers: the game the player closed for it is not
    // said to be kept.
    ASSERT_NO_FATAL_FAILURE(BackToList());
    gOptions.autosave = true;
    RemoveAutosave("Klondike");
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    ASSERT_NO_FATAL_FAILURE(Block());
    const std::string cut = elsewhere / "cut.quorvel";
    std::filesystem::copy_file(klondike, cut);
    ModalResponder::ClearRuns();
    ModalResponder::Push(
        {ModalKind::Question, true, {}, [&cut](void*) { std::filesystem::remove(cut); }});
    delegate->OpenFiles({cut});
    EXPECT_TRUE(WaitFor([this] { return Seen().game == "Klondike"; }));
    WaitFor([] { return false; }, 200);
    const std::vector<std::string> told = Runs(ModalKind::Message);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(cut), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find("kept"), std::string::npos) << told[0];
    ASSERT_NO_FATAL_FAILURE(Unblock());
}

// Many files that cannot be used, handed over together, bring one message naming them, and a
// good one among them opens; the program ending under a question names the files it never reached, in one notice.
TEST_F(RunningGameGate, FilesNotOpenedAreNamedInOneMessage)
{
    ASSERT_NO_FATAL_FAILURE(Start("Gate"));
    const std::string golf = SaveOf("Golf", "golf.quorvel");
    const std::string klondike = SaveOf("Klondike", "klondike.quorvel");
    std::vector<std::string> files;
    for (int i = 0; i < 300; ++i)
        files.push_back(elsewhere / ("missing" + std::to_string(i) + ".quorvel"));
    files.push_back(golf);
    ASSERT_NO_FATAL_FAILURE(ClaimProgram());
    ModalResponder::ClearRuns();
    // All handed over by one later start.
    EXPECT_EQ(HandOver(files), platform::SingleInstance::Role::HandedOver);
    EXPECT_TRUE(WaitFor([this] { return Seen().game == "Golf"; }));
    WaitFor([] { return false; }, 200);
    const std::vector<std::string> messages = Runs(ModalKind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].find("These saved games were not opened"), 0u) << messages[0];
    EXPECT_NE(messages[0].find("\"" + files[0] + "\""), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("\"" + files[19] + "\""), std::string::npos);
    EXPECT_NE(messages[0].find("... and 280 more."), std::string::npos) << messages[0];
    EXPECT_TRUE(Runs(ModalKind::Question).empty());

    // The program is ended (as a signal ends it) while the player is asked about the first of
    // three files: none is opened, and all three are named once at the end.
    gOptions.autosave = true;
    ASSERT_NO_FATAL_FAILURE(BackToList());
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    ASSERT_NO_FATAL_FAILURE(Block());
    ModalResponder::ClearRuns();
    ModalResponder::Push({ModalKind::Question, false, {}, [this](void*) {
                              delegate->Perform("Quit:", delegate->window);
                          }});
    ModalResponder::PushQuestion(true); // Quit's own: close without saving
    delegate->OpenFiles({klondike, files[0], golf});
    ASSERT_TRUE(delegate->IsQuitting());
    EXPECT_TRUE(Runs(ModalKind::Message).empty());
    platform::ScopedAlertSink alerts;
    EXPECT_EQ(kovSingleInstance::TellUnopened(), 3u);
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    for (const std::string& file : {klondike, files[0], golf})
        EXPECT_NE(alerts.Alerts()[0].informative.find(file), std::string::npos) << file;
    EXPECT_EQ(kovSingleInstance::TellUnopened(), 0u) << "told once";
}

} // namespace
