// kovCardSetList: every installed card-set file: the ".cards" and ".dat" files of the program's
// resource folder, then the ".cards" files of the player's card-set folder. A file that is not
// a sound card set is left out (with a message in the log), leaving no gap in the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kovCardSetInfo.h"

class kovCardSetList {
public:
    kovCardSetList() = default;
    ~kovCardSetList() { Clear(); }
    kovCardSetList(const kovCardSetList&) = delete;
    kovCardSetList& operator=(const kovCardSetList&) = delete;

    // Rebuilds the list from the working directory (the resource folder) and the player's
    // card-set folder. Without any card set in the working directory the list stays as it was.
    void Scan();
    // Entry i, or null outside 0 .. count - 1.
    kovCardSetInfo* GetInfo(int64_t i) const;
    uint32_t GetCount() const { return count; }
    void Clear();

    // The messages of the files the last scan left out, one per file.
    const std::vector<std::string>& GetMessages() const { return messages; }

private:
    void ReadMatches(const char* pattern, uint32_t limit);

    std::unique_ptr<kovCardSetInfo[]> entries;
    uint32_t count = 0;
    std::vector<std::string> messages;
};
