#include "library/clLibraryInfo.h"

#include <cstring>
#include <string>
#include <unistd.h>

#include "library/clString.h"
#include "platform/Folders.h"

clLibraryInfo gLibraryInfo;

clLibraryInfo::clLibraryInfo()
{
    std::memset(name, 0, sizeof name);
    std::memset(path, 0, sizeof path);
    clString::Copy(name, sizeof name, "Vindrel game library");
}

void clLibraryInfo::SetName(const char* newName)
{
    if (newName)
        clString::Copy(name, sizeof name, newName);
}

void clLibraryInfo::SetPath(const char* newPath)
{
    if (!newPath)
        return;
    clString::Copy(path, sizeof path, newPath);
    // A path that had to be cut would lead to some other folder: it is not followed.
    if (std::strlen(newPath) < sizeof path) {
        std::string resources = platform::ResourceFolderOf(path);
        if (!resources.empty() && chdir(resources.c_str()) != 0) {
            // ignored: the program's own resource folder is tried next
        }
    }
    std::string bundle = platform::ResourceFolder();
    if (!bundle.empty() && chdir(bundle.c_str()) != 0) {
        // ignored: resources are then looked up in whatever folder is current
    }
}

bool clLibraryInfo::GetPath(char* buffer, std::uint64_t size) const
{
    if (!buffer || size == 0)
        return false;
    clString::Copy(buffer, size, path);
    return true;
}
