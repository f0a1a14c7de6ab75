/*
 * Builds the surroundings a game needs under test and takes them down again. SetUp gives the case
 * its own home and data folder, fresh options, a fixed clock and recording ports, then LoadRecord
 * parses a game record from XML. A game started on that record reports to the recording
 * application, and the text and menu functions read those recordings back. TearDown deletes the
 * current game first, then drops posted work and puts back the ports and sinks that SetUp
 * replaced.
 */
#include "support/GameHarness.h"

#include <cstdlib>
#include <cstring>

#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/clDataFile.h"
#include "platform/MainQueue.h"
#include "platform/WallClock.h"
#include "support/TestGame.h"

namespace testsupport {

void GameHarness::SetUp()
{
    // Data and preferences start from nothing in every case, so that a case sees no player,
    // favourite, result or option that an earlier case of the same process stored.
    home.emplace(temp);
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    // Work that an earlier case left in the queue would otherwise run in this one at its first
    // RunPosted.
    platform::MainQueue::Discard();
    // A game started without a stored deal takes its number from the clock: a fixed instant
    // keeps every test on the same deals whenever it runs.
    platform::SetWallClock([] { return platform::WallTime{1718000000, 500000000}; });

    gOptions.ResetPlayerFields();
    gOptions.SetPlayerName("Tester");
    gOptions.deal = 0;
    gOptions.gameOver = false;
    gOptions.noStatusText = false;
    gOptions.gameListActive = false;

    // Each of these four setters returns what it replaces; TearDown needs those pointers to leave
    // the process as it found it.
    previousApplication = SetApplicationPort(&application);
    previousPlayWindow = SetPlayWindowPort(&playWindow);
    previousPanels = platform::SetFilePanels(&panels);
    previousSink = platform::SetAlertSink(&alerts);
    LoadRecord(kTestDefinition);
}

void GameHarness::LoadRecord(const std::string& body)
{
    // The text is kept in a member, so the bytes given to Parse outlive this call and stay until
    // the next LoadRecord.
    definitionText = "<QUORVEL><GAME name=\"Test Patience\" base=\"testpatience\" code=\"7\">" +
                     body + "</GAME></QUORVEL>";
    // A failed ASSERT returns from this function only. A test body that calls it runs on, whereas
    // a failure during SetUp makes gtest skip the body.
    ASSERT_TRUE(
        document.Parse(definitionText.data(), static_cast<uint32_t>(definitionText.size())));
    // The search starts at the beginning and goes from the outer element to the inner one, so
    // LoadGame is called with the cursor on GAME.
    document.ResetCursor();
    ASSERT_TRUE(document.FindElement("QUORVEL"));
    ASSERT_TRUE(document.FindElement("GAME"));
    // A second LoadRecord in the same test must not inherit values from the first one where its
    // body leaves them out.
    record = kovGameInfo();
    ASSERT_TRUE(kovGameInfo::LoadGame(&document, &record));
    // Set after loading, so these two values win over whatever the definition said.
    record.backgroundKind = 2;
    record.backgroundColor = 0x006000;
}

void GameHarness::TearDown()
{
    // The game goes while the ports, clock and home it may use are still in place. After
    // CloseCurrent the pointer is already null and nothing is deleted twice.
    if (gCurrentGame != nullptr) {
        delete gCurrentGame;
        gCurrentGame = nullptr;
    }
    // Dropped rather than run, since posted work could refer to the game just deleted.
    platform::MainQueue::Discard();
    platform::SetWallClock({});
    platform::SetAlertSink(previousSink);
    platform::SetFilePanels(previousPanels);
    SetPlayWindowPort(previousPlayWindow);
    SetApplicationPort(previousApplication);
    home.reset();
}

std::string GameHarness::PaneText(unsigned pane) const
{
    return pane < application.panes.size() ? application.panes[pane] : std::string();
}

std::string GameHarness::TimeText() const { return application.timeText; }
std::string GameHarness::InfoText() const { return application.infoText; }
std::string GameHarness::PlayTitle() const { return application.playTitle; }
std::string GameHarness::MainTitle() const { return application.mainTitle; }

namespace {
// Ties a menu item to the command-state flags behind it through member pointers. A null pointer
// means that the state has no such flag for the item.
struct Item {
    int submenu;
    const char* title;
    bool kovCommandState::*enabled;
    bool kovCommandState::*checked;
};

// The commands of the play window's menus that the command state drives.
constexpr Item kItems[] = {
    {1, "Include in Favorites", nullptr, &kovCommandState::favorite},
    {2, "Undo", &kovCommandState::undo, nullptr},
    {2, "Redo", &kovCommandState::redo, nullptr},
    {2, "Back to Snapshot", &kovCommandState::backToSnapshot, nullptr},
    {2, "Hint", &kovCommandState::hint, nullptr},
    {2, "AutoMove", &kovCommandState::autoMove, nullptr},
    {2, "Pause", nullptr, &kovCommandState::paused},
    {3, "AutoPlay", &kovCommandState::autoPlayEnabled, &kovCommandState::autoPlayChecked},
    {3, "Game Saving", &kovCommandState::gameSavingEnabled, &kovCommandState::gameSavingChecked},
};

const Item* FindItem(int submenu, const char* title)
{
    for (const Item& item : kItems) {
        if (item.submenu == submenu && std::strcmp(item.title, title) == 0)
            return &item;
    }
    // A mistyped title or wrong submenu fails the test here; the null result then makes both
    // callers answer false instead of reading a flag.
    ADD_FAILURE() << "no command state for \"" << title << "\" in submenu " << submenu;
    return nullptr;
}
} // namespace

bool GameHarness::ItemEnabled(int submenu, const char* title) const
{
    // Undo answers with the undo flag, while Pause has a null enabled pointer and so answers true.
    const Item* item = FindItem(submenu, title);
    // An item the state never disables stays enabled.
    return item != nullptr && (item->enabled == nullptr || application.commands.*item->enabled);
}

bool GameHarness::ItemChecked(int submenu, const char* title) const
{
    // An item without a checked flag, such as Undo, answers false.
    const Item* item = FindItem(submenu, title);
    return item != nullptr && item->checked != nullptr && application.commands.*item->checked;
}

bool GameHarness::ItemEnabledAt(int submenu, int position) const
{
    // These four positions share a single flag. Any other position or submenu answers true without
    // a look at the state.
    if (submenu == 1 && (position == 0 || position == 1 || position == 3 || position == 6))
        return application.dealCommandsEnabled;
    return true;
}

void GameHarness::RunPosted() { platform::MainQueue::Drain(); }

std::string GameHarness::PlayerFile(const char* name) const
{
    char path[1024];
    clDataFile::MakePath(path, sizeof(path), name, gOptions.PlayerFolder().c_str());
    return path;
}

std::string GameHarness::DataFolderFile(const char* name) const
{
    char folder[1024];
    EXPECT_TRUE(clDataFile::GetPath(folder, sizeof folder, nullptr));
    return std::string(folder) + "/" + name;
}

std::string GameHarness::MessagesShown() const
{
    // The game's messages come first and the alerts after them, so the text does not tell the
    // order between the two kinds. Each one ends with a newline.
    std::string text;
    for (const std::string& message : application.messages)
        text += message + "\n";
    for (const platform::Alert& alert : alerts.Alerts())
        text += alert.informative + "\n";
    return text;
}

void GameHarness::CloseCurrent()
{
    // There must be a current game. Clearing the pointer afterwards keeps TearDown from deleting
    // it again.
    gCurrentGame->Close();
    delete gCurrentGame;
    gCurrentGame = nullptr;
}

} // namespace testsupport
