#include "app/kovStatusPanes.h"

#include <QLabel>
#include <QStatusBar>
#include <QWidget>

#include "library/ui/clStatusBar.h"
#include "library/ui/clWindow.h"

namespace {
clStatusBar* MakeStatusBar(clWindow& window, const char* barName, const char* textName)
{
    QWidget* root = window.GetWindow();
    if (root == nullptr)
        throw "clStatusBar::SetView";
    auto* bar = new clStatusBar(window);
    if (!bar->SetView(root->findChild<QWidget*>(barName), root->findChild<QLabel*>(textName))) {
        delete bar;
        throw "clStatusBar::SetView";
    }
    return bar;
}

constexpr const char* kTimeTemplate = " 00:00.0";

// The window's status area that holds a bar's view, or null.
QStatusBar* StatusAreaOf(const clStatusBar& bar)
{
    for (QWidget* widget = bar.GetBar(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<QStatusBar*>(widget))
            return area;
    }
    return nullptr;
}
} // namespace

void kovStatusPanes::Create(clWindow& mainWindow, clWindow& playWindow)
{
    Delete();
    mainBar = MakeStatusBar(mainWindow, "info", "text");
    try {
        playBar = MakeStatusBar(playWindow, "status", "hint");
    } catch (...) {
        Delete();
        throw;
    }
    mainBar->Layout(0, 0);
    playBar->Layout(0, 0);
}

void kovStatusPanes::Delete()
{
    delete playBar;
    playBar = nullptr;
    delete mainBar;
    mainBar = nullptr;
}

void kovStatusPanes::Clear()
{
    if (playBar != nullptr)
        playBar->Destroy();
}

void kovStatusPanes::AddTimeField()
{
    if (playBar != nullptr)
        playBar->SetTrailingField(kTimeTemplate);
    SetTimeText(kTimeTemplate);
}

void kovStatusPanes::AddPane(const char* text)
{
    if (playBar == nullptr || text == nullptr)
        return;
    const uint32_t pane = playBar->GetFieldCount();
    playBar->AddField(text);
    playBar->SetFieldText(pane, text);
}

void kovStatusPanes::SetTimeText(const char* text)
{
    if (playBar != nullptr)
        playBar->SetTrailingText(text);
}

void kovStatusPanes::SetPaneText(uint32_t pane, const char* text)
{
    if (playBar == nullptr || text == nullptr || pane >= playBar->GetFieldCount())
        return;
    playBar->SetFieldText(pane, text);
}

void kovStatusPanes::SetInfoText(const char* text)
{
    if (text == nullptr)
        return;
    if (mainBar != nullptr)
        mainBar->SetText(text);
    if (playBar != nullptr)
        playBar->SetText(text);
}

void kovStatusPanes::ShowPlayBar(bool shown)
{
    if (playBar == nullptr)
        return;
    playBar->Layout(0, 0);
    if (shown)
        playBar->Show();
    else
        playBar->Hide();
    // The area goes with the bar: an empty area would keep its strip of the window from the
    // table.
    if (QStatusBar* area = StatusAreaOf(*playBar))
        area->setVisible(shown);
}
