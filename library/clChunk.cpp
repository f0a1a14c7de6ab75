/*
 * Reads tagged chunks from a package file, keeping count of how much of the current body is left.
 * After Open, FindChunk positions the package at a body and sets the remaining length; Read and
 * ReadBlock then use that length up, and the number readers are built on Read. Failures are
 * reported as false or null, with exceptions caught inside.
 */
#include "library/clChunk.h"

#include <cstring>

#include "library/clCoreString.h"
#include "library/clMemory.h"
#include "library/clPackage.h"

#include <algorithm>
#include <new>

clChunk::~clChunk() { Close(); }

bool clChunk::Open(const char* path)
{
    if (path == nullptr)
        return false;
    Close();
    openError = 0;
    try {
        package = new clPackage;
        if (!package->Open(path)) {
            // The error is copied out because the handler below deletes the package, and GetError
            // must still answer afterwards.
            openError = package->GetError();
            throw "clPackage::Open";
        }
        return true;
    } catch (...) {
        Close();
        return false;
    }
}

bool clChunk::Open(const clCoreString& path)
{
    // A path cut to the buffer would name some other file: one that does not fit is refused.
    char buffer[1024];
    const char* text = path.Get();
    if (!text || std::strlen(text) >= sizeof buffer)
        return false;
    path.GetString(buffer, sizeof buffer);
    return buffer[0] != 0 && Open(buffer);
}

int clChunk::GetError() const { return package != nullptr ? package->GetError() : openError; }

void clChunk::Close()
{
    delete package;
    package = nullptr;
    currentTag = 0;
    remaining = 0;
}

bool clChunk::FindChunk(std::uint32_t tag, int index)
{
    if (tag == 0 || index < 0 || package == nullptr)
        return false;
    package->Rewind();
    if (!package->FindChunk(tag))
        return false;
    // The search starts from the beginning on every call, so index 2 means passing over two
    // matches and stopping at the third.
    for (int i = 0; i < index; i++) {
        package->SkipChunk();
        if (!package->FindChunk(tag))
            return false;
    }
    currentTag = package->currentTag;
    // A length that runs past the data end is cut there.
    const std::uint64_t position = package->Tell();
    const std::uint64_t left = position < package->dataEnd ? package->dataEnd - position : 0;
    // For example, a chunk that claims 100 bytes with 40 left before the data end gets a remaining
    // length of 40.
    remaining = static_cast<std::uint32_t>(std::min<std::uint64_t>(package->currentLength, left));
    return true;
}

int clChunk::CountChunks(std::uint32_t tag)
{
    // Counting moves the package's read position, so call FindChunk again before reading a body.
    if (tag == 0 || package == nullptr)
        return 0;
    package->Rewind();
    int count = 0;
    while (package->FindChunk(tag)) {
        count++;
        package->SkipChunk();
    }
    return count;
}

bool clChunk::Read(void* buffer, std::uint32_t length)
{
    // A request is met in full or refused: asking for 4 bytes with 3 left reads nothing and leaves
    // the count as it was.
    if (buffer == nullptr || length == 0 || package == nullptr || length > remaining)
        return false;
    if (!package->Read(buffer, length))
        return false;
    remaining -= length;
    return true;
}

bool clChunk::ReadInt(std::uint32_t* value)
{
    // The bytes are stored lowest first, whatever the machine's own order: 01 02 00 00 gives 513.
    unsigned char b[4];
    if (value == nullptr || !Read(b, 4))
        return false;
    *value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
             std::uint32_t(b[3]) << 24;
    return true;
}

bool clChunk::ReadInt(std::int32_t* value)
{
    // The same four bytes taken as signed: FF FF FF FF gives -1, and ReadNumber keeps that -1 when
    // it widens to 64 bits.
    std::uint32_t v = 0;
    if (value == nullptr || !ReadInt(&v))
        return false;
    *value = static_cast<std::int32_t>(v);
    return true;
}

bool clChunk::ReadNumber(std::int64_t* value)
{
    std::int32_t v = 0;
    if (value == nullptr || !ReadInt(&v))
        return false;
    *value = v;
    return true;
}

clMemory* clChunk::ReadBlock()
{
    if (package == nullptr || remaining == 0)
        return nullptr;
    clMemory* block = nullptr;
    const std::uint32_t length = remaining;
    // The body counts as used up before the read is tried, so after a failure a second call
    // returns null.
    remaining = 0;
    try {
        block = new clMemory(length);
        if (!package->Read(block->GetData(), length))
            throw "clChunk::ReadBlock";
        return block;
    } catch (...) {
        delete block;
        return nullptr;
    }
}
