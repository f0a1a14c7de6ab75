// clWindow: the wrapper of one top-level window. The application's two main windows (the game
// list's main window and the play window) are held by the process-wide wrappers gMainWindow and
// gScreenWindow. An unattached wrapper ignores every call. The wrapper does not own its window;
// a window deleted elsewhere leaves the wrapper unattached.
//
// Frames are top-left based: the origin is the outer frame's (the title bar's corner, as the
// window manager reports it), the size the window's own without the decorations. The integer
// forms pass through clFrame and are therefore limited to 16 bits.
#pragma once

#include <QPointer>
#include <QWidget>

#include "library/clFrame.h"
#include "library/clRect.h"

class QEvent;
class QString;

class clWindow {
public:
    clWindow();
    // Throws "clWindow::Initialize" for a null window.
    explicit clWindow(QWidget* window);
    virtual ~clWindow();

    clWindow(const clWindow&) = delete;
    clWindow& operator=(const clWindow&) = delete;

    // Lets go of the window; the wrapper is unattached afterwards.
    virtual void Release();

    // False for a null window; a window held before is let go.
    bool Attach(QWidget* window);
    QWidget* GetWindow() const { return window; }
    bool IsAttached() const { return window != nullptr; }

    void Show();
    void Activate(); // shows the window, raises it and makes it the key window
    void Hide();
    void Close(); // hides the window; it is neither closed nor destroyed
    void Zoom();  // maximises the window, or gives it back its normal size
    bool IsZoomed() const;
    // Maximises the window or gives it back its normal size; a hidden window shows so.
    void SetZoomed(bool zoomed);
    void Center();
    void InvalidateAll();
    void Invalidate(int left, int top, int width, int height);
    void Invalidate(const clFrame& frame);
    void Invalidate(const clRect& rect);
    void Update(); // draws at once whatever is marked as needing display
    void SetTitle(const char* text);
    void SetTitle(const QString& text);
    // The title as UTF-8 into a buffer (cut at a character boundary, always terminated);
    // false without a window, buffer or size.
    bool GetTitle(char* buffer, int size) const;
    bool IsVisible() const;
    // Whether Show (or Activate) ever showed the window: only then has the window manager
    // placed it, and only then is its frame worth keeping.
    bool WasShown() const;
    void SendEvent(QEvent* event); // delivered at once
    void PostEvent(QEvent* event); // queued; the event loop takes it over

    int GetWidth() const;
    int GetHeight() const;
    void GetPosition(int& x, int& y) const;
    void GetSize(int& width, int& height) const;
    void GetFrame(clFrame& frame) const;
    void GetFrame(clRect& rect) const;
    // The frame the window has when it is not zoomed: its frame, or for a zoomed window the
    // last one it had (or was given) while it was not.
    void GetNormalFrame(clRect& rect) const;
    void SetFrame(int x, int y, int width, int height);
    void SetFrame(const clFrame& frame);
    void SetFrame(const clRect& rect);
    void SetPosition(int x, int y);      // the size is kept
    void SetSize(int width, int height); // the position is kept
    // Moves (and if need be shrinks) the window so that its whole frame, title bar first, lies
    // in the available area of the screen it is on, or of the main screen when it is on none.
    void KeepOnScreen();

    // The content view: a main window's central widget when it has one, else the window itself.
    // Its frame is in
    // the window's coordinates.
    QWidget* GetContentView() const;
    void GetClientSize(int& width, int& height) const;
    void GetClientPosition(int& x, int& y) const;
    void GetClientFrame(clFrame& frame) const;
    void GetClientFrame(clRect& rect) const;
    // Sets the size of the content view, keeping the window's extra around it; nothing unless
    // both are above 0 or when the content view has that size already.
    void Resize(int width, int height);
    // Nothing unless both are at least 1.
    void SetMinSize(int width, int height);
    // The window this one belongs to; null for a window of its own.
    QWidget* GetParent() const;

private:
    QPointer<QWidget> window;
};

extern clWindow gMainWindow;
extern clWindow gScreenWindow;
