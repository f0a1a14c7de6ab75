#include "support/TempFolder.h"

#include <filesystem>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

} // namespace

TempFolder::TempFolder()
{
    const char* home = std::getenv("HOME");
    std::string pattern = std::string(home && *home ? home : "/tmp") + "/tmp.XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    path = pattern;
}

TempFolder::~TempFolder() { nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

void TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(path + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempFolder::Read(const std::string& name) const
{
    std::ifstream in(path + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string CurrentFolder()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? buffer : "";
}

bool PathExists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

WorkingDirectoryGuard::WorkingDirectoryGuard() : saved(CurrentFolder()) {}

WorkingDirectoryGuard::~WorkingDirectoryGuard()
{
    if (chdir(saved.c_str()) != 0)
        std::abort();
}

void WriteSoundFiles(const TempFolder& resources)
{
    std::filesystem::create_directories(resources / "sounds");
    const std::string wave = std::string("RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0"
                                         "\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0data\x02\0\0\0\0\0",
                                         46);
    for (const char* name :
         {"error", "warning", "shuffle", "card", "move", "undo", "select", "victory", "loss"})
        resources.Write(std::string("sounds/") + name + ".wav", wave);
}

} // namespace testsupport
