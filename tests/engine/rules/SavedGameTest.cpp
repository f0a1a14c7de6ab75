// Saved games: written from a game played by the pointer, read back, verified by replay and
// replayed to the same table; the file's sections; damaged and foreign files; atomic saves.
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "engine/model/kovSaveGame.h"
#include "library/clCoreString.h"
#include "support/RulesHarness.h"
#include "table/kovTimer.h"

using testsupport::RulesGame;

namespace {

using Bytes = std::vector<unsigned char>;

// A file that is missing or cannot be opened gives an empty vector, not an error, so a test that
// relies on the content checks for that itself.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file with exactly these bytes. Failures are not reported, and the folder must
// exist.
void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Reads four bytes, lowest first: 07 00 00 00 gives 7. The last byte is widened to unsigned before
// the shift by 24, since as an int its top bit would land on the sign. The offset is not checked,
// so four bytes must follow it.
uint32_t WordAt(const Bytes& bytes, size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The reverse of WordAt: 0x12345678 is stored as 78 56 34 12. It overwrites bytes that exist
// already and never lengthens the vector.
void PutWord(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Builds the bytes of a section from its words; {2, 4, 7} becomes 12 bytes, beginning 02 00 00 00.
Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes bytes(words.size() * 4);
    size_t offset = 0;
    for (uint32_t word : words) {
        PutWord(bytes, offset, word);
        offset += 4;
    }
    return bytes;
}

class SavedGame : public testsupport::RulesHarness {
protected:
    void SetUp() override
    {
        RulesHarness::SetUp();
        // Without an autosave, a Start after CloseCurrent deals afresh, so whatever a test then
        // finds in the game came from the file it loaded.
        gOptions.autosave = false;
        gOptions.confirm = false;
    }

    // Presses on a card, drags it over the target pile and lets it go there.
    static void Drag(RulesGame& game, const clPoint& from, const clPoint& to)
    {
        game.OnMouseDown(from);
        // A short step away from the press comes before the jump to the target, so the pointer
        // moves more than once, as in a real drag.
        game.OnMouseDragged(clPoint(from.h + 10, from.v + 10));
        game.OnMouseDragged(to);
        game.OnMouseUp(to);
    }

    // Plays moves the way the player does: drags between tableau piles and to a reserve, and a
    // right press that sends a card where it goes.
    void PlayByPointer(RulesGame& game)
    {
        // The rounds go 0 to 1, 1 to 2, 2 to 3, 3 to 0, 0 to 1 and 1 to 2, so each drag starts
        // from the pile that has just received cards, except the first.
        for (uint32_t round = 0; round < 6; ++round) {
            const uint32_t from = round % 4;
            const uint32_t to = (round + 1) % 4;
            const kovPile* source = game.PileAt(RulesGame::kTableau, static_cast<int32_t>(from));
            const kovPile* target = game.PileAt(RulesGame::kTableau, static_cast<int32_t>(to));
            // The counts are unsigned, so taking 2 from a smaller one would wrap round. A failed
            // ASSERT here leaves only this helper, not the test that called it.
            ASSERT_GE(source->GetCount(), 2u);
            const uint32_t before = game.GetMoves()->GetCount();
            // Taking hold of the last card but one drags the last two cards together.
            Drag(game, game.PointOfCard(RulesGame::kTableau, from, source->GetCount() - 2),
                 game.PointOfCard(RulesGame::kTableau, to, target->GetCount() - 1));
            ASSERT_EQ(game.GetMoves()->GetCount(), before + 1) << "drag " << round;
        }
        const kovPile* reserve = game.PileAt(RulesGame::kReserve, 0);
        const uint32_t before = game.GetMoves()->GetCount();
        game.OnRightMouseDown(game.PointOfCard(RulesGame::kReserve, 0, reserve->GetCount() - 1));
        // With the six drags this makes seven moves, the number a snapshot taken right afterwards
        // must bring back.
        ASSERT_EQ(game.GetMoves()->GetCount(), before + 1);
    }

    // Games are saved under a bare name; this is where the tests find the file on disk.
    std::string SavePath(const char* name) const { return PlayerFile(name); }

    // The names of the files in a file's folder that begin with its name.
    static std::vector<std::string> FilesBeside(const std::string& path)
    {
        const std::filesystem::path file(path);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            // rfind from position 0 can match only at the start, so this is a test for the
            // beginning. It finds the file itself and leftovers named after it with something
            // added, but not a leftover under an unrelated name.
            if (name.rfind(file.filename().string(), 0) == 0)
                names.push_back(name);
        }
        return names;
    }
};

TEST_F(SavedGame, GamePlayedByThePointerIsSavedReloadedVerifiedAndReplayedToTheSameTable)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    const int64_t deal = gOptions.deal;
    PlayByPointer(*game);
    // Seven moves are in force here. Five more are played and two undone, so the file holds 12
    // moves, a cursor of 10 and a snapshot of 7.
    game->SetSnapshot();
    PlayRandomMoves(*game, 5, 17);
    game->Undo();
    game->Undo();
    // The clock is set by hand, so that the value read back can be compared exactly.
    game->GetTimer()->tenths = 777;
    const std::string table = game->Table();
    const uint32_t count = game->GetMoves()->GetCount();
    const uint32_t cursor = game->GetMoves()->GetCursor();
    // Steps one move forward to note the table and straight back again, so the game is saved with
    // the cursor where it was.
    const std::string redone = [&] {
        game->Redo();
        std::string text = game->Table();
        game->Undo();
        return text;
    }();
    game->WriteGameFile("pointer.quorvel");
    CloseCurrent();

    // Another deal is in play when the file is opened.
    RulesGame* other = Start();
    ASSERT_NE(other, nullptr);
    other->NextGame();
    // If the other game had the same deal or table, the checks after opening the file would prove
    // nothing.
    ASSERT_NE(gOptions.deal, deal);
    ASSERT_NE(other->Table(), table);
    other->OpenFile("pointer.quorvel");
    EXPECT_EQ(gOptions.deal, deal);
    EXPECT_EQ(other->Table(), table);
    EXPECT_EQ(other->GetMoves()->GetCount(), count);
    EXPECT_EQ(other->GetMoves()->GetCursor(), cursor);
    EXPECT_EQ(other->GetTimer()->tenths, 777);
    ASSERT_NE(other->GetSnapshot(), nullptr);
    // The undone moves must have come with the file, and the first of them must lead to the same
    // table as before the save.
    other->Redo();
    EXPECT_EQ(other->Table(), redone);
    other->Undo();
    EXPECT_EQ(other->Table(), table);
    other->BackToSnapshot();
    EXPECT_EQ(other->GetMoves()->GetCount(), 7u);
}

TEST_F(SavedGame, UndoneMovesAreWrittenWithACursorSectionOfItsTrueLength)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 10, 4);
    game->WriteGameFile("all.quorvel");
    const Bytes all = ReadBytes(SavePath("all.quorvel"));
    // The word at byte 80 is the number of moves, and the moves themselves begin at byte 88.
    EXPECT_EQ(WordAt(all, 80), 10u);

    for (int i = 0; i < 3; ++i)
        game->Undo();
    game->WriteGameFile("undone.quorvel");
    const Bytes undone = ReadBytes(SavePath("undone.quorvel"));
    // The count still includes the three undone moves; only the section at the end tells that they
    // are undone.
    EXPECT_EQ(WordAt(undone, 80), 10u);
    // The growth by exactly 12 bytes also shows that the first file, with all its moves in force,
    // has no cursor section.
    ASSERT_EQ(undone.size(), all.size() + 12);
    // Tag 2, a length of 4 bytes, then the cursor: 10 moves less 3 undone is 7.
    EXPECT_EQ(Bytes(undone.end() - 12, undone.end()), Words({2, 4, 7}));

    CloseCurrent();
    RulesGame* loaded = Start();
    ASSERT_TRUE(loaded->LoadGame("undone.quorvel"));
    // OpenFile brought the game all the way in the test above; after a direct LoadGame the test
    // calls Resume itself.
    loaded->Resume();
    EXPECT_EQ(loaded->GetMoves()->GetCursor(), 7u);
    for (int i = 0; i < 3; ++i)
        loaded->Redo();
    EXPECT_EQ(loaded->GetMoves()->GetCursor(), 10u);
}

TEST_F(SavedGame, SnapshotSectionGivesItsTrueLengthAndOlderFilesStillLoad)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 4, 8);
    game->SetSnapshot();
    PlayRandomMoves(*game, 4, 9);
    // One move is undone so that a cursor section is written in front of the snapshot.
    game->Undo();
    const std::string table = game->Table();
    game->WriteGameFile("snap.quorvel");
    Bytes bytes = ReadBytes(SavePath("snap.quorvel"));
    ASSERT_EQ(game->GetMoves()->GetCursor(), 7u);

    // The sections follow the eight moves: cursor (2, 4, 7), then snapshot (1, length, ...).
    const size_t end = bytes.size();
    // Zero means not found; a match cannot give it, since the search starts at byte 88.
    size_t snapshotAt = 0;
    for (size_t offset = 88; offset + 12 <= end; offset += 4) {
        // Looks for the whole cursor section and the snapshot's tag together, because a single
        // small number could just as well occur inside a move.
        if (WordAt(bytes, offset) == 2 && WordAt(bytes, offset + 4) == 4 &&
            WordAt(bytes, offset + 8) == 7 && WordAt(bytes, offset + 12) == 1) {
            snapshotAt = offset + 12;
            break;
        }
    }
    ASSERT_NE(snapshotAt, 0u);
    // A length counts the bytes after the tag and the length word, 8 bytes in all. The snapshot
    // comes last, so its content runs to the end of the file.
    EXPECT_EQ(WordAt(bytes, snapshotAt + 4), end - snapshotAt - 8);
    EXPECT_EQ(WordAt(bytes, snapshotAt + 8), 4u);

    // Written the older way: the cursor section said 8 and the snapshot section 16.
    PutWord(bytes, snapshotAt - 8, 8);
    // The cursor section begins 12 bytes before the snapshot, so its length word, set above, is at
    // snapshotAt - 8; this one is the snapshot's own. A reader that stepped by the cursor's stated
    // 8 bytes would land on the snapshot's length word instead of its tag, so the loader may not
    // rely on these lengths for the two sections it knows.
    PutWord(bytes, snapshotAt + 4, 16);
    WriteBytes(SavePath("older.quorvel"), bytes);
    CloseCurrent();

    RulesGame* loaded = Start();
    ASSERT_TRUE(loaded->LoadGame("older.quorvel"));
    loaded->Resume();
    EXPECT_EQ(loaded->Table(), table);
    EXPECT_EQ(loaded->GetMoves()->GetCursor(), 7u);
    ASSERT_NE(loaded->GetSnapshot(), nullptr);
    EXPECT_EQ(loaded->GetSnapshot()->GetCount(), 4u);
}

TEST_F(SavedGame, UnknownSectionsAreSkippedByTheirLength)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 4, 8);
    // Nothing is undone, so no cursor section is written and the snapshot follows the moves
    // directly.
    game->SetSnapshot();
    game->WriteGameFile("plain.quorvel");
    Bytes bytes = ReadBytes(SavePath("plain.quorvel"));
    // The snapshot section is the last one: put a tag 5 section of 12 bytes before it.
    size_t at = 0;
    // A match needs tag 1 and a length that reaches exactly to the end of the file, which tells
    // the snapshot from a 1 inside a move.
    for (size_t offset = 88; offset + 8 <= bytes.size(); offset += 4)
        if (WordAt(bytes, offset) == 1 && WordAt(bytes, offset + 4) == bytes.size() - offset - 8)
            at = offset;
    ASSERT_NE(at, 0u);
    // The section takes 20 bytes: tag, length and three words of content. A reader has to pass
    // over all of them to find the snapshot's tag.
    const Bytes unknown = Words({5, 12, 0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCCCC});
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), unknown.begin(), unknown.end());
    WriteBytes(SavePath("unknown.quorvel"), bytes);
    CloseCurrent();

    RulesGame* loaded = Start();
    ASSERT_TRUE(loaded->LoadGame("unknown.quorvel"));
    ASSERT_NE(loaded->GetSnapshot(), nullptr);
    EXPECT_EQ(loaded->GetSnapshot()->GetCount(), 4u);
}

// A file that cannot be trusted is refused, and the game in progress stays as it was: history,
// deal and table.
TEST_F(SavedGame, DamagedFilesAreRefusedAndTheGameInProgressIsKept)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 6, 12);
    game->WriteGameFile("good.quorvel");
    const Bytes good = ReadBytes(SavePath("good.quorvel"));
    // All six moves are in force and there is no snapshot, so everything after the 88 bytes of
    // header is moves, and a sixth of it is one move.
    const uint32_t moveBytes = static_cast<uint32_t>(good.size() - 88) / 6;

    // A file whose undone last move no longer applies: Redo would run it untested.
    game->Undo();
    // The list's Redo gives the undone sixth move without playing it. It is rewritten in place to
    // start from place 70, which no pile of a 52-card table has.
    kovMove* last = game->GetMoves()->Redo();
    last->MakeCardsMove(last->value1, kovLocation(RulesGame::kTableau, 0, 70),
                        kovLocation(RulesGame::kTableau, 1, 0));
    // The cursor goes back to 5, so that the damaged move is saved as an undone one, behind the
    // moves that still replay.
    game->GetMoves()->SetCursor(5);
    game->WriteGameFile("tail.quorvel");

    struct Damage {
        const char* what;
        Bytes bytes;
    };
    std::vector<Damage> cases;
    // Each case starts from a copy of the good file and changes a single word, so a refusal can be
    // put down to that word.
    auto with = [&](const char* what, size_t offset, uint32_t value) {
        Bytes bytes = good;
        PutWord(bytes, offset, value);
        cases.push_back({what, bytes});
    };
    with("magic", 0, 0x12345678);
    with("version", 4, 2);
    // The deal is stored at byte 72. Zero, the first value beyond a signed 32-bit number, and the
    // pattern that reads as -1 must all be refused.
    with("deal 0", 72, 0);
    with("deal beyond the signed range", 72, 0x80000000u);
    with("deal -1", 72, 0xFFFFFFFFu);
    // The file holds six moves, so reading a seventh would run past its end.
    with("more moves than the file holds", 80, 7);
    // 40 bytes end well inside the 88 bytes of the header.
    cases.push_back({"short header", Bytes(good.begin(), good.begin() + 40)});
    // Three whole moves are left, and the file ends five bytes into the fourth.
    cases.push_back(
        {"cut inside a move", Bytes(good.begin(), good.begin() + 88 + moveBytes * 3 + 5)});
    cases.push_back({"damaged undone move", ReadBytes(SavePath("tail.quorvel"))});
    // Zero bytes read as empty sections of tag 0, 8 bytes at a time, a whole tail of them.
    Bytes padded = good;
    // Eight zero bytes are a tag and a length with no content. The tail holds one such section
    // more than kMaxSections allows.
    padded.resize(good.size() + 8 * (kovSaveGame::kMaxSections + 1), 0);
    cases.push_back({"a tail of zero bytes", padded});

    // A game in progress elsewhere in the deal.
    gOptions.SetDeal(gOptions.deal == 30 ? 1 : gOptions.deal + 1);
    gOptions.confirm = false;
    // The deal set above is the next number, or 1 after 30, so it differs from the one in the
    // files. With three moves against their six, any part taken over from a refused file would
    // show.
    game->RestartGame();
    PlayRandomMoves(*game, 3, 99);
    const std::string table = game->Table();
    const int64_t deal = gOptions.deal;
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.what);
        WriteBytes(SavePath("damaged.quorvel"), damage.bytes);
        EXPECT_FALSE(game->LoadGame("damaged.quorvel"));
        EXPECT_EQ(gOptions.deal, deal);
        EXPECT_EQ(game->GetMoves()->GetCount(), 3u);
        EXPECT_EQ(game->Table(), table);
    }
    // The undamaged file loads in this same state, so the refusals above were due to the damage.
    EXPECT_TRUE(game->LoadGame("good.quorvel"));
}

TEST_F(SavedGame, SnapshotThatDoesNotReplayIsDropped)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 4, 31);
    game->SetSnapshot();
    kovMoveList* snapshot = game->GetSnapshot();
    snapshot->SetCursor(3);
    // This is the fourth move of the snapshot's own list. The game's history is another list and
    // stays good.
    kovMove* move = snapshot->Redo();
    // There are only 52 cards, so no replay can find card 9999.
    move->MakeCardOperation(9999, kovMove::kTurnUp);
    game->WriteGameFile("badsnap.quorvel");
    CloseCurrent();

    RulesGame* loaded = Start();
    // A bad snapshot does not make the file unusable: the load succeeds, keeps the four moves of
    // the history and gives up the snapshot alone.
    ASSERT_TRUE(loaded->LoadGame("badsnap.quorvel"));
    EXPECT_EQ(loaded->GetSnapshot(), nullptr);
    EXPECT_EQ(loaded->GetMoves()->GetCount(), 4u);
}

TEST_F(SavedGame, FileOfAnotherGameStartsThatGameAndKeepsThisOne)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 2, 31);
    kovMoveList moves;
    kovMove move;
    move.MakeCardOperation(0, kovMove::kToTop);
    moves.Add(move);
    kovSaveGame record;
    record.SetName("Another Patience");
    record.deal = 4;
    record.moves = &moves;
    ASSERT_TRUE(kovSaveGame::Save(record, "another.quorvel"));
    record.moves = nullptr;

    // The file is in order but belongs to another game, so false here means that this game did not
    // take it. The other game is asked for through the application's launches.
    EXPECT_FALSE(game->LoadGame("another.quorvel"));
    ASSERT_EQ(application.launches.size(), 1u);
    EXPECT_EQ(application.launches[0].name, "Another Patience");
    EXPECT_EQ(game->GetMoves()->GetCount(), 2u);
}

TEST_F(SavedGame, SavesReplaceTheFileOnlyWhenComplete)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    PlayRandomMoves(*game, 3, 41);
    game->WriteGameFile("kept.quorvel");
    const std::string path = SavePath("kept.quorvel");
    const Bytes before = ReadBytes(path);
    ASSERT_FALSE(before.empty());

    // The disk fills part-way through the header: the save fails and the old file stays whole.
    PlayRandomMoves(*game, 3, 42);
    kovSaveGame record;
    record.SetName("Test Patience");
    record.deal = 3;
    // The record borrows the history of the running game, so the pointer has to be cleared before
    // the record is destroyed; the game still needs the list when it closes.
    record.moves = game->GetMoves();
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // 40 bytes are fewer than the header's 88, so the write stops before a single move is out.
    // Only the soft limit is lowered, which lets the process raise it again.
    small.rlim_cur = 40;
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that Save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so the result is only kept here and checked after the
    // limit and the signal handler are back. An ASSERT in between could leave the test with both
    // still changed.
    const bool written = kovSaveGame::Save(record, "kept.quorvel");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    record.moves = nullptr;
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), before);
    // No part-written file that begins with this name may remain.
    EXPECT_EQ(FilesBeside(path), std::vector<std::string>{"kept.quorvel"});

    // The autosave goes the same way.
    gOptions.autosave = true;
    // The option is turned on only now, so this close writes the first autosave of the test, with
    // all six moves.
    CloseCurrent();
    EXPECT_TRUE(std::filesystem::exists(SavePath("testpatience.quorvel")));
    RulesGame* resumed = Start();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->GetMoves()->GetCount(), 6u);
    EXPECT_EQ(FilesBeside(SavePath("testpatience.quorvel")),
              std::vector<std::string>{"testpatience.quorvel"});
}

// Two saves of the same game at once (two copies of the program closing together): the file
// is always one of the two, whole.
TEST_F(SavedGame, SavesAtTheSameTimeEachPublishAWholeFile)
{
    // The two histories differ greatly in length, so a file mixed from both saves would match
    // neither.
    kovMoveList longer, shorter;
    kovMove move;
    for (uint32_t i = 0; i < 2000; ++i) {
        // The remainder keeps the card numbers within 0 to 51.
        move.MakeCardOperation(i % 52, kovMove::kToTop);
        longer.Add(move);
    }
    for (uint32_t i = 0; i < 3; ++i) {
        move.MakeCardOperation(i, kovMove::kTurnUp);
        shorter.Add(move);
    }
    kovSaveGame first, second;
    first.SetName("Test Patience");
    first.deal = 3;
    first.moves = &longer;
    second.SetName("Test Patience");
    second.deal = 4;
    second.moves = &shorter;
    // Each record is first saved alone to give the bytes to compare with. This relies on the same
    // record always giving the same bytes.
    ASSERT_TRUE(kovSaveGame::Save(first, "first.quorvel"));
    ASSERT_TRUE(kovSaveGame::Save(second, "second.quorvel"));
    const Bytes firstBytes = ReadBytes(SavePath("first.quorvel"));
    const Bytes secondBytes = ReadBytes(SavePath("second.quorvel"));

    const std::string path = SavePath("both.quorvel");
    for (int round = 0; round < 40; ++round) {
        // Works as a starting gate: each thread counts itself in and spins until both have
        // arrived, so that the two saves overlap as far as possible.
        std::atomic<int> ready{0};
        auto save = [&ready](kovSaveGame* record) {
            ++ready;
            while (ready < 2) {}
            return kovSaveGame::Save(*record, "both.quorvel");
        };
        // Each thread writes its own flag, and both are read only after join, so they need no
        // lock.
        bool savedFirst = false, savedSecond = false;
        std::thread other([&] { savedSecond = save(&second); });
        savedFirst = save(&first);
        other.join();
        // Neither save may fail because of the other; the one that finishes later simply replaces
        // the file.
        ASSERT_TRUE(savedFirst && savedSecond);
        const Bytes bytes = ReadBytes(path);
        ASSERT_TRUE(bytes == firstBytes || bytes == secondBytes) << "round " << round;
    }
    // After 80 saves no working file named after this one may be left over.
    EXPECT_EQ(FilesBeside(path), std::vector<std::string>{"both.quorvel"});
    first.moves = nullptr;
    second.moves = nullptr;
}

TEST_F(SavedGame, PlatformStringPathsSaveAndLoad)
{
    kovMoveList moves, loaded;
    kovMove move;
    move.MakeCardOperation(7, kovMove::kToTop);
    moves.Add(move);
    kovSaveGame record;
    record.SetName("Test Patience");
    record.deal = 12;
    record.moves = &moves;
    // The two bytes C3 A9 are the UTF-8 form of an accented e. The name must reach the disk as
    // these same bytes, or the check below does not find the file.
    ASSERT_TRUE(kovSaveGame::Save(record, clCoreString("caf\xC3\xA9.quorvel")));
    EXPECT_TRUE(std::filesystem::exists(SavePath("caf\xC3\xA9.quorvel")));
    // A clCoreString made without a text names no file, and both Save and Load have to answer
    // false to it.
    EXPECT_FALSE(kovSaveGame::Save(record, clCoreString()));

    kovSaveGame reader;
    // The reader gets its own list, so that the count below shows only what came from the file.
    reader.moves = &loaded;
    ASSERT_TRUE(kovSaveGame::Load(reader, clCoreString("caf\xC3\xA9.quorvel")));
    EXPECT_STREQ(reader.GetName(), "Test Patience");
    EXPECT_EQ(reader.deal, 12u);
    EXPECT_EQ(loaded.GetCount(), 1u);
    EXPECT_FALSE(kovSaveGame::Load(reader, clCoreString()));
    EXPECT_FALSE(kovSaveGame::Load(reader, clCoreString("missing.quorvel")));
    record.moves = nullptr;
    reader.moves = nullptr;
}

} // namespace
