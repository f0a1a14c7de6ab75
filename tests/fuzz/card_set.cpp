// The card-set reader on arbitrary bytes: the record of the file, then every face, back and
// symbol set it lists, loaded and resampled, must neither crash nor allocate without bound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "catalogue/kovCardSetInfo.h"
#include "table/kovCardSymbols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A file of its own in the working directory, which the fuzz runner gives each target.
    static const std::string path = "card_set." + std::to_string(getpid()) + ".cards";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    kovCardSetInfo info;
    info.Read(path.c_str());
    // The loaders run whatever the record says: they must refuse damage on their own.
    for (int n = 0; n < 2; n++) {
        kovCardSet faces;
        if (faces.Load(path.c_str(), n)) {
            faces.GetRotatedImage(54);
            faces.Scale(7, 9);
        }
        kovCardBacks backs;
        if (backs.Load(path.c_str(), n)) {
            backs.Scale(5, 4);
            backs.ApplyMask(faces.GetMask());
        }
        kovCardSymbols symbols;
        if (symbols.Load(path.c_str(), n))
            symbols.ApplyMask(faces.GetMask());
    }
    unlink(path.c_str());
    return 0;
}
