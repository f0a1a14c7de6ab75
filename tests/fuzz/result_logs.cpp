// Whole result logs and climb logs, as the statistics store reads them when a game opens: the
// player can edit both. Any pair of files must be read, or set aside as damaged, without a
// fault. The input is the result log, then a form feed, then the climb log.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "library/clDataFile.h"
#include "platform/WallClock.h"

namespace {

std::string gFolder;

void WriteBytes(const std::string& path, const char* data, size_t size)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size)
        std::abort();
    std::fclose(out);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Whoever starts the target, it never reaches a real player's files; processes sharing the
    // target's runs each have a home of their own.
    const std::string home =
        std::filesystem::current_path().string() + "/home." + std::to_string(getpid());
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    // A damaged log is reported; keep the log quiet. Sanitizer reports and the fuzzer's own
    // output do not go through this stream.
    stderr = std::fopen("/dev/null", "w");
    platform::SetWallClock([] { return platform::WallTime{1718000000, 0}; });
    if (!clDataFile::SetFolder("Larkspire"))
        std::abort();
    gOptions.SetPlayerName("Fuzz");
    gOptions.climbmode = false;
    clDataFile::CreateFolder(kovOptions::FolderName("Fuzz").c_str());
    char path[1024];
    if (!clDataFile::MakePath(path, sizeof path, "fuzz.log",
                              kovOptions::FolderName("Fuzz").c_str()))
        std::abort();
    gFolder = std::filesystem::path(path).parent_path().string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // Damaged logs are set aside beside the others: start every input from an empty folder.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(gFolder, ignored))
        std::filesystem::remove(entry.path(), ignored);

    const char* text = reinterpret_cast<const char*>(data);
    const void* split = std::memchr(text, '\f', size);
    const size_t logSize =
        split ? static_cast<size_t>(static_cast<const char*>(split) - text) : size;
    WriteBytes(gFolder + "/fuzz.log", text, logSize);
    if (split != nullptr)
        WriteBytes(gFolder + "/fuzz.climb", text + logSize + 1, size - logSize - 1);

    // One store for every input: opening reads everything afresh, whatever it held before.
    static kovStatistics statistics;
    statistics.Open("fuzz", "Fuzz", false);
    const kovResultSet* sets[] = {&statistics.all, &statistics.normal, &statistics.climb};
    for (const kovResultSet* set : sets) {
        if (set->next >= kovResultSet::kRingSize || set->wonCount > set->played)
            std::abort();
    }
    return 0;
}
