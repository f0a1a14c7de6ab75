#include "app/kovCardSetCommands.h"

#include <strings.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clFile.h"
#include "library/clFileFind.h"
#include "library/clString.h"
#include "platform/AtomicFile.h"
#include "catalogue/kovCardSetInfo.h"
#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "table/kovCardSymbols.h"
#include "table/kovDisplay.h"

namespace kovCardSetCommands {

bool IsCardSetFile(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    return dot != nullptr && strcasecmp(dot, ".cards") == 0;
}

const char* BaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

namespace {

// Every set of the file loaded as the display loads it, faces, backs and symbols, so that a
// set is installed only when it shows; the reason when one does not load. The file becomes the
// face and the symbol set: it must hold both (the first bytes of a set, padded, may hold one
// set of faces and nothing more).
bool LoadsWhole(const char* path, const kovCardSetInfo& info, std::string& reason)
{
    if (info.GetCardCount() == 0 || info.GetSymbolCount() == 0) {
        reason = info.GetCardCount() == 0 ? "it holds no card faces" : "it holds no symbols";
        return false;
    }
    const auto fails = [&](const char* what, uint32_t i, uint32_t count) {
        reason = std::string("its ") + what + " (set " + std::to_string(i + 1) + " of " +
                 std::to_string(count) + ") cannot be loaded";
        return false;
    };
    for (uint32_t i = 0; i < info.GetCardCount(); ++i) {
        kovCardSet faces;
        if (!faces.Load(path, static_cast<int>(i)))
            return fails("card faces", i, info.GetCardCount());
    }
    for (uint32_t i = 0; i < info.GetBackCount(); ++i) {
        kovCardBacks backs;
        if (!backs.Load(path, static_cast<int>(i)))
            return fails("card backs", i, info.GetBackCount());
    }
    for (uint32_t i = 0; i < info.GetSymbolCount(); ++i) {
        kovCardSymbols symbols;
        if (!symbols.Load(path, static_cast<int>(i)))
            return fails("symbols", i, info.GetSymbolCount());
    }
    return true;
}

} // namespace

bool Install(const char* path)
{
    if (path == nullptr)
        return false;
    // A file that is too large, damaged, foreign or does not load is refused before anything
    // is copied or chosen; a set installed before under its name stays as it was. Why, in the
    // words every reader of a card set gives (the file's own reader opens it as every reader
    // does, within the card sets' limit).
    kovCardSetInfo check;
    std::string reason;
    if (!check.Read(path))
        reason = check.GetError().empty() ? "it is not a card-set package" : check.GetError();
    else
        LoadsWhole(path, check, reason);
    if (!reason.empty()) {
        char text[1400];
        clString::Format(text, sizeof text, "Unable to install the card set %s: %s.\n", path,
                         reason.c_str());
        ErrorMessage(text);
        return false;
    }
    char folder[1024];
    if (!clDataFile::GetAppFolderPath(folder, sizeof folder) || !clDataFile::CreateAppFolder())
        return false;
    char target[1024];
    clString::Format(target, sizeof target, "%s/%s", folder, BaseName(path));
    if (std::strcmp(path, target) != 0 &&
        !platform::ReplaceFileWithCopy(target, path, clFileLimit::kCardSet)) {
        // A set installed before stays as it was; the player is told.
        char text[2200];
        clString::Format(text, sizeof text,
                         "Unable to install the card set %s. It could not be copied to %s.\n", path,
                         target);
        ErrorMessage(text);
        return false;
    }
    gOptions.ScanCardSets();
    if (FileExists(target)) {
        gOptions.SetCardSetName(target);
        gOptions.SetCardSymbolsName(target);
    }
    if (gDisplay.GetFaceSet() != nullptr) {
        gDisplay.Reload();
        if (gCurrentGame != nullptr)
            gCurrentGame->Refresh();
    }
    return true;
}

bool Choose(int32_t index)
{
    if (index < 0 || index >= gOptions.GetCardSetCount())
        return false;
    kovCardSetInfo* entry = gOptions.GetCardSetEntry(index);
    if (entry == nullptr || entry->GetPath() == nullptr)
        return false;
    const std::string chosen = entry->GetPath();
    gOptions.SetCardSetName(chosen.c_str());
    gOptions.SetCardSymbolsName(chosen.c_str());
    gDisplay.Reload();
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
    return true;
}

} // namespace kovCardSetCommands
