// The card set the program ships, as the build draws it: every set it must hold, and faces that
// are the cards their identities name.
#include <gtest/gtest.h>

#include <string>

#include "library/clImage.h"
#include "platform/Folders.h"
#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "catalogue/kovCardSetInfo.h"
#include "table/kovCardSymbols.h"

namespace {

struct Rgba {
    int a, r, g, b;
};

Rgba At(const clImage* image, int x, int y)
{
    const uint8_t* p = image->PixelAddress(x, y);
    return Rgba{p[0], p[1], p[2], p[3]};
}

bool IsRed(const Rgba& c) { return c.a == 255 && c.r > 150 && c.g < 80 && c.b < 90; }
bool IsBlack(const Rgba& c) { return c.a == 255 && c.r < 60 && c.g < 60 && c.b < 60; }
bool IsPaper(const Rgba& c) { return c.a == 255 && c.r > 240 && c.g > 240 && c.b > 230; }

class DefaultCardSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = platform::ResourceFolder() + "/quorvel.cards";
        ASSERT_TRUE(info.Read(path.c_str())) << path << ": " << info.GetError();
    }
    std::string path;
    kovCardSetInfo info;
};

TEST_F(DefaultCardSet, HoldsFiveFaceSetsOfTheModeSizesBacksAndSymbols)
{
    EXPECT_STREQ(info.GetDescription(), "Quorvel Classic");
    const uint32_t sizes[5][2] = {{150, 200}, {120, 160}, {90, 120}, {71, 96}, {53, 72}};
    ASSERT_EQ(info.GetCardCount(), 5u);
    ASSERT_EQ(info.GetBackCount(), 5u);
    ASSERT_EQ(info.GetSymbolCount(), 5u);
    for (uint32_t i = 0; i < 5; i++) {
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(info.GetCardSize(i, w, h));
        EXPECT_EQ(w, sizes[i][0]);
        EXPECT_EQ(h, sizes[i][1]);
        ASSERT_TRUE(info.GetBackSize(i, w, h));
        EXPECT_EQ(w, sizes[i][0]) << "backs come in the sizes of the faces";
        kovCardSet faces;
        ASSERT_TRUE(faces.Load(path.c_str(), int(i)));
        EXPECT_EQ(faces.GetCount(), 56);
        EXPECT_EQ(faces.GetWidth(), sizes[i][0]);
    }
    // The card backs dialog looks for a back set of 90 x 120.
    kovCardBacks backs;
    ASSERT_TRUE(backs.Load(path.c_str(), 2));
    EXPECT_EQ(backs.GetWidth(), 90);
    EXPECT_EQ(backs.GetHeight(), 120);
    EXPECT_EQ(backs.GetCount(), 12);
    kovCardSymbols symbols;
    ASSERT_TRUE(symbols.Load(path.c_str(), 2));
    EXPECT_EQ(symbols.GetCount(), 16);
}

// At the centre of a number card lies a pip for the ace, 3, 5 and 9 and none for the others; the
// pip is red for diamonds and hearts and black for clubs and spades.
TEST_F(DefaultCardSet, FacesPickedByIdentityAreTheirCards)
{
    for (int set = 0; set < 4; set++) { // the tiny set shows one pip on every card
        kovCardSet faces;
        ASSERT_TRUE(faces.Load(path.c_str(), set));
        const int w = int(faces.GetWidth());
        const int h = int(faces.GetHeight());
        for (int suit = 0; suit < 4; suit++)
            for (int rank = 1; rank <= 10; rank++) {
                const int id = suit * 13 + rank - 1;
                const clImage* face = faces.GetImage(id);
                ASSERT_NE(face, nullptr);
                const Rgba centre = At(face, w / 2, h / 2);
                const bool pip = rank == 1 || rank == 3 || rank == 5 || rank == 9;
                const bool red = suit == 1 || suit == 2;
                if (pip)
                    EXPECT_TRUE(red ? IsRed(centre) : IsBlack(centre))
                        << "face " << id << " at " << w << " x " << h;
                else
                    EXPECT_TRUE(IsPaper(centre)) << "face " << id << " at " << w << " x " << h;
                // The corners lie outside the card; the edge midpoints inside it.
                EXPECT_EQ(At(face, 0, 0).a, 0) << id;
                EXPECT_EQ(At(face, w - 1, h - 1).a, 0) << id;
                EXPECT_EQ(At(face, w / 2, 2).a, 255) << id;
            }
        // The no-card face is plain; the two jokers differ.
        EXPECT_TRUE(IsPaper(At(faces.GetImage(54), w / 2, h / 2)));
        const Rgba first = At(faces.GetImage(52), w / 2, h / 2);
        const Rgba second = At(faces.GetImage(53), w / 2, h / 2);
        EXPECT_TRUE(IsRed(first)) << set;
        EXPECT_TRUE(second.b > second.r + 60) << set;
    }
}

TEST_F(DefaultCardSet, ACustomSizeKeepsTheCardsOpaque)
{
    kovCardSet faces;
    ASSERT_TRUE(faces.Load(path.c_str(), 0));
    ASSERT_TRUE(faces.Scale(100, 140));
    kovCardBacks backs;
    ASSERT_TRUE(backs.Load(path.c_str(), 0));
    ASSERT_TRUE(backs.Scale(100, 140));
    const int inset = 8; // beyond the rounded corners
    for (const clImage* picture : {faces.GetImage(0), faces.GetImage(37), faces.GetImage(53),
                                   backs.GetBack(0), backs.GetBack(11)}) {
        ASSERT_EQ(picture->width, 100);
        ASSERT_EQ(picture->height, 140);
        for (int y = inset; y < 140 - inset; y++)
            for (int x = inset; x < 100 - inset; x++)
                ASSERT_EQ(At(picture, x, y).a, 255) << x << "," << y;
        EXPECT_LT(At(picture, 0, 0).a, 40);
    }
}

} // namespace
