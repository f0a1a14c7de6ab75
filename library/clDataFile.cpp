/*
 * Turns a file name and a subfolder into a path below the user's Library folder, and opens,
 * creates, deletes or tests the file there. The file calls go through MakePath, which takes the
 * folder from GetPath; the resulting path is then handed to clFile or to the system. The folder
 * name is shared by the whole program: SetFolder changes it and paths are worked out afresh on
 * each call, so SetFolder has to come before the calls that rely on the named folder.
 */
#include "library/clDataFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "library/clCoreString.h"
#include "library/clString.h"
#include "platform/Folders.h"

namespace {

// Empty until SetFolder stores a name; holds one plain folder name of at most 1023 bytes and its
// terminator.
char gDataFolderName[1024];

// Copies the text when it fits whole; otherwise empties the buffer and refuses.
bool CopyWhole(char* buffer, std::uint64_t size, const std::string& text)
{
    // The terminator needs a byte too: 1023 characters fit a buffer of 1024, but 1024 do not. size
    // must not be 0, since a refusal writes buffer[0].
    if (text.size() >= size) {
        buffer[0] = 0;
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// Before a name is set the data folder is the Library folder itself.
std::string DataFolder()
{
    std::string library = platform::LibraryFolder();
    return *gDataFolderName ? library + "/" + gDataFolderName : library;
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes a single level, so the parent must exist already; a folder that is there counts as
// success.
bool MakeFolder(const std::string& path)
{
    if (IsFolder(path) || mkdir(path.c_str(), 0777) == 0)
        return true;
    // Something else of that name is in the way: that, not that it exists, is the reason.
    if (errno == EEXIST)
        errno = ENOTDIR;
    return false;
}

// No subfolder: null, empty, or "." (the data folder itself).
bool IsDataFolderItself(const char* subfolder)
{
    return !subfolder || !*subfolder || std::strcmp(subfolder, ".") == 0;
}

// A subfolder that stays in the data folder: none, ".", or one plain folder name.
bool IsSafeSubfolder(const char* subfolder)
{
    return IsDataFolderItself(subfolder) || clDataFile::IsSafeName(subfolder);
}

} // namespace

bool clDataFile::IsSafeName(const char* name)
{
    return name && *name && !std::strchr(name, '/') && std::strcmp(name, ".") != 0 &&
           std::strcmp(name, "..") != 0;
}

bool clDataFile::MakePath(char* buffer, std::uint64_t size, const char* name, const char* subfolder)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = 0;
    if (!name || !subfolder)
        return false;
    // An absolute name is used as it stands and the subfolder plays no part, though it still must
    // not be null. A relative name with a slash, such as "a/b", is refused.
    if (std::strchr(name, '/'))
        return name[0] == '/' && CopyWhole(buffer, size, name);
    if (!IsSafeName(name))
        return false;
    char folder[1024];
    if (!GetPath(folder, sizeof folder, subfolder))
        return false;
    return CopyWhole(buffer, size, std::string(folder) + "/" + name);
}

bool clDataFile::Open(const char* name, const char* subfolder, std::uint64_t limit)
{
    char path[1024];
    if (!MakePath(path, sizeof path, name, subfolder)) {
        // clFile::Open is not reached in this case, so the reason is set here, and a file that is
        // already open stays open.
        error = ENOENT;
        return false;
    }
    return Open(path, limit);
}

bool clDataFile::Create(const char* name, const char* subfolder)
{
    char path[1024];
    if (!name || !subfolder || !MakePath(path, sizeof path, name, subfolder))
        return false;
    // A name that is a path of its own needs no data folder.
    if (name[0] != '/')
        CreateFolder(subfolder);
    // The result of CreateFolder is not needed: when the folder is still missing, creating the
    // file fails and sets error.
    return Create(path);
}

bool clDataFile::Open(const clCoreString& name, const clCoreString& subfolder)
{
    return Open(name.Get(), subfolder.Get());
}

bool clDataFile::Create(const clCoreString& name, const clCoreString& subfolder)
{
    return Create(name.Get(), subfolder.Get());
}

bool clDataFile::Delete(const char* name, const char* subfolder)
{
    char path[1024];
    // unlink removes a link itself, not the file it points to.
    return MakePath(path, sizeof path, name, subfolder) && unlink(path) == 0;
}

bool clDataFile::Exists(const char* name, const char* subfolder)
{
    char path[1024];
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as existing, in
    // line with what Delete would remove.
    return MakePath(path, sizeof path, name, subfolder) && lstat(path, &info) == 0;
}

bool clDataFile::Delete(const clCoreString& name, const clCoreString& subfolder)
{
    return Delete(name.Get(), subfolder.Get());
}

bool clDataFile::Exists(const clCoreString& name, const clCoreString& subfolder)
{
    return Exists(name.Get(), subfolder.Get());
}

bool clDataFile::SetFolder(const char* name)
{
    if (!name || (*name && !IsSafeName(name)) || std::strlen(name) >= sizeof gDataFolderName)
        return false;
    std::string library = platform::LibraryFolder();
    if (library.empty() || !platform::MakeFolders(library))
        return false;
    // The empty name needs no folder of its own, as the Library folder was made just above.
    if (*name && !MakeFolder(library + "/" + name))
        return false;
    // The name is stored last, so a failure above leaves the former data folder in force.
    std::memcpy(gDataFolderName, name, std::strlen(name) + 1);
    return true;
}

const char* clDataFile::GetFolderName() { return gDataFolderName; }

bool clDataFile::GetPath(char* buffer, std::uint64_t size, const char* subfolder)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = 0;
    if (!IsSafeSubfolder(subfolder))
        return false;
    std::string library = platform::LibraryFolder();
    // DataFolder puts a slash and the name after the Library path, so an empty Library path would
    // give a folder at the root of the file system.
    if (library.empty())
        return false;
    // With the Library folder "/u/Library", the name "Larkspire" and the subfolder "p1" the result
    // is "/u/Library/Larkspire/p1". Nothing is created here.
    std::string path = DataFolder();
    if (!IsDataFolderItself(subfolder))
        path += std::string("/") + subfolder;
    return CopyWhole(buffer, size, path);
}

bool clDataFile::CreateFolder(const char* subfolder)
{
    if (!IsSafeSubfolder(subfolder))
        return false;
    std::string library = platform::LibraryFolder();
    if (library.empty() || !platform::MakeFolders(library))
        return false;
    std::string folder = DataFolder();
    // The data folder comes before the subfolder, because MakeFolder does not create parents.
    if (!MakeFolder(folder))
        return false;
    return IsDataFolderItself(subfolder) || MakeFolder(folder + "/" + subfolder);
}

std::string clDataFile::GetFolderURL()
{
    // An empty result means that there is no Library folder.
    return platform::LibraryFolder().empty() ? std::string() : DataFolder();
}

std::string clDataFile::GetLibraryURL() { return platform::LibraryFolder(); }

// Only builds the path; CreateAppFolder makes the folder.
bool clDataFile::GetAppFolderPath(char* buffer, std::uint64_t size)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = 0;
    std::string support = platform::AppSupportFolder();
    return !support.empty() && CopyWhole(buffer, size, support + "/Quorvel");
}

bool clDataFile::CreateAppFolder()
{
    std::string support = platform::AppSupportFolder();
    return !support.empty() && platform::MakeFolders(support + "/Quorvel");
}

std::string clDataFile::GetAppSupportURL() { return platform::AppSupportFolder(); }
