/*
 * Builds the list of usable card sets in two passes: count the matching files to size one array,
 * then read each match into the next free entry. Both passes cover the working directory first and
 * the player's folder last, and a folder guard restores the working directory after each visit
 * there. Clear and a completed Scan free the array, so pointers from GetInfo do not outlive them.
 */
#include "catalogue/kovCardSetList.h"

#include <new>

#include "library/clDataFile.h"
#include "library/clFileFind.h"
#include "library/clFolder.h"
#include "library/clString.h"
#include "platform/Log.h"

void kovCardSetList::Clear()
{
    entries.reset();
    count = 0;
}

kovCardSetInfo* kovCardSetList::GetInfo(int64_t i) const
{
    if (i < 0 || i >= int64_t(count) || !entries)
        return nullptr;
    return &entries[size_t(i)];
}

void kovCardSetList::Scan()
{
    const int a = CountFiles("*.cards");
    const int b = CountFiles("*.dat");
    // Leaves before anything is cleared, so the old entries and messages survive, even if the
    // player's folder holds card sets.
    if (a + b == 0)
        return;
    char folder[1024] = {};
    char pattern[1024] = {};
    int u = 0;
    bool userFolder = clDataFile::GetAppFolderPath(folder, sizeof folder);
    if (userFolder) {
        clString::Format(pattern, sizeof pattern, "%s/%s", folder, "*.cards");
        clFolder guard;
        if (clFolder::EnterAppFolder())
            u = CountFiles(pattern);
        guard.Restore();
    }
    Clear();
    messages.clear();
    const uint32_t total = uint32_t(a) + uint32_t(b) + uint32_t(u);
    // If the allocation fails, the list stays empty with a count of 0.
    entries.reset(new (std::nothrow) kovCardSetInfo[total]);
    if (!entries)
        return;
    if (a != 0)
        ReadMatches("*.cards", uint32_t(a));
    // Limits are running totals, not counts per pattern: with a = 3, b = 2 and u = 1 they are 3, 5
    // and 6.
    if (b > 0)
        ReadMatches("*.dat", uint32_t(a + b));
    if (userFolder) {
        clFolder guard;
        if (clFolder::EnterAppFolder() && FileExists(pattern))
            ReadMatches(pattern, total);
        guard.Restore();
    }
}

void kovCardSetList::ReadMatches(const char* pattern, uint32_t limit)
{
    clFileFind find;
    for (bool more = find.FindFirst(pattern); more; more = find.FindNext()) {
        // Files may have been added since they were counted; this stops before the array overruns.
        if (count >= limit)
            break;
        char path[1024];
        if (!find.GetPath(path, sizeof path))
            continue;
        // The count moves on only after a good read, so the next file reuses the entry of a
        // refused one.
        kovCardSetInfo& entry = entries[count];
        if (entry.Read(path)) {
            count++;
            continue;
        }
        std::string message =
            std::string("Card set \"") + path + "\" is left out: " + entry.GetError() + ".";
        platform::Log("%s", message.c_str());
        messages.push_back(std::move(message));
    }
}
