#include "platform/qt/HelpViewer.h"

#include <cstring>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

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
            const QPoint at = gViewer->pos();
            gViewer->setParent(nullptr, Qt::Window);
            gViewer->move(at);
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
    const bool placed = gViewer->testAttribute(Qt::WA_Moved) || gViewer->isVisible();
    const QPoint at = gViewer->pos();
    gViewer->setParent(modal, Qt::Window);
    if (placed)
        gViewer->move(at);
    if (modal != nullptr)
        modal->installEventFilter(watch);
}

void AddCloseKeys(QWidget* viewer)
{
    auto* close = new QAction(viewer);
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    keys << QKeySequence(Qt::CTRL | Qt::Key_W) << QKeySequence(Qt::Key_Escape);
    close->setShortcuts(keys);
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, viewer, &QWidget::close);
    viewer->addAction(close);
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

void HelpViewer::ShowAnchor(const char* anchor)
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
    }
    QWidget* modal = QApplication::activeModalWidget();
    OwnViewerBy(modal != nullptr && modal != gViewer ? modal : nullptr);
    gViewer->setSource(url);
    gViewer->show();
    gViewer->raise();
}

const std::string& HelpViewer::LastAnchor() { return gLastAnchor; }

void HelpViewer::Shutdown() { delete gViewer.data(); }

} // namespace platform::qt
