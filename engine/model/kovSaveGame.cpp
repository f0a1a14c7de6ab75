#include "engine/model/kovSaveGame.h"

#include "catalogue/kovOptions.h"
#include "library/clCoreString.h"
#include "library/clDataFile.h"
#include "library/clString.h"

#include <cstring>

namespace
{
uint32_t WordAt(const unsigned char* bytes, uint32_t offset)
{
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}
}  // namespace

bool kovSaveGame::ReadGameName(const char* path, char* name, uint32_t length)
{
    if (path == nullptr || path[0] == 0 || name == nullptr || length == 0)
        return false;
    unsigned char header[kHeaderSize];
    {
        clDataFile file;
        if (!file.Open(path, gOptions.player))
            return false;
        bool complete = file.Read(header, sizeof(header));
        file.Close();
        if (!complete)
            return false;
    }
    if (WordAt(header, 0) != kMagic || WordAt(header, 4) != kVersion)
        return false;
    // The name field of a damaged file need not end in a zero byte: never read past it.
    const char* field = reinterpret_cast<const char*>(header + 8);
    if (std::memchr(field, 0, kNameSize) == nullptr)
        return false;
    clString::Copy(name, length, field);
    return true;
}

bool kovSaveGame::ReadGameName(const clCoreString& path, char* name, uint32_t length)
{
    return ReadGameName(path.Get(), name, length);
}
