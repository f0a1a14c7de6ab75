// clPackage: a read-only package file, a sequence of tagged chunks after an 8-byte header
// (magic 'TPXD', data size). All integers are little-endian; a tag is a four-character code
// whose first character is the most significant byte.
#pragma once

#include "library/clFile.h"

#include <cstdint>

// The tag of a four-character code: PackageTag("CARD").
constexpr std::uint32_t PackageTag(const char (&code)[5])
{
    return std::uint32_t(static_cast<unsigned char>(code[0])) << 24 |
           std::uint32_t(static_cast<unsigned char>(code[1])) << 16 |
           std::uint32_t(static_cast<unsigned char>(code[2])) << 8 |
           std::uint32_t(static_cast<unsigned char>(code[3]));
}

class clPackage : public clFile {
public:
    static constexpr std::uint32_t kMagic = PackageTag("TPXD");
    static constexpr std::uint32_t kVersionTag = PackageTag("VERS");

    clPackage() = default;
    ~clPackage() override;

    using clFile::Open;
    // Opens the package (within clFileLimit::kCardSet) and checks its header; false (and
    // closed) when it is not a package (GetError() 0) or cannot be opened (GetError() why).
    bool Open(const char* path) override;

    // Reads a tag and a length at the present position into the current fields.
    bool ReadChunkHeader();
    // Reads chunk headers from the present position until one of the tag; the position is
    // then at its body. False at the data end.
    bool FindChunk(std::uint32_t tag);
    // Moves past the body of the chunk whose header was read last (never past the data end).
    void SkipChunk();
    // Moves to the first chunk.
    void Rewind();

    std::uint32_t currentTag = 0;
    std::uint32_t currentLength = 0;
    std::uint32_t dataStart = 0;
    std::uint32_t dataEnd = 0; // never beyond the end of the file
};
