/*
 * The working directory belongs to the whole process, so a clFolder object brackets a change to
 * it: the constructor records the directory in saved, and the destructor goes back there through
 * Restore. The static functions move without recording anything.
 */
#include "library/clFolder.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "library/clDataFile.h"

clFolder::clFolder()
{
    std::memset(saved, 0, sizeof saved);
    if (!getcwd(saved, sizeof saved))
        saved[0] = 0;
}

// The delegated constructor has already finished when Initialize throws, so the destructor still
// runs and restores the directory.
clFolder::clFolder(const char* path) : clFolder() { Initialize(path); }

clFolder::~clFolder() { Restore(); }

void clFolder::Initialize(const char* path)
{
    if (!path || !Create(path))
        throw "clFolder::Initialize";
}

bool clFolder::Create(const char* path)
{
    if (!path)
        return false;
    if (!*path || chdir(path) == 0)
        return true;
    // mkdir makes one level only, so a missing parent gives false.
    return MakeFolder(path) && Enter(path);
}

bool clFolder::Enter(const char* path) { return path && chdir(path) == 0; }

bool clFolder::MakeFolder(const char* path) { return path && mkdir(path, 0777) == 0; }

bool clFolder::EnterDataFolder(const char* subfolder)
{
    char path[1024];
    if (subfolder && !clDataFile::CreateFolder(subfolder))
        return false;
    if (!clDataFile::GetPath(path, sizeof path, subfolder))
        return false;
    return Create(path);
}

bool clFolder::EnterAppFolder()
{
    char path[1024];
    if (!clDataFile::GetAppFolderPath(path, sizeof path))
        return false;
    return clDataFile::CreateAppFolder() && Create(path);
}

bool clFolder::Restore() const { return saved[0] && chdir(saved) == 0; }
