// Every reader of a player's or the user's files, against each thing it may find in a file's
// place: a named pipe, a link to a device, a folder, a file it may not read, a file just over
// its size limit, and a good file of exactly its limit. Nothing blocks; what the system would
// not give is refused before a byte is read, with a message that names the file and the true
// reason, and the thing is left where and as it is (nothing is set aside as damaged); a file
// of exactly its limit is read. Limits of hundreds of MiB are met with sparse files; the
// limits a reader reads whole are lowered to the good file's size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "catalogue/kovCardSetList.h"
#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "library/clDataFile.h"
#include "library/clImage.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/Folders.h"
#include "platform/PreferenceStore.h"
#include "support/FileFaults.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"
#include "support/TestGame.h"
#include "table/CardSetFixtures.h"
#include "table/kovCardSet.h"
#include "table/kovDisplay.h"

using testsupport::FileFault;
using testsupport::TestGame;

namespace {

// Crosses a table of readers with a list of faulty files, then puts similar faults under the
// append of a game result. A row holds lambdas that write a good file, run the reader and check
// the outcome. They share locals such as told, played and display, which the loop or the reader
// refreshes before the checks look at them. Size limits are static members lowered for a row or
// case, and the fixture puts them back at the end. SizeOf gives 0 for a file it cannot stat, which
// the loop takes as a failed write of the good file.
std::uint64_t SizeOf(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// A failed ASSERT here ends this helper and not the calling test, which goes on with the failure
// recorded.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    ASSERT_TRUE(platform::ReplaceFile(path.c_str(), bytes.data(), bytes.size())) << path;
}

class FileReaders : public testsupport::GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        ASSERT_TRUE(clDataFile::CreateFolder(gOptions.PlayerFolder().c_str()));
        // The card sets are looked for in the working folder.
        cards = temp / "cards";
        std::filesystem::create_directories(cards);
        // The guard is made before chdir, while the folder to come back to is still the current
        // one.
        workingFolder.emplace();
        ASSERT_EQ(chdir(cards.c_str()), 0);
        // This set gives the chosen-set row its backs and symbols, and it is also the default set
        // which that row expects when the chosen one is refused.
        ASSERT_TRUE(
            cardfixtures::Package({{30, 40}}, {{30, 40}}, {{30, 40}}).Save("quorvel.cards"));
        // Copied into strings, because the setters called later may change what the option fields
        // hold. TearDown depends on this order: faces, backs, symbols.
        saved = {gOptions.cardset, gOptions.backs, gOptions.symbols};
        minsize = gOptions.minsize;
        maxsize = gOptions.maxsize;
        gOptions.minsize = gOptions.maxsize = 5;
    }

    void TearDown() override
    {
        // The game is closed first, while the temporary folders and the working folder are still
        // in place.
        CloseAny();
        // The three limits are static and outlast the fixture. Left lowered to the size of one
        // small file, they would make later tests in the same process refuse good files.
        kovStatistics::logLimit = clFileLimit::kResultLog;
        platform::PreferenceStore::fileLimit = clFileLimit::kPreferences;
        clImage::fileLimit = clFileLimit::kWholeFile;
        // The games and groups are global tables filled by the rows, so they are emptied here and
        // not left for the next test.
        kovGameInfo::FreeAll();
        kovGameGroupFile::FreeGroups();
        gOptions.SetCardSetName(saved[0].c_str());
        gOptions.SetCardBacksName(saved[1].c_str());
        gOptions.SetCardSymbolsName(saved[2].c_str());
        gOptions.minsize = minsize;
        gOptions.maxsize = maxsize;
        // Leaves the temporary card folder before the base class tears down.
        workingFolder.reset();
        GameHarness::TearDown();
    }

    void CloseAny()
    {
        // Autosave goes off before the close. The autosave row leaves it on, and a game saved at
        // its close could put a file where the next fault is to be laid.
        gOptions.autosave = false;
        if (gCurrentGame != nullptr)
            CloseCurrent();
    }

    // A saved game of two moves of deal 7 of the test game, at path.
    void WriteSavedGame(const std::string& path)
    {
        TestGame* game = StartGame<TestGame>();
        ASSERT_NE(game, nullptr);
        // The deal number has to be set before StartDeal, which lays the table for it.
        gOptions.SetDeal(7);
        game->StartDeal();
        // These two moves are the count that tells a loaded game from a fresh deal: the rows
        // expect Moves() to be 2 after a good load and 0 otherwise.
        game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
        game->Play(TestGame::kTableau, 2, TestGame::kTableau, 3);
        ASSERT_TRUE(game->WriteGameFile(path.c_str()));
        CloseAny();
        application.messages.clear();
        // A section of a kind the reader steps over, reaching to the saved-game limit: the file
        // then is a good one of exactly its limit once it is grown to it.
        const std::uint64_t size = SizeOf(path);
        // Two 32-bit words: the section's kind and the length of its body. For a save of 1000
        // bytes and a limit L the length is L - 1000 - 8, so save, header and body add up to L.
        // The body is not written here; the file stays short until the fault helper grows it.
        const std::uint32_t header[2] = {
            99, static_cast<std::uint32_t>(clFileLimit::kSavedGame - size - sizeof header)};
        // O_APPEND puts the header straight after the last section of the save.
        const int file = open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(file, 0);
        ASSERT_EQ(write(file, header, sizeof header), static_cast<ssize_t>(sizeof header));
        close(file);
    }

    // Gives 0 both for no open game and for a game without moves, so a refusal passes whichever of
    // the two the reader leaves behind.
    std::size_t Moves() const
    {
        auto* game = dynamic_cast<TestGame*>(gCurrentGame);
        return game != nullptr ? game->GetMoves()->GetCount() : 0;
    }

    std::string cards;
    std::optional<testsupport::WorkingDirectoryGuard> workingFolder;
    std::vector<std::string> saved;
    int64_t minsize = 0, maxsize = 0;
};

// A pass clears the path, writes a good file if the fault needs one, lays the fault, runs the
// reader under a watch and then checks result, message and file, in that order.
TEST_F(FileReaders, EachReaderRefusesWhatIsNoFileItMayReadAndReadsOneOfExactlyItsLimit)
{
    const std::string builtIn = platform::ResourceFolder() + "/lark1.kovgames";
    // What a reader that reports to its caller, not to the player, gave as the reason.
    std::string told;
    // The lambdas capture the locals of the test by reference, so those are declared before the
    // table. The kind is more than a label: the loop skips the message check for a kind that
    // contains "name" or "group editor", so rewording a kind can change what is tested.
    struct Row {
        const char* kind;
        std::string path;
        std::uint64_t limit; // 0: the good file's size, set through setLimit
        std::function<void()> writeGood;
        std::function<void()> read;
        // The good file was taken / nothing was taken.
        std::function<void()> taken;
        std::function<void()> notTaken;
        // Null for the rows with a fixed limit; the loop calls it just for those whose limit is 0.
        std::function<void(std::uint64_t)> setLimit;
    };
    const std::string savedGame = temp / "chosen.quorvel";
    const std::string autosave = PlayerFile("testpatience.quorvel");
    const std::string customGames = DataFolderFile("custom.kovgames");
    const std::string groups = DataFolderFile(kovGameGroupFile::kFileName);
    const std::string log = PlayerFile("testpatience.log");
    const std::string climb = PlayerFile("testpatience.climb");
    const std::string listedSet = cards + "/listed.cards";
    const std::string chosenSet = cards + "/chosen.cards";
    const std::string preferences = temp / "preferences.json";
    const std::string png = temp / "picture.png";
    const std::string bitmap = temp / "picture.bmp";
    const std::string copied = temp / "copied.cards";
    // The climb option is set before the store is opened and decides where the result goes: false
    // fills the log, true the climb record.
    const auto writeLog = [](bool climbMode) {
        gOptions.climbmode = climbMode;
        kovStatistics store;
        store.Open("testpatience", "Test Patience", false);
        kovResult result;
        result.SetWon(1, 52, 600);
        result.date = 1;
        ASSERT_TRUE(store.AppendResult("testpatience", result));
        gOptions.climbmode = false;
    };
    // Opens a new store, so the counts come from the files and not from the store that wrote them.
    // Both counts are overwritten on a read, so nothing is left over from the pass before.
    const auto readLogs = [](std::uint32_t* played, std::uint32_t* climbed) {
        kovStatistics store;
        store.Open("testpatience", "Test Patience", false);
        *played = store.normal.played;
        *climbed = store.climb.played;
    };
    std::uint32_t played = 0, climbed = 0;
    kovCardSetList list;
    // Looks for the file by name, since the list also holds quorvel.cards and its count alone
    // would not tell whether listed.cards was taken.
    const auto listed = [&] {
        for (uint32_t i = 0; i < list.GetCount(); ++i)
            if (std::filesystem::path(list.GetInfo(i)->GetPath()).filename() == "listed.cards")
                return true;
        return false;
    };
    std::optional<nlohmann::json> preference;
    clImage picture;
    bool pictureLoaded = false;
    const auto writePicture = [&](const std::string& path) {
        // libpng's simplified writer needs the structure zeroed and its version set before the
        // call. A row is 4 pixels of 4 bytes, hence the stride of 16 and a buffer of 64 bytes.
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = image.height = 4;
        image.format = PNG_FORMAT_ARGB;
        const std::vector<std::uint8_t> pixels(4 * 4 * 4, 0xC0);
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 16, nullptr));
    };
    // Made by the chosen-set row's read and kept until its checks have looked at the faces; the
    // loop drops it before and after a pass.
    std::unique_ptr<kovDisplay> display;

    const Row rows[] = {
        {"saved game chosen with Open", savedGame, clFileLimit::kSavedGame,
         [&] { WriteSavedGame(savedGame); },
         [&] {
             // Autosave is off at this point, so two moves on the table can have come from the
             // chosen file and from nowhere else.
             TestGame* game = StartGame<TestGame>();
             ASSERT_NE(game, nullptr);
             game->LoadGame(savedGame.c_str());
         },
         [&] { EXPECT_EQ(Moves(), 2u); }, [&] { EXPECT_EQ(Moves(), 0u); }, nullptr},
        {"autosave", autosave, clFileLimit::kSavedGame, [&] { WriteSavedGame(autosave); },
         [&] {
             // Has to be on before the game starts, since the start is what picks up the autosave.
             // Writing the good file has turned it off.
             gOptions.autosave = true;
             ASSERT_NE(StartGame<TestGame>(), nullptr) << "a game is dealt in any case";
         },
         [&] { EXPECT_EQ(Moves(), 2u); }, [&] { EXPECT_EQ(Moves(), 0u); }, nullptr},
        {"saved game's name, for a file handed over", savedGame, clFileLimit::kSavedGame,
         [&] { WriteSavedGame(savedGame); },
         [&] {
             char name[64] = {};
             told = kovSaveGame::ReadGameName(savedGame.c_str(), name, sizeof name) ? name : "";
         },
         [&] { EXPECT_EQ(told, "Test Patience"); }, [&] { EXPECT_EQ(told, ""); }, nullptr},
        {"custom games file", customGames, clFileLimit::kGamesFile,
         [&] { std::filesystem::copy_file(builtIn, customGames); },
         [&] { ASSERT_NE(kovGameInfo::LoadGames(builtIn.c_str(), "custom.kovgames"), nullptr); },
         [&] { EXPECT_TRUE(gGameInfoCount > 0 && gGameInfoTable[gGameInfoCount - 1].custom); },
         [&] {
             // The built-in games load even when the custom file is refused, so the check is that
             // no entry is marked custom, not that the table is empty.
             for (uint32_t i = 0; i < gGameInfoCount; ++i)
                 EXPECT_FALSE(gGameInfoTable[i].custom);
         },
         nullptr},
        {"groups file", groups, clFileLimit::kGroupsFile,
         [&] {
             kovGameGroupFile::LoadGroups(); // writes the default file
             // Freed again, so that the groups seen after the read are not those loaded for
             // writing the file.
             kovGameGroupFile::FreeGroups();
         },
         [] { kovGameGroupFile::LoadGroups(); }, [] { EXPECT_GT(gGroupCount, 0u); },
         [] { EXPECT_GT(gGroupCount, 0u) << "the default groups are used"; }, nullptr},
        {"groups file, opened by the group editor", groups, clFileLimit::kGroupsFile,
         [&] {
             kovGameGroupFile::LoadGroups();
             kovGameGroupFile::FreeGroups();
         },
         [&] {
             kovGameGroupFile file;
             told = file.Open() ? "opened" : "";
         },
         [&] { EXPECT_EQ(told, "opened"); }, [&] { EXPECT_EQ(told, ""); }, nullptr},
        {"result log", log, 0, [&] { writeLog(false); }, [&] { readLogs(&played, &climbed); },
         [&] { EXPECT_EQ(played, 1u); }, [&] { EXPECT_EQ(played, 0u); },
         [](std::uint64_t limit) { kovStatistics::logLimit = limit; }},
        {"climb record", climb, 0, [&] { writeLog(true); }, [&] { readLogs(&played, &climbed); },
         [&] { EXPECT_EQ(climbed, 1u); }, [&] { EXPECT_EQ(climbed, 0u); },
         [](std::uint64_t limit) { kovStatistics::logLimit = limit; }},
        {"card set in the card-set folder", listedSet, clFileLimit::kCardSet,
         [&] {
             ASSERT_TRUE(cardfixtures::Package({{30, 40}}, {{30, 40}}, {{30, 40}}).Save(listedSet));
         },
         [&] {
             // The scan keeps its messages in the list instead of showing them, so they are
             // gathered in told for the common message check.
             list.Scan();
             for (const std::string& message : list.GetMessages())
                 told += message + "\n";
         },
         [&] { EXPECT_TRUE(listed()); }, [&] { EXPECT_FALSE(listed()); }, nullptr},
        {"chosen card set", chosenSet, clFileLimit::kCardSet,
         [&] {
             ASSERT_TRUE(cardfixtures::Package({{30, 40}}, {{30, 40}}, {{30, 40}}, 0, "Chosen")
                             .Save(chosenSet));
         },
         [&] {
             // Just the faces come from the file under test. Backs and symbols use the good set,
             // so a fallback can be put down to the chosen file.
             gOptions.SetCardSetName(chosenSet.c_str());
             gOptions.SetCardBacksName("quorvel.cards");
             gOptions.SetCardSymbolsName("quorvel.cards");
             display = std::make_unique<kovDisplay>();
             display->Initialize();
         },
         [&] {
             EXPECT_EQ(gOptions.cardset, chosenSet);
             EXPECT_EQ(display->GetFaceSet()->GetCount(), 56);
         },
         [&] { EXPECT_STREQ(gOptions.cardset, "quorvel.cards") << "the default set stands in"; },
         nullptr},
        {"preferences", preferences, 0, [&] { WriteBytes(preferences, "{\"Players\": 1}"); },
         [&] { preference = platform::PreferenceStore(preferences).CopyValue("Players"); },
         [&] { EXPECT_EQ(preference, nlohmann::json(1)); },
         [&] { EXPECT_EQ(preference, std::nullopt); },
         [](std::uint64_t limit) { platform::PreferenceStore::fileLimit = limit; }},
        {"background picture (PNG)", png, 0, [&] { writePicture(png); },
         [&] {
             // The reason is built here from the load error, as the picture hands back a code and
             // no text. With a code of 0 told stays empty.
             pictureLoaded = picture.LoadFile(png.c_str());
             if (!pictureLoaded && picture.GetLoadError() != 0)
                 told = png + ": " +
                        platform::FileReadFailure(picture.GetLoadError(), clImage::fileLimit);
         },
         [&] { EXPECT_TRUE(pictureLoaded); }, [&] { EXPECT_FALSE(pictureLoaded); },
         [](std::uint64_t limit) { clImage::fileLimit = limit; }},
        {"background picture (bitmap)", bitmap, 0,
         [&] {
             // A bitmap file the reader reads: 2 x 2 pixels of 32 bits.
             std::string bytes = "BM";
             // Writes the low byte first, as bitmap headers have it: 70 in 4 bytes becomes 46 00
             // 00 00 in hexadecimal.
             const auto put = [&bytes](std::uint32_t value, int size) {
                 for (int i = 0; i < size; ++i)
                     bytes.push_back(static_cast<char>(value >> (8 * i)));
             };
             // The fields in file order: file size, reserved, pixel offset, then the 40-byte
             // header with width 2, height 2, 1 plane, 32 bits and 16 bytes of pixels. "BM" and
             // the fields take 2 + 52 = 54 bytes, which is the pixel offset.
             for (const auto& [value, size] :
                  std::vector<std::pair<std::uint32_t, int>>{{54 + 16, 4},
                                                             {0, 4},
                                                             {54, 4},
                                                             {40, 4},
                                                             {2, 4},
                                                             {2, 4},
                                                             {1, 2},
                                                             {32, 2},
                                                             {0, 4},
                                                             {16, 4},
                                                             {0, 4},
                                                             {0, 4},
                                                             {0, 4},
                                                             {0, 4}})
                 put(value, size);
             // 2 x 2 pixels of 4 bytes. With the 54 bytes before them the file is 70 bytes long,
             // as its first field says.
             bytes.append(16, '\x7f');
             WriteBytes(bitmap, bytes);
         },
         [&] { pictureLoaded = picture.LoadFile(bitmap.c_str()); },
         [&] { EXPECT_TRUE(pictureLoaded); }, [&] { EXPECT_FALSE(pictureLoaded); },
         [](std::uint64_t limit) { clImage::fileLimit = limit; }},
        {"file copied in (a card set installed, a backup restored)", copied, std::uint64_t(1) << 20,
         [&] {
             ASSERT_TRUE(cardfixtures::Package({{30, 40}}, {{30, 40}}, {{30, 40}}).Save(copied));
         },
         [&] {
             const std::string target = temp / "copy";
             // An earlier copy has to go first, or its size could pass for that of this copy.
             std::filesystem::remove(target);
             // A success gives "copied 1048576", the whole grown file. A failure starts with the
             // file's path, so the check for a refusal tests the start of the text; the name
             // copied.cards further on does not count.
             if (!platform::ReplaceFileWithCopy(target.c_str(), copied.c_str(), 1 << 20))
                 told = copied + ": " + platform::FileReadFailure(errno, 1 << 20);
             else
                 told = "copied " + std::to_string(SizeOf(target));
         },
         [&] { EXPECT_EQ(told, "copied " + std::to_string(1 << 20)); },
         [&] { EXPECT_EQ(told.rfind("copied", 0), std::string::npos) << told; }, nullptr},
    };

    for (const Row& row : rows) {
        // A limit the reader reads whole is lowered to the good file's size.
        std::uint64_t limit = row.limit;
        // The good file is written once just to be measured. The preferences text is 14 bytes
        // long, for example, so the limit becomes 14 and a file of 14 bytes must still be read.
        if (limit == 0) {
            testsupport::RemoveFileFault(row.path);
            row.writeGood();
            limit = SizeOf(row.path);
            ASSERT_GT(limit, 0u) << row.kind;
            row.setLimit(limit);
        }
        for (const FileFault fault : testsupport::kFileFaults) {
            SCOPED_TRACE(std::string(row.kind) + ", " + testsupport::FileFaultName(fault));
            // Closes the game of the pass before and turns autosave off, before the files are
            // touched.
            CloseAny();
            // The path must be free before the good file is written: copy_file in the custom games
            // row fails on a target that exists.
            testsupport::RemoveFileFault(row.path);
            testsupport::RemoveFileFault(row.path + ".bad");
            // These two faults start from a good file. For the unreadable one this means that its
            // content would load, so a refusal is due to the permission alone.
            if (fault == FileFault::ExactlyLimit || fault == FileFault::Unreadable)
                row.writeGood();
            std::string why;
            ASSERT_TRUE(testsupport::MakeFileFault(fault, row.path, limit, &why)) << why;
            // Cleared after the setup, so that messages from writing the good file are not taken
            // for the reader's.
            application.messages.clear();
            alerts.Clear();
            told.clear();
            display.reset();
            {
                // The watch is told the path for the pipe alone, the fault where a plain open for
                // reading waits until someone opens the other end. The block ends the watch before
                // the results are checked.
                testsupport::BlockingWatch watch(std::string(row.kind) + ", " +
                                                     testsupport::FileFaultName(fault),
                                                 fault == FileFault::NamedPipe ? row.path : "");
                if (fault == FileFault::Unreadable) {
                    // A privileged user can read a file whatever its mode says, so that right is
                    // given up for the read. The scope ends right after it, and cleaning up has
                    // the right again.
                    testsupport::WithoutFilePermissionOverride asUser;
                    row.read();
                } else {
                    row.read();
                }
                EXPECT_FALSE(watch.Fired()) << "the reader blocked";
            }
            // Joins what the player was shown with what a row noted in told, so one check serves
            // both kinds of reader. The bitmap row notes nothing, so its message has to be among
            // those shown.
            const std::string shown = MessagesShown() + told;
            if (fault == FileFault::ExactlyLimit) {
                // A good file must be taken without a word: besides the row's own check, no
                // message may name it.
                row.taken();
                EXPECT_EQ(shown.find(std::filesystem::path(row.path).filename().string()),
                          std::string::npos)
                    << shown;
            } else {
                row.notTaken();
                // The saved game's name goes to the caller without a reason.
                // The custom games file's message is told once a run, not again for the same
                // reason (the device after the pipe).
                const bool toldBefore = row.path == customGames && fault == FileFault::LinkToDevice;
                if (std::string(row.kind).find("name") == std::string::npos &&
                    std::string(row.kind).find("group editor") == std::string::npos &&
                    !toldBefore) {
                    // The card-set folder names its files as it finds them, by name.
                    EXPECT_NE(shown.find(std::filesystem::path(row.path).filename().string()),
                              std::string::npos)
                        << shown;
                    // Name and reason are looked for separately, so the wording around them may
                    // differ from reader to reader. The limit is passed on for a reason that
                    // depends on it.
                    EXPECT_NE(shown.find(testsupport::FileFaultReason(fault, limit)),
                              std::string::npos)
                        << shown;
                }
            }
            EXPECT_TRUE(testsupport::FileFaultIntact(fault, row.path, limit))
                << "left where and as it is";
            EXPECT_FALSE(std::filesystem::exists(row.path + ".bad")) << "nothing is set aside";
            display.reset();
            CloseAny();
            // Gives the owner access again after the unreadable case. It comes after the checks,
            // so they see the file as the reader left it.
            chmod(row.path.c_str(), 0600);
        }
        // Some rows share a path, such as the two that use chosen.quorvel, so a row leaves nothing
        // there for the next.
        testsupport::RemoveFileFault(row.path);
    }
}

// A result goes into a log only while the log stays one the reader takes: one that would grow
// past the limit, or that is no regular file, keeps what it holds, and the player is told that
// the result is not counted, and why.
TEST_F(FileReaders, AResultIsNotAddedToALogThatWouldNotBeRead)
{
    const std::string log = PlayerFile("testpatience.log");
    kovStatistics store;
    store.Open("testpatience", "Test Patience", false);
    kovResult first;
    first.SetWon(1, 52, 600);
    first.date = 1;
    ASSERT_TRUE(store.AppendResult("testpatience", first));
    const std::uint64_t size = SizeOf(log);
    // Read takes a path inside the temporary folder, so the folder and the slash after it are cut
    // off: /tmp/t/p/a.log in /tmp/t becomes p/a.log.
    const std::string kept = temp.Read(log.substr(temp.Path().size() + 1));
    kovResult second;
    second.SetWon(2, 52, 600);
    second.date = 2;
    // The limits are set around the log with one result. If it held 100 bytes, the first case
    // would allow 110, which it meets until a second result is added, and the second case 99,
    // which it already breaks.
    const struct {
        const char* what;
        std::uint64_t limit;
        FileFault fault;
        const char* reason;
    } cases[] = {
        {"a log that would grow past the limit", size + 10, FileFault::ExactlyLimit,
         "it would be larger than"},
        {"a log over the limit", size - 1, FileFault::ExactlyLimit, "it would be larger than"},
        {"a named pipe", clFileLimit::kResultLog, FileFault::NamedPipe, "it is not a regular file"},
        {"a link to a device", clFileLimit::kResultLog, FileFault::LinkToDevice,
         "it is not a regular file"},
        {"a folder", clFileLimit::kResultLog, FileFault::Folder, "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.Clear();
        testsupport::RemoveFileFault(log);
        // ExactlyLimit serves here as a mark for an ordinary log: the kept bytes are written back
        // as they were, and the limit in the row makes the case.
        if (c.fault == FileFault::ExactlyLimit) {
            WriteBytes(log, kept);
        } else {
            std::string why;
            ASSERT_TRUE(testsupport::MakeFileFault(c.fault, log, c.limit, &why)) << why;
        }
        // Set before the store is opened, so that reading the log and adding to it go by the same
        // limit.
        kovStatistics::logLimit = c.limit;
        kovStatistics writer;
        writer.Open("testpatience", "Test Patience", false);
        // Taken from the store instead of being written as 1, because a log refused at opening
        // does not add its result to the count.
        const std::uint32_t before = writer.normal.played;
        // Opening may already have reported the bad log. That message is dropped, so the checks
        // below see what the append itself says.
        alerts.Clear();
        {
            testsupport::BlockingWatch watch(c.what, c.fault == FileFault::NamedPipe ? log : "");
            EXPECT_FALSE(writer.AppendResult("testpatience", second));
        }
        EXPECT_EQ(writer.normal.played, before) << "not counted";
        const std::string shown = MessagesShown();
        EXPECT_NE(shown.find("\"" + log + "\""), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        EXPECT_NE(shown.find("It is not counted"), std::string::npos) << shown;
        // The bytes are compared just where an ordinary log was laid; a pipe, a device or a folder
        // has no such content to read back.
        if (c.fault == FileFault::ExactlyLimit) {
            EXPECT_EQ(temp.Read(log.substr(temp.Path().size() + 1)), kept) << "the log is kept";
        }
        EXPECT_FALSE(std::filesystem::exists(log + ".bad"));
    }
    // A log that still has room takes the result.
    testsupport::RemoveFileFault(log);
    WriteBytes(log, kept);
    // The last case's limit is replaced before the store opens, so the log is read and has room
    // again.
    kovStatistics::logLimit = clFileLimit::kResultLog;
    kovStatistics writer;
    writer.Open("testpatience", "Test Patience", false);
    EXPECT_TRUE(writer.AppendResult("testpatience", second));
    // One result read from the kept log and one just added, which shows that the refusals before
    // came from the cases and not from the result.
    EXPECT_EQ(writer.normal.played, 2u);
}

} // namespace
