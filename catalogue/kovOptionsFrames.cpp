// The stored window frames, used again only while they still meet a display.
#include <vector>

#include "catalogue/kovDisplayList.h"
#include "catalogue/kovOptions.h"
#include "library/clError.h"

namespace {

// Window frames are stored unchecked and tested only when read back: both getters go through one
// test, which asks the installed display port for the displays of that moment and copies the frame
// out only if it overlaps one. Until a port is installed, this one reports no displays and no
// error, so both getters give false.
class NoDisplays : public kovDisplayListPort {
public:
    int Displays(std::vector<platform::RectF>* displays) override
    {
        displays->clear();
        return 0;
    }
};

// The statics are built on the first call, so a port can be installed even during another file's
// static initialisation; silent must precede slot, which is built from it.
platform::PortSlot<kovDisplayListPort>& DisplaySlot()
{
    static NoDisplays silent;
    static platform::PortSlot<kovDisplayListPort> slot(silent);
    return slot;
}

bool UsableFrame(const clRect& stored, clRect* frame)
{
    if (frame == nullptr || stored.right <= stored.left || stored.bottom <= stored.top)
        return false;
    std::vector<platform::RectF> displays;
    // A failed query leaves its error code behind; a frame that merely misses every display gives
    // false without setting one.
    if (const int error = DisplayListPort().Displays(&displays); error != 0) {
        SetSystemErrorCode(error);
        return false;
    }
    const double left = stored.left, top = stored.top, right = stored.right, bottom = stored.bottom;
    // Touching edges do not count: with a display at x 0 and width 1920, a frame whose left is
    // 1920 fails, while 1919 passes the horizontal test.
    for (const platform::RectF& d : displays) {
        // Overlapping by any area counts: the player can still reach the window there.
        if (left < d.x + d.width && d.x < right && top < d.y + d.height && d.y < bottom) {
            *frame = stored;
            return true;
        }
    }
    return false;
}

} // namespace

kovDisplayListPort* SetDisplayListPort(kovDisplayListPort* port)
{
    return DisplaySlot().Install(port);
}
kovDisplayListPort& DisplayListPort() { return DisplaySlot().Get(); }

void kovOptions::SetMainWindowFrame(const clRect& frame) { mainFrame = frame; }
void kovOptions::SetGameWindowFrame(const clRect& frame) { gameFrame = frame; }

bool kovOptions::GetMainWindowFrame(clRect* frame) const { return UsableFrame(mainFrame, frame); }
bool kovOptions::GetGameWindowFrame(clRect* frame) const { return UsableFrame(gameFrame, frame); }
