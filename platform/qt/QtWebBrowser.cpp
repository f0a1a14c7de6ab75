#include "platform/qt/QtWebBrowser.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/Log.h"

namespace platform {

bool QtWebBrowser::Open(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        Log("not an address to open: %s", address.c_str());
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        Log("no handler opened %s", address.c_str());
        return false;
    }
    return true;
}

void InstallQtWebBrowser()
{
    // Lives as long as the process: the port may be asked during shutdown.
    static QtWebBrowser* browser = new QtWebBrowser;
    SetWebBrowser(browser);
}

} // namespace platform
