#include "library/ui/clMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QString>

#include "library/ui/clWindow.h"

namespace {
QPointer<QMenuBar> gMainMenu;

// Titles are compared as the player reads them: without the mnemonic marks of the resource.
QString PlainTitle(const QAction* action)
{
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    return text;
}

QMenu* SubmenuAt(const QList<QAction*>& actions, int index)
{
    if (index < 0 || index >= actions.size())
        return nullptr;
    return actions.at(index)->menu();
}
} // namespace

clMenu::clMenu() = default;

clMenu::clMenu(int index)
{
    if (!Initialize(index))
        throw "clMenu::Initialize";
}

clMenu::clMenu(const char* title)
{
    if (!Initialize(title))
        throw "clMenu::Initialize";
}

clMenu::clMenu(QMenu* newMenu)
{
    if (!Initialize(newMenu))
        throw "clMenu::Initialize";
}

clMenu::~clMenu() { menu = nullptr; }

bool clMenu::Initialize(int index)
{
    menu = nullptr;
    if (gMainMenu.isNull())
        return false;
    menu = SubmenuAt(gMainMenu->actions(), index);
    return menu != nullptr;
}

bool clMenu::Initialize(int outer, int inner)
{
    if (!Initialize(outer))
        return false;
    QMenu* submenu = SubmenuAt(menu->actions(), inner);
    if (submenu == nullptr)
        return false;
    menu = submenu;
    return true;
}

bool clMenu::Initialize(const char* title)
{
    menu = nullptr;
    if (gMainMenu.isNull() || title == nullptr)
        return false;
    const QString wanted = QString::fromUtf8(title);
    for (QAction* action : gMainMenu->actions()) {
        if (PlainTitle(action) == wanted) {
            menu = action->menu();
            break;
        }
    }
    return menu != nullptr;
}

bool clMenu::Initialize(QMenu* newMenu)
{
    menu = newMenu;
    return menu != nullptr;
}

int clMenu::GetCount() const
{
    return menu != nullptr ? static_cast<int>(menu->actions().size()) : 0;
}

QAction* clMenu::FindItem(const char* title) const
{
    if (menu == nullptr || title == nullptr)
        return nullptr;
    const QString wanted = QString::fromUtf8(title);
    for (QAction* action : menu->actions()) {
        if (PlainTitle(action) == wanted)
            return action;
    }
    return nullptr;
}

QAction* clMenu::GetItemAt(int index) const
{
    if (menu == nullptr)
        return nullptr;
    const QList<QAction*> actions = menu->actions();
    if (index < 0 || index >= actions.size())
        return nullptr;
    return actions.at(index);
}

int clMenu::IndexOfItemWithTitle(const char* title) const
{
    QAction* item = FindItem(title);
    return item != nullptr ? static_cast<int>(menu->actions().indexOf(item)) : -1;
}

void clMenu::EnableItem(const char* title, bool enable)
{
    if (QAction* item = FindItem(title))
        item->setEnabled(enable);
}

void clMenu::EnableItemAt(int index, bool enable)
{
    if (QAction* item = GetItemAt(index))
        item->setEnabled(enable);
}

void clMenu::CheckItem(const char* title, bool check)
{
    if (QAction* item = FindItem(title)) {
        item->setCheckable(true);
        item->setChecked(check);
    }
}

void clMenu::CheckItemAt(int index, bool check)
{
    if (QAction* item = GetItemAt(index)) {
        item->setCheckable(true);
        item->setChecked(check);
    }
}

void clMenu::HideItem(const char* title, bool hide)
{
    if (QAction* item = FindItem(title))
        item->setVisible(!hide);
}

void clMenu::HideItemAt(int index, bool hide)
{
    if (QAction* item = GetItemAt(index))
        item->setVisible(!hide);
}

bool clMenu::IsItemEnabled(const char* title) const
{
    QAction* item = FindItem(title);
    return item != nullptr && item->isEnabled();
}

bool clMenu::IsItemChecked(const char* title) const
{
    QAction* item = FindItem(title);
    return item != nullptr && item->isChecked();
}

bool clMenu::IsItemEnabledAt(int index) const
{
    QAction* item = GetItemAt(index);
    return item != nullptr && item->isEnabled();
}

void clMenu::SetMainMenu(QMenuBar* menuBar)
{
    if (menuBar != nullptr)
        gMainMenu = menuBar;
}

QMenuBar* clMenu::GetMainMenu() { return gMainMenu.data(); }

void SetMainMenuFrom(clWindow& window)
{
    QWidget* widget = window.GetWindow();
    if (widget == nullptr)
        return;
    QMenuBar* menuBar = nullptr;
    if (auto* mainWindow = qobject_cast<QMainWindow*>(widget))
        menuBar = mainWindow->menuWidget() != nullptr ? mainWindow->menuBar() : nullptr;
    if (menuBar == nullptr)
        menuBar = widget->findChild<QMenuBar*>();
    clMenu::SetMainMenu(menuBar);
}
