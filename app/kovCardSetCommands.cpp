#include "app/kovCardSetCommands.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clFileFind.h"
#include "library/clString.h"
#include "platform/AtomicFile.h"
#include "catalogue/kovCardSetInfo.h"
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

bool Install(const char* path)
{
    if (path == nullptr)
        return false;
    // A damaged or foreign file is refused before anything changes.
    kovCardSetInfo check;
    if (!check.Read(path)) {
        char text[1400];
        clString::Format(text, sizeof text, "Unable to install the card set %s. %s\n", path,
                         check.GetError().empty() ? "It is not a card set file."
                                                  : check.GetError().c_str());
        ErrorMessage(text);
        return false;
    }
    char folder[1024];
    if (!clDataFile::GetAppFolderPath(folder, sizeof folder) || !clDataFile::CreateAppFolder())
        return false;
    char target[1024];
    clString::Format(target, sizeof target, "%s/%s", folder, BaseName(path));
    if (std::strcmp(path, target) != 0 && !platform::ReplaceFileWithCopy(target, path)) {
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
