// The play window's geometry: its client size, invalidation and scroll position, and its
// title, activation and redisplay.
#include "app/kovInterface.h"

#include <QWidget>

#include "app/kovPlayField.h"
#include "library/ui/clWindow.h"

// --- play window -----------------------------------------------------------------------------------

void kovInterface::SetMinWindowSize(int width, int height)
{
    if (width >= 1 && height >= 1)
        gScreenWindow.SetMinSize(width, height);
}

void kovInterface::ReadClientSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (const kovPlayField* playField = GetPlayField()) {
        width = playField->width();
        height = playField->height();
    } else {
        gScreenWindow.GetClientSize(width, height);
    }
}

void kovInterface::GetClientSize(int& width, int& height) const
{
    int w = 0;
    int h = 0;
    ReadClientSize(w, h);
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
}

void kovInterface::GetClientSize16(int& width, int& height) const
{
    int w = 0;
    int h = 0;
    ReadClientSize(w, h);
    width = static_cast<int16_t>(w);
    height = static_cast<int16_t>(h);
}

int kovInterface::GetClientHeight() const
{
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    return height;
}

void kovInterface::InvalidateWindow()
{
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    InvalidateRect(0, 0, width, height);
}

void kovInterface::InvalidateFrame(const clRect& rect)
{
    InvalidateRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

clRect kovInterface::GetClientRect() const
{
    int width = 0;
    int height = 0;
    GetClientSize16(width, height);
    return clRect(0, 0, width, height);
}

void kovInterface::InvalidateRect(int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    int clientWidth = 0;
    int clientHeight = 0;
    GetClientSize(clientWidth, clientHeight);
    int right = left + width;
    int bottom = top + height;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (right > clientWidth)
        right = clientWidth;
    if (bottom > clientHeight)
        bottom = clientHeight;
    if (right <= left || bottom <= top)
        return;
    gScreenWindow.Invalidate(left, top, right - left, bottom - top);
}

// The play field has no scroll bars on this system: it scrolls at its edges.
void kovInterface::UpdateScrollBars() { gScreenWindow.InvalidateAll(); }
void kovInterface::UpdateScrollRanges()
{
    if (kovPlayField* playField = GetPlayField())
        playField->ScrollTo(playField->ScrollX(), playField->ScrollY());
}
void kovInterface::ResetScrollPosition()
{
    if (kovPlayField* playField = GetPlayField())
        playField->ScrollTo(0, 0);
}

void kovInterface::SetMainTitle(const char* text) { gMainWindow.SetTitle(text); }
void kovInterface::SetPlayTitle(const char* text) { gScreenWindow.SetTitle(text); }
void kovInterface::HideMainWindow() { gMainWindow.Close(); }
void kovInterface::ActivatePlayWindow() { gScreenWindow.Activate(); }
void kovInterface::InvalidatePlayWindow()
{
    gScreenWindow.InvalidateAll();
    if (kovPlayField* playField = GetPlayField())
        playField->update();
}
void kovInterface::UpdatePlayWindow() { gScreenWindow.Update(); }
bool kovInterface::HasPlayWindow() const { return gScreenWindow.IsAttached(); }
