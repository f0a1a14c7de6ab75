// Writes card-set packages: the chunked package container, the set records of faces, backs and
// symbols, and the 32-bit Windows bitmaps they carry. Used by the card-set generator and by the
// tests, which write small sets of their own (also damaged ones).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace cardset {

inline void PutLE32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PutLE16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// The tag of a four-character code, its first character the most significant byte.
inline std::uint32_t Tag(const char* code)
{
    return std::uint32_t(static_cast<unsigned char>(code[0])) << 24 |
           std::uint32_t(static_cast<unsigned char>(code[1])) << 16 |
           std::uint32_t(static_cast<unsigned char>(code[2])) << 8 |
           std::uint32_t(static_cast<unsigned char>(code[3]));
}

// A picture as 0xAARRGGBB words, rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    Pixels() = default;
    Pixels(int w, int h, std::uint32_t fill = 0) : width(w), height(h), argb(size_t(w) * h, fill) {}
    std::uint32_t& At(int x, int y) { return argb[size_t(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return argb[size_t(y) * width + x]; }
    // Copies the picture into this one with its top left at (x, y).
    void Put(const Pixels& picture, int x, int y)
    {
        for (int row = 0; row < picture.height; row++)
            for (int col = 0; col < picture.width; col++)
                At(x + col, y + row) = picture.At(col, row);
    }
};

// A 32-bit bottom-up Windows bitmap file of the picture; its alpha byte is kept.
inline std::string Bitmap32(const Pixels& p)
{
    std::string out;
    const std::uint32_t imageSize = std::uint32_t(p.width) * p.height * 4;
    out += "BM";
    PutLE32(out, 54 + imageSize);
    PutLE32(out, 0);
    PutLE32(out, 54);
    PutLE32(out, 40);
    PutLE32(out, static_cast<std::uint32_t>(p.width));
    PutLE32(out, static_cast<std::uint32_t>(p.height));
    PutLE16(out, 1);
    PutLE16(out, 32);
    PutLE32(out, 0);
    PutLE32(out, imageSize);
    PutLE32(out, 2835);
    PutLE32(out, 2835);
    PutLE32(out, 0);
    PutLE32(out, 0);
    out.reserve(out.size() + imageSize);
    for (int y = p.height - 1; y >= 0; y--)
        for (int x = 0; x < p.width; x++) {
            const std::uint32_t c = p.At(x, y);
            out.push_back(static_cast<char>(c & 0xFF));         // blue
            out.push_back(static_cast<char>((c >> 8) & 0xFF));  // green
            out.push_back(static_cast<char>((c >> 16) & 0xFF)); // red
            out.push_back(static_cast<char>(c >> 24));          // alpha
        }
    return out;
}

// The body of a CARD, BACK or SYMB chunk: count, width, height, the positions and the bitmap.
inline std::string SetRecord(std::int32_t count, std::int32_t width, std::int32_t height,
                             const std::vector<std::pair<std::int32_t, std::int32_t>>& positions,
                             const std::string& bitmap)
{
    std::string out;
    PutLE32(out, static_cast<std::uint32_t>(count));
    PutLE32(out, static_cast<std::uint32_t>(width));
    PutLE32(out, static_cast<std::uint32_t>(height));
    for (const auto& [x, y] : positions) {
        PutLE32(out, static_cast<std::uint32_t>(x));
        PutLE32(out, static_cast<std::uint32_t>(y));
    }
    return out + bitmap;
}

// Pictures of one size laid out in a grid of `columns` columns, in order, as one set record.
inline std::string GridSetRecord(const std::vector<Pixels>& pictures, int columns)
{
    if (pictures.empty())
        return std::string();
    const int w = pictures[0].width;
    const int h = pictures[0].height;
    const int n = static_cast<int>(pictures.size());
    const int cols = n < columns ? n : columns;
    const int rows = (n + columns - 1) / columns;
    Pixels sheet(cols * w, rows * h, 0);
    std::vector<std::pair<std::int32_t, std::int32_t>> positions;
    for (int i = 0; i < n; i++) {
        const int x = (i % columns) * w;
        const int y = (i / columns) * h;
        sheet.Put(pictures[size_t(i)], x, y);
        positions.emplace_back(x, y);
    }
    return SetRecord(n, w, h, positions, Bitmap32(sheet));
}

inline std::string Number(std::int32_t v)
{
    std::string out;
    PutLE32(out, static_cast<std::uint32_t>(v));
    return out;
}

// A package: the magic, the data size and the chunks in the order they were added.
class PackageWriter {
public:
    void Add(const char* code, const std::string& body) { AddTag(Tag(code), body); }
    void AddTag(std::uint32_t tag, const std::string& body)
    {
        PutLE32(chunks, tag);
        PutLE32(chunks, static_cast<std::uint32_t>(body.size()));
        chunks += body;
    }
    // A chunk whose stated length differs from the body written (damaged files).
    void AddRaw(const char* code, std::uint32_t length, const std::string& body)
    {
        PutLE32(chunks, Tag(code));
        PutLE32(chunks, length);
        chunks += body;
    }
    std::string Bytes(std::uint32_t magic = Tag("TPXD")) const
    {
        std::string out;
        PutLE32(out, magic);
        PutLE32(out, static_cast<std::uint32_t>(chunks.size()));
        return out + chunks;
    }
    bool Save(const std::string& path) const { return SaveBytes(path, Bytes()); }
    static bool SaveBytes(const std::string& path, const std::string& bytes)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && ok;
    }

private:
    std::string chunks;
};

} // namespace cardset
