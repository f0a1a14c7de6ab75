// The desktop's handlers for web pages and mail links (the user's browser and mail program).
#pragma once

#include "platform/WebBrowser.h"

namespace platform {

class QtWebBrowser : public WebBrowser {
public:
    bool Open(const std::string& address) override;
};

// Installs one process-wide QtWebBrowser.
void InstallQtWebBrowser();

} // namespace platform
