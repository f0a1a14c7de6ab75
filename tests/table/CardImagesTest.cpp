// Card images: faces, backs and symbols cut out of a set's bitmap, given the card shape by the
// face mask or keeping their own alpha, resampled to another size and turned a quarter.
#include <gtest/gtest.h>

#include <string>

#include "CardSetFixtures.h"
#include "library/clImage.h"
#include "support/TempFolder.h"
#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "table/kovCardSymbols.h"

namespace {

using cardset::Number;
using cardset::PackageWriter;

// The channels of a pixel as 0xAARRGGBB.
uint32_t Pixel(const clImage* image, int x, int y)
{
    // The bytes lie in memory as alpha, red, green, blue, so FF 12 34 56 reads as 0xFF123456
    // whatever the byte order of the machine. The cast comes before the shift because an alpha of
    // 128 or more would not fit a plain int shifted by 24.
    const uint8_t* p = image->PixelAddress(x, y);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The loaders take a path, not bytes, so each test writes its package to disk first. Every test
// gets a fresh fixture and with it a folder object of its own.
class CardImages : public ::testing::Test {
protected:
    std::string Save(const std::string& name, const PackageWriter& p)
    {
        temp.Write(name, p.Bytes());
        return temp / name;
    }
    testsupport::TempFolder temp;
};

TEST_F(CardImages, FacesAreCutByIdentityAndShapedByTheMask)
{
    const std::string path = Save("faces.cards", cardfixtures::Package({{5, 7}}, {}, {}));
    kovCardSet faces;
    ASSERT_TRUE(faces.Load(path.c_str(), 0));
    // The count includes the mask, which takes position 0 of the set; face n lies at position n +
    // 1. Ids therefore run from 0 to 54 although 56 pictures are held.
    EXPECT_EQ(faces.GetCount(), 56);
    EXPECT_EQ(faces.GetWidth(), 5);
    EXPECT_EQ(faces.GetHeight(), 7);
    for (int id : {0, 13, 51, 52, 53, 54}) {
        const clImage* face = faces.GetImage(id);
        // An ASSERT, since Pixel would go through a null pointer in the lines below.
        ASSERT_NE(face, nullptr) << id;
        // Inside the mask the face keeps its colour; the black frame of the mask cuts it out.
        EXPECT_EQ(Pixel(face, 2, 3), cardfixtures::Colour(id)) << id;
        // Two opposite corners lie in the mask's frame. Only the alpha is compared: the colour
        // under a cut-out pixel is left open.
        EXPECT_EQ(Pixel(face, 0, 0) >> 24, 0u) << id;
        EXPECT_EQ(Pixel(face, 4, 6) >> 24, 0u) << id;
    }
    EXPECT_EQ(faces.GetImage(55), nullptr) << "the last position belongs to face 54";
    EXPECT_EQ(faces.GetImage(-1), nullptr);
    EXPECT_EQ(Pixel(faces.GetMask(), 2, 3), 0xFFFFFFFFu);
}

TEST_F(CardImages, TypeOtherThanZeroKeepsTheBitmapsAlpha)
{
    PackageWriter p;
    p.Add("LEVL", Number(1000));
    p.Add("TYPE", Number(1));
    p.Add("CARD", cardfixtures::FaceSet(5, 7, 56, 128));
    p.Add("BACK", cardfixtures::PictureSet(5, 7, 2));
    const std::string path = Save("alpha.cards", p);
    kovCardSet faces;
    ASSERT_TRUE(faces.Load(path.c_str(), 0));
    EXPECT_EQ(faces.GetType(), 1);
    // Alpha 128 can be neither a cut-out pixel nor a fully opaque one, so it must come from the
    // bitmap itself.
    EXPECT_EQ(Pixel(faces.GetImage(3), 0, 0) >> 24, 128u);
    kovCardBacks backs;
    ASSERT_TRUE(backs.Load(path.c_str(), 0));
    clImage mask;
    // The mask has the size of the backs, 5 by 7, so that a difference in size cannot be the
    // reason it is ignored.
    ASSERT_TRUE(mask.CreateImage(5, 7)); // all transparent
    backs.ApplyMask(&mask);
    EXPECT_EQ(Pixel(backs.GetBack(1), 2, 2) >> 24, 255u) << "a type-1 set ignores a mask";
}

TEST_F(CardImages, BacksAndSymbolsOfTypeZeroTakeTheFaceMask)
{
    const std::string path =
        Save("set.cards", cardfixtures::Package({{5, 7}}, {{5, 7}, {3, 4}}, {{5, 7}}));
    kovCardSet faces;
    kovCardBacks backs;
    kovCardSymbols symbols;
    ASSERT_TRUE(faces.Load(path.c_str(), 0));
    ASSERT_TRUE(backs.Load(path.c_str(), 0));
    ASSERT_TRUE(symbols.Load(path.c_str(), 0));
    EXPECT_EQ(backs.GetCount(), 4);
    EXPECT_EQ(symbols.GetCount(), 16);
    // Backs and symbols do not fetch a mask themselves: the faces must be loaded first and their
    // mask handed over after each load.
    backs.ApplyMask(faces.GetMask());
    symbols.ApplyMask(faces.GetMask());
    EXPECT_EQ(Pixel(backs.GetBack(2), 0, 0) >> 24, 0u);
    EXPECT_EQ(Pixel(backs.GetBack(2), 2, 2), cardfixtures::Colour(2, 0x405060));
    EXPECT_EQ(Pixel(symbols.GetSymbol(15), 0, 0) >> 24, 0u);
    // The pointers are compared, not the pixels: here the turned back or symbol is the very same
    // image, with no copy made.
    EXPECT_EQ(backs.GetRotatedBack(2), backs.GetBack(2));
    EXPECT_EQ(symbols.GetRotatedSymbol(15), symbols.GetSymbol(15));
    EXPECT_EQ(backs.GetBack(4), nullptr);
    EXPECT_EQ(symbols.GetSymbol(16), nullptr);

    // A set of another size is not masked (the sizes differ), and a set the file lacks keeps
    // what is held.
    ASSERT_TRUE(backs.Load(path.c_str(), 1));
    // These backs are 3 by 4 and the mask 5 by 7, so the corner that was cut out above stays
    // opaque here.
    backs.ApplyMask(faces.GetMask());
    EXPECT_EQ(Pixel(backs.GetBack(0), 0, 0) >> 24, 255u);
    // The file holds back sets 0 and 1 only. After the refusal the four backs of set 1, three
    // pixels wide, must still be there.
    EXPECT_FALSE(backs.Load(path.c_str(), 5));
    EXPECT_EQ(backs.GetWidth(), 3);
    EXPECT_NE(backs.GetBack(3), nullptr);
}

TEST_F(CardImages, DamagedSetsLoadNothingAndNeverThrow)
{
    const std::string good = cardfixtures::FaceSet(5, 7);
    struct Case {
        const char* name;
        std::string type; // body of the TYPE chunk
        // A body starts with count, width and height, four bytes each, then eight bytes of
        // position for each picture. In the last case 12 + 56 * 8 = 460 bytes stay sound and zeros
        // replace the bitmap.
        std::string card; // body of the CARD chunk
    } cases[] = {
        {"55 faces", Number(0), cardfixtures::FaceSet(5, 7, 55)},
        {"type cut short", "\x01\x00", good},
        {"header cut short", Number(0), Number(56) + Number(5)},
        {"huge count", Number(0), cardfixtures::RawSet(1 << 30, 5, 7, {}, 5, 7)},
        {"outside the bitmap", Number(0),
         cardfixtures::RawSet(56, 5, 7, std::vector<std::pair<int, int>>(56, {1, 1}), 5, 7)},
        {"bitmap damaged", Number(0), good.substr(0, 12 + 56 * 8) + std::string(80, '\0')},
    };
    for (const Case& c : cases) {
        PackageWriter p;
        p.Add("LEVL", Number(1000));
        p.Add("TYPE", c.type);
        p.Add("CARD", c.card);
        const std::string path = Save("bad.cards", p);
        kovCardSet faces;
        // Starts as true so that a Load that throws, and so never assigns, also fails the check
        // that follows.
        bool loaded = true;
        EXPECT_NO_THROW(loaded = faces.Load(path.c_str(), 0)) << c.name;
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(faces.GetCount(), 0) << c.name;
        EXPECT_EQ(faces.GetImage(0), nullptr) << c.name;
    }
    kovCardSet faces;
    EXPECT_FALSE(faces.Load(nullptr, 0));
    EXPECT_FALSE(faces.Load((temp / "missing.cards").c_str(), 0));
}

TEST_F(CardImages, ScalingKeepsOpaqueCardsOpaqueAndTurnedFacesFollow)
{
    PackageWriter p;
    p.Add("LEVL", Number(1000));
    p.Add("TYPE", Number(1));
    p.Add("CARD", cardfixtures::FaceSet(71, 96));
    const std::string path = Save("big.cards", p);
    kovCardSet faces;
    ASSERT_TRUE(faces.Load(path.c_str(), 0));
    // A refused size must leave the set as it was, hence the old width of 71 on the next line.
    EXPECT_FALSE(faces.Scale(1, 200)) << "sizes below 2 are refused";
    EXPECT_EQ(faces.GetWidth(), 71);
    ASSERT_TRUE(faces.Scale(150, 200));
    EXPECT_EQ(faces.GetWidth(), 150);
    EXPECT_EQ(faces.GetHeight(), 200);
    for (int id : {0, 30, 54}) {
        const clImage* face = faces.GetImage(id);
        ASSERT_EQ(face->width, 150);
        ASSERT_EQ(face->height, 200);
        // The steps give 29 rows of 30 samples, including row 0 and column 0. A face has one
        // colour all over, so a resampled pixel that mixed in anything from beyond the picture's
        // edge would show as another colour.
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < 150; x += 5)
                ASSERT_EQ(Pixel(face, x, y), cardfixtures::Colour(id))
                    << id << " at " << x << "," << y;
    }
    EXPECT_EQ(faces.GetMask()->width, 150);
    // The turned image follows the scaled size, 150 by 200, with its sides exchanged, not the 71
    // by 96 of the file.
    const clImage* turned = faces.GetRotatedImage(54);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->width, 200);
    EXPECT_EQ(turned->height, 150);
    EXPECT_EQ(faces.GetRotatedImage(55), nullptr);
}

TEST_F(CardImages, ATurnedFaceHasItsTopRowAsItsLeftColumn)
{
    // Face 0 with a red top row and a blue top-right pixel.
    std::vector<cardset::Pixels> pictures(56, cardset::Pixels(4, 3, 0xFFFFFFFFu));
    // Position 0 is the mask, left white so that it cuts nothing away; face 0 is therefore
    // pictures[1].
    for (int x = 0; x < 4; x++)
        pictures[1].At(x, 0) = 0xFFFF0000u;
    // Must come after the loop, which paints this pixel red as well.
    pictures[1].At(3, 0) = 0xFF0000FFu;
    PackageWriter p;
    p.Add("LEVL", Number(1000));
    p.Add("CARD", cardset::GridSetRecord(pictures, 14));
    const std::string path = Save("turn.cards", p);
    kovCardSet faces;
    ASSERT_TRUE(faces.Load(path.c_str(), 0));
    const clImage* turned = faces.GetRotatedImage(0);
    ASSERT_NE(turned, nullptr);
    // The turn is counterclockwise: pixel (x, y) of the 4 by 3 face goes to (y, 3 - x). So (3, 0)
    // lands on (0, 0), and (0, 0) on (0, 3).
    ASSERT_EQ(turned->width, 3);
    ASSERT_EQ(turned->height, 4);
    EXPECT_EQ(Pixel(turned, 0, 0), 0xFF0000FFu) << "the top-right pixel becomes the top-left one";
    for (int y = 1; y < 4; y++)
        EXPECT_EQ(Pixel(turned, 0, y), 0xFFFF0000u) << y;
    // This one comes from (2, 1) of the face, below the red row, and shows that the colour stays
    // in the left column.
    EXPECT_EQ(Pixel(turned, 1, 1), 0xFFFFFFFFu);
}

} // namespace
