// The help book: HTML pages under "Resources/help/", shown in one viewer window. An anchor
// names the page "help/<anchor>.html" when it exists, else the place "<anchor>" of
// "help/index.html".
#pragma once

#include <string>

namespace platform::qt {

class HelpViewer {
public:
    static void ShowAnchor(const char* anchor);
    // The anchor asked for last ("" before any).
    static const std::string& LastAnchor();
    // Closes and destroys the viewer window.
    static void Shutdown();
};

} // namespace platform::qt
