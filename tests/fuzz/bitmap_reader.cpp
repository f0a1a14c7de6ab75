// Fuzzes the bitmap reader: whatever the header says, loading reads and writes only inside
// the block and the image it makes.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "library/clImage.h"
#include "library/clMemory.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Each refused bitmap logs a message; keep the log quiet. Sanitizer reports and the
    // fuzzer's own output do not go through this stream.
    stderr = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    auto* block = new clMemory(static_cast<std::uint32_t>(size));
    std::memcpy(block->GetData(), data, size);
    clImage image;
    if (!image.LoadImage(block))
        return 0;
    // Touch every pixel, then scale the picture down and up.
    std::uint32_t sum = 0;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            sum += image.PixelAddress(x, y)[0];
    if (image.width <= 256 && image.height <= 256) {
        clImage scaled(8, 8);
        scaled.Resample(&image, 8, 8, static_cast<int>(sum % 9));
        scaled.DrawComposite(&image, -1, -1);
        scaled.Stretch(&image, 3, 5);
    }
    return 0;
}
