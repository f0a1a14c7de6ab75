// The running game's lifecycle, headless, with the real neighbours: start, deal, close with the
// autosave, resume, the per-game settings, climb mode and the failure paths.
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "library/clDataFile.h"
#include "library/clPreferences.h"
#include "platform/WallClock.h"
#include "support/GameHarness.h"
#include "support/TestGame.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

using testsupport::TestGame;

namespace {

// The deal that the clock's instant in WonTableRecordsOneWinWhateverFollows gives a new game.
constexpr int64_t kSecondDeal = 23;

// Each case drives a TestGame through the harness's start and close. What one start or close
// writes to the preferences and the player's folder is what the next start in the same case reads,
// so the order of closing, changing gOptions and starting again is the substance of most cases.
class GameLifecycle : public testsupport::GameHarness {
protected:
    // The clock is set through a free function and not through the fixture, so an override left in
    // place would outlast the case that made it. It is dropped before the harness takes down the
    // rest.
    void TearDown() override
    {
        // A case may set the clock for a deal of its choice.
        platform::SetWallClock({});
        GameHarness::TearDown();
    }

    TestGame* Start() { return StartGame<TestGame>(); }

    // Puts the number where the next start looks for it, so it has to be called before Start. A
    // failed assertion in here ends only this helper, not the case that called it.
    void StoreDeal(int64_t deal)
    {
        clPreferences key;
        ASSERT_TRUE(gOptions.CreateGameKey(key, "Test Patience"));
        key.SetInt("Deal", deal);
        key.Close();
    }

    // The default is the name used in normal play; climb mode saves under a name with a "c" added.
    // The folder is that of the player who is current at the moment of the call.
    bool AutosaveExists(const char* name = "testpatience.quorvel") const
    {
        return clDataFile::Exists(name, gOptions.PlayerFolder().c_str());
    }
};

TEST_F(GameLifecycle, FirstStartDealsANewGameAndShowsIt)
{
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);

    // No deal is stored yet, so the number is a random one. Only its range can be tested, and the
    // pane text below is built from the number found here.
    const int64_t deal = gOptions.deal;
    EXPECT_GE(deal, 1);
    EXPECT_LE(deal, 30);
    EXPECT_EQ(game->Fingerprint().empty(), false);
    EXPECT_FALSE(game->IsPaused());
    EXPECT_FALSE(game->IsResumed());
    EXPECT_EQ(game->GetMoves()->GetCount(), 0u);
    // The view must point at the game's own deck, not at a copy, or moves would not show.
    EXPECT_EQ(game->GetGraphics()->deck, game->GetDeck());
    EXPECT_TRUE(game->GetTimer()->running);
    EXPECT_EQ(game->GetTimer()->tenths, 0);

    EXPECT_EQ(PaneText(0), "Game #" + std::to_string(deal));
    EXPECT_EQ(PaneText(1), " score: 3");
    EXPECT_EQ(TimeText(), " 00:00.0");
    EXPECT_EQ(PlayTitle(), "Larkspire: Test Patience [Tester]");
    // A started game belongs in the play window; the main window, which is the list's, must not
    // come up with it.
    EXPECT_FALSE(application.mainWindowShown);
    EXPECT_TRUE(application.playWindowShown);
    EXPECT_STREQ(gOptions.game, "Test Patience");
    // The record's fade background became the current one.
    EXPECT_EQ(gOptions.background, 2);
    EXPECT_EQ(gOptions.color, 0x006000);
}

TEST_F(GameLifecycle, TheSameDealNumberGivesTheSameTable)
{
    StoreDeal(12);
    TestGame* first = Start();
    ASSERT_NE(first, nullptr);
    // The text is taken before the close because the game is not used after it. No move was made,
    // so the close leaves no autosave, and the second table really is dealt from the number and
    // not read back.
    const std::string table = first->Fingerprint();
    CloseCurrent();
    TestGame* second = Start();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(gOptions.deal, 12);
    EXPECT_EQ(second->Fingerprint(), table);
}

TEST_F(GameLifecycle, StoredDealsAreFoldedAndDamagedOnesAreNoDeal)
{
    // Numbers above 30 wrap into 1 to 30: 45 - 30 = 15 and 31 - 30 = 1, while 30 stays 30 and does
    // not fold to 0. Zero and negative numbers count as no stored deal.
    const struct {
        int64_t stored;
        int64_t played; // 0: a new random deal
    } cases[] = {{45, 15}, {30, 30}, {31, 1}, {-5, 0}, {0, 0}};
    for (const auto& c : cases) {
        // Every row overwrites the number that the row before left under the key. As no row makes
        // a move, there is no autosave that could take precedence over it.
        StoreDeal(c.stored);
        TestGame* game = Start();
        ASSERT_NE(game, nullptr);
        // A random deal has no expected number, so for those rows only the range is tested.
        if (c.played != 0)
            EXPECT_EQ(gOptions.deal, c.played) << c.stored;
        else
            EXPECT_TRUE(gOptions.deal >= 1 && gOptions.deal <= 30) << c.stored;
        EXPECT_EQ(PaneText(0), "Game #" + std::to_string(gOptions.deal));
        CloseCurrent();
    }
}

TEST_F(GameLifecycle, ClosedGameIsResumedToTheSameTableClockAndHistory)
{
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    const int64_t deal = gOptions.deal;
    // Three moves and one undo leave a history of 3 moves with the cursor at 2. A save that
    // dropped the undone move, or replayed it onto the table, would show in the count, the cursor
    // or the fingerprint.
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
    game->Play(TestGame::kTableau, 2, TestGame::kTableau, 3);
    game->Play(TestGame::kTableau, 3, TestGame::kTableau, 1);
    game->Undo();
    // A value set by hand, 123.4 seconds, tells a restored clock from one that started again at 0.
    game->GetTimer()->tenths = 1234;
    const std::string table = game->Fingerprint();
    ASSERT_EQ(game->GetMoves()->GetCount(), 3u);
    ASSERT_EQ(game->GetMoves()->GetCursor(), 2u);
    CloseCurrent();
    EXPECT_TRUE(AutosaveExists());

    // The global is wiped so that the number found after the start can only have come from what
    // was stored.
    gOptions.deal = 0;
    TestGame* resumed = Start();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(gOptions.deal, deal);
    EXPECT_EQ(resumed->Fingerprint(), table);
    EXPECT_EQ(resumed->GetTimer()->tenths, 1234);
    EXPECT_TRUE(resumed->GetTimer()->running);
    EXPECT_EQ(resumed->GetMoves()->GetCount(), 3u);
    EXPECT_EQ(resumed->GetMoves()->GetCursor(), 2u);
    EXPECT_TRUE(resumed->IsResumed());
    // Cursor 2 of 3 has a move on either side, so both commands must be on as soon as the game is
    // resumed.
    EXPECT_TRUE(ItemEnabled(2, "Undo"));
    EXPECT_TRUE(ItemEnabled(2, "Redo"));

    // The undone move is still there to redo.
    resumed->Redo();
    EXPECT_EQ(resumed->GetMoves()->GetCursor(), 3u);
}

TEST_F(GameLifecycle, AutosaveIsWrittenOnlyWhenThereIsSomethingToResume)
{
    // A fresh deal closed at once: nothing to resume in normal play.
    ASSERT_NE(Start(), nullptr);
    CloseCurrent();
    EXPECT_FALSE(AutosaveExists());

    // Game saving off: nothing written even with moves.
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
    // The option is turned off after the move and just before the close, so it is its value at
    // closing time that decides whether the file is written.
    gOptions.autosave = false;
    CloseCurrent();
    EXPECT_FALSE(AutosaveExists());
}

TEST_F(GameLifecycle, AutosaveIsNotReadWithGameSavingOff)
{
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
    CloseCurrent();
    // The file has to be there first; otherwise the fresh deal below would prove nothing about the
    // option.
    ASSERT_TRUE(AutosaveExists());

    // With the option off the start passes over the existing file: the history is empty and the
    // game does not count as resumed.
    gOptions.autosave = false;
    TestGame* again = Start();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetMoves()->GetCount(), 0u);
    EXPECT_FALSE(again->IsResumed());
}

TEST_F(GameLifecycle, PlayerNamesThatAreNoFolderNameKeepTheirGameInTheEscapedFolder)
{
    // As a folder name "a/b" would be a folder within a folder and ".." would be the parent.
    // Escaping the slash as %2F, or just the first dot as %2E, is enough to make one ordinary name
    // of each.
    const struct {
        const char* player;
        const char* folder;
    } cases[] = {{"a/b", "a%2Fb"}, {"..", "%2E."}};
    for (const auto& c : cases) {
        // The player is set before the start because the folder for reading and writing follows
        // from the name.
        gOptions.SetPlayerName(c.player);
        TestGame* game = Start();
        ASSERT_NE(game, nullptr);
        game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
        const std::string table = game->Fingerprint();
        CloseCurrent();
        // The same folder as the player's results.
        EXPECT_TRUE(clDataFile::Exists("testpatience.quorvel", c.folder)) << c.player;

        TestGame* resumed = Start();
        ASSERT_NE(resumed, nullptr);
        EXPECT_TRUE(resumed->IsResumed()) << c.player;
        EXPECT_EQ(resumed->Fingerprint(), table);
        EXPECT_EQ(resumed->GetMoves()->GetCount(), 1u);
        // Restarting deletes it from there too.
        gOptions.confirm = false;
        // The file is looked for before the next close, which shows that the restart itself
        // deletes it. Otherwise a later start could bring back the table that the player had given
        // up.
        resumed->RestartGame();
        EXPECT_FALSE(clDataFile::Exists("testpatience.quorvel", c.folder)) << c.player;
        CloseCurrent();
    }
}

TEST_F(GameLifecycle, ClimbModeStartsAtLevelOneAndAlwaysSaves)
{
    // The mode is set before the start, since it decides the deal, the title, the commands and the
    // name of the autosave.
    gOptions.climbmode = true;
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(gOptions.deal, 1);
    EXPECT_EQ(PlayTitle(), "Larkspire: Test Patience [Tester] - Climb Mode");
    // The deal commands are off in climb mode.
    for (int position : {0, 1, 3, 6})
        EXPECT_FALSE(ItemEnabledAt(1, position)) << position;
    EXPECT_TRUE(ItemEnabledAt(1, 2));
    EXPECT_FALSE(application.commands.newAndSelect);
    // The item is ticked but cannot be changed: saving is forced on in this mode, whatever the
    // player chose for normal play.
    EXPECT_TRUE(ItemChecked(3, "Game Saving"));
    EXPECT_FALSE(ItemEnabled(3, "Game Saving"));

    CloseCurrent();
    // No move was made, which in normal play would leave no file, yet climb mode writes one. Its
    // separate name keeps it from overwriting a game saved in normal play.
    EXPECT_TRUE(AutosaveExists("testpatience.quorvelc"));
    EXPECT_FALSE(AutosaveExists());
}

TEST_F(GameLifecycle, PerGameSettingsAreKeptAcrossStarts)
{
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    const int64_t deal = gOptions.deal;
    game->ToggleFavorite();
    EXPECT_TRUE(ItemChecked(1, "Include in Favorites"));
    CloseCurrent();

    // Both globals are set to values other than the expected ones, so that only the stored
    // settings of the game can bring the right ones back.
    gOptions.deal = 0;
    gOptions.favorite = false;
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(gOptions.deal, deal);
    EXPECT_TRUE(gOptions.favorite);
}

TEST_F(GameLifecycle, BackgroundKindsOfTheRecordBecomeTheCurrentOnes)
{
    // The record and the options number the kinds differently: 1 and 2 are the same in both, but 3
    // and 4 change places. Copying the number straight across would pass the first two rows and
    // fail the last two.
    const struct {
        int32_t recordKind;
        int64_t currentKind;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 3}};
    const std::string picture = temp / "felt.png";
    // A 1 x 1 picture.
    static const unsigned char kPNG[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is given explicitly because the bytes contain zeros, and a string made from the
    // pointer alone would end at the first of them.
    temp.Write("felt.png", std::string(reinterpret_cast<const char*>(kPNG), sizeof kPNG));
    for (const auto& c : cases) {
        // A player of its own each time: the game's stored background would be read over it.
        gOptions.SetPlayerName(("Player" + std::to_string(c.recordKind)).c_str());
        StoreDeal(3);
        // The record belongs to the fixture and is shared by the rows, so it is changed before
        // each start, which is when the game takes its background from it.
        record.backgroundKind = c.recordKind;
        record.backgroundImage.Assign(picture.c_str());
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(gOptions.background, c.currentKind) << c.recordKind;
        CloseCurrent();
    }
}

TEST_F(GameLifecycle, RefusedDefinitionReleasesEverythingAndLeavesTheListCurrent)
{
    // More tableau piles than a game may have: the reader refuses the definition.
    LoadRecord("<LAYOUT width='8' height='4'><TABLEAU count='200'/></LAYOUT>");
    // A plain page stands for the list that is current before a game is launched.
    kovGame list;
    gCurrentGame = &list;
    // The game is built by hand and not through Start, so that the object is still at hand after
    // the failure and its parts can be examined.
    auto game = std::make_unique<TestGame>(&record);
    gCurrentGame = game.get();
    EXPECT_FALSE(game->Initialize());
    gCurrentGame = &list;
    // After a refusal every part must be gone and its pointer null, so that neither the destructor
    // nor a late call finds a half-built game.
    EXPECT_EQ(game->GetDeck(), nullptr);
    EXPECT_EQ(game->GetGraphics(), nullptr);
    EXPECT_EQ(game->GetTimer(), nullptr);
    EXPECT_EQ(game->GetStatistics(), nullptr);
    EXPECT_EQ(game->GetMoves(), nullptr);
    // The player is told why; nothing of the game's start happened.
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].informative.empty() && alerts.Alerts()[0].message.empty(), false);
    EXPECT_FALSE(application.playWindowShown);
    // The name of the current game is still empty, so the start gave up before it touched the
    // options.
    EXPECT_STREQ(gOptions.game, "");
    // Destroying a game whose start failed has to work with all its parts null. The global is
    // cleared next because it points at a local object that ends with this case, before the
    // fixture is taken down.
    game.reset();
    gCurrentGame = nullptr;

    // A game without a record has no definition to read, and its start must fail by returning
    // false.
    TestGame withoutRecord(nullptr);
    EXPECT_FALSE(withoutRecord.Initialize());
}

TEST_F(GameLifecycle, ForeignOrDamagedSavedGameLeavesTheGameInProgress)
{
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
    game->Play(TestGame::kTableau, 2, TestGame::kTableau, 3);
    const std::string table = game->Fingerprint();
    const int64_t deal = gOptions.deal;

    // A saved game of another game: that game is launched, this one is left as it is.
    kovMoveList otherMoves;
    kovSaveGame other;
    other.SetName("Other Patience");
    other.deal = 4;
    other.moves = &otherMoves;
    // Saving an empty list is enough here: only the name in the file decides that it belongs to
    // another game.
    ASSERT_TRUE(kovSaveGame::Save(other, "other.quorvel"));
    // The list is a local object that the saved game merely pointed to for the length of the call.
    other.moves = nullptr;
    game->OpenFile("other.quorvel");
    ASSERT_EQ(application.launches.size(), 1u);
    EXPECT_EQ(application.launches[0].name, "Other Patience");
    EXPECT_EQ(application.launches[0].path, "other.quorvel");

    // A damaged file of this game: refused.
    game->Close(); // writes the good autosave
    ASSERT_TRUE(AutosaveExists());
    // The damage is done to a copy, because the intact autosave is needed to resume the game
    // below.
    const std::string autosave = PlayerFile("testpatience.quorvel");
    std::filesystem::copy_file(autosave, PlayerFile("damaged.quorvel"));
    // Cutting ten bytes off the end leaves the beginning as it was, so the file still names this
    // game and has to be refused for its missing end.
    std::filesystem::resize_file(PlayerFile("damaged.quorvel"),
                                 std::filesystem::file_size(autosave) - 10);
    // Close leaves the object in existence, so it is deleted here, and the global is cleared
    // before the next start puts a new game there.
    delete gCurrentGame;
    gCurrentGame = nullptr;
    game = Start();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Fingerprint(), table);
    game->OpenFile("damaged.quorvel");
    // The resumed game has two moves; a load that emptied the history before finding the damage
    // would leave fewer.
    EXPECT_EQ(game->GetMoves()->GetCount(), 2u);
    EXPECT_EQ(gOptions.deal, deal);

    // A move list that does not replay on this deal: refused as well.
    kovMoveList badMoves;
    badMoves.Add(game->MakeMove(TestGame::kTableau, 0, TestGame::kTableau, 1));
    badMoves.Add(game->MakeMove(TestGame::kTableau, 0, TestGame::kTableau, 1));
    kovSaveGame bad;
    bad.SetName("Test Patience");
    // This is always a different number from 1 to 30: deal 5 gives 6 and deal 30 gives 1. If the
    // file were taken even in part, gOptions.deal would show it.
    bad.deal = static_cast<uint32_t>(deal % 30 + 1);
    bad.moves = &badMoves;
    ASSERT_TRUE(kovSaveGame::Save(bad, "bad.quorvel"));
    bad.moves = nullptr;
    game->OpenFile("bad.quorvel");
    EXPECT_EQ(game->GetMoves()->GetCount(), 2u);
    EXPECT_EQ(gOptions.deal, deal);

    // The next close keeps the game in progress.
    CloseCurrent();
    // Cleared as before, so that the table can only come from the autosave that this close wrote
    // after the two refusals.
    gOptions.deal = 0;
    TestGame* resumed = Start();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->Fingerprint(), table);
    EXPECT_EQ(resumed->GetMoves()->GetCount(), 2u);
}

TEST_F(GameLifecycle, ChangeOfPlayerNeverResignsTheOldGameUnderTheNewPlayer)
{
    // Prompting is turned on so that the empty list of questions below means something.
    gOptions.prompt = true;
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
    const std::string table = game->Fingerprint();

    // The same game object carries on for the new player: it puts the old game away under the old
    // name, then opens the new player's statistics and deals afresh.
    game->ChangePlayer("Second");
    EXPECT_STREQ(gOptions.player, "Second");
    // No question about the old game, and no result under the new player.
    EXPECT_TRUE(application.questions.empty());
    // Giving up an unfinished game would count as a game played, and here it would land on a
    // player who never saw it.
    EXPECT_EQ(game->GetStatistics()->all.played, 0u);
    EXPECT_EQ(game->GetMoves()->GetCount(), 0u);
    EXPECT_FALSE(game->IsResumed());

    // The first player's game waits for them.
    game->ChangePlayer("Tester");
    // The table and its one move return from the first player's own autosave, so the change of
    // player must have written it before the name changed.
    EXPECT_EQ(game->Fingerprint(), table);
    EXPECT_EQ(game->GetMoves()->GetCount(), 1u);
    EXPECT_TRUE(application.questions.empty());
}

TEST_F(GameLifecycle, WonTableRecordsOneWinWhateverFollows)
{
    StoreDeal(5);
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    game->GetTimer()->tenths = 50;
    // The dialog is dismissed without any of its ways on.
    application.victoryOK = false;
    // On this deal these two moves win, and the second of them brings up the victory dialog from
    // within Play.
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 0);
    game->Play(TestGame::kTableau, 1, TestGame::kTableau, 0);
    ASSERT_TRUE(game->IsGameWon());
    EXPECT_EQ(game->GetStatistics()->all.wonCount, 1u);
    EXPECT_TRUE(gOptions.gameOver);
    // The history is emptied by the win, so there is no undoing back into a game that is already
    // recorded.
    EXPECT_EQ(game->GetMoves()->GetCount(), 0u);

    // Each of these commands runs on a table that still looks won. None may record the win again
    // or show a second dialog.
    game->Refresh();
    game->TogglePause();
    game->TogglePause();
    game->AutoMove();
    EXPECT_EQ(game->GetStatistics()->all.wonCount, 1u);
    ASSERT_EQ(application.victories.size(), 1u);
    EXPECT_STREQ(application.victories[0].name, "Test Patience");
    EXPECT_EQ(application.victories[0].mode, 7);
    EXPECT_EQ(application.victories[0].statistics, game->GetStatistics());

    // Leaving by the exit path steps the deal on and closes the game. The new game's number
    // comes from the clock: a fixed instant makes it a deal other than the first, so that the
    // second win is not taken for the first one again.
    platform::SetWallClock([] { return platform::WallTime{1718000007, 0}; });
    game->NewGame();
    // Checked before playing on, because the second win counts only if its deal differs from the
    // first one, 5.
    ASSERT_EQ(gOptions.deal, kSecondDeal);
    game->GetTimer()->tenths = 50;
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 0);
    const int64_t deal = gOptions.deal;
    // This time the dialog is left by its way out, so the win also asks for the window to close
    // and moves the number on from 23 to 24.
    application.victoryOK = true;
    game->Play(TestGame::kTableau, 1, TestGame::kTableau, 0);
    EXPECT_EQ(game->GetStatistics()->all.wonCount, 2u);
    EXPECT_EQ(application.closeRequests, 1);
    EXPECT_EQ(gOptions.deal, deal + 1);
    // The clock stood at 50 when the game was won; zero shows that it was reset along with the
    // step to the next deal.
    EXPECT_EQ(game->GetTimer()->tenths, 0);
}

TEST_F(GameLifecycle, VictoryDialogsNextDealsTheFollowingNumber)
{
    // The last deal is chosen so that the following number has to wrap round to 1.
    StoreDeal(30);
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    game->GetTimer()->tenths = 50;
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 0);
    // The dialog's Next button calls the game while the dialog is up.
    application.duringVictory = [game] { game->NextGame(); };
    // NextGame runs inside this call, so a new game is already dealt when Play gets control back.
    // What Play does afterwards must not mark that game as over or add the winning move to its
    // history.
    game->Play(TestGame::kTableau, 1, TestGame::kTableau, 0);
    EXPECT_EQ(gOptions.deal, 1);
    EXPECT_FALSE(gOptions.gameOver);
    EXPECT_EQ(game->GetMoves()->GetCount(), 0u);
    EXPECT_EQ(PaneText(0), "Game #1");
}

TEST_F(GameLifecycle, CommandStateFollowsTheHistory)
{
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(ItemEnabled(2, "Undo"));
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
    EXPECT_TRUE(ItemEnabled(2, "Undo"));
    EXPECT_FALSE(ItemEnabled(2, "Redo"));
    // Undoing the only move puts the cursor at 0 of 1: nothing is left to undo and one move is
    // left to redo.
    game->Undo();
    EXPECT_FALSE(ItemEnabled(2, "Undo"));
    EXPECT_TRUE(ItemEnabled(2, "Redo"));
    EXPECT_FALSE(ItemEnabled(2, "Back to Snapshot"));
    // A snapshot may be taken with no move played, and the way back to it is offered at once.
    game->SetSnapshot();
    EXPECT_TRUE(ItemEnabled(2, "Back to Snapshot"));
    game->TogglePause();
    EXPECT_TRUE(ItemChecked(2, "Pause"));
    EXPECT_FALSE(ItemEnabled(2, "Hint"));
    EXPECT_EQ(InfoText(), "Game PAUSED - Press <ESC> to resume.");
}

TEST_F(GameLifecycle, ClosingTheGameRestoresThePanesAndDetachesThePack)
{
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    // The view is fetched first because it is examined after the close. It outlives the close, so
    // its pointer to the deck must be cleared or it would draw a pack that is gone.
    kovGraphics* view = game->GetGraphics();
    game->Close();
    EXPECT_EQ(view->deck, nullptr);
    EXPECT_EQ(game->GetTimer(), nullptr);
    EXPECT_EQ(PaneText(0), "");
    EXPECT_TRUE(application.panes.empty());
}

} // namespace
