// The help book: HTML pages under "Resources/help/", shown in one viewer window. An anchor
// names the page "help/<anchor>.html" when it exists, else the place "<anchor>" of
// "help/index.html".
#pragma once

#include <string>

class QWidget;

namespace platform::qt {

class HelpViewer {
public:
    // Shows the page in the viewer. A viewer not yet on the screen opens beside the window it
    // is asked from (a modal window in front, else `from`, else the active window) where the
    // screen has room, else over one side of that window below its menu bar and toolbar;
    // always within the screen's available area.
    static void ShowAnchor(const char* anchor, QWidget* from = nullptr);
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
