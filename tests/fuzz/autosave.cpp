// The autosave a game resumes at its start is untrusted too: whatever bytes lie under its name,
// the game starts, resumed from a history whose cursor lies within it or on a fresh deal, and
// a file it could not resume is never left under that name, where the next autosave would
// write over it.
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovMoveList.h"
#include "library/clDataFile.h"
#include "library/clXMLDocument.h"
#include "table/kovDisplay.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const char kDefinition[] =
    "<QUORVEL><GAME name=\"FreeCell\" base=\"freecell\" code=\"11\">"
    "<GOAL object=\"foundations\" scoring=\"foundations\"/>"
    "<CARDS decks=\"1\" shuffle=\"freecell\"/>"
    "<LAYOUT width=\"10\" height=\"6\">"
    "<RESERVE count=\"4\"><PILE size=\"1\"/>"
    "<POSITION type=\"across\" x=\"0.3\" y=\"0\" space=\"0.1\"/></RESERVE>"
    "<FOUNDATION count=\"4\"><POSITION type=\"across\" x=\"5.3\" y=\"0\" space=\"0.1\"/>"
    "</FOUNDATION>"
    "<TABLEAU count=\"8\"><BUILD type=\"downalternating\"/><MOVE type=\"downalternating\"/>"
    "<POSITION type=\"across\" x=\"0.3\" y=\"1.3\" space=\"0.2\"/><SPREAD type=\"tableau\"/>"
    "</TABLEAU></LAYOUT>"
    "<RULES><AUTOPLAY type=\"balanced\"/><UPDATE type=\"freecell\"/></RULES>"
    "</GAME></QUORVEL>";

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size)
        std::abort();
    std::fclose(out);
}

std::string ReadBytes(const std::string& path)
{
    std::string text;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            text.append(buffer, n);
        std::fclose(in);
    }
    return text;
}

kovGameInfo& Record()
{
    static kovGameInfo record;
    static clXMLDocument document;
    static const bool loaded = [] {
        if (!document.Parse(kDefinition, sizeof kDefinition - 1))
            return false;
        document.ResetCursor();
        return document.FindElement("QUORVEL") && document.FindElement("GAME") &&
               kovGameInfo::LoadGame(&document, &record);
    }();
    Check(loaded);
    return record;
}

// The data folder lies in the folder the runner starts the target in; each process of a
// shared run plays as a player of its own.
std::string AutosavePath()
{
    static const std::string path = [] {
        const std::string here = std::filesystem::current_path().string();
        setenv("XDG_DATA_HOME", here.c_str(), 1);
        Check(clDataFile::SetFolder("Larkspire"));
        gOptions.SetPlayerName(("Fuzz" + std::to_string(getpid())).c_str());
        Check(clDataFile::CreateFolder(gOptions.PlayerFolder().c_str()));
        char folder[1024];
        Check(clDataFile::GetPath(folder, sizeof folder, gOptions.PlayerFolder().c_str()));
        return std::string(folder) + "/freecell.quorvel";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string path = AutosavePath();
    kovGameInfo& record = Record();
    gDisplay.SetLoadedCardSize(71, 96);
    gOptions.autosave = true;
    gOptions.climbmode = false;
    gOptions.animation = false;
    gOptions.dealanimation = false;
    std::filesystem::remove(path + ".bad");
    WriteBytes(path, data, size);
    const std::string written(reinterpret_cast<const char*>(data), size);

    auto* game = new kovSolitaireGame(&record);
    gCurrentGame = game;
    if (game->Initialize()) {
        kovMoveList* moves = game->GetMoves();
        Check(moves != nullptr && moves->GetCursor() <= moves->GetCount());
        if (game->GetSnapshot() != nullptr)
            Check(game->GetSnapshot()->GetCursor() <= game->GetSnapshot()->GetCount());
        // Not resumed: what was under the autosave's name was set aside whole.
        if (!game->IsResumed()) {
            Check(!std::filesystem::exists(path));
            Check(ReadBytes(path + ".bad") == written);
        }
        game->Close();
    }
    delete game;
    gCurrentGame = nullptr;
    return 0;
}
