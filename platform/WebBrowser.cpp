#include "platform/WebBrowser.h"

namespace platform {

namespace {
PortSlot<WebBrowser>& Slot()
{
    static SilentWebBrowser silent;
    static PortSlot<WebBrowser> slot(silent);
    return slot;
}
} // namespace

WebBrowser* SetWebBrowser(WebBrowser* browser) { return Slot().Install(browser); }

WebBrowser& GetWebBrowser() { return Slot().Get(); }

bool OpenURL(const char* address)
{
    if (address == nullptr || address[0] == '\0')
        return false;
    return GetWebBrowser().Open(address);
}

std::string WebPageAddress(const char* name, const char* suffix)
{
    if (name == nullptr || name[0] == '\0')
        return {};
    std::string address = kWebSiteAddress;
    address += name;
    if (suffix != nullptr)
        address += suffix;
    address += ".html?";
    address += kWebPageQuery;
    return address;
}

bool OpenWebPage(const char* name, const char* suffix)
{
    const std::string address = WebPageAddress(name, suffix);
    return !address.empty() && OpenURL(address.c_str());
}

} // namespace platform
