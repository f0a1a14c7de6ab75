// Web pages and mail links: the program's web site and its support mail open in the user's own
// browser and mail program. The toolkit installs the desktop's handlers; without them (tools,
// tests) nothing opens. Tests install the recording browser and read the addresses it was given.
#pragma once

#include <string>
#include <vector>

#include "platform/PortSlot.h"

namespace platform {

// The site every web page of the program lies under (a placeholder of ours until the product
// has a home).
inline constexpr char kWebSiteAddress[] = "https://larkspire.example.org/";
// What follows the "?" of a page's address: where the visitor comes from.
inline constexpr char kWebPageQuery[] = "from=larkspire";
// The support mail link.
inline constexpr char kSupportMailAddress[] = "mailto:support@larkspire.example.org";

class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    // Opens the address (a web page or a "mailto:" link) with the desktop's handler; false when
    // nothing could open it.
    virtual bool Open(const std::string& address) = 0;
};

// Opens nothing.
class SilentWebBrowser : public WebBrowser {
public:
    bool Open(const std::string&) override { return false; }
};

// Records every address and answers that it opened.
class RecordingWebBrowser : public WebBrowser {
public:
    bool Open(const std::string& address) override
    {
        addresses.push_back(address);
        return true;
    }
    const std::vector<std::string>& Addresses() const { return addresses; }
    void Clear() { addresses.clear(); }

private:
    std::vector<std::string> addresses;
};

// Installs a browser (null: the silent one) and returns the one it replaces.
WebBrowser* SetWebBrowser(WebBrowser* browser);
WebBrowser& GetWebBrowser();

// Opens the address through the installed browser; false for null or empty text.
bool OpenURL(const char* address);
// The address of one page of the web site: the site, the page name, the suffix when one is
// given, ".html?" and the query. "" for a null or empty name.
std::string WebPageAddress(const char* name, const char* suffix = nullptr);
// Opens that page; false for a null name.
bool OpenWebPage(const char* name, const char* suffix = nullptr);

// Installs a recording browser for the life of the object (tests).
using ScopedWebBrowser = ScopedPort<RecordingWebBrowser, &SetWebBrowser>;

} // namespace platform
