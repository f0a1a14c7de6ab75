#include "platform/qt/HelpViewer.h"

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
} // namespace

void HelpViewer::ShowAnchor(const char* anchor)
{
    if (anchor == nullptr)
        return;
    gLastAnchor = anchor;
    const QString folder = QString::fromStdString(platform::ResourceFolder() + "/help/");
    const QString name = QString::fromUtf8(anchor);
    QUrl url;
    if (QFileInfo::exists(folder + name + ".html")) {
        url = QUrl::fromLocalFile(folder + name + ".html");
    } else {
        url = QUrl::fromLocalFile(folder + "index.html");
        url.setFragment(name);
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
