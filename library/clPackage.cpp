#include "library/clPackage.h"

#include <algorithm>

clPackage::~clPackage() = default;

bool clPackage::Open(const char* path)
{
    if (path == nullptr)
        return false;
    currentTag = currentLength = dataStart = dataEnd = 0;
    // The package is read by its chunks, never whole: the card-set limit is the one a package
    // is held to.
    if (!clFile::Open(path, clFileLimit::kCardSet))
        return false;
    std::uint32_t magic = 0, size = 0;
    if (!ReadInt(&magic) || !ReadInt(&size) || magic != kMagic) {
        Close();
        return false;
    }
    dataStart = static_cast<std::uint32_t>(Tell());
    // A data size that claims more than the file holds ends at the end of the file, so that no
    // chunk can promise more bytes than there are.
    const std::uint64_t fileSize = GetSize();
    dataEnd = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t(dataStart) + size, fileSize));
    SeekTo(dataStart);
    // The version chunk is stepped over; nothing uses its values.
    if (FindChunk(kVersionTag)) {
        std::uint32_t version = 0;
        ReadInt(&version);
    }
    Rewind();
    return true;
}

bool clPackage::ReadChunkHeader()
{
    std::uint32_t tag = 0, length = 0;
    if (!IsOpen() || !ReadInt(&tag) || !ReadInt(&length))
        return false;
    currentTag = tag;
    currentLength = length;
    return true;
}

bool clPackage::FindChunk(std::uint32_t tag)
{
    if (tag == 0 || !IsOpen())
        return false;
    std::uint64_t position = Tell();
    for (;;) {
        if (position + 8 > dataEnd)
            return false;
        if (!ReadChunkHeader())
            return false;
        position += 8;
        if (currentTag == tag)
            return true;
        position += currentLength;
        if (position >= dataEnd)
            return false;
        SeekTo(static_cast<std::uint32_t>(position));
    }
}

void clPackage::SkipChunk()
{
    if (!IsOpen())
        return;
    const std::uint64_t position = std::min<std::uint64_t>(Tell() + currentLength, dataEnd);
    SeekTo(static_cast<std::uint32_t>(position));
}

void clPackage::Rewind()
{
    if (IsOpen())
        SeekTo(dataStart);
}
