#include "platform/qt/HelpViewer.h"

#include <algorithm>
#include <cstring>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

#include "platform/Folders.h"

namespace platform::qt {

namespace {
std::string gLastAnchor;
QPointer<QTextBrowser> gViewer;

std::string HelpFolder() { return platform::ResourceFolder() + "/help/"; }

// While the viewer belongs to a modal window (a page opened from the help centre), it is that
// window's child, the one kind of window a modal window lets the player use. When the modal
// window goes, the viewer becomes a window of its own again and stays where it was.
class ModalOwnerWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !gViewer.isNull() &&
            gViewer->parentWidget() == watched) {
            watched->removeEventFilter(this);
            const bool shown = gViewer->isVisible();
            // The client area kept where it is: the window made anew is placed by it, not by
            // an outer frame whose decorations the new window does not know yet.
            const QRect at = gViewer->geometry();
            const QPoint frameAt = gViewer->frameGeometry().topLeft();
            gViewer->setParent(nullptr, Qt::Window);
            gViewer->setGeometry(at);
            // Once framed again, the frame goes back where it was, should the window manager
            // have put the new window's client area there instead.
            gViewer->setProperty("helpFrameAt", frameAt);
            if (shown)
                gViewer->show();
        }
        return false;
    }
};

void OwnViewerBy(QWidget* modal)
{
    static ModalOwnerWatch* watch = new ModalOwnerWatch;
    QWidget* owner = gViewer->parentWidget();
    if (owner == modal)
        return;
    if (owner != nullptr)
        owner->removeEventFilter(watch);
    const bool shown = gViewer->isVisible();
    const bool placed = gViewer->testAttribute(Qt::WA_Moved);
    const QRect client = gViewer->geometry();
    const QPoint at = gViewer->pos();
    gViewer->setParent(modal, Qt::Window);
    if (shown)
        gViewer->setGeometry(client);
    else if (placed)
        gViewer->move(at);
    if (modal != nullptr)
        modal->installEventFilter(watch);
}

void AddCloseKeys(QWidget* viewer)
{
    auto* close = new QAction(viewer);
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    // Each key once: a key given twice is an ambiguous shortcut, which the toolkit ignores (the
    // desktop's Close is Ctrl+W on most of them).
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)}) {
        if (!keys.contains(key))
            keys << key;
    }
    close->setShortcuts(keys);
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, viewer, &QWidget::close);
    viewer->addAction(close);
}

// The window the help is asked from: a modal window in front, else the one given, else the
// active one; null for none.
QWidget* OwnerWindow(QWidget* from)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != gViewer)
        return modal;
    if (from != nullptr)
        return from->window();
    QWidget* active = QApplication::activeWindow();
    return active != gViewer ? active : nullptr;
}

// The screen y where the owner's content starts: below a main window's menu bar and toolbars.
int ContentTop(QWidget* owner)
{
    if (auto* main = qobject_cast<QMainWindow*>(owner)) {
        if (QWidget* central = main->centralWidget())
            return central->mapToGlobal(QPoint()).y();
    }
    return owner->frameGeometry().top();
}

// The decorations the window manager draws around a normal window, as last seen around the
// viewer (none seen yet: empty).
QMargins gViewerFrame;

QMargins FrameOf(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The button Return presses in the owner (a dialog's Play or OK), in screen coordinates; empty
// for none.
QRect DefaultButtonOf(const QWidget* owner)
{
    for (const QPushButton* button : owner->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible())
            return QRect(button->mapToGlobal(QPoint()), button->size());
    }
    return {};
}

// The whole frame within the area: a viewer placed with decorations guessed wrong (its owner's,
// maximised, has none at its sides) is brought back once the window manager has framed it.
void KeepWithin(QWidget* viewer, const QRect& area)
{
    const QRect outer = viewer->frameGeometry();
    const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
    if (x != outer.left() || y != outer.top())
        viewer->move(x, y);
}

// Once the viewer on the screen has its decorations, they are kept for the next placing, and
// a viewer just placed has its whole frame brought within the screen's available area.
void FollowFrame(QWidget* viewer)
{
    if (!viewer->isVisible() || (viewer->windowState() & Qt::WindowMaximized))
        return;
    const QMargins frame = FrameOf(viewer);
    if (frame.isNull())
        return;
    gViewerFrame = frame;
    const QVariant frameAt = viewer->property("helpFrameAt");
    if (frameAt.isValid()) {
        viewer->setProperty("helpFrameAt", QVariant());
        if (viewer->frameGeometry().topLeft() != frameAt.toPoint())
            viewer->move(frameAt.toPoint());
    }
    if (viewer->property("helpKeepWithin").toBool()) {
        viewer->setProperty("helpKeepWithin", false);
        if (const QScreen* screen = viewer->screen())
            KeepWithin(viewer, screen->availableGeometry());
    }
}

// The window manager frames the viewer some time after it is shown: its moves tell.
class ViewerFrameWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            FollowFrame(static_cast<QWidget*>(watched));
        return false;
    }
};

// Puts a viewer that is not on the screen yet beside its owner where the screen has room for
// it on one side (narrower, down to a readable width, where the room is short), else over one
// side of the owner below its menu bar and toolbars (shorter when the screen is short), the
// side that leaves the owner's default button in view when one does; its whole frame within
// the screen's available area. The viewer's own frame is not known before it is first shown:
// a normal owner's stands for it.
void Place(QWidget* viewer, QWidget* owner)
{
    if (owner == nullptr || !owner->isVisible())
        return;
    const QScreen* screen = owner->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect ownerFrame = owner->frameGeometry();
    const bool ownerNormal = !(owner->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    const QMargins frame = !gViewerFrame.isNull() || !ownerNormal ? gViewerFrame : FrameOf(owner);
    QSize size = viewer->size().grownBy(frame).boundedTo(area.size());
    // Beside the owner, narrower when need be, as long as the page keeps a readable width: a
    // small window such as the help centre stays whole in view, its buttons included.
    constexpr int kLeastWidth = 400;
    const int roomRight = area.right() - ownerFrame.right();
    const int roomLeft = ownerFrame.left() - area.left();
    const int leastWidth = std::min(size.width(), kLeastWidth + frame.left() + frame.right());
    int x = 0;
    int y = 0;
    if (roomRight >= size.width() || (roomRight >= leastWidth && roomRight >= roomLeft)) {
        size.setWidth(std::min(size.width(), roomRight));
        x = ownerFrame.right() + 1;
        y = ownerFrame.top();
    } else if (roomLeft >= leastWidth) {
        size.setWidth(std::min(size.width(), roomLeft));
        x = ownerFrame.left() - size.width();
        y = ownerFrame.top();
    } else {
        y = ContentTop(owner);
        // Shorter rather than over the menus, down to a useful height.
        constexpr int kLeast = 240;
        const int room = area.bottom() + 1 - y;
        if (size.height() > room)
            size.setHeight(std::max(std::min(kLeast, size.height()), room));
        // Over the owner's side that has the more room beside it, so that as much of the
        // owner as can be stays in view; over the other side when that one covers the button
        // that the player presses to go on (a click there would land in the page).
        const bool moreRight = roomRight >= roomLeft;
        const QRect button = DefaultButtonOf(owner);
        const auto over = [&](bool right) {
            const int left = right ? area.right() + 1 - size.width() : area.left();
            return QRect(QPoint(left, y), size);
        };
        bool right = moreRight;
        if (!button.isEmpty() && over(right).intersects(button)) {
            if (!over(!right).intersects(button)) {
                right = !right;
            } else {
                // Both sides cover it: narrower, beside the button, where that leaves a
                // readable page.
                const int besideRight = area.right() - button.right();
                const int besideLeft = button.left() - area.left();
                if (std::max(besideRight, besideLeft) >= leastWidth) {
                    right = besideRight >= besideLeft;
                    size.setWidth(std::min(size.width(), right ? besideRight : besideLeft));
                }
            }
        }
        x = over(right).left();
    }
    x = std::clamp(x, area.left(), area.right() + 1 - size.width());
    y = std::clamp(y, area.top(), area.bottom() + 1 - size.height());
    viewer->resize(size.shrunkBy(frame));
    viewer->move(x, y);
    viewer->setProperty("helpKeepWithin", true);
}
} // namespace

std::string HelpViewer::PageOf(const char* anchor)
{
    if (anchor == nullptr || anchor[0] == '\0' || anchor[0] == '.' ||
        std::strchr(anchor, '/') != nullptr)
        return {};
    const std::string page = HelpFolder() + anchor + ".html";
    return QFileInfo(QString::fromStdString(page)).isFile() ? page : std::string();
}

void HelpViewer::ShowAnchor(const char* anchor, QWidget* from)
{
    if (anchor == nullptr)
        return;
    gLastAnchor = anchor;
    const std::string page = PageOf(anchor);
    QUrl url;
    if (!page.empty()) {
        url = QUrl::fromLocalFile(QString::fromStdString(page));
    } else {
        url = QUrl::fromLocalFile(QString::fromStdString(HelpFolder() + "index.html"));
        url.setFragment(QString::fromUtf8(anchor));
    }
    if (gViewer.isNull()) {
        gViewer = new QTextBrowser();
        gViewer->setAttribute(Qt::WA_DeleteOnClose);
        gViewer->setWindowTitle(QStringLiteral("Larkspire Help"));
        gViewer->resize(720, 540);
        AddCloseKeys(gViewer);
        static ViewerFrameWatch* frames = new ViewerFrameWatch;
        gViewer->installEventFilter(frames);
    }
    QWidget* modal = QApplication::activeModalWidget();
    OwnViewerBy(modal != nullptr && modal != gViewer ? modal : nullptr);
    if (!gViewer->isVisible())
        Place(gViewer, OwnerWindow(from));
    gViewer->setSource(url);
    gViewer->show();
    gViewer->raise();
    FollowFrame(gViewer);
}

const std::string& HelpViewer::LastAnchor() { return gLastAnchor; }

void HelpViewer::Shutdown() { delete gViewer.data(); }

} // namespace platform::qt
