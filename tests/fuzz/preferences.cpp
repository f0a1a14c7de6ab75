// The preferences file is read at every start and a player can edit it: any text must load (or
// be set aside as damaged), and what is then written back must load again undamaged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/PreferenceStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A damaged file logs a message; keep the log quiet. Sanitizer reports and the fuzzer's
    // own output do not go through this stream.
    stderr = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // The fuzz runner starts every target in a folder of its own; processes sharing a target's
    // runs share that folder, so each names its file after itself.
    static const std::string path = std::filesystem::current_path().string() + "/preferences." +
                                    std::to_string(getpid()) + ".json";
    static const std::string aside = path + ".bad";
    std::error_code ignored;
    std::filesystem::remove(aside, ignored);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    platform::PreferenceStore store(path);
    std::optional<platform::PreferenceValue> value = store.CopyValue("Options");
    const bool damaged = std::filesystem::exists(aside);
    // A value changed and written back: every value read must survive the write.
    platform::PreferenceValue mark = static_cast<std::int64_t>(size);
    store.SetValue("fuzz", &mark);
    if (value)
        store.SetValue("Options", &*value);
    if (!store.Synchronize())
        std::abort();
    std::filesystem::remove(aside, ignored);

    platform::PreferenceStore again(path);
    std::optional<platform::PreferenceValue> read = again.CopyValue("fuzz");
    if (std::filesystem::exists(aside) || !read || *read != mark)
        std::abort();
    if (!damaged && value.has_value() != again.CopyValue("Options").has_value())
        std::abort();
    return 0;
}
