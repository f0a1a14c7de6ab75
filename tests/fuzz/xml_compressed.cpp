// The compressed-file loader on arbitrary bytes, as Decrypt sees a games file after reading it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "library/clXMLDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // The whole-file read adds a terminating byte that is handed on with the file.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bytes.push_back('\0');
    clXMLDocument document;
    if (document.Decrypt(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        std::string text;
        document.WriteText(text);
        document.FirstChild();
        document.CountElements("GAME");
    }
    return 0;
}
