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
    // The file of the page the anchor names, "" when it names none (the viewer then shows the
    // place of that name in the index). An anchor is a plain name: one that reaches into
    // another folder names no page.
    static std::string PageOf(const char* anchor);
    // Closes and destroys the viewer window.
    static void Shutdown();
};

} // namespace platform::qt
