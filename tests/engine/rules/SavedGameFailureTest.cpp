// Saved games that cannot be written or used: the player is told which file and what was kept,
// the game in progress stays, and a damaged autosave is set aside instead of written over.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "platform/FilePanels.h"
#include "support/RulesHarness.h"

using testsupport::RulesGame;

namespace {

// Binary mode keeps zero bytes and line ends as they are, so the result can be compared with what
// was written. A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content of the file. It makes no folders and reports no failure, so callers
// create the parent folder first.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class SavedGameFailure : public testsupport::RulesHarness {
protected:
    void SetUp() override
    {
        // The base set-up runs first so that the options set below are the ones in force. Tests
        // that need the autosave turn it on themselves.
        RulesHarness::SetUp();
        gOptions.autosave = false;
        gOptions.confirm = false;
    }
};

} // namespace

TEST_F(SavedGameFailure, ASaveThatFailsSaysSoAndKeepsTheGame)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 3, 7);
    const std::string table = game->Table();
    // A folder with the name of a saved game stands where the file would have to go, so the save
    // cannot put a file there.
    std::filesystem::create_directories(PlayerFile("a folder.quorvel"));
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a missing folder", PlayerFile("missing") + "/x.quorvel"},
        {"a folder in the file's place", PlayerFile("a folder.quorvel")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is emptied for each case, so that a size of 1 counts this failure only.
        application.messages.clear();
        EXPECT_FALSE(game->WriteGameFile(c.path.c_str()));
        ASSERT_EQ(application.messages.size(), 1u);
        EXPECT_TRUE(Contains(application.messages[0], "could not be saved"))
            << application.messages[0];
        EXPECT_TRUE(Contains(application.messages[0], c.path)) << application.messages[0];
        // A failed save must leave the history and the table as they were, not only report the
        // failure.
        EXPECT_EQ(game->GetMoves()->GetCount(), 3u);
        EXPECT_EQ(game->Table(), table);
    }
    // A save that works says nothing.
    application.messages.clear();
    EXPECT_TRUE(game->WriteGameFile("fine.quorvel"));
    EXPECT_TRUE(application.messages.empty());
}

TEST_F(SavedGameFailure, AnAutosaveThatFailsAtCloseSaysSo)
{
    gOptions.autosave = true;
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 2, 9);
    // The name comes from the running game, so it has to be fetched before CloseCurrent ends that
    // game.
    const std::string autosave = PlayerFile(game->GetAutosaveName().c_str());
    // The folder takes the autosave's own name, which makes the write at close fail.
    std::filesystem::create_directories(autosave);
    application.messages.clear();
    CloseCurrent();
    ASSERT_EQ(application.messages.size(), 1u);
    EXPECT_TRUE(Contains(application.messages[0], autosave)) << application.messages[0];
    // remove deletes a folder only when it is empty and throws otherwise, so this also shows that
    // the failed save left nothing inside.
    std::filesystem::remove(autosave);
}

TEST_F(SavedGameFailure, ADamagedAutosaveIsSetAsideWithAMessage)
{
    gOptions.autosave = true;
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    // This first game is started only to learn the name of its autosave.
    const std::string autosave = PlayerFile(game->GetAutosaveName().c_str());
    CloseCurrent();
    // WriteText cannot make folders, so the folder is made here whether or not closing the game
    // did so.
    std::filesystem::create_directories(std::filesystem::path(autosave).parent_path());
    // The second text has zero bytes in it, so its length is given: 4 letters, 4 bytes and 5
    // letters make 13. Without the length the string would end at the first zero, after 5 bytes.
    const struct {
        const char* what;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"not a saved game", "garbage", "is damaged"},
        {"cut in its header", std::string("LOSX\x01\0\0\0Rules", 13), "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file set aside in the round before is removed, so that the one found below comes
        // from this start.
        std::filesystem::remove(autosave + ".bad");
        WriteText(autosave, c.bytes);
        application.messages.clear();
        gOptions.autosave = true;
        RulesGame* started = Start();
        ASSERT_NE(started, nullptr);
        EXPECT_FALSE(started->IsResumed());
        ASSERT_EQ(application.messages.size(), 1u);
        // This refers into the message list, so it must not be used after anything that may add to
        // or clear the list.
        const std::string& message = application.messages[0];
        EXPECT_TRUE(Contains(message, autosave)) << message;
        EXPECT_TRUE(Contains(message, c.told)) << message;
        EXPECT_TRUE(Contains(message, autosave + ".bad")) << message;
        EXPECT_EQ(ReadText(autosave + ".bad"), c.bytes);
        // The next autosave goes beside it, never over it.
        PlayRandomMoves(*started, 1, 3);
        CloseCurrent();
        // The game just closed wrote an autosave of its own, and the damaged bytes set aside must
        // have survived that.
        EXPECT_EQ(ReadText(autosave + ".bad"), c.bytes);
        EXPECT_TRUE(std::filesystem::exists(autosave));
        std::filesystem::remove(autosave);
    }
    // An autosave naming another game is this game's file gone wrong: set aside, no other
    // game started from it.
    {
        // The record below is complete and well formed; only its name is wrong. This separates a
        // file of another game from a damaged one.
        kovMoveList moves;
        kovMove move;
        move.MakeCardOperation(0, kovMove::kToTop);
        moves.Add(move);
        kovSaveGame record;
        record.SetName("Another Patience");
        record.deal = 4;
        record.moves = &moves;
        ASSERT_TRUE(kovSaveGame::Save(record, autosave.c_str()));
        // The list is a local object, so the record gives up its pointer before both are
        // destroyed.
        record.moves = nullptr;
        std::filesystem::remove(autosave + ".bad");
        // The bytes are read before Start, because Start moves the file away from this name.
        const std::string bytes = ReadText(autosave);
        application.messages.clear();
        // Loading such a file by hand asks the application to launch the other game. As an
        // autosave it must not, so the launches are counted from nothing.
        application.launches.clear();
        gOptions.autosave = true;
        RulesGame* started = Start();
        ASSERT_NE(started, nullptr);
        EXPECT_FALSE(started->IsResumed());
        EXPECT_TRUE(application.launches.empty());
        ASSERT_EQ(application.messages.size(), 1u);
        EXPECT_TRUE(Contains(application.messages[0], "another kind")) << application.messages[0];
        EXPECT_EQ(ReadText(autosave + ".bad"), bytes);
        CloseCurrent();
        // Closing may have written a new autosave, and the last check needs a start without one.
        std::filesystem::remove(autosave);
    }
    // No autosave at all is no failure.
    application.messages.clear();
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(application.messages.empty());
}

TEST_F(SavedGameFailure, ASavedGameThatCannotBeUsedIsReportedAndLeftAsItIs)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 2, 5);
    const std::string damaged = PlayerFile("damaged.quorvel");
    std::filesystem::create_directories(std::filesystem::path(damaged).parent_path());
    // The text begins with the same four letters as the cut header above, so the first bytes alone
    // do not give it away.
    WriteText(damaged, "LOSX but nothing more");
    const struct {
        const char* what;
        std::string path;
        const char* told;
    } cases[] = {
        {"damaged", damaged, "is damaged"},
        {"missing", PlayerFile("missing.quorvel"), "cannot be used: it does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        application.messages.clear();
        EXPECT_FALSE(game->LoadGame(c.path.c_str()));
        ASSERT_EQ(application.messages.size(), 1u);
        EXPECT_TRUE(Contains(application.messages[0], c.path)) << application.messages[0];
        EXPECT_TRUE(Contains(application.messages[0], c.told)) << application.messages[0];
        // The two moves played before are still there, so the refused file replaced nothing.
        EXPECT_EQ(game->GetMoves()->GetCount(), 2u);
    }
    // Unlike a damaged autosave, a file the player chose is neither renamed nor rewritten.
    EXPECT_EQ(ReadText(damaged), "LOSX but nothing more");
    EXPECT_FALSE(std::filesystem::exists(damaged + ".bad"));
}

TEST_F(SavedGameFailure, AHistoryLongerThanAnyGameIsRefusedUnread)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    // The two lengths lie on either side of the limit: kMaxMoves must still load, and one more
    // must not.
    for (uint32_t length : {kovSaveGame::kMaxMoves, kovSaveGame::kMaxMoves + 1}) {
        SCOPED_TRACE(length);
        kovMoveList moves;
        kovMove move;
        move.MakeCardOperation(0, kovMove::kToTop);
        for (uint32_t i = 0; i < length; ++i)
            moves.Add(move);
        kovSaveGame record;
        record.SetName("Rules");
        record.deal = 3;
        record.moves = &moves;
        // Save accepts both lengths, so the limit is enforced when a file is read.
        ASSERT_TRUE(kovSaveGame::Save(record, "long.quorvel"));
        kovMoveList loaded;
        // The same record is used for reading, but with a fresh list, so that its count shows only
        // what Load put there.
        record.moves = &loaded;
        EXPECT_EQ(kovSaveGame::Load(record, "long.quorvel"), length <= kovSaveGame::kMaxMoves);
        // A refused history leaves the list empty, not filled up to the limit.
        EXPECT_EQ(loaded.GetCount(), length <= kovSaveGame::kMaxMoves ? length : 0u);
        record.moves = nullptr;
    }
}

namespace {
// Panels over which the page is closed while the player chooses, as a window closed behind
// the panel does.
class ClosingPanels : public platform::FilePanels {
public:
    // Inside the initializer, std::move(chosen) means the parameter, which hides the member of the
    // same name.
    explicit ClosingPanels(std::string chosen) : chosen(std::move(chosen)) {}
    bool RunOpenPanel(std::string& path, platform::FileTypes) override { return Close(path); }
    bool RunSavePanel(const platform::SavePanel&, std::string& path) override
    {
        return Close(path);
    }

private:
    // Destroys the current game and then answers as if the player had chosen a file. The caller is
    // a method of that same game, so when this returns its object is gone and it may not touch its
    // members. The path comes from the panels object, which outlives the game.
    bool Close(std::string& path)
    {
        gCurrentGame->Close();
        delete gCurrentGame;
        gCurrentGame = nullptr;
        path = chosen;
        return true;
    }
    std::string chosen;
};
} // namespace

TEST_F(SavedGameFailure, AGameClosedUnderItsPanelIsLeftAlone)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 2, 11);
    // The file has to exist, so that the open panel returns a path that could really be loaded.
    ASSERT_TRUE(game->WriteGameFile("chosen.quorvel"));
    CloseCurrent();
    for (bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "save panel" : "open panel");
        RulesGame* running = Start();
        ASSERT_NE(running, nullptr);
        ClosingPanels panels(PlayerFile("chosen.quorvel"));
        // The panels live on the stack of this round, so the previous ones are put back before the
        // round ends.
        platform::FilePanels* previous = platform::SetFilePanels(&panels);
        // Nothing of the closed game is touched when the panel returns (the sanitizer tells).
        if (saving)
            running->SaveGame();
        else
            running->OpenGame();
        platform::SetFilePanels(previous);
        // No new game may have been started from the chosen path. running points to a deleted
        // object by now, and there is nothing left for CloseCurrent to close.
        EXPECT_EQ(gCurrentGame, nullptr);
    }
}

// This needs neither a game nor a file, so it does without the fixture.
TEST(SavedGameRecord, ANameSetFromItselfIsKept)
{
    kovSaveGame record;
    record.SetName("FreeCell");
    // The argument may point into the record's own text, so SetName must have copied it before the
    // old text is released or overwritten.
    record.SetName(record.GetName());
    EXPECT_STREQ(record.GetName(), "FreeCell");
    // Four characters into "FreeCell" the text reads "Cell": here the source is only the tail of
    // the name being replaced.
    record.SetName(record.GetName() + 4);
    EXPECT_STREQ(record.GetName(), "Cell");
}
