#include "app/kovInputRouter.h"

#include "app/kovPlayField.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "platform/TimerService.h"

namespace {
bool PageTakesInput() { return gCurrentGame != nullptr && !gCurrentGame->IsPaused(); }
} // namespace

kovInputRouter::kovInputRouter() = default;
kovInputRouter::~kovInputRouter() = default;

void kovInputRouter::Bind(kovPlayField* field)
{
    playField = field;
    // A timer armed for the widget that goes dies with it.
    scrollTimer.reset();
    pointer = {};
}

clPoint kovInputRouter::ToFieldPoint(double x, double y) const
{
    const int scrollX = playField != nullptr ? playField->ScrollX() : 0;
    const int scrollY = playField != nullptr ? playField->ScrollY() : 0;
    clPoint point;
    point.Set(static_cast<int16_t>(static_cast<int>(x) + scrollX),
              static_cast<int16_t>(static_cast<int>(y) + scrollY));
    return point;
}

void kovInputRouter::MouseDown(double x, double y)
{
    pointer = {};
    if (!PageTakesInput())
        return;
    const clPoint point = ToFieldPoint(x, y);
    if (point.h >= 0 && point.v >= 0)
        gCurrentGame->OnMouseDown(point);
}

void kovInputRouter::MouseUp(double x, double y)
{
    pointer = {};
    if (PageTakesInput())
        gCurrentGame->OnMouseUp(ToFieldPoint(x, y));
}

void kovInputRouter::MouseDragged(double x, double y, int clientWidth, int clientHeight)
{
    if (!PageTakesInput())
        return;
    pointer = {true, true, x, y, clientWidth, clientHeight};
    ArmAtEdges(x, y, clientWidth, clientHeight);
    gCurrentGame->OnMouseDragged(ToFieldPoint(x, y));
}

void kovInputRouter::RightMouseDown(double x, double y)
{
    if (!PageTakesInput())
        return;
    const clPoint point = ToFieldPoint(x, y);
    if (point.h < 0 || point.v < 0)
        return;
    rightButton = true;
    gCurrentGame->OnRightMouseDown(point);
    rightButton = false;
}

void kovInputRouter::MouseMoved(double x, double y, int clientWidth, int clientHeight)
{
    pointer = {true, false, x, y, clientWidth, clientHeight};
    if (!PageTakesInput())
        return;
    ArmAtEdges(x, y, clientWidth, clientHeight);
    gCurrentGame->OnMouseMoved(ToFieldPoint(x, y));
}

void kovInputRouter::ArmAtEdges(double x, double y, int clientWidth, int clientHeight)
{
    const double w = static_cast<int16_t>(clientWidth);
    const double h = static_cast<int16_t>(clientHeight);
    // Left, right, top, bottom: the first edge near the pointer arms the timer.
    const struct {
        double distance;
        int dx, dy;
    } edges[] = {{x, -kEdgeScrollStep, 0},
                 {w - x, kEdgeScrollStep, 0},
                 {y, 0, -kEdgeScrollStep},
                 {h - y, 0, kEdgeScrollStep}};
    for (const auto& edge : edges) {
        if (edge.distance >= 0.0 && edge.distance < kEdgeDistance)
            StartScrollTimer(edge.dx, edge.dy);
    }
}

void kovInputRouter::StartScrollTimer(int dx, int dy)
{
    if (scrollTimer != nullptr || !gOptions.fieldScroll || !gOptions.autoscroll ||
        playField == nullptr)
        return;
    scrollTimer = platform::TimerService::Current().StartRepeating(
        kEdgeScrollMilliseconds / 1000.0, [this, dx, dy] { ScrollStep(dx, dy); });
}

void kovInputRouter::PointerLeft()
{
    // A drag keeps the pointer: its edge scroll goes on outside the widget.
    if (pointer.held)
        return;
    pointer = {};
    scrollTimer.reset();
}

void kovInputRouter::ScrollStep(int dx, int dy)
{
    // The timer fires once: the next step is armed anew while the pointer stays at the edge.
    scrollTimer.reset();
    ScrollUnderPointer(dx, dy);
}

void kovInputRouter::Wheel(int dx, int dy) { ScrollUnderPointer(dx, dy); }

void kovInputRouter::ScrollUnderPointer(int dx, int dy)
{
    if (playField == nullptr)
        return;
    const int beforeX = playField->ScrollX();
    const int beforeY = playField->ScrollY();
    playField->ScrollBy(dx, dy);
    // At the field's end the scroll stops.
    if (playField->ScrollX() == beforeX && playField->ScrollY() == beforeY)
        return;
    // The pointer now points at another part of the table: the dragged cards stay under it,
    // and the page hears where it is; at an edge the next step is armed.
    const Pointer at = pointer;
    if (at.held)
        MouseDragged(at.x, at.y, at.width, at.height);
    else if (at.inside)
        MouseMoved(at.x, at.y, at.width, at.height);
}

void kovInputRouter::KeyDown(signed char c)
{
    if (c == 27) {
        if (gCurrentGame != nullptr && !gOptions.gameListActive)
            gCurrentGame->TogglePause();
        return;
    }
    // The first byte of a character outside ASCII is negative as a signed char; the pages
    // look keys up by their ASCII code, so such a byte reaches no page.
    if (c <= 0)
        return;
    if (PageTakesInput())
        gCurrentGame->OnKeyDown(static_cast<int32_t>(c));
}
