#include "library/ui/clWindow.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QString>

#include "library/ui/clText.h"

clWindow gMainWindow;
clWindow gScreenWindow;

namespace {
// The frame a window has while it is neither maximised nor full screen, kept on the window
// itself. A maximised window cannot tell it: its normal geometry is the client area's, to be
// turned into a frame with decorations that the window manager draws differently for a normal
// window, and it is the frame's own origin where the window was never shown normal.
constexpr const char* kNormalFrame = "clWindowNormalFrame";

bool IsNormal(const QWidget* window)
{
    return !(window->windowState() &
             (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

void KeepNormalFrame(QWidget* window, const QRect& frame)
{
    if (IsNormal(window))
        window->setProperty(kNormalFrame, frame);
}

// Follows the window as the player (or the window manager) moves and sizes it.
class NormalFrameKeeper : public QObject {
public:
    explicit NormalFrameKeeper(QWidget* window) : QObject(window)
    {
        setObjectName(kNormalFrame);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            window->isVisible())
            KeepNormalFrame(window, QRect(window->frameGeometry().topLeft(), window->size()));
        return false;
    }
};

void WatchNormalFrame(QWidget* window)
{
    if (window->findChild<NormalFrameKeeper*>(kNormalFrame, Qt::FindDirectChildrenOnly) == nullptr)
        new NormalFrameKeeper(window);
}
} // namespace

clWindow::clWindow() = default;

clWindow::clWindow(QWidget* newWindow)
{
    if (newWindow == nullptr)
        throw "clWindow::Initialize";
    window = newWindow;
    WatchNormalFrame(window);
}

clWindow::~clWindow() = default;

void clWindow::Release() { window = nullptr; }

bool clWindow::Attach(QWidget* newWindow)
{
    if (newWindow == nullptr)
        return false;
    window = newWindow;
    WatchNormalFrame(window);
    return true;
}

void clWindow::Show()
{
    if (window == nullptr)
        return;
    window->show();
    window->raise();
    window->activateWindow();
    window->setProperty("clWindowShown", true);
}

bool clWindow::WasShown() const
{
    return window != nullptr && window->property("clWindowShown").toBool();
}

void clWindow::Activate() { Show(); }

void clWindow::Hide()
{
    if (window != nullptr)
        window->hide();
}

void clWindow::Close() { Hide(); }

void clWindow::Zoom()
{
    if (window == nullptr)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

bool clWindow::IsZoomed() const { return window != nullptr && window->isMaximized(); }

void clWindow::SetZoomed(bool zoomed)
{
    if (window != nullptr)
        window->setWindowState(zoomed ? window->windowState() | Qt::WindowMaximized
                                      : window->windowState() & ~Qt::WindowMaximized);
}

void clWindow::Center()
{
    if (window == nullptr || window->screen() == nullptr)
        return;
    QRect frame = window->geometry();
    frame.moveCenter(window->screen()->availableGeometry().center());
    window->setGeometry(frame);
}

void clWindow::InvalidateAll()
{
    if (window != nullptr)
        window->update();
}

void clWindow::Invalidate(int left, int top, int width, int height)
{
    if (QWidget* content = GetContentView())
        content->update(left, top, width, height);
}

void clWindow::Invalidate(const clFrame& frame)
{
    Invalidate(frame.origin.h, frame.origin.v, frame.size.width, frame.size.height);
}

void clWindow::Invalidate(const clRect& rect) { Invalidate(clFrame(rect)); }

void clWindow::Update()
{
    // Only the areas marked for drawing: the toolkit gathers them in one pending update request
    // of the window, delivered here rather than later by the event loop. Repainting the whole
    // window would redraw its toolbar and status bar with every move shown.
    if (window != nullptr)
        QCoreApplication::sendPostedEvents(window->window(), QEvent::UpdateRequest);
}

void clWindow::SetTitle(const char* text)
{
    if (auto title = ui::FromUtf8(text))
        SetTitle(*title);
}

void clWindow::SetTitle(const QString& text)
{
    if (window != nullptr)
        window->setWindowTitle(text);
}

bool clWindow::GetTitle(char* buffer, int size) const
{
    if (window == nullptr || size <= 0)
        return false;
    return ui::CopyUtf8(window->windowTitle(), buffer, static_cast<std::size_t>(size));
}

bool clWindow::IsVisible() const { return window != nullptr && window->isVisible(); }

void clWindow::SendEvent(QEvent* event)
{
    if (window != nullptr && event != nullptr)
        QCoreApplication::sendEvent(window, event);
}

void clWindow::PostEvent(QEvent* event)
{
    if (event == nullptr)
        return;
    if (window == nullptr) {
        delete event;
        return;
    }
    QCoreApplication::postEvent(window, event);
}

int clWindow::GetWidth() const { return window != nullptr ? window->width() : 0; }

int clWindow::GetHeight() const { return window != nullptr ? window->height() : 0; }

void clWindow::GetPosition(int& x, int& y) const
{
    if (window == nullptr)
        return;
    x = window->x();
    y = window->y();
}

void clWindow::GetSize(int& width, int& height) const
{
    if (window == nullptr)
        return;
    width = window->width();
    height = window->height();
}

void clWindow::GetFrame(clFrame& frame) const
{
    // The origin is the outer frame's, as the window manager reports it; the size is the
    // window's own. SetFrame places the same two, so a frame read and set again stays put.
    if (window != nullptr) {
        const QPoint origin = window->frameGeometry().topLeft();
        frame.Set(origin.x(), origin.y(), window->width(), window->height());
    }
}

void clWindow::GetFrame(clRect& rect) const
{
    if (window == nullptr)
        return;
    clFrame frame;
    GetFrame(frame);
    rect = frame.rect;
}

void clWindow::GetNormalFrame(clRect& rect) const
{
    if (window == nullptr)
        return;
    if (IsNormal(window)) {
        GetFrame(rect);
        return;
    }
    const QRect kept = window->property(kNormalFrame).toRect();
    if (kept.isValid()) {
        rect = clFrame(kept.x(), kept.y(), kept.width(), kept.height()).rect;
        return;
    }
    // Maximised before it was ever given a frame: the client area's normal geometry, its
    // origin moved out by the decorations as the window manager draws them now.
    const QRect normal = window->normalGeometry();
    if (!normal.isValid()) {
        GetFrame(rect);
        return;
    }
    const QPoint extra = window->geometry().topLeft() - window->frameGeometry().topLeft();
    rect = clFrame(normal.x() - extra.x(), normal.y() - extra.y(), normal.width(), normal.height())
               .rect;
}

void clWindow::SetFrame(int x, int y, int width, int height)
{
    SetFrame(clFrame(x, y, width, height));
}

void clWindow::SetFrame(const clFrame& frame)
{
    // move(), not setGeometry(): for a window, move() places the outer frame (the origin that
    // GetFrame reads), where setGeometry() would put the client area there and push the title
    // bar above it, so that every frame restored would creep up by the title bar's height.
    if (window == nullptr)
        return;
    window->resize(frame.size.width, frame.size.height);
    window->move(frame.origin.h, frame.origin.v);
    KeepNormalFrame(window,
                    QRect(frame.origin.h, frame.origin.v, frame.size.width, frame.size.height));
}

void clWindow::SetFrame(const clRect& rect) { SetFrame(clFrame(rect)); }

void clWindow::SetPosition(int x, int y)
{
    if (window != nullptr)
        SetFrame(x, y, window->width(), window->height());
}

void clWindow::SetSize(int width, int height)
{
    if (window == nullptr)
        return;
    // A window not yet shown nor placed has no origin to keep: it keeps being placed when it
    // is shown (a dialog over its parent), rather than fixed at the corner it was made at.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Moved)) {
        window->resize(width, height);
        return;
    }
    const QPoint origin = window->frameGeometry().topLeft();
    SetFrame(origin.x(), origin.y(), width, height);
}

void clWindow::KeepOnScreen()
{
    if (window == nullptr)
        return;
    const QRect outer = window->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (screen == nullptr)
        screen = QGuiApplication::screenAt(outer.topLeft());
    if (screen == nullptr)
        screen = window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // The decorations' extra, as far as the window manager has told it (none before the
    // window was first shown).
    const int extraWidth = outer.width() - window->width();
    const int extraHeight = outer.height() - window->height();
    const int width = std::max(1, std::min(window->width(), area.width() - extraWidth));
    const int height = std::max(1, std::min(window->height(), area.height() - extraHeight));
    // The whole frame on the screen, above all its title bar: a window whose title bar is
    // out of reach cannot be moved back by the player.
    const int outerWidth = width + extraWidth;
    const int outerHeight = height + extraHeight;
    const int x =
        std::max(area.left(), std::min(outer.left(), area.left() + area.width() - outerWidth));
    const int y =
        std::max(area.top(), std::min(outer.top(), area.top() + area.height() - outerHeight));
    if (x != outer.left() || y != outer.top() || width != window->width() ||
        height != window->height())
        SetFrame(x, y, width, height);
}

QWidget* clWindow::GetContentView() const
{
    auto* main = qobject_cast<QMainWindow*>(window);
    if (main != nullptr && main->centralWidget() != nullptr)
        return main->centralWidget();
    return window;
}

void clWindow::GetClientSize(int& width, int& height) const
{
    if (QWidget* content = GetContentView()) {
        width = content->width();
        height = content->height();
    }
}

void clWindow::GetClientPosition(int& x, int& y) const
{
    if (QWidget* content = GetContentView()) {
        x = content == window ? 0 : content->x();
        y = content == window ? 0 : content->y();
    }
}

void clWindow::GetClientFrame(clFrame& frame) const
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (GetContentView() == nullptr)
        return;
    GetClientPosition(x, y);
    GetClientSize(width, height);
    frame.Set(x, y, width, height);
}

void clWindow::GetClientFrame(clRect& rect) const
{
    if (GetContentView() == nullptr)
        return;
    clFrame frame;
    GetClientFrame(frame);
    rect = frame.rect;
}

void clWindow::Resize(int width, int height)
{
    if (window == nullptr || width <= 0 || height <= 0)
        return;
    int contentWidth = width;
    int contentHeight = height;
    GetClientSize(contentWidth, contentHeight);
    if (contentWidth == width && contentHeight == height)
        return;
    SetSize(width + (window->width() - contentWidth), height + (window->height() - contentHeight));
}

void clWindow::SetMinSize(int width, int height)
{
    if (window == nullptr || width < 1 || height < 1)
        return;
    window->setMinimumSize(width, height);
}

QWidget* clWindow::GetParent() const
{
    if (window == nullptr || window->parentWidget() == nullptr)
        return nullptr;
    return window->parentWidget()->window();
}
