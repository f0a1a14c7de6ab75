// kovStatusPanes: the two status bars of the interface, the main window's and the play
// window's, and what the pages write to them: the message text, numbered panes and the trailing
// time field. Every write is ignored while its bar does not exist.
#pragma once

#include <cstdint>

class clStatusBar;
class clWindow;

class kovStatusPanes {
public:
    kovStatusPanes() = default;
    ~kovStatusPanes() { Delete(); }
    kovStatusPanes(const kovStatusPanes&) = delete;
    kovStatusPanes& operator=(const kovStatusPanes&) = delete;

    // Makes both bars and binds them to their views ("info" and "text" in the main window,
    // "status" and "hint" in the play window); throws "clStatusBar::SetView" when a view is
    // missing, with neither bar left.
    void Create(clWindow& mainWindow, clWindow& playWindow);
    void Delete();
    clStatusBar* GetMain() const { return mainBar; }
    clStatusBar* GetPlay() const { return playBar; }

    // The play bar's panes and time field.
    void Clear();
    void AddTimeField();
    void AddPane(const char* text);
    void SetTimeText(const char* text);
    // Nothing for a pane at or beyond the pane count, or a null text.
    void SetPaneText(uint32_t pane, const char* text);
    // The message text of both bars; nothing for a null text.
    void SetInfoText(const char* text);
    // Lays the play bar out again and shows or hides it.
    void ShowPlayBar(bool shown);

private:
    clStatusBar* mainBar = nullptr;
    clStatusBar* playBar = nullptr;
};
