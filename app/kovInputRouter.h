// kovInputRouter: the play field's presses, drags, pointer motion and keys on their way to the
// current page, at play-field points, with the modifier keys and the right button of the event
// being handled; and the scroll of a field larger than its widget, by the wheel and at its edges.
#pragma once

#include <cstdint>
#include <memory>

#include "library/clPoint.h"

class kovPlayField;
namespace platform {
class RepeatingTimer;
}

class kovInputRouter {
public:
    static constexpr uint32_t kEventCommand = 1u << 20;
    static constexpr uint32_t kEventControl = 1u << 18;
    // Within this distance of an edge the pointer scrolls the field.
    static constexpr double kEdgeDistance = 16.0;
    // Pixels the field scrolls at each firing of the edge timer, which fires once, 0.02 s after
    // it is armed.
    static constexpr int kEdgeScrollStep = 16;
    static constexpr int kEdgeScrollMilliseconds = 20;
    // Pixels a line of the wheel scrolls (a notch scrolls the lines the desktop asks for).
    static constexpr int kWheelLineStep = 16;

    kovInputRouter();
    ~kovInputRouter();
    kovInputRouter(const kovInputRouter&) = delete;
    kovInputRouter& operator=(const kovInputRouter&) = delete;

    // The widget that shows the table. Null: none.
    void Bind(kovPlayField* field);
    kovPlayField* GetPlayField() const { return playField; }

    void SetEventModifiers(uint32_t flags) { eventModifiers = flags; }
    bool IsCommandDown() const { return (eventModifiers & kEventCommand) != 0; }
    bool IsControlDown() const { return (eventModifiers & kEventControl) != 0; }
    bool IsRightButtonDown() const { return rightButton; }

    // Each reaches the current page at the play-field point, unless there is none or it is
    // paused; a press outside the field (a negative coordinate) reaches no page.
    void MouseDown(double x, double y);
    void MouseUp(double x, double y);
    void RightMouseDown(double x, double y);
    // Each arms the edge scroll near an edge of a widget of the client size, then reaches the
    // page. While the pointer rests near an edge, a card held or not, each step of the scroll
    // passes the motion or the drag on again at the new field point and arms the next step, so
    // that the table scrolls on with the time (under the dragged cards) until the pointer
    // leaves the edge, the widget or the field's end, or the button is released.
    void MouseDragged(double x, double y, int clientWidth, int clientHeight);
    void MouseMoved(double x, double y, int clientWidth, int clientHeight);
    // The pointer left the widget with no card held: the table stops scrolling under it.
    void PointerLeft();
    // The wheel: scrolls the field by (dx, dy) pixels, kept within the field; the cards held
    // follow the pointer onto the part of the table it now points at.
    void Wheel(int dx, int dy);
    // Escape pauses or resumes a running game; any other key reaches a page that is not paused.
    void KeyDown(signed char c);
    // The play-field point of a widget point: the scroll position added, each part 16 bits.
    clPoint ToFieldPoint(double x, double y) const;

    // Arms the edge timer (platform::TimerService) to scroll by (dx, dy) when no timer runs,
    // the field is larger than the widget and the player wants it (option "autoscroll").
    void StartScrollTimer(int dx, int dy);
    bool IsScrollTimerRunning() const { return scrollTimer != nullptr; }

private:
    // Arms the edge timer for the first edge of the widget the pointer is near.
    void ArmAtEdges(double x, double y, int clientWidth, int clientHeight);
    // The firing of the edge timer: one step of the scroll.
    void ScrollStep(int dx, int dy);
    // Scrolls by (dx, dy) and passes the pointer on again at the new field point.
    void ScrollUnderPointer(int dx, int dy);

    kovPlayField* playField = nullptr;
    uint32_t eventModifiers = 0;
    bool rightButton = false;
    std::unique_ptr<platform::RepeatingTimer> scrollTimer; // armed: one step pending
    // The pointer over the widget (moved, or dragging the cards held): its last widget point
    // and widget size.
    struct Pointer {
        bool inside = false;
        bool held = false;
        double x = 0.0, y = 0.0;
        int width = 0, height = 0;
    } pointer;
};
