// Game groups from arbitrary groups-file text: the groups are read against a small catalogue
// and every group's membership is asked of every game.
#include <cstddef>
#include <cstdint>

#include "catalogue/kovGameEntry.h"
#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "library/clXMLDocument.h"

namespace {

void MakeCatalogue()
{
    if (gGameInfoCount != 0)
        return;
    const char* names[] = {"Klondike", "FreeCell", "Spider", "Golf"};
    gGameInfoTable.resize(4);
    for (uint32_t i = 0; i < 4; ++i) {
        gGameInfoTable[i].name.Set(names[i]);
        gGameInfoTable[i].icon = i * 3;
        gGameInfoTable[i].decks = static_cast<int32_t>(i);
        gGameInfoTable[i].width = static_cast<int32_t>(i * 4);
        gGameInfoTable[i].height = 4;
        gGameInfoTable[i].isNew = i == 2;
    }
    gGameInfoCount = 4;
    kovGameGroupFile::SetWindowSize(1024, 768);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    MakeCatalogue();
    clXMLDocument document;
    document.Parse(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    if (kovGameGroupFile::ReadGroupTable(&document) == nullptr)
        return 0;
    for (uint32_t g = 0; g < gGroupCount; ++g) {
        const kovGroupInfo* group = kovGameGroupFile::GetGroup(g);
        for (uint32_t i = 0; i < gGameInfoCount; ++i) {
            kovGameEntry entry;
            entry.game = &gGameInfoTable[i];
            entry.gamesPlayed = i;
            kovGameGroupFile::ListsGame(group, &entry);
            kovGameGroupFile::IsMember(group, &gGameInfoTable[i]);
        }
        kovGameGroupFile::FindGroup(group->name.c_str());
    }
    kovGameGroupFile::FreeGroups();
    return 0;
}
