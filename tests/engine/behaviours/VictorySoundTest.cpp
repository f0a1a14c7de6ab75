// A win's sounds through the rules, the table's card animations and the sound set: the last card
// move ends while the victory dialog is up (its card sound comes through the main loop then),
// and still the fanfare is the last sound heard.
#include <unistd.h>

#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "engine/model/kovMove.h"
#include "platform/Folders.h"
#include "platform/MainQueue.h"
#include "platform/MediaClock.h"
#include "platform/SoundBackend.h"
#include "support/GameHarness.h"
#include "support/LaidGame.h"
#include "table/kovAnimation.h"
#include "table/kovAudio.h"
#include "table/kovTimer.h"

using testsupport::LaidGame;

namespace {

class VictorySound : public testsupport::GameHarness {};

TEST_F(VictorySound, TheFanfareIsTheLastSoundOfAWin)
{
    testsupport::WorkingDirectoryGuard guard;
    ASSERT_EQ(chdir(platform::ResourceFolder().c_str()), 0);
    // The program-wide sound set keeps its voices: the backend that made them outlives the test.
    // Its voices answer "playing" until told otherwise.
    static platform::RecordingSoundBackend backend;
    platform::SetSoundBackend(&backend);
    platform::FakeMediaClock clock(100.0);
    platform::ScopedMediaClock useClock(clock);
    gOptions.sounds = true;
    gOptions.animation = true;
    gOptions.autosave = false;
    ASSERT_TRUE(gAudio.Initialize());

    LoadRecord("<CARDS decks='1'/><LAYOUT width='6' height='4'><FOUNDATION count='4'>"
               "<POSITION type='left' x='0' y='0'/></FOUNDATION><TABLEAU count='1'>"
               "<POSITION x='0' y='1.5'/></TABLEAU></LAYOUT>");
    LaidGame* game = StartGame<LaidGame>();
    ASSERT_NE(game, nullptr);
    std::string table;
    const char* suits[] = {"C", "D", "H", "S"};
    for (int f = 0; f < 4; f++) {
        table += "F" + std::to_string(f) + "=";
        for (const char* rank : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K"})
            if (f < 3 || *rank != 'K')
                table += std::string(rank) + suits[f] + " ";
        table += "; ";
    }
    game->Lay(table + "T0=KS");
    game->GetTimer()->tenths = 50;
    backend.Clear();

    // Without an event loop the win does not wait for the last move: it ends while the victory
    // dialog is up, as the last card sounds of a real win arrive from the main loop then.
    size_t late = 0;
    application.duringVictory = [&] {
        clock.Advance(0.5);
        kovAnimation::IsAnimating();
        late = platform::MainQueue::Pending();
        RunPosted();
    };
    kovMove last = game->CardsMove("T0", -1, "F3");
    game->ExecuteMove(&last, false);
    ASSERT_TRUE(game->IsGameWon());
    ASSERT_EQ(application.victories.size(), 1u);
    ASSERT_GT(late, 0u) << "the last move's card sound came after the win";
    const auto plays = backend.Events("play");
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().path, "sounds/victory.wav");

    platform::SetSoundBackend(nullptr);
}

} // namespace
