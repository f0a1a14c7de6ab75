// The corner index of the program's own cards can be read on a covered card: in a cascade each
// card shows only its top fifth, and that strip must tell the suit as well as the rank, at every
// size the set holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "library/clImage.h"
#include "platform/Folders.h"
#include "table/kovCardSet.h"

namespace {

bool IsInk(const uint8_t* p)
{
    const bool red = p[1] > 150 && p[2] < 80 && p[3] < 90;
    const bool black = p[1] < 60 && p[2] < 60 && p[3] < 60;
    return p[0] == 255 && (red || black);
}

// Pixels of the top strip (what a card covering this one at a fifth of its height leaves to
// be seen) that differ clearly between two faces.
int StripDifference(const clImage* a, const clImage* b)
{
    int differing = 0;
    for (int y = 0; y < a->height / 5; y++)
        for (int x = 0; x < a->width; x++) {
            const uint8_t* p = a->PixelAddress(x, y);
            const uint8_t* q = b->PixelAddress(x, y);
            const int d = std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) + std::abs(p[3] - q[3]);
            differing += d > 150 ? 1 : 0;
        }
    return differing;
}

TEST(CardIndex, TheTopFifthOfEveryFaceShowsItsSuitInsideTheBorder)
{
    const std::string path = platform::ResourceFolder() + "/quorvel.cards";
    for (int set = 0; set < 5; set++) {
        kovCardSet faces;
        ASSERT_TRUE(faces.Load(path.c_str(), set)) << path;
        const int w = int(faces.GetWidth());
        const int h = int(faces.GetHeight());
        // The pip is about an eighth of the card high: most of it must differ between two
        // suits of one colour, not a sliver at the strip's lower edge.
        const int pipArea = (h / 8) * (h / 8);
        for (int rank = 0; rank < 13; rank++) {
            // Clubs against spades, diamonds against hearts.
            for (int suit : {0, 1}) {
                const clImage* one = faces.GetImage(suit * 13 + rank);
                const clImage* other = faces.GetImage((suit + 2) * 13 + rank);
                ASSERT_NE(one, nullptr);
                ASSERT_NE(other, nullptr);
                EXPECT_GE(StripDifference(one, other), pipArea / 2)
                    << "rank " << rank + 1 << " suits " << suit << "/" << suit + 2 << " at " << w
                    << " x " << h;
            }
            // Nothing of the picture below peeks out at the strip's lower edge, where it would
            // show as a sliver under the covering card.
            for (int suit = 0; suit < 4; suit++) {
                const clImage* face = faces.GetImage(suit * 13 + rank);
                for (int x = 0; x < w; x++)
                    EXPECT_FALSE(IsInk(face->PixelAddress(x, h / 5 - 1)))
                        << "face " << suit * 13 + rank << " at " << w << " x " << h << ": " << x;
            }
            // The index keeps clear of the card's edge: no ink in the two outer columns.
            for (int suit = 0; suit < 4; suit++) {
                const clImage* face = faces.GetImage(suit * 13 + rank);
                for (int y = 0; y < h / 5; y++)
                    for (int x : {0, 1, w - 2, w - 1})
                        EXPECT_FALSE(IsInk(face->PixelAddress(x, y)))
                            << "face " << suit * 13 + rank << " at " << w << " x " << h << ": " << x
                            << "," << y;
            }
        }
    }
}

} // namespace
