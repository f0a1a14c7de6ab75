// clWindow: the wrapper of one top-level window. The application's two main windows (the game
// list's main window and the play window) are held by the process-wide wrappers gMainWindow and
// gScreenWindow. An unattached wrapper ignores every call.
#pragma once

class QWidget;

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

    // False for a null window. Attach once: a window already held is not let go.
    bool Attach(QWidget* window);
    QWidget* GetWindow() const { return window; }
    bool IsAttached() const { return window != nullptr; }

    void Show();
    void Activate(); // shows the window, raises it and makes it the key window
    void Hide();
    void Close(); // hides the window; it is not destroyed
    void Center();
    void InvalidateAll();
    void Invalidate(int left, int top, int width, int height);
    void Update(); // draws at once whatever is marked as needing display
    void SetTitle(const char* text);
    // The title as UTF-8 into a buffer (cut at a character boundary, always terminated);
    // false without a window, buffer or size.
    bool GetTitle(char* buffer, int size) const;
    bool IsVisible() const;

    int GetWidth() const;
    int GetHeight() const;
    void GetClientSize(int& width, int& height) const;
    void SetSize(int width, int height);
    // Sets the size of the client area, keeping the frame's extra around it.
    void Resize(int width, int height);
    // Nothing unless both are at least 1.
    void SetMinSize(int width, int height);

private:
    QWidget* window = nullptr; // not owned: the window resource owns its windows
};

extern clWindow gMainWindow;
extern clWindow gScreenWindow;
