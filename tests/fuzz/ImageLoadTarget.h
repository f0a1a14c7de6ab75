// Pictures the player picks go through the image loader whatever their kind: any file must
// load into a picture of its stated size or be refused, never read or write outside it. The
// PNG and JPEG targets share this body; only the file name, which picks the decoder, differs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "library/clImage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A refused picture logs a message; keep the log quiet. Sanitizer reports and the
    // fuzzer's own output do not go through this stream.
    stderr = std::fopen("/dev/null", "w");
    return 0;
}

// Writes the input to `path` (the fuzz runner starts every target in a folder of its own) and
// loads it.
inline int FuzzImageLoad(const std::uint8_t* data, size_t size, const char* path)
{
    if (size > (1u << 20))
        return 0;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    clImage image;
    if (!image.LoadFile(path))
        return 0;
    if (image.width < 1 || image.height < 1 || image.width > clImage::kMaxSide ||
        image.height > clImage::kMaxSide)
        std::abort();
    // Every pixel of the picture is there to be read.
    std::uint32_t sum = 0;
    for (int y = 0; y < image.height; y++)
        sum += image.PixelAddress(image.width - 1, y)[sum & 3];
    [[maybe_unused]] static volatile std::uint32_t sink;
    sink = sum;
    return 0;
}
