// Fuzzes the package reader: any file must open or fail cleanly, and every find, count and
// read must stay inside the file.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "library/clChunk.h"
#include "library/clMemory.h"
#include "library/clPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const char* path = "fuzz_package.cards";
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    clChunk reader;
    if (!reader.Open(path))
        return 0;
    for (std::uint32_t tag :
         {PackageTag("CARD"), PackageTag("BACK"), PackageTag("TYPE"), PackageTag("VERS")}) {
        const int count = reader.CountChunks(tag);
        for (int i = 0; i <= count && i < 8; i++) {
            if (!reader.FindChunk(tag, i))
                continue;
            std::int64_t number = 0;
            reader.ReadNumber(&number);
            std::uint8_t buffer[16];
            reader.Read(buffer, sizeof buffer);
            std::unique_ptr<clMemory> block(reader.ReadBlock());
            if (block && block->GetSize() > size)
                __builtin_trap(); // a block larger than the whole file
        }
    }
    return 0;
}
