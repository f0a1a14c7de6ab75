#include "library/clBlockCompress.h"

#include <algorithm>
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

namespace {
// The first output buffer is sized from the input: about this many times its length, at least
// kFirstLeast and never more than the first step of the ladder.
constexpr uint64_t kFirstRatio = 4;
constexpr uint32_t kFirstLeast = 4u << 10;
constexpr uint32_t kLadderStart = 1u << 20;
} // namespace

void* UncompressBlock(const void* bytes, uint32_t length, uint32_t* size, uint32_t* attempts)
{
    if (attempts)
        *attempts = 0;
    if (!bytes || length == 0)
        return nullptr;
    // A small file gets a small buffer: no input pays for a mebibyte it does not need. When
    // the content needs more, the buffer follows the ladder of 1, 2, 4 ... 64 MiB; each step
    // keeps what was already decompressed and carries on from there.
    uint32_t capacity = static_cast<uint32_t>(
        std::clamp<uint64_t>(uint64_t(length) * kFirstRatio, kFirstLeast, kLadderStart));
    unsigned char* block = static_cast<unsigned char*>(std::malloc(capacity));
    if (!block)
        return nullptr;
    z_stream stream{};
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(bytes));
    stream.avail_in = length;
    stream.next_out = block;
    stream.avail_out = capacity;
    if (inflateInit(&stream) != Z_OK) {
        std::free(block);
        return nullptr;
    }
    if (attempts)
        *attempts = 1;
    for (;;) {
        const int result = inflate(&stream, Z_FINISH);
        if (result == Z_STREAM_END)
            break;
        // Room left: more input to take, or a damaged or cut stream. A full buffer grows;
        // any other answer is a damaged stream.
        bool damaged = result != Z_OK && result != Z_BUF_ERROR;
        if (!damaged && stream.avail_out > 0) {
            if (result == Z_OK && stream.avail_in > 0)
                continue;
            damaged = true;
        }
        const uint32_t grown = capacity < kLadderStart ? kLadderStart : capacity * 2;
        if (damaged || capacity >= kMaxUncompressedSize || grown > kMaxUncompressedSize) {
            inflateEnd(&stream);
            std::free(block);
            return nullptr;
        }
        auto* larger = static_cast<unsigned char*>(std::realloc(block, grown));
        if (!larger) {
            inflateEnd(&stream);
            std::free(block);
            return nullptr;
        }
        block = larger;
        stream.next_out = block + capacity;
        stream.avail_out = grown - capacity;
        capacity = grown;
        if (attempts)
            ++*attempts;
    }
    const uint32_t produced = static_cast<uint32_t>(stream.total_out);
    inflateEnd(&stream);
    if (size)
        *size = produced;
    return block;
}

void FreeBlock(void* block) { std::free(block); }
