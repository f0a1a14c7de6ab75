// Small card-set files for the tests: faces, backs and symbols of a few pixels whose colours
// tell the pictures apart, written with the card-set writer (also damaged on purpose).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/CardSetWriter.h"

namespace cardfixtures {

// The colour of picture i of a set: never black, one per picture.
inline std::uint32_t Colour(int i, std::uint32_t base = 0x102030)
{
    return 0xFF000000u | ((base + 0x010305u * std::uint32_t(i + 1)) & 0xFFFFFFu);
}

// A face set: picture 0 the mask (white inside, black outside a 1-pixel frame), picture i + 1
// face i in its own colour.
inline std::string FaceSet(int width, int height, int count = 56, std::uint8_t alpha = 255)
{
    std::vector<cardset::Pixels> pictures;
    cardset::Pixels mask(width, height, 0xFF000000u);
    for (int y = 1; y < height - 1; y++)
        for (int x = 1; x < width - 1; x++)
            mask.At(x, y) = 0xFFFFFFFFu;
    pictures.push_back(mask);
    for (int i = 0; i < count - 1; i++) {
        const std::uint32_t c = Colour(i);
        pictures.emplace_back(width, height, (c & 0xFFFFFFu) | std::uint32_t(alpha) << 24);
    }
    return cardset::GridSetRecord(pictures, 14);
}

// A back or symbol set of n pictures.
inline std::string PictureSet(int width, int height, int n, std::uint32_t base = 0x405060)
{
    std::vector<cardset::Pixels> pictures;
    for (int i = 0; i < n; i++)
        pictures.emplace_back(width, height, Colour(i, base));
    return cardset::GridSetRecord(pictures, 14);
}

// A set record with its own numbers and a bitmap of the size (damaged records).
inline std::string RawSet(std::int32_t count, std::int32_t width, std::int32_t height,
                          std::vector<std::pair<std::int32_t, std::int32_t>> positions,
                          int bitmapWidth, int bitmapHeight)
{
    return cardset::SetRecord(
        count, width, height, positions,
        cardset::Bitmap32(cardset::Pixels(bitmapWidth, bitmapHeight, 0xFFFFFFFFu)));
}

// A complete file: description, level 1000, the type, and the given sets of each kind.
struct SetSizes {
    int width;
    int height;
};

inline cardset::PackageWriter Package(const std::vector<SetSizes>& faces,
                                      const std::vector<SetSizes>& backs,
                                      const std::vector<SetSizes>& symbols, int type = 0,
                                      const char* description = "Test Cards")
{
    cardset::PackageWriter p;
    if (description != nullptr)
        p.Add("DESC", std::string(description) + '\0');
    p.Add("LEVL", cardset::Number(1000));
    p.Add("TYPE", cardset::Number(type));
    for (const SetSizes& s : faces)
        p.Add("CARD", FaceSet(s.width, s.height));
    for (const SetSizes& s : backs)
        p.Add("BACK", PictureSet(s.width, s.height, 4));
    for (const SetSizes& s : symbols)
        p.Add("SYMB", PictureSet(s.width, s.height, 16, 0x607080));
    return p;
}

} // namespace cardfixtures
