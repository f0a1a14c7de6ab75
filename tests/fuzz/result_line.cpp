// Result-log lines come from files the player can edit: any bytes must parse without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/kovResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    kovResult result;
    if (result.Parse(line.c_str(), size > 0 ? data[0] % 4 : 0)) {
        char text[kovResult::kLineSize];
        result.Format(text, sizeof text);
        result.FormatTime(text, sizeof text);
        result.FormatNumber(text, sizeof text);
        result.FormatDate(text, sizeof text);
    }
    return 0;
}
