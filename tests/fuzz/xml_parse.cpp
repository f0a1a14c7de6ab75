// The XML parser on arbitrary text: parse, walk, write, parse the output again and copy it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "library/clXMLDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    clXMLDocument document;
    document.Parse(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    std::string text;
    document.WriteText(text);

    clXMLDocument again;
    again.Parse(text.data(), static_cast<uint32_t>(text.size()));
    uint32_t count = 0;
    again.CountElements(nullptr);
    if (again.FirstChild()) {
        again.GetAttribute("name", &count);
        again.SetAttribute("name", again.GetAttribute("name"));
        again.ParentElement();
    }
    clXMLDocument copy;
    copy.CopyChildren(again);
    copy.WriteText(text);
    return 0;
}
