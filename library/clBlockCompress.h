// Plain zlib blocks (compress / uncompress format, default level) for the compressed XML
// files. Blocks returned here are owned by the caller and released with FreeBlock.
#pragma once

#include <cstdint>

// Largest decompressed content accepted: 64 MiB.
constexpr uint32_t kMaxUncompressedSize = 64u << 20;

// Null for null bytes, a length of 0 or a zlib error; else the block and its size.
void* CompressBlock(const void* bytes, uint32_t length, uint32_t* size);
// Decompresses into a first buffer sized from the input (at most 1 MiB) that grows along the
// ladder of 1, 2, 4 ... 64 MiB while the content needs more, keeping what was already
// decompressed. Null for null bytes, a length of 0, a damaged stream or content above 64 MiB.
// attempts, when given, receives the number of buffer sizes used.
void* UncompressBlock(const void* bytes, uint32_t length, uint32_t* size,
                      uint32_t* attempts = nullptr);
void FreeBlock(void* block);
