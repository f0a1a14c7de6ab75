#include "library/clBlockCompress.h"

#include <cstdlib>
#include <zlib.h>

void* CompressBlock(const void* bytes, uint32_t length, uint32_t* size)
{
    if (!bytes || length == 0)
        return nullptr;
    uLongf bound = compressBound(length);
    if (bound > UINT32_MAX)
        return nullptr;
    void* block = std::calloc(1, bound);
    if (!block)
        return nullptr;
    if (compress(static_cast<Bytef*>(block), &bound, static_cast<const Bytef*>(bytes), length) !=
        Z_OK) {
        std::free(block);
        return nullptr;
    }
    if (size)
        *size = static_cast<uint32_t>(bound);
    return block;
}

void* UncompressBlock(const void* bytes, uint32_t length, uint32_t* size, uint32_t* attempts)
{
    if (attempts)
        *attempts = 0;
    if (!bytes || length == 0)
        return nullptr;
    for (uint32_t capacity = 1u << 20; capacity <= kMaxUncompressedSize; capacity *= 2) {
        void* block = std::calloc(1, capacity);
        if (!block)
            return nullptr;
        if (attempts)
            ++*attempts;
        uLongf produced = capacity;
        int result = uncompress(static_cast<Bytef*>(block), &produced,
                                static_cast<const Bytef*>(bytes), length);
        if (result == Z_OK) {
            if (size)
                *size = static_cast<uint32_t>(produced);
            return block;
        }
        std::free(block);
        if (result != Z_BUF_ERROR)
            return nullptr;
    }
    return nullptr;
}

void FreeBlock(void* block) { std::free(block); }
