#include "platform/qt/HelpViewer.h"

#include <cstring>

#include <QFileInfo>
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
    }
    gViewer->setSource(url);
    gViewer->show();
    gViewer->raise();
}

const std::string& HelpViewer::LastAnchor() { return gLastAnchor; }

void HelpViewer::Shutdown() { delete gViewer.data(); }

} // namespace platform::qt
