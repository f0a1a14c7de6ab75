/*
 * Makes one-colour test pictures, each pixel stored as four bytes with alpha first: 0x80FF0000
 * becomes 80 FF 00 00.
 */
#include "support/LayerImages.h"

#include <vector>

platform::LayerContents SolidContents(int width, int height, std::uint32_t argb)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < width * height; ++i)
        for (int shift : {24, 16, 8, 0})
            bytes.push_back(std::uint8_t(argb >> shift));
    return platform::CreatePlatformImage(bytes.data(), width, height, 4 * width);
}
