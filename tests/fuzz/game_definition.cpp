// Fuzz target: a games document read by the game-definition reader, then every pile described.
#include "engine/model/kovPile.h"
#include "engine/model/game/kovSolitaireTemplate.h"
#include "library/clXMLDocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    clXMLDocument document;
    if (!document.Parse(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size)))
        return 0;
    document.ResetCursor();
    if (!document.FindElement("QUORVEL"))
        return 0;
    int games = 0;
    for (bool more = document.FindElement("GAME"); more && games < 8;
         more = document.FindNextElement("GAME"), ++games) {
        kovSolitaireTemplate game;
        try {
            game.ReadDefinition(&document, 10, 6);
        } catch (const char*) {}
        for (int32_t i = 0; i < game.pileCount; ++i) {
            game.piles[i]->Describe();
            game.piles[i]->UpdateBlockedFlags();
        }
    }
    return 0;
}
