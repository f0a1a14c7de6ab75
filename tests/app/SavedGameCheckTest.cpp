// Every saved game the program writes opens again, on every path a file takes into the program:
// the check made before anything is closed judges a file exactly as the load that follows it,
// and refuses, silently and in the words every reader gives, only what the load would refuse.
// Restore Statistics passes its saved games through the same check.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovSingleInstance.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/view/kovGameList.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "engine/model/kovSaveGame.h"
#include "library/clDataFile.h"
#include "library/clFrame.h"
#include "library/clFile.h"
#include "platform/Alert.h"
#include "platform/Folders.h"
#include "platform/ModalResponder.h"
#include "platform/SoundBackend.h"
#include "table/kovCardLayer.h"
#include "table/kovGraphics.h"

#include "support/AppFirstStart.h"
#include "support/AppHandOver.h"
#include "support/QtApplication.h"

#include <QApplication>
#include <QMouseEvent>

#include "app/kovPlayField.h"
#include "library/ui/clWindow.h"

namespace {

namespace fs = std::filesystem;
using platform::ModalKind;
using platform::ModalResponder;
using testsupport::WaitFor;

// The built-in games by name, from the games file the program reads.
std::vector<std::string> BuiltInGames()
{
    std::vector<std::string> names;
    if (kovGameInfo::LoadGames((platform::ResourceFolder() + "/lark1.kovgames").c_str(), nullptr) !=
        nullptr)
        for (uint32_t i = 0; i < gBuiltInGameCount; ++i)
            names.emplace_back(gGameInfoTable[i].name.GetString());
    kovGameInfo::FreeAll();
    return names;
}

std::string Bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// What a saved game holds and an opened one must show.
struct Held {
    std::string game;
    int64_t deal = 0;
    uint32_t count = 0;
    uint32_t cursor = 0;
    bool operator==(const Held&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Held& held)
{
    return out << held.game << " #" << held.deal << ", " << held.count << " moves, cursor "
               << held.cursor;
}

class SavedGameCheck : public testsupport::FirstStart {
protected:
    void TearDown() override
    {
        kovSingleInstance::Release();
        FirstStart::TearDown();
    }

    kovGameList* List() const { return dynamic_cast<kovGameList*>(gCurrentGame); }
    kovSolitaireGame* Game() const { return dynamic_cast<kovSolitaireGame*>(gCurrentGame); }

    // The game on the table as the player sees it; empty for the list.
    Held Shown() const
    {
        Held held;
        if (const kovSolitaireGame* game = Game()) {
            held.game = game->GetGameInfo()->name.GetString();
            held.deal = gOptions.deal;
            held.count = game->GetMoves()->GetCount();
            held.cursor = game->GetMoves()->GetCursor();
        }
        return held;
    }

    void ToList()
    {
        if (List() != nullptr)
            return;
        ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
        ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    }

    void Run(const std::string& game)
    {
        ASSERT_NO_FATAL_FAILURE(ToList());
        ASSERT_TRUE(List()->PlayGame(game.c_str())) << game;
        ASSERT_NE(Game(), nullptr);
    }

    // A press and release on the pile, as the player clicks it.
    void Click(kovPile* pile)
    {
        kovPlayField* field = delegate->screen->GetField();
        clFrame frame;
        Game()->GetGraphics()->GetPileRect(pile, frame);
        const QPointF at(frame.rect.left + 10 - field->ScrollX(),
                         frame.rect.top + 10 - field->ScrollY());
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, field->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(field, &event);
        }
    }

    // Cards marked one by one, two piles' top cards at a time, until the two make a pair the
    // game removes (where Hint offers none).
    void ClickAPair()
    {
        kovSolitaireGame* game = Game();
        for (int32_t a = 0; a < game->pileCount; ++a)
            for (int32_t b = 0; b < game->pileCount; ++b) {
                if (a == b || game->piles[a]->IsEmpty() || game->piles[b]->IsEmpty())
                    continue;
                Click(game->piles[a]);
                Click(game->piles[b]);
                if (Game() != game || game->GetMoves()->GetCount() > 0)
                    return;
            }
    }

    // A few moves of every kind the game has: what Hint plays (cards moved, pairs and sets
    // removed), the stock dealt to its end and redealt where the game redeals, and an Undo
    // whose move the file keeps after its cursor. Deal 5 first; a deal that offers no move at
    // all gives way to the next one.
    void PlayEveryKind()
    {
        gOptions.confirm = false; // Restart asks nothing
        for (int deal = 5; deal < 15 && Game()->GetMoves()->GetCount() == 0; ++deal) {
            gOptions.SetDeal(deal);
            delegate->Perform("Restart:", delegate->screen);
            for (int i = 0; i < 2; ++i)
                delegate->Perform("Hint:", delegate->screen);
            if (Game()->GetMoves()->GetCount() == 0)
                ClickAPair();
        }
        if (kovPile* stock = Game()->PileAt(kovLocation::kStock, 0)) {
            for (int i = 0; i < 40 && Game() != nullptr && !stock->IsEmpty(); ++i)
                Click(stock);
            if (Game() != nullptr && stock->IsEmpty() && stock->CanRedeal())
                Click(stock);
        }
        ASSERT_NE(Game(), nullptr);
        delegate->Perform("Hint:", delegate->screen);
        delegate->Perform("Undo:", delegate->screen);
    }

    // The messages and questions shown since the last clear, but the file panels.
    std::vector<std::string> Told() const
    {
        std::vector<std::string> told;
        for (const platform::ModalRun& run : ModalResponder::Runs())
            if (run.kind != ModalKind::FilePanel)
                told.push_back(run.text);
        return told;
    }

    std::string PlayerFile(const std::string& name) const
    {
        char folder[1024];
        EXPECT_TRUE(clDataFile::GetPath(folder, sizeof folder, gOptions.PlayerFolder().c_str()));
        return std::string(folder) + "/" + name;
    }
};

// The ways a file reaches the program, each from the page it is used on.
enum class Page { List, SameGame, OtherGame };
struct Path {
    const char* what;
    Page page;
    std::function<void(SavedGameCheck&, QuorvelSolitaireEngine&, const std::string&)> open;
};

void OpenFromMenu(QuorvelSolitaireEngine& delegate, const std::string& file, bool fromList)
{
    ModalResponder::Push({ModalKind::FilePanel, true, file, {}});
    if (fromList)
        delegate.Perform("Open:", delegate.window);
    else
        delegate.Perform("Open:", delegate.screen);
}

const std::vector<Path>& Paths()
{
    static const std::vector<Path> paths = {
        {"Game > Open on the game list", Page::List,
         [](SavedGameCheck&, QuorvelSolitaireEngine& d, const std::string& f) {
             OpenFromMenu(d, f, true);
         }},
        {"Game > Open in another game", Page::OtherGame,
         [](SavedGameCheck&, QuorvelSolitaireEngine& d, const std::string& f) {
             OpenFromMenu(d, f, false);
         }},
        {"Game > Open in the same game", Page::SameGame,
         [](SavedGameCheck&, QuorvelSolitaireEngine& d, const std::string& f) {
             OpenFromMenu(d, f, false);
         }},
        {"a later start's command line while another game runs", Page::OtherGame,
         [](SavedGameCheck&, QuorvelSolitaireEngine&, const std::string& f) {
             EXPECT_EQ(testsupport::HandOver(testsupport::CommandLineIn(fs::path(f).parent_path(),
                                                                        fs::path(f).filename())),
                       platform::SingleInstance::Role::HandedOver);
         }},
        {"a hand-over to the game list", Page::List,
         [](SavedGameCheck&, QuorvelSolitaireEngine&, const std::string& f) {
             EXPECT_EQ(testsupport::HandOver({f}), platform::SingleInstance::Role::HandedOver);
         }},
        {"a hand-over while the same game runs", Page::SameGame,
         [](SavedGameCheck&, QuorvelSolitaireEngine&, const std::string& f) {
             EXPECT_EQ(testsupport::HandOver({f}), platform::SingleInstance::Role::HandedOver);
         }},
        {"a hand-over while another game runs", Page::OtherGame,
         [](SavedGameCheck&, QuorvelSolitaireEngine&, const std::string& f) {
             EXPECT_EQ(testsupport::HandOver({f}), platform::SingleInstance::Role::HandedOver);
         }},
    };
    return paths;
}

// A copy of the saved game with one more move at its end that no table can replay: a card
// taken from a column no game has.
void WriteAstray(const std::string& from, const std::string& to)
{
    kovMoveList moves;
    kovSaveGame record;
    record.moves = &moves;
    ASSERT_TRUE(kovSaveGame::Load(record, from.c_str()));
    moves.SetCursor(moves.GetCount());
    kovMove nowhere;
    nowhere.MakeCardsMove(0, kovLocation(kovLocation::kStore, 90, 0),
                          kovLocation(kovLocation::kStore, 91, 0));
    moves.Add(nowhere);
    ASSERT_TRUE(kovSaveGame::Save(record, to.c_str()));
    record.moves = nullptr;
    delete record.snapshot;
}

class EveryGamesSavedGames : public SavedGameCheck,
                             public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryGamesSavedGames, OpenOnEveryPathAndOneThatDoesNotReplayIsRefusedFirst)
{
    const std::string game = GetParam();
    const std::string other = game == "Klondike" ? "FreeCell" : "Klondike";
    ASSERT_NO_FATAL_FAILURE(Start("Checker"));
    ASSERT_TRUE(testsupport::ClaimProgram());
    gOptions.autosave = true;
    // The question New asks does not come between a file and its opening here.
    gOptions.prompt = false;

    ASSERT_NO_FATAL_FAILURE(Run(game));
    ASSERT_NO_FATAL_FAILURE(PlayEveryKind());
    const Held held = Shown();
    const std::string saved = elsewhere / "saved.quorvel";
    ASSERT_TRUE(Game()->WriteGameFile(saved.c_str()));
    const std::string autosave = PlayerFile(Game()->GetAutosaveName());
    ASSERT_NO_FATAL_FAILURE(ToList());
    ASSERT_TRUE(fs::exists(autosave)) << "the close writes the autosave";
    // The same game replaced by a file would write its autosave over the file being opened:
    // that path opens the autosave's bytes from elsewhere.
    const std::string autosaveCopy = elsewhere / "autosave.quorvel";
    fs::copy_file(autosave, autosaveCopy);
    const std::string savedBytes = Bytes(saved);

    const auto opens = [&](const char* what, const std::string& file,
                           const std::function<void()>& open) {
        SCOPED_TRACE(std::string(what) + ": " + file);
        ModalResponder::ClearRuns();
        open();
        EXPECT_TRUE(WaitFor([&] { return Shown() == held; }, 5000)) << Shown() << " for " << held;
        EXPECT_EQ(Told(), std::vector<std::string>{});
    };
    // The autosave where the game wrote it, from the list, as the player finds it there.
    opens("Game > Open on the game list, the autosave in place", autosave,
          [&] { OpenFromMenu(*delegate, autosave, true); });
    for (const Path& path : Paths()) {
        for (const std::string& file : {saved, autosaveCopy}) {
            switch (path.page) {
                case Page::List: ASSERT_NO_FATAL_FAILURE(ToList()); break;
                case Page::OtherGame: ASSERT_NO_FATAL_FAILURE(Run(other)); break;
                case Page::SameGame:
                    ASSERT_NO_FATAL_FAILURE(Run(game));
                    delegate->Perform("Restart:", delegate->screen);
                    ASSERT_EQ(Game()->GetMoves()->GetCount(), 0u);
                    break;
            }
            opens(path.what, file, [&] { path.open(*this, *delegate, file); });
        }
    }
    EXPECT_EQ(Bytes(saved), savedBytes) << "a file opened is left as it is";

    // The same file with a move that cannot replay, checked before the running game closes:
    // refused, the game on the table as it was.
    const std::string astray = elsewhere / "astray.quorvel";
    ASSERT_NO_FATAL_FAILURE(WriteAstray(saved, astray));
    ASSERT_NO_FATAL_FAILURE(Run(other));
    const Held running = Shown();
    const QString title = delegate->screen->windowTitle();
    const uint32_t markers = kovGraphics::SymbolPoolUsed();
    ModalResponder::ClearRuns();
    EXPECT_EQ(testsupport::HandOver({astray}), platform::SingleInstance::Role::HandedOver);
    ASSERT_TRUE(WaitFor([this] { return !ModalResponder::Runs().empty(); }, 5000));
    EXPECT_EQ(Told(), std::vector<std::string>{"The saved game \"" + astray +
                                               "\" holds moves that do not replay. It was not "
                                               "opened, and the file is left as it is."});
    EXPECT_EQ(Shown(), running);
    EXPECT_EQ(delegate->screen->windowTitle(), title);
    EXPECT_EQ(kovGraphics::SymbolPoolUsed(), markers) << "the running game's markers stay";
}

// Restore reads every saved game of a backup as the game's load will, before anything of the
// player's is replaced: one whose moves do not replay is refused with the reason, the player's
// own game stays where the load finds it, and nothing says "successfully".
TEST_F(SavedGameCheck, RestoreRefusesASavedGameWhoseMovesDoNotReplayAndKeepsThePlayersOwn)
{
    ASSERT_NO_FATAL_FAILURE(Start("Ann"));
    gOptions.autosave = true;
    ASSERT_NO_FATAL_FAILURE(Run("FreeCell"));
    testsupport::DragTopCard(*delegate, Game()->PileAt(kovLocation::kStore, 0),
                             Game()->PileAt(kovLocation::kReserve, 0));
    ASSERT_GE(Game()->GetMoves()->GetCount(), 1u);
    const std::string mine = PlayerFile(Game()->GetAutosaveName());
    // A pair game's own autosave, which the backup holds and the player no longer has.
    ASSERT_NO_FATAL_FAILURE(Run("Pyramid"));
    ASSERT_NO_FATAL_FAILURE(PlayEveryKind());
    const Held pyramid = Shown();
    ASSERT_GE(pyramid.count, 1u);
    const std::string pairs = PlayerFile(Game()->GetAutosaveName());
    ASSERT_NO_FATAL_FAILURE(ToList());
    const std::string myGame = Bytes(mine);

    const fs::path backup = elsewhere / "backup";
    const fs::path folder = backup / kovOptions::FolderName("Ann");
    fs::create_directories(folder);
    const std::string astray = folder / "freecell.quorvel";
    ASSERT_NO_FATAL_FAILURE(WriteAstray(mine, astray));
    fs::copy_file(pairs, folder / "pyramid.quorvel");
    // A good FreeCell game where Golf's start would read it as its autosave, and refuse it.
    const std::string misplaced = folder / "golf.quorvel";
    fs::copy_file(mine, misplaced);
    const std::string pairBytes = Bytes(pairs);
    fs::remove(pairs);

    std::vector<std::string> said;
    {
        const platform::ScopedAlertSink alerts;
        ModalResponder::ClearRuns();
        ModalResponder::Push({ModalKind::FilePanel, true, backup.string(), {}});
        delegate->Perform("Restore:", delegate->window);
        for (const platform::Alert& alert : alerts.Alerts())
            said.push_back(alert.informative);
    }
    for (const std::string& text : Told())
        said.push_back(text);
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_EQ(said[0].find("successfully"), std::string::npos) << said[0];
    EXPECT_NE(
        said[0].find("\"" + astray + "\" was not restored: it holds moves that do not replay."),
        std::string::npos)
        << said[0];
    EXPECT_NE(said[0].find("\"" + misplaced + "\" was not restored: it is a game of another kind."),
              std::string::npos)
        << said[0];
    EXPECT_FALSE(fs::exists(PlayerFile("golf.quorvel")));
    EXPECT_EQ(Bytes(mine), myGame) << "the player's own game stays";
    EXPECT_FALSE(fs::exists(mine + ".replaced"));
    EXPECT_EQ(Bytes(pairs), pairBytes) << "the pair game's file replays, and is restored";

    // Both resume: the player's own FreeCell game, and the restored Pyramid game.
    ASSERT_NO_FATAL_FAILURE(Run("FreeCell"));
    EXPECT_GE(Game()->GetMoves()->GetCount(), 1u);
    ASSERT_NO_FATAL_FAILURE(Run("Pyramid"));
    EXPECT_EQ(Shown(), pyramid);
}

// A saved game that cannot be read is refused in the words every reader of a file gives, on
// every path; a card set that cannot be installed likewise.
TEST_F(SavedGameCheck, AFileThatCannotBeReadIsRefusedInTheWordsOfEveryReader)
{
    ASSERT_NO_FATAL_FAILURE(Start("Reader"));
    const std::string pipe = elsewhere / "pipe.quorvel";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const auto sparse = [this](const char* name, std::uintmax_t size) {
        const std::string path = elsewhere / name;
        std::ofstream(path, std::ios::binary) << "LOSX";
        fs::resize_file(path, size);
        return path;
    };
    const std::string big = sparse("big.quorvel", std::uintmax_t(100) << 20);
    const std::string huge = sparse("huge.quorvel", std::uintmax_t(300) << 20);
    const struct {
        std::string path;
        std::string why;
    } files[] = {
        {pipe, "cannot be used: it is not a regular file"},
        {big, "cannot be used: it is larger than 64 MiB"},
        {huge, "cannot be used: it is larger than 64 MiB"},
    };
    const struct {
        const char* what;
        bool inGame;
        std::function<void(const std::string&)> open;
    } paths[] = {
        {"Game > Open on the game list", false,
         [this](const std::string& f) { OpenFromMenu(*delegate, f, true); }},
        {"a file handed to the program", false,
         [this](const std::string& f) { delegate->OpenFiles({f}); }},
        {"a file handed over while a game runs", true,
         [this](const std::string& f) { delegate->OpenFiles({f}); }},
        {"Game > Open in a game", true,
         [this](const std::string& f) { OpenFromMenu(*delegate, f, false); }},
    };
    for (const auto& path : paths) {
        if (path.inGame && Game() == nullptr) {
            ASSERT_NO_FATAL_FAILURE(Run("Klondike"));
        }
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(path.what) + ": " + file.path);
            ModalResponder::ClearRuns();
            path.open(file.path);
            WaitFor([] { return false; }, 200);
            const std::vector<std::string> told = Told();
            ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
            const std::string said = "The saved game \"" + file.path + "\" " + file.why + ". ";
            EXPECT_EQ(told[0].rfind(said, 0), 0u) << told[0];
        }
    }

    // The card sets: the reader's own words after the file's name.
    const std::string cardPipe = elsewhere / "pipe.cards";
    ASSERT_EQ(mkfifo(cardPipe.c_str(), 0644), 0);
    const std::string cardHuge = sparse("huge.cards", (std::uintmax_t(512) << 20) + 1);
    const std::string cardText = elsewhere / "text.cards";
    std::ofstream(cardText) << std::string(200, 'x');
    const struct {
        std::string path;
        std::string why;
    } sets[] = {
        {cardPipe, "it is not a regular file"},
        {cardHuge, "it is larger than 512 MiB"},
        {cardText, "it is not a card-set package"},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.path);
        const platform::ScopedAlertSink alerts;
        gInterface.OpenFile(set.path.c_str());
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        EXPECT_EQ(alerts.Alerts()[0].informative,
                  "Unable to install the card set " + set.path + ": " + set.why + ".\n");
    }
}

// Checking a file that arrives from outside deals and replays it where nobody sees or hears
// it: no sound, and the game on the table, its cards and markers as they were.
TEST_F(SavedGameCheck, CheckingAFileFromOutsideIsSilentAndLeavesTheTableAsItIs)
{
    platform::RecordingSoundBackend backend;
    platform::SetSoundBackend(&backend);
    ASSERT_NO_FATAL_FAILURE(Start("Listener"));
    gOptions.sounds = true;
    ASSERT_FALSE(backend.Events("load").empty()) << "the sounds are there to be played";
    // A saved game of each of two games whose moves do not replay.
    std::vector<std::string> astray;
    for (const char* game : {"Klondike", "Pyramid"}) {
        ASSERT_NO_FATAL_FAILURE(Run(game));
        ASSERT_NO_FATAL_FAILURE(PlayEveryKind());
        const std::string saved = elsewhere / (std::string(game) + ".quorvel");
        ASSERT_TRUE(Game()->WriteGameFile(saved.c_str()));
        astray.push_back(elsewhere / (std::string(game) + "-astray.quorvel"));
        ASSERT_NO_FATAL_FAILURE(WriteAstray(saved, astray.back()));
    }
    ASSERT_NO_FATAL_FAILURE(Run("FreeCell"));
    testsupport::DragTopCard(*delegate, Game()->PileAt(kovLocation::kStore, 0),
                             Game()->PileAt(kovLocation::kReserve, 0));
    const Held running = Shown();
    // Where each card of the running game is shown.
    const auto table = [this] {
        std::vector<std::string> shown;
        const kovDeck* deck = Game()->GetDeck();
        for (int32_t i = 0; i < deck->GetCount(); ++i) {
            const kovCardLayer* layer = deck->GetLayer(deck->GetCard(i));
            shown.push_back(std::to_string(layer->onScreen) + "@" + std::to_string(layer->x) + "," +
                            std::to_string(layer->y));
        }
        return shown;
    };
    const std::vector<std::string> before = table();
    const uint32_t markers = kovGraphics::SymbolPoolUsed();
    for (const std::string& file : astray) {
        SCOPED_TRACE(file);
        backend.Clear();
        ModalResponder::ClearRuns();
        delegate->OpenFiles({file});
        ASSERT_TRUE(WaitFor([this] { return !ModalResponder::Runs().empty(); }, 5000));
        EXPECT_NE(Told().at(0).find("holds moves that do not replay"), std::string::npos)
            << Told().at(0);
        EXPECT_EQ(backend.Events("play").size(), 0u);
        EXPECT_EQ(Shown(), running);
        EXPECT_EQ(table(), before);
        EXPECT_EQ(kovGraphics::SymbolPoolUsed(), markers);
    }
    ASSERT_NO_FATAL_FAILURE(ToList());
    delegate->Perform("Quit:", delegate->window);
    delegate.reset();
    platform::SetSoundBackend(nullptr);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryGamesSavedGames);
INSTANTIATE_TEST_SUITE_P(BuiltIn, EveryGamesSavedGames, ::testing::ValuesIn(BuiltInGames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string id;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     id += c;
                             return id;
                         });

} // namespace
