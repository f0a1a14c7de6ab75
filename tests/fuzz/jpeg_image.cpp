// JPEG files the player picks as pictures go through the image loader.
#include "ImageLoadTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    return FuzzImageLoad(data, size, "fuzz.jpg");
}
