// kovCardSetCommands: the card-set commands behind the interface: a card-set file installed
// into the player's card-set folder, and a set of the list chosen for the faces and symbols.
#pragma once

#include <cstdint>

namespace kovCardSetCommands {

// Whether the file is a card set by its name ("*.cards", any case).
bool IsCardSetFile(const char* path);
// The file name of the path, after its last slash.
const char* BaseName(const char* path);

// Copies the card set into the data folder (replacing an older copy), rescans the card sets
// and makes it the face and symbol set, reloading the images shown. A file over the card-set
// size limit, a damaged or foreign one, or one any of whose sets does not load, is refused
// with a message saying why, before anything is copied or chosen. True when the list was
// rescanned.
bool Install(const char* path);
// Makes entry `index` of the list the face and symbol set and reloads the images shown. False,
// nothing changed, for an index outside the list or an entry without a path.
bool Choose(int32_t index);

} // namespace kovCardSetCommands
