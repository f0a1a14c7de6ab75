// The commands that open and save a game through the file panels, and Hint once the game is
// over.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "platform/SoundBackend.h"
#include "support/GameHarness.h"
#include "support/TestGame.h"
#include "table/kovAudio.h"

using testsupport::TestGame;

namespace {

constexpr const char* kOverwrite = "Do you want to overwrite the existing file?";

class GameFiles : public testsupport::GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        gOptions.autosave = false;
        game = StartGame<TestGame>();
        ASSERT_NE(game, nullptr);
        gOptions.SetDeal(7);
        game->StartDeal();
        game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
        game->Play(TestGame::kTableau, 2, TestGame::kTableau, 3);
    }

    // The moves of a saved file; -1 when it does not load.
    static int SavedMoves(const std::string& path)
    {
        kovMoveList moves;
        kovSaveGame record;
        record.moves = &moves;
        const bool loaded = kovSaveGame::Load(record, path.c_str());
        record.moves = nullptr;
        delete record.snapshot;
        record.snapshot = nullptr;
        return loaded ? static_cast<int>(moves.GetCount()) : -1;
    }

    TestGame* game = nullptr;
};

TEST_F(GameFiles, SaveSuggestsTheGamesNameAndWritesWhereThePlayerChose)
{
    const std::string path = temp / "mine.quorvel";
    panels.PushPath(path);
    game->SaveGame();
    ASSERT_EQ(panels.Runs().size(), 1u);
    const auto& run = panels.Runs()[0];
    EXPECT_TRUE(run.save);
    EXPECT_EQ(run.panel.fileName, "testpatience_7.quorvel");
    EXPECT_EQ(run.panel.fileType, "quorvel");
    EXPECT_TRUE(application.questions.empty()) << "a new file is written without asking";
    EXPECT_EQ(SavedMoves(path), 2);

    // Cancelled: nothing is written.
    panels.PushCancel();
    game->SaveGame();
    EXPECT_FALSE(std::filesystem::exists(temp / "testpatience_7.quorvel"));
    EXPECT_TRUE(application.questions.empty());
}

TEST_F(GameFiles, AnExistingFileIsOverwrittenOnlyOnYes)
{
    const std::string path = temp / "kept.quorvel";
    temp.Write("kept.quorvel", "the player's own file");
    panels.PushPath(path);
    application.answer = false;
    game->SaveGame();
    ASSERT_EQ(application.questions.size(), 1u);
    EXPECT_EQ(application.questions[0], kOverwrite);
    EXPECT_EQ(temp.Read("kept.quorvel"), "the player's own file");

    panels.PushPath(path);
    application.answer = true;
    game->SaveGame();
    EXPECT_EQ(application.questions.size(), 2u);
    EXPECT_EQ(SavedMoves(path), 2);
}

TEST_F(GameFiles, OneSavePanelServesTheWholeRun)
{
    std::filesystem::create_directory(temp / "first");
    panels.PushPath(temp / "first/a.quorvel");
    game->SaveGame();
    game->Play(TestGame::kTableau, 0, TestGame::kTableau, 2);
    game->SaveGame(); // unanswered: cancelled
    ASSERT_EQ(panels.Runs().size(), 2u);
    // The second run opens where the first one saved, and suggests the name afresh.
    EXPECT_EQ(panels.Runs()[1].panel.folder, temp / "first");
    EXPECT_EQ(panels.Runs()[1].panel.fileName, "testpatience_7.quorvel");
}

// Game > Open hands the chosen file to the application, which opens every saved game one way;
// the file then takes the place of the game on the table as New's deal does.
TEST_F(GameFiles, OpenHandsTheChosenGameOnAndItsLoadResumes)
{
    const std::string table = game->Fingerprint();
    const std::string path = temp / "open.quorvel";
    panels.PushPath(path);
    game->SaveGame();

    game->NewGame();
    ASSERT_EQ(game->GetMoves()->GetCount(), 0u);
    panels.PushPath(path);
    game->OpenGame();
    ASSERT_EQ(application.launches.size(), 1u);
    EXPECT_EQ(application.launches[0].name, "");
    EXPECT_EQ(application.launches[0].path, path);
    EXPECT_FALSE(panels.Runs().back().save);
    EXPECT_EQ(game->GetMoves()->GetCount(), 0u) << "nothing is loaded before the application";
    game->OpenFile(path.c_str());
    EXPECT_EQ(game->GetMoves()->GetCount(), 2u);
    EXPECT_EQ(game->Fingerprint(), table);
    EXPECT_EQ(gOptions.deal, 7);
    EXPECT_TRUE(game->IsResumed());

    // Cancelled, or a file refused at its load, the game in progress resumes as it was.
    game->Play(TestGame::kTableau, 0, TestGame::kTableau, 2);
    const std::string played = game->Fingerprint();
    panels.PushCancel();
    game->OpenGame();
    temp.Write("damaged.quorvel", "LOSX");
    game->OpenFile((temp / "damaged.quorvel").c_str());
    EXPECT_EQ(game->GetMoves()->GetCount(), 3u);
    EXPECT_EQ(game->Fingerprint(), played);
    EXPECT_EQ(application.launches.size(), 1u);
}

TEST_F(GameFiles, HintOnAFinishedGameSaysAndSoundsAsWhenNoMoveIsLeft)
{
    // The sound set, with a recording backend.
    testsupport::TempFolder resources;
    testsupport::WriteSoundFiles(resources);
    testsupport::WorkingDirectoryGuard guard;
    ASSERT_EQ(chdir(resources.Path().c_str()), 0);
    // The program-wide sound set keeps its voices: the backend that made them outlives the test.
    static platform::RecordingSoundBackend backend;
    platform::SetSoundBackend(&backend);
    gOptions.sounds = true;
    ASSERT_TRUE(gAudio.Initialize());

    const uint32_t history = game->GetMoves()->GetCount();
    const std::string table = game->Fingerprint();
    gOptions.gameOver = true;
    backend.Clear();
    game->Hint();
    EXPECT_EQ(InfoText(), " no suggested moves available");
    const auto plays = backend.Events("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NE(plays[0].path.find("error"), std::string::npos) << plays[0].path;
    EXPECT_EQ(game->GetMoves()->GetCount(), history);
    EXPECT_EQ(game->Fingerprint(), table);

    platform::SetSoundBackend(nullptr);
}

} // namespace
