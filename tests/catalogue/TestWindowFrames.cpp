/*
 * Checks when a stored window frame is accepted for reuse. Each test stores a frame in the options
 * and reads it back while a scoped object stands in for the system's display list. The answer
 * therefore depends on the list in force at the time of reading, not at the time of storing.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "catalogue/kovDisplayList.h"
#include "catalogue/kovOptions.h"
#include "library/clError.h"

namespace {

TEST(WindowFrames, StoredFramesAreUsedOnlyWhenTheyHaveASizeAndMeetADisplay)
{
    kovScopedDisplayList displays;
    // Each entry is left, top, width, height, so the second display spans 1920 to 3200 across. A
    // frame starting at 3300 misses it.
    displays.list = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        clRect frame; // left, top, right, bottom
        bool usable;
    };
    const Case cases[] = {
        {"inside the first display", clRect(100, 50, 900, 650), true},
        {"inside the second display", clRect(2000, 100, 2600, 700), true},
        {"partly off the left edge", clRect(-300, 10, 100, 400), true},
        {"right of every display", clRect(3300, 0, 3800, 400), false},
        {"below every display", clRect(0, 1100, 600, 1500), false},
        {"touching an edge only", clRect(-500, 0, 0, 400), false},
        {"right not beyond left", clRect(500, 50, 500, 650), false},
        {"right before left", clRect(900, 50, 100, 650), false},
        {"bottom not below top", clRect(100, 650, 900, 650), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kovOptions options;
        options.SetMainWindowFrame(c.frame);
        options.SetGameWindowFrame(c.frame);
        // A refused frame must leave the caller's rectangle as it was, which these odd values make
        // visible.
        const clRect untouched(1, 2, 3, 4);
        clRect main = untouched, game = untouched;
        EXPECT_EQ(options.GetMainWindowFrame(&main), c.usable);
        EXPECT_EQ(options.GetGameWindowFrame(&game), c.usable);
        EXPECT_EQ(main, c.usable ? c.frame : untouched);
        EXPECT_EQ(game, c.usable ? c.frame : untouched);
    }
}

TEST(WindowFrames, WithoutADisplayListNoFrameIsTrusted)
{
    kovOptions options;
    // This frame lies inside the display listed below, so only the failing list can cause the
    // refusal.
    options.SetMainWindowFrame(clRect(100, 50, 900, 650));
    clRect frame;
    {
        // The display list cannot be had: the error is left pending.
        kovScopedDisplayList displays;
        displays.list = {{0, 0, 1920, 1080}};
        displays.error = EIO;
        // Cleared first so that the EIO found afterwards is known to come from the call.
        SetSystemErrorCode(0);
        EXPECT_FALSE(options.GetMainWindowFrame(&frame));
        EXPECT_EQ(GetSystemErrorCode(), EIO);
        SetSystemErrorCode(0);
    }
    // No list installed at all.
    EXPECT_FALSE(options.GetMainWindowFrame(&frame));
}

} // namespace
