#include "engine/model/kovSolitaireType.h"

#include <strings.h>

#include <climits>
#include <utility>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovApplicationPort.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "library/clDataFile.h"
#include "library/clRandom.h"
#include "library/clString.h"
#include "platform/FilePanels.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

namespace {
constexpr const char* kOverwriteQuestion = "Do you want to overwrite the existing file?";
} // namespace

// --- saved games -----------------------------------------------------------------------------------

// A load that fails leaves the game as it was, so Resume shows the game in progress again.
void kovSolitaireType::OpenGame()
{
    std::string path;
    if (platform::RunOpenPanel(path))
        LoadGame(path.c_str());
    Resume();
}

void kovSolitaireType::SaveGame() { SaveGameAs(); }

void kovSolitaireType::SaveGameAs()
{
    // One panel serves the whole run of the program: it opens where the last save went.
    static platform::SavePanel panel;
    char name[1024];
    clString::Format(name, sizeof(name), "%s_%d.quorvel", BaseName(), CurrentDeal());
    panel.fileType = "quorvel";
    panel.fileName = name;
    std::string path;
    if (!platform::RunSavePanel(panel, path))
        return;
    const std::string folder = gOptions.PlayerFolder();
    if (clDataFile::Exists(path.c_str(), folder.c_str()) &&
        !GetApplicationPort().Ask(kOverwriteQuestion))
        return;
    WriteGameFile(path.c_str());
}

void kovSolitaireType::OpenFile(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return;
    if (LoadGame(path))
        Resume();
}

void kovSolitaireType::WriteGameFile(const char* path)
{
    if (path == nullptr || moves == nullptr || gameInfo == nullptr)
        return;
    kovSaveGame record;
    record.SetName(GameName());
    record.deal = static_cast<uint32_t>(CurrentDeal());
    record.tenths = timer != nullptr ? static_cast<uint32_t>(timer->tenths) : 0;
    record.moves = moves;
    record.snapshot = snapshot;
    kovSaveGame::Save(record, path);
    record.moves = nullptr;
    record.snapshot = nullptr;
}

// The file is read into a history of its own and committed only once it is known to belong to
// this game and to replay: a damaged or foreign file leaves the game in progress as it was, so
// that the next close cannot write an empty history over a good autosave.
bool kovSolitaireType::LoadGame(const char* path)
{
    if (path == nullptr || moves == nullptr)
        return false;
    kovMoveList loaded;
    kovSaveGame record;
    record.moves = &loaded;
    if (!kovSaveGame::Load(record, path)) {
        record.moves = nullptr;
        return false;
    }
    record.moves = nullptr;
    kovMoveList* loadedSnapshot = record.snapshot;
    record.snapshot = nullptr;

    if (strcasecmp(record.GetName(), GameName()) != 0) {
        delete loadedSnapshot;
        GetApplicationPort().PostLaunchGame(record.GetName(), path);
        return false;
    }

    // A deal the game could not have written (0, or beyond the signed range the deal is
    // seeded with) cannot replay: the file is refused.
    if (record.deal == 0 || record.deal > static_cast<uint32_t>(INT_MAX)) {
        delete loadedSnapshot;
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
