// The application delegate and the interface object's program-wide operations: every action
// reaches the current page (or nothing when there is none), a command closes the window it came
// from, files handed to the program open, and keys outside ASCII reach no page.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "app/kovPlayField.h"
#include "app/kovRunApplication.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/clDataFile.h"
#include "library/clFile.h"
#include "library/ui/clWindow.h"
#include "platform/Alert.h"
#include "platform/Folders.h"
#include "platform/ModalResponder.h"
#include "support/AppHarness.h"

namespace {

// A page that counts the operations it is asked for.
class RecordingPage : public kovGame {
public:
    std::map<std::string, int> calls;
    std::string openedPath;
    bool list = true;
    void Count(const char* name) { ++calls[name]; }
    void NewGame() override { Count("NewGame"); }
    void SelectGame() override { Count("SelectGame"); }
    void NextGame() override { Count("NextGame"); }
    void PreviousGame() override { Count("PreviousGame"); }
    void RestartGame() override { Count("RestartGame"); }
    void RandomGame() override { Count("RandomGame"); }
    void OpenGame() override { Count("OpenGame"); }
    void SaveGame() override { Count("SaveGame"); }
    void Undo() override { Count("Undo"); }
    void Redo() override { Count("Redo"); }
    void SetSnapshot() override { Count("SetSnapshot"); }
    void BackToSnapshot() override { Count("BackToSnapshot"); }
    void ShowHelp() override { Count("ShowHelp"); }
    void Hint() override { Count("Hint"); }
    void AutoMove() override { Count("AutoMove"); }
    void TogglePause() override { Count("TogglePause"); }
    void ShowStatistics() override { Count("ShowStatistics"); }
    void ToggleFavorite() override { Count("ToggleFavorite"); }
    void ToggleGameSaving() override { Count("ToggleGameSaving"); }
    void ToggleAutoPlay() override { Count("ToggleAutoPlay"); }
    void HandlePopupList() override { Count("HandlePopupList"); }
    void HandleGameFilter() override { Count("HandleGameFilter"); }
    void Reset() override { Count("Reset"); }
    void LargeIcons() override { Count("LargeIcons"); }
    void SelectView(int32_t mode) override { Count(("SelectView" + std::to_string(mode)).c_str()); }
    void OnKeyDown(int32_t key) override { Count(("Key" + std::to_string(key)).c_str()); }
    bool StoreSelection() override { return list; }
    std::vector<std::string> played;
    bool PlayGame(const char* name) override
    {
        played.emplace_back(name != nullptr ? name : "");
        return false;
    }
    void OpenFile(const char* path) override
    {
        Count("OpenFile");
        openedPath = path != nullptr ? path : "";
    }
};

class Delegate : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        // The program works from its resource folder: the default card set and the pictures
        // are found there by their bare names (a card set installed after a game has loaded
        // cards reloads them from there).
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        ASSERT_EQ(chdir(platform::ResourceFolder().c_str()), 0);
        engine = std::make_unique<QuorvelSolitaireEngine>();
        engine->CreateWindows();
        page = new RecordingPage();
        gCurrentGame = page;
    }
    void TearDown() override
    {
        gInterface.BindPlayField(nullptr);
        engine.reset();
        kovGameInfo::FreeAll();
        ASSERT_EQ(chdir(here), 0);
        AppHarness::TearDown();
    }
    std::unique_ptr<QuorvelSolitaireEngine> engine;
    RecordingPage* page = nullptr;
    char here[1024] = {};
};

TEST_F(Delegate, EveryPageActionReachesOneOperationOfTheCurrentPage)
{
    const struct {
        const char* selector;
        const char* operation;
    } cases[] = {
        {"New:", "NewGame"},
        {"Play:", "NewGame"},
        {"Select:", "SelectGame"},
        {"Next:", "NextGame"},
        {"Previous:", "PreviousGame"},
        {"Restart:", "RestartGame"},
        {"Random:", "RandomGame"},
        {"Open:", "OpenGame"},
        {"Save:", "SaveGame"},
        {"Undo:", "Undo"},
        {"Redo:", "Redo"},
        {"Snapshot:", "SetSnapshot"},
        {"Backup:", "SetSnapshot"},
        {"UndoSnap:", "BackToSnapshot"},
        {"Restore:", "BackToSnapshot"},
        {"Rules:", "ShowHelp"},
        {"GameHelp:", "ShowHelp"},
        {"Hint:", "Hint"},
        {"AutoMove:", "AutoMove"},
        {"Pause:", "TogglePause"},
        {"Statistics:", "ShowStatistics"},
        {"Favorites:", "ToggleFavorite"},
        {"GameSaving:", "ToggleGameSaving"},
        {"AutoPlay:", "ToggleAutoPlay"},
        {"HandlePopupList:", "HandlePopupList"},
        {"ViewTree:", "SelectView0"},
        {"AllGames:", "SelectView1"},
        {"ViewFaves:", "SelectView2"},
        {"MostPopular:", "SelectView3"},
        {"MostPlayed:", "SelectView4"},
        {"MostRecent:", "SelectView5"},
        {"Reset:", "Reset"},
        {"LargeIcons:", "LargeIcons"},
        {"HandleGameFilter:", "HandleGameFilter"},
        {"LaunchGame:", "RandomGame"}, // no row selected: a random game
    };
    for (const auto& c : cases) {
        page->calls.clear();
        ASSERT_TRUE(engine->Perform(c.selector, engine->window)) << c.selector;
        EXPECT_EQ(page->calls.size(), 1u) << c.selector;
        EXPECT_EQ(page->calls[c.operation], 1) << c.selector;
    }
    EXPECT_FALSE(engine->Perform("NoSuchAction:", nullptr));
    for (const char* empty : {"Explorer:", "QuickLaunch:"}) {
        page->calls.clear();
        EXPECT_TRUE(engine->Perform(empty, nullptr));
        EXPECT_TRUE(page->calls.empty()) << empty;
    }
    // Before start-up and after shut-down there is no page: nothing happens.
    delete page;
    page = nullptr;
    gCurrentGame = nullptr;
    for (const auto& c : cases)
        EXPECT_TRUE(engine->Perform(c.selector, nullptr));
}

TEST_F(Delegate, MenusOfBothWindowsCarryTheActionsAtTheirPositions)
{
    for (QMainWindow* window : {static_cast<QMainWindow*>(engine->window.data()),
                                static_cast<QMainWindow*>(engine->screen.data())}) {
        const QList<QAction*> menus = window->menuBar()->actions();
        ASSERT_GE(menus.size(), 6);
        EXPECT_EQ(menus[3]->text(), "Preferences");
        const QList<QAction*> options = menus[3]->menu()->actions();
        ASSERT_GT(options.size(), 8);
        EXPECT_EQ(options[7]->text(), "Card Set");
        EXPECT_EQ(options[8]->text(), "Card Size");
        for (const char* selector : {"Quit:", "Close:", "Options:", "ClimbMode:", "SizeAuto:",
                                     "SizeCustom:", "WebSite:", "Help:", "Statistics:"})
            EXPECT_NE(engine->FindAction(window, selector), nullptr) << selector;
    }
    // Every selector a menu item carries is one the delegate knows.
    for (QAction* action : engine->screen->findChildren<QAction*>()) {
        const QString selector = action->property("selector").toString();
        if (selector.isEmpty() || selector == "CardSet:")
            continue;
        EXPECT_NE(std::find(QuorvelSolitaireEngine::Selectors().begin(),
                            QuorvelSolitaireEngine::Selectors().end(), selector.toStdString()),
                  QuorvelSolitaireEngine::Selectors().end())
            << selector.toStdString();
    }
    // The play window's shortcut reaches the running page.
    QAction* undo = engine->FindAction(engine->screen, "Undo:");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    undo->trigger();
    EXPECT_EQ(page->calls["Undo"], 1);
}

TEST_F(Delegate, RedoAnswersBothOfTheUsualKeys)
{
    QAction* redo = engine->FindAction(engine->screen, "Redo:");
    ASSERT_NE(redo, nullptr);
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
}

TEST_F(Delegate, TheListWindowShowsGameSavingAndAutoPlayAsThePlayerSetThem)
{
    gOptions.gameListActive = true;
    for (const bool on : {true, false}) {
        gOptions.autosave = on;
        gOptions.autoplay = on;
        for (const char* selector : {"GameSaving:", "AutoPlay:"}) {
            QAction* item = engine->FindAction(engine->window, selector);
            ASSERT_NE(item, nullptr) << selector;
            QMenu* menu = nullptr;
            for (QObject* o : item->associatedObjects())
                if (auto* m = qobject_cast<QMenu*>(o))
                    menu = m;
            ASSERT_NE(menu, nullptr);
            emit menu->aboutToShow();
            EXPECT_EQ(item->isChecked(), on) << selector;
            // No game runs from the list: nothing there would change them.
            EXPECT_FALSE(item->isEnabled()) << selector;
        }
    }
    // Climb mode saves every game: Game Saving shows checked whatever the setting.
    gOptions.autosave = false;
    gOptions.climbmode = true;
    QAction* saving = engine->FindAction(engine->window, "GameSaving:");
    for (QObject* o : saving->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            emit menu->aboutToShow();
    EXPECT_TRUE(saving->isChecked());
    gOptions.climbmode = false;
    gOptions.gameListActive = false;
}

TEST_F(Delegate, CloseCommandClosesTheWindowItCameFromNotTheActiveOne)
{
    gScreenWindow.Attach(engine->screen);
    gMainWindow.Attach(engine->window);
    engine->window->show();
    engine->screen->show();
    QApplication::setActiveWindow(engine->window);
    page->list = false; // a running game
    // The play window's Close item ends the game even while the main window is active; the
    // list that comes back finds the card sets in the resource folder.
    kovScopedGameListMaker lists;
    engine->FindAction(engine->screen, "Close:")->trigger();
    EXPECT_FALSE(engine->screen->isVisible());
    EXPECT_TRUE(engine->window->isVisible());
    EXPECT_EQ(lists.made, 1) << "the game list came back";
}

TEST_F(Delegate, KeysOutsideAsciiReachNoPage)
{
    auto* field = engine->screen->GetField();
    gInterface.BindPlayField(field);
    gOptions.gameListActive = false;
    for (const char* text : {"a", "\xC3\xA9", "\x1b"}) {
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(text));
        QApplication::sendEvent(field, &event);
    }
    EXPECT_EQ(page->calls["Key97"], 1);
    EXPECT_EQ(page->calls["TogglePause"], 1) << "Escape pauses";
    size_t keys = 0;
    for (const auto& [name, count] : page->calls)
        keys += name.rfind("Key", 0) == 0 ? count : 0;
    EXPECT_EQ(keys, 1u) << "a byte outside ASCII reaches no page";
}

TEST_F(Delegate, FilesHandedToTheProgramOpen)
{
    // A saved game (climb mode off first); the name of an earlier launch is not used again.
    gOptions.climbmode = true;
    gInterface.PostLaunchGameName("Klondike");
    RunPosted();
    EXPECT_EQ(page->played, (std::vector<std::string>{"Klondike"}));
    page->calls.clear();
    page->played.clear();
    // Each file starts the game it names, in the order they came.
    const auto saved = [this](const char* file, const char* game) {
        kovMoveList moves;
        kovSaveGame record;
        record.SetName(game);
        record.deal = 3;
        record.moves = &moves;
        const std::string path = temp.Path() + "/" + file;
        EXPECT_TRUE(kovSaveGame::Save(record, path.c_str()));
        record.moves = nullptr;
        return path;
    };
    // The games they name are the list's: the program's own games file, read from here.
    ASSERT_NE(kovGameInfo::LoadGames(kovInterface::kBuiltInGames, nullptr), nullptr);
    engine->OpenFiles({saved("one.quorvel", "Golf"), saved("two.quorvel", "Spider")});
    EXPECT_FALSE(gOptions.climbmode);
    EXPECT_EQ(page->played, (std::vector<std::string>{"Golf", "Spider"}));
    EXPECT_STREQ(gInterface.GetLaunchName(), "Spider");

    // A card set, whatever the case of its extension, is copied into the data folder and
    // chosen; a damaged one is refused with a message and changes nothing.
    char folder[1024];
    ASSERT_TRUE(clDataFile::GetAppFolderPath(folder, sizeof folder));
    const std::string damaged = temp.Path() + "/Broken.cards";
    std::ofstream(damaged) << "not really cards";
    platform::ScopedAlertSink alertsSeen;
    page->calls.clear();
    engine->OpenFile(damaged.c_str());
    EXPECT_TRUE(page->calls.empty());
    ASSERT_EQ(alertsSeen.Alerts().size(), 1u);
    EXPECT_NE(alertsSeen.Alerts()[0].informative.find("Broken.cards"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(std::string(folder) + "/Broken.cards"));

    const std::string set = temp.Path() + "/Mine.CARDS";
    std::filesystem::copy_file(platform::ResourceFolder() + "/quorvel.cards", set);
    engine->OpenFile(set.c_str());
    EXPECT_TRUE(page->calls.empty());
    EXPECT_TRUE(std::filesystem::exists(std::string(folder) + "/Mine.CARDS"));
    EXPECT_NE(std::string(gOptions.cardset).find("Mine.CARDS"), std::string::npos);

    // A copy that cannot be made is reported and changes nothing: the set chosen before stays
    // chosen. Here the data folder holds a folder of the set's name.
    const std::string chosen = gOptions.cardset;
    const std::string other = temp.Path() + "/Other.cards";
    std::filesystem::copy_file(set, other);
    std::filesystem::create_directory(std::string(folder) + "/Other.cards");
    engine->OpenFile(other.c_str());
    ASSERT_EQ(alertsSeen.Alerts().size(), 2u);
    EXPECT_NE(alertsSeen.Alerts().back().informative.find("could not be copied"), std::string::npos)
        << alertsSeen.Alerts().back().informative;
    EXPECT_EQ(std::string(gOptions.cardset), chosen);
    EXPECT_TRUE(page->calls.empty());

    EXPECT_EQ(
        CommandLineFiles(4, std::array<char*, 5>{(char*)"larkspire", (char*)"-style",
                                                 (char*)"a.quorvel", (char*)"b.cards", nullptr}
                                .data()),
        (std::vector<std::string>{std::filesystem::current_path().string() + "/a.quorvel",
                                  std::filesystem::current_path().string() + "/b.cards"}));
}

TEST_F(Delegate, ACardSetTooLargeToLoadIsNeitherCopiedNorChosenAndTheOneBeforeStays)
{
    char folder[1024];
    ASSERT_TRUE(clDataFile::GetAppFolderPath(folder, sizeof folder));
    const std::string installed = std::string(folder) + "/Mine.cards";
    const std::string good = temp.Path() + "/Mine.cards";
    std::filesystem::copy_file(platform::ResourceFolder() + "/quorvel.cards", good);
    engine->OpenFile(good.c_str());
    ASSERT_TRUE(std::filesystem::exists(installed));
    const std::string chosen = gOptions.cardset;
    const auto size = std::filesystem::file_size(installed);

    // The same set padded far beyond any card set (sparse): its headers still read.
    std::filesystem::create_directories(temp.Path() + "/big");
    const std::string padded = temp.Path() + "/big/Mine.cards";
    std::filesystem::copy_file(good, padded);
    std::filesystem::resize_file(padded, clFileLimit::kCardSet + 1);
    platform::ScopedAlertSink alertsSeen;
    engine->OpenFile(padded.c_str());
    ASSERT_EQ(alertsSeen.Alerts().size(), 1u);
    EXPECT_NE(alertsSeen.Alerts()[0].informative.find(padded + ": it is larger than 512 MiB."),
              std::string::npos)
        << alertsSeen.Alerts()[0].informative;
    EXPECT_EQ(std::filesystem::file_size(installed), size) << "the set installed before stays";
    EXPECT_EQ(std::string(gOptions.cardset), chosen);
    EXPECT_TRUE(page->calls.empty());
}

TEST_F(Delegate, AnUnwritableDataFolderIsReportedOnce)
{
    // A data folder that cannot be made: the Library folder is a file.
    const std::string blocked = temp.Path() + "/blocked";
    std::ofstream(blocked) << "a file";
    setenv("XDG_DATA_HOME", blocked.c_str(), 1);
    platform::ScopedAlertSink alertsSeen;
    EXPECT_FALSE(CheckDataFolder());
    EXPECT_FALSE(CheckDataFolder());
    EXPECT_EQ(alertsSeen.Alerts().size(), 1u) << "the player is told once";
}

TEST_F(Delegate, CardSizeWhileTheListIsCurrentOnlyStoresTheMode)
{
    gOptions.gameListActive = true;
    gOptions.minsize = 1;
    gOptions.maxsize = 4;
    gInterface.SetCardSize(3);
    EXPECT_EQ(gOptions.minsize, 3);
    EXPECT_EQ(gOptions.maxsize, 3);
    EXPECT_TRUE(page->calls.empty());
}

} // namespace
