// Bounded copies and formatting of arbitrary bytes: a valid UTF-8 text stays valid whatever
// the buffer size, the result always fits and is terminated, and wildcard matching of any
// pattern against any name terminates without reading out of bounds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "library/clCoreString.h"
#include "library/clFileFind.h"
#include "library/clString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t bufferSize = data[0] % 64;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.c_str(); // up to the first zero byte
    bool valid = clCoreString::IsValidUTF8(text);

    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    clString::Copy(buffer, bufferSize, text.c_str());
    if (bufferSize > 0) {
        std::size_t length = strnlen(buffer, bufferSize);
        if (length >= bufferSize || std::memcmp(buffer, text.data(), length) != 0)
            std::abort();
        if (valid && !clCoreString::IsValidUTF8(std::string(buffer, length)))
            std::abort();
    }
    char formatted[64];
    clString::Format(formatted, bufferSize, "%s", text.c_str());
    if (bufferSize > 0 && std::strcmp(formatted, buffer) != 0)
        std::abort();

    std::string::size_type split = text.find('|');
    if (split != std::string::npos) {
        std::string pattern = text.substr(0, split);
        std::string name = text.substr(split + 1);
        MatchWildcard(pattern.c_str(), name.c_str(), name.size());
    }
    return 0;
}
