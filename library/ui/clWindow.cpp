#include "library/ui/clWindow.h"

#include <QByteArray>
#include <QPointer>
#include <QScreen>
#include <QString>
#include <QWidget>

#include "library/clString.h"

clWindow gMainWindow;
clWindow gScreenWindow;

clWindow::clWindow() = default;

clWindow::clWindow(QWidget* newWindow)
{
    if (newWindow == nullptr)
        throw "clWindow::Initialize";
    window = newWindow;
}

clWindow::~clWindow() = default;

void clWindow::Release() { window = nullptr; }

bool clWindow::Attach(QWidget* newWindow)
{
    if (newWindow == nullptr)
        return false;
    window = newWindow;
    return true;
}

void clWindow::Show()
{
    if (window == nullptr)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void clWindow::Activate() { Show(); }

void clWindow::Hide()
{
    if (window != nullptr)
        window->hide();
}

void clWindow::Close() { Hide(); }

void clWindow::Center()
{
    if (window == nullptr || window->screen() == nullptr)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(window->screen()->availableGeometry().center());
    window->move(frame.topLeft());
}

void clWindow::InvalidateAll()
{
    if (window != nullptr)
        window->update();
}

void clWindow::Invalidate(int left, int top, int width, int height)
{
    if (window != nullptr)
        window->update(left, top, width, height);
}

void clWindow::Update()
{
    if (window != nullptr)
        window->repaint();
}

void clWindow::SetTitle(const char* text)
{
    if (window == nullptr || text == nullptr)
        return;
    window->setWindowTitle(QString::fromUtf8(text));
}

bool clWindow::GetTitle(char* buffer, int size) const
{
    if (window == nullptr || buffer == nullptr || size <= 0)
        return false;
    const QByteArray title = window->windowTitle().toUtf8();
    clString::Copy(buffer, static_cast<std::uint64_t>(size), title.constData());
    return true;
}

bool clWindow::IsVisible() const { return window != nullptr && window->isVisible(); }

int clWindow::GetWidth() const { return window != nullptr ? window->frameGeometry().width() : 0; }

int clWindow::GetHeight() const { return window != nullptr ? window->frameGeometry().height() : 0; }

void clWindow::GetClientSize(int& width, int& height) const
{
    if (window == nullptr)
        return;
    width = window->width();
    height = window->height();
}

void clWindow::SetSize(int width, int height)
{
    if (window != nullptr)
        window->resize(width, height);
}

void clWindow::Resize(int width, int height)
{
    if (window == nullptr || width <= 0 || height <= 0)
        return;
    if (window->width() == width && window->height() == height)
        return;
    window->resize(width, height);
}

void clWindow::SetMinSize(int width, int height)
{
    if (window == nullptr || width < 1 || height < 1)
        return;
    window->setMinimumSize(width, height);
}
