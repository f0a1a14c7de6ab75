/*
 * Works out folders from the environment, the user database and the program's own path, and turns
 * command-line arguments into paths to open. Most lookups report failure as an empty string, which
 * callers here pass on before appending anything to it. Nothing is cached, so each call sees the
 * environment and working folder of that moment.
 */
#include "platform/Folders.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    // The strings of entry lie in buffer, so pw_dir is copied into the returned string before
    // buffer goes.
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string CutLastComponent(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

std::string LibraryFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over like an unset one, since its meaning would change with the
    // working folder.
    if (data && data[0] == '/')
        return data;
    std::string home = HomeFolder();
    if (home.empty())
        return {};
    return home + "/.local/share";
}

std::string AppSupportFolder() { return LibraryFolder(); }

std::string ConfigFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return config;
    std::string home = HomeFolder();
    if (home.empty())
        return {};
    return home + "/.config";
}

bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // Makes the folders from the top down: "/a/b" tries "/a", then the whole path once no slash is
    // left. The search starts at 1 so that the leading slash gives no empty part.
    for (std::string::size_type slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        // EEXIST also comes back when a plain file has the name, so the stat after the loop
        // decides whether a folder is there.
        if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    // Something else of that name is in the way.
    if (!S_ISDIR(info.st_mode))
        errno = ENOTDIR;
    return S_ISDIR(info.st_mode);
}

std::string ProgramPath()
{
    std::vector<char> buffer(4096);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path without an error and adds no NUL, so a completely filled buffer
    // counts as a cut path, and the length is passed on explicitly.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string ResourceFolderOf(const std::string& programPath)
{
    // "/opt/app/bin/prog" gives "/opt/app/Resources".
    std::string folder = CutLastComponent(CutLastComponent(programPath)) + "/Resources";
    if (folder.size() > 1023)
        return {};
    return folder;
}

std::string ResourceFolder()
{
    std::string program = ProgramPath();
    if (program.empty())
        return {};
    return ResourceFolderOf(program);
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The local path a "file://" address names; empty when it names none.
std::string FileAddressPath(const std::string& address)
{
    // The caller has already matched the prefix, in either case of letters; only its length
    // matters here.
    std::string rest = address.substr(std::strlen("file://"));
    // The slash after the host stays, as it begins the path: "localhost/a" becomes "/a".
    if (rest.compare(0, std::strlen("localhost/"), "localhost/") == 0)
        rest.erase(0, std::strlen("localhost"));
    if (rest.empty() || rest[0] != '/')
        return {};
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path.push_back(rest[i]);
            continue;
        }
        // Both digits must lie inside the string; a "%4" at the end gives -1 and refuses the whole
        // address.
        const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
        // A NUL would cut the path short of the file the address names.
        if (low < 0 || (high == 0 && low == 0))
            return {};
        // "%20" gives 2 * 16 + 0 = 32, a space; the index then skips the two digits.
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return path;
}

} // namespace

std::string CommandLinePath(const std::string& argument)
{
    // An empty argument stays empty instead of turning into the working folder.
    if (argument.empty() || argument[0] == '/')
        return argument;
    if (argument.size() >= 7 && strncasecmp(argument.c_str(), "file://", 7) == 0) {
        const std::string path = FileAddressPath(argument);
        return path.empty() ? argument : path;
    }
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr)
        return argument;
    std::string path = folder;
    // The root already ends in a slash, so "x" there becomes "/x", not "//x".
    if (path != "/")
        path.push_back('/');
    // "./x" is kept as it came ("/folder/./x"): the system resolves it the same way.
    return path + argument;
}

} // namespace platform
