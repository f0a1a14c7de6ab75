// Catalogue records from arbitrary games-file text: every GAME element is read into a record.
#include <cstddef>
#include <cstdint>

#include "catalogue/kovGameInfo.h"
#include "library/clXMLDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    clXMLDocument document;
    document.Parse(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    document.ResetCursor();
    if (!document.FindElement("QUORVEL") || !document.FindElement("GAME"))
        return 0;
    do {
        kovGameInfo record;
        if (kovGameInfo::LoadGame(&document, &record)) {
            kovGameInfo copy = record;
            record.GetElement();
        }
    } while (document.FindNextElement("GAME"));
    return 0;
}
