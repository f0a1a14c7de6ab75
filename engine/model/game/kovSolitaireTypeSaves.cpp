#include "engine/model/game/kovSolitaireType.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovOverride.h"
#include "engine/model/kovSaveGame.h"
#include "library/clDataFile.h"
#include "library/clFile.h"
#include "library/clRandom.h"
#include "library/clString.h"
#include "platform/Alert.h"
#include "platform/AtomicFile.h"
#include "platform/FilePanels.h"
#include "platform/FileRead.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

namespace {
constexpr const char* kOverwriteQuestion = "Do you want to overwrite the existing file?";
} // namespace

// --- saved games -----------------------------------------------------------------------------------

// The chosen file opens as every saved game from outside does: the application checks it whole
// and gives it the place of the game on the table, or starts its own game with it.
void kovSolitaireType::OpenGame()
{
    const std::weak_ptr<int> alive = lifetime;
    std::string path;
    const bool chosen = platform::RunOpenPanel(path, platform::FileTypes::SavedGames);
    // The page may have been closed while the panel was up: nothing of it is left to load into.
    if (alive.expired())
        return;
    if (chosen && !path.empty()) {
        GetApplicationPort().PostLaunchGame("", path.c_str());
        return;
    }
    Resume();
}

void kovSolitaireType::SaveGame() { SaveGameAs(); }

void kovSolitaireType::SaveGameAs()
{
    // One panel serves the whole run of the program: it opens where the last save went.
    static platform::SavePanel panel;
    const std::weak_ptr<int> alive = lifetime;
    char name[1024];
    clString::Format(name, sizeof(name), "%s_%d.quorvel", BaseName(), CurrentDeal());
    panel.fileType = platform::kSavedGameType;
    panel.fileName = name;
    std::string path;
    if (!platform::RunSavePanel(panel, path) || alive.expired())
        return;
    const std::string folder = gOptions.PlayerFolder();
    if (clDataFile::Exists(path.c_str(), folder.c_str()) &&
        (!GetApplicationPort().Ask(kOverwriteQuestion) || alive.expired()))
        return;
    WriteGameFile(path.c_str());
}

void kovSolitaireType::OpenFile(const char* path) { (void)OpenSavedGame(path); }

bool kovSolitaireType::OpenSavedGame(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return true;
    // Only a file of this game takes the place of the game on the table; one of another game
    // is handed on by the load, and one that names none is refused by it.
    char name[kovSaveGame::kNameSize] = {};
    const bool replaces =
        kovSaveGame::ReadGameName(path, name, sizeof name) && IsOwnGameName(name) && IsInProgress();
    if (replaces && !MayResign())
        return false;
    // What resigning records, taken from the table the file is about to replace.
    kovResult loss;
    const bool due = replaces && ResultDue() && timer != nullptr;
    if (due)
        loss.SetLost(CurrentDeal(), GetScore(), timer->tenths);
    if (!LoadGame(path))
        return true;
    if (due) {
        statistics->AppendResult(BaseName(), loss);
        gAudio.PlayLoss();
    }
    Resume();
    return true;
}

bool kovSolitaireType::IsOwnGameName(const char* name) const
{
    return name != nullptr &&
           (strcasecmp(name, GameName()) == 0 ||
            (gameInfo != nullptr && kovGameInfo::FindByNameOrBase(name) == gameInfo));
}

namespace {
// The full path a saved-game name stands for, for messages; the name itself when it makes none.
std::string ShownPath(const char* path)
{
    char full[1024];
    if (!clDataFile::MakePath(full, sizeof(full), path, gOptions.PlayerFolder().c_str()))
        return path;
    return full;
}
} // namespace

bool kovSolitaireType::WriteQuietly(const char* path, std::string& reason)
{
    reason.clear();
    if (path == nullptr || moves == nullptr || gameInfo == nullptr)
        return false;
    // A bare name lands in the player's folder: a folder that cannot be made is the reason,
    // not the file that then cannot be found in it.
    const std::string folder = gOptions.PlayerFolder();
    if (std::strchr(path, '/') == nullptr && !clDataFile::CreateFolder(folder.c_str())) {
        const int error = errno != 0 ? errno : EACCES;
        char shown[1024];
        if (!clDataFile::GetPath(shown, sizeof(shown), folder.c_str()))
            clString::Copy(shown, sizeof(shown), folder.c_str());
        char text[2400];
        clString::Format(text, sizeof(text),
                         "\"%s\": the player folder \"%s\" could not be made (%s)",
                         ShownPath(path).c_str(), shown, std::strerror(error));
        reason = text;
        return false;
    }
    kovSaveGame record;
    record.SetName(GameName());
    record.deal = static_cast<uint32_t>(CurrentDeal());
    record.tenths = timer != nullptr ? static_cast<uint32_t>(timer->tenths) : 0;
    record.moves = moves;
    record.snapshot = snapshot;
    errno = 0;
    const bool saved = kovSaveGame::Save(record, path);
    const int error = errno;
    record.moves = nullptr;
    record.snapshot = nullptr;
    if (saved)
        return true;
    char text[1400];
    clString::Format(text, sizeof(text), "\"%s\" (%s)", ShownPath(path).c_str(),
                     error != 0 ? std::strerror(error) : "the file could not be written");
    reason = text;
    return false;
}

bool kovSolitaireType::WriteGameFile(const char* path)
{
    if (path == nullptr || moves == nullptr || gameInfo == nullptr)
        return false;
    std::string reason;
    if (WriteQuietly(path, reason))
        return true;
    // The file is replaced only once complete, so a failed save leaves the earlier one whole.
    char message[2048];
    clString::Format(message, sizeof(message),
                     "The game could not be saved to %s. Nothing was written there; any "
                     "earlier file of that name is unchanged.",
                     reason.c_str());
    GetApplicationPort().ShowMessage(message);
    return false;
}

bool kovSolitaireType::AutosaveDue() const
{
    return moves != nullptr &&
           ((gOptions.autosave && (moves->GetCount() > 0 || resumed)) || gOptions.climbmode);
}

bool kovSolitaireType::WriteAutosaveBeforeClose(std::string& reason)
{
    reason.clear();
    if (autosaveDoneForClose || !AutosaveDue())
        return true;
    if (!WriteQuietly(GetAutosaveName().c_str(), reason))
        return false;
    autosaveDoneForClose = true;
    return true;
}

std::string kovSolitaireType::DescribeFailure(LoadFailure failure, int error)
{
    switch (failure) {
        case LoadFailure::Unreadable:
        case LoadFailure::Oversized:
            return "cannot be used: " +
                   platform::FileReadFailure(error != 0 ? error : EIO, clFileLimit::kSavedGame);
        case LoadFailure::NoReplay: return "holds moves that do not replay";
        case LoadFailure::OtherGame: return "is a game of another kind";
        default: return "is damaged";
    }
}

bool kovSolitaireType::LoadGame(const char* path)
{
    LoadFailure failure = LoadFailure::None;
    int error = 0;
    if (LoadGameFile(path, failure, error, false))
        return true;
    if (failure == LoadFailure::None)
        return false;
    // A file the player chose is theirs: it is left where and as it is, and nothing will
    // write over it. Only a game in progress is said to be kept: the game the player closed
    // for the file is not the one on this table.
    char message[2048];
    clString::Format(message, sizeof(message),
                     IsInProgress() ? "The saved game \"%s\" %s. The file is left as it is, and "
                                      "the game in progress is kept."
                                    : "The saved game \"%s\" %s. The file is left as it is.",
                     ShownPath(path).c_str(), DescribeFailure(failure, error).c_str());
    GetApplicationPort().ShowMessage(message);
    return false;
}

kovSolitaireType::SavedGameCheck
kovSolitaireType::CheckSavedGame(const char* path,
                                 const std::function<kovGame*(kovGameInfo*)>& make,
                                 const kovGameInfo* autosaveOf)
{
    SavedGameCheck check;
    if (path == nullptr)
        return check;
    kovMoveList moves;
    kovSaveGame record;
    record.moves = &moves;
    const bool read = kovSaveGame::Load(record, path);
    record.moves = nullptr;
    delete record.snapshot;
    record.snapshot = nullptr;
    if (!read || record.GetName()[0] == '\0') {
        int error = 0;
        const LoadFailure failure = read ? LoadFailure::Damaged : ReadFailure(path, error);
        check.verdict = FileCheck::Refused;
        check.why = DescribeFailure(failure, error);
        return check;
    }
    check.game = record.GetName();
    kovGameInfo* info = kovGameInfo::FindByNameOrBase(check.game.c_str());
    // An autosave is read by its own game's start alone, which refuses a file of another game.
    if (autosaveOf != nullptr && info != autosaveOf) {
        check.verdict = FileCheck::Refused;
        check.why = DescribeFailure(LoadFailure::OtherGame, 0);
        return check;
    }
    if (info == nullptr) {
        check.verdict = FileCheck::Unlisted;
        return check;
    }
    std::unique_ptr<kovGame> game;
    try {
        game.reset(make(info));
    } catch (...) {
        // A game that cannot be made cannot be started either: the start says so.
        return check;
    }
    if (auto* solitaire = dynamic_cast<kovSolitaireType*>(game.get()))
        check.verdict = solitaire->CheckGameFile(path, check.why);
    return check;
}

kovSolitaireType::FileCheck kovSolitaireType::CheckGameFile(const char* path, std::string& why)
{
    why.clear();
    if (path == nullptr || moves != nullptr)
        return FileCheck::Opens;
    // The check deals and replays on this object alone, on a table view of its own that draws
    // nothing: the rules read which cards are on the table as they do in the load, and whatever
    // would be shown, redrawn or sounded belongs to no window. The running game's deal number
    // and draws are put back. A deal number of 0 meanwhile keeps a failed check from dealing the
    // running game's deal here. A definition that does not read would stop the start as well:
    // the caller tells it.
    kovApplicationPort* const shown = SetApplicationPort(nullptr);
    const platform::ScopedAlertSink quiet;
    const clRandom draws = gRandom;
    const uint32_t carry = clRandom::GetFloatCarry();
    LoadFailure failure = LoadFailure::None;
    int error = 0;
    bool made = false;
    bool checked = false;
    bool loaded = false;
    {
        const kovOverride<int64_t> deal(gOptions.deal, 0);
        const kovOverride<bool> silent(gOptions.sounds, false);
        try {
            ReadTemplate();
            deck = new kovDeck();
            if (!CreateDeck())
                throw "kovSolitaireType::CreateDeck";
            made = true;
            graphics = new kovGraphics();
            graphics->offTable = true;
            graphics->deck = deck;
            moves = new kovMoveList();
            checked = true;
            // As an autosave: a file of another game is a failure here, not a launch.
            loaded = LoadGameFile(path, failure, error, true);
        } catch (const char*) {
            checked = false;
        } catch (...) {
            made = true;
            checked = false;
        }
    }
    gRandom = draws;
    clRandom::SetFloatCarry(carry);
    SetApplicationPort(shown);
    if (!made) {
        // What the start would tell the player: the definition's fault, as its reader gave it.
        if (!quiet.Alerts().empty())
            why = quiet.Alerts().back().informative;
        return FileCheck::CannotStart;
    }
    if (!checked || loaded || failure == LoadFailure::None || failure == LoadFailure::OtherGame)
        return FileCheck::Opens;
    why = DescribeFailure(failure, error);
    return FileCheck::Refused;
}

bool kovSolitaireType::LoadAutosave()
{
    const std::string name = GetAutosaveName();
    const std::string folder = gOptions.PlayerFolder();
    if (!clDataFile::Exists(name.c_str(), folder.c_str()))
        return false;
    LoadFailure failure = LoadFailure::None;
    int error = 0;
    if (LoadGameFile(name.c_str(), failure, error, true))
        return true;
    if (failure == LoadFailure::None)
        return false;
    const std::string path = ShownPath(name.c_str());
    const std::string what = DescribeFailure(failure, error);
    char message[2048];
    if (failure == LoadFailure::Oversized || failure == LoadFailure::Unreadable) {
        // Nothing of it was read, so nothing says it is damaged: it is not set aside.
        clString::Format(message, sizeof(message),
                         "The saved game in progress \"%s\" %s, so it cannot be resumed. A new "
                         "game is dealt; the file is replaced when this game is saved.",
                         path.c_str(), what.c_str());
        GetApplicationPort().ShowMessage(message);
        return false;
    }
    // Left in place, the autosave would be written over at the next close, and with it the
    // game the player had saved.
    const std::string aside = platform::SetFileAside(path);
    if (!aside.empty()) {
        clString::Format(message, sizeof(message),
                         "The saved game in progress \"%s\" %s and cannot be resumed. It was "
                         "kept as \"%s\", and a new game is dealt.",
                         path.c_str(), what.c_str(), aside.c_str());
    } else {
        clString::Format(message, sizeof(message),
                         "The saved game in progress \"%s\" %s and cannot be resumed, nor "
                         "moved aside (%s). A new game is dealt; the file is replaced when "
                         "this game is saved.",
                         path.c_str(), what.c_str(), std::strerror(errno));
    }
    GetApplicationPort().ShowMessage(message);
    return false;
}

kovSolitaireType::LoadFailure kovSolitaireType::ReadFailure(const char* path, int& error)
{
    // A file that does not open is told apart from one whose contents are wrong.
    clDataFile probe;
    if (probe.Open(path, gOptions.PlayerFolder().c_str(), clFileLimit::kSavedGame)) {
        std::vector<char> through(64 * 1024);
        while (probe.Read(through.data(), through.size())) {}
        error = probe.GetError();
        probe.Close();
    } else {
        error = probe.GetError() != 0 ? probe.GetError() : ENOENT;
    }
    return error == 0       ? LoadFailure::Damaged
           : error == EFBIG ? LoadFailure::Oversized
                            : LoadFailure::Unreadable;
}

// The file is read into a history of its own and committed only once it is known to belong to
// this game and to replay: a damaged or foreign file leaves the game in progress as it was, so
// that the next close cannot write an empty history over a good autosave.
bool kovSolitaireType::LoadGameFile(const char* path, LoadFailure& failure, int& error,
                                    bool autosave)
{
    failure = LoadFailure::None;
    error = 0;
    if (path == nullptr || moves == nullptr)
        return false;
    kovMoveList loaded;
    kovSaveGame record;
    record.moves = &loaded;
    if (!kovSaveGame::Load(record, path)) {
        record.moves = nullptr;
        failure = ReadFailure(path, error);
        return false;
    }
    record.moves = nullptr;
    kovMoveList* loadedSnapshot = record.snapshot;
    record.snapshot = nullptr;

    // A name that starts this game (its base name too) is this game's: handed on, the file
    // would come back here and be handed on again without end.
    if (!IsOwnGameName(record.GetName())) {
        delete loadedSnapshot;
        if (autosave)
            failure = LoadFailure::OtherGame;
        else
            GetApplicationPort().PostLaunchGame(record.GetName(), path);
        return false;
    }

    // A deal the game could not have written (0, or beyond the signed range the deal is
    // seeded with) cannot replay: the file is refused.
    if (record.deal == 0 || record.deal > static_cast<uint32_t>(INT_MAX)) {
        delete loadedSnapshot;
        failure = LoadFailure::Damaged;
        return false;
    }
    // Verify against the loaded history and its deal; put the game's own back on failure.
    // The two histories trade places, not copies: `loaded` holds the game's own meanwhile.
    std::swap(*moves, loaded);
    const int64_t keptDeal = gOptions.deal;
    gOptions.deal = record.deal;
    if (!VerifyMoves() && !VerifyMovesOfAnotherYear()) {
        std::swap(*moves, loaded);
        gOptions.deal = keptDeal;
        delete loadedSnapshot;
        // Verification dealt the file's game: show the kept one again.
        if (keptDeal > 0)
            Replay();
        failure = LoadFailure::NoReplay;
        return false;
    }
    // Back to Snapshot replays the snapshot untested: one that does not replay is dropped.
    if (loadedSnapshot != nullptr) {
        std::swap(*moves, *loadedSnapshot);
        const bool snapshotVerified = VerifyMoves();
        std::swap(*moves, *loadedSnapshot);
        if (!snapshotVerified) {
            delete loadedSnapshot;
            loadedSnapshot = nullptr;
        }
    }
    ReleaseSnapshot();
    snapshot = loadedSnapshot;
    if (timer != nullptr)
        timer->tenths = static_cast<int32_t>(record.tenths);
    return true;
}

bool kovSolitaireType::VerifyMoves()
{
    if (graphics != nullptr)
        graphics->SuspendAnimation();
    bool verified = true;
    try {
        gRandom.SetSeed(CurrentDeal());
        Shuffle();
        DealLayout();
        DoUpdate();
        // Every move is checked, the undone ones too: Redo carries them out untested later.
        const uint32_t cursor = moves->GetCursor();
        const uint32_t n = moves->GetCount();
        moves->SetCursor(0);
        while (moves->GetCursor() < n) {
            kovMove* next = moves->Redo();
            if (next == nullptr || !ApplyMove(*next)) {
                moves->SetCursor(cursor);
                throw "kovSolitaireType::VerifyMoves";
            }
        }
        moves->SetCursor(cursor);
    } catch (const char*) {
        verified = false;
    }
    if (graphics != nullptr)
        graphics->ResumeAnimation();
    return verified;
}
