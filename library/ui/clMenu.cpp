#include "library/ui/clMenu.h"

#include <string>

#include <QAction>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "library/ui/clActionTarget.h"
#include "library/ui/clText.h"
#include "library/ui/clWindow.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"

namespace {
QPointer<QMenuBar> gMainMenu;

// The state the program gave an item (1, 0 or -1); the check mark shows it.
constexpr const char* kStateProperty = "clMenuState";

// A title as the player reads it: single "&" mnemonic marks dropped, "&&" read as "&".
QString PlainTitle(const QAction* action)
{
    const QString text = action->text();
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                plain += text[++i];
            continue;
        }
        plain += text[i];
    }
    return plain;
}

QAction* FindIn(const QWidget* owner, const QString& title)
{
    if (owner == nullptr)
        return nullptr;
    for (QAction* action : owner->actions()) {
        if (!action->isSeparator() && PlainTitle(action) == title)
            return action;
    }
    return nullptr;
}

// Depth first, a menu's own items before its submenus'.
QAction* FindWithSelector(const QWidget* owner, const QString& selector, int depth = 0)
{
    // A menu can be put inside itself: the search stops at a depth no real menu reaches. An
    // empty selector would match every item that has none.
    if (owner == nullptr || selector.isEmpty() || depth > 8)
        return nullptr;
    const QList<QAction*> actions = owner->actions();
    for (QAction* action : actions) {
        if (action->property(clMenu::kSelectorProperty).toString() == selector)
            return action;
    }
    for (QAction* action : actions) {
        if (QAction* found = FindWithSelector(action->menu(), selector, depth + 1))
            return found;
    }
    return nullptr;
}

QAction* ActionAt(const QWidget* owner, int index)
{
    if (owner == nullptr || index < 0)
        return nullptr;
    const QList<QAction*> actions = owner->actions();
    return index < actions.size() ? actions.at(index) : nullptr;
}

QMenu* SubmenuAt(const QWidget* owner, int index)
{
    QAction* item = ActionAt(owner, index);
    return item != nullptr ? item->menu() : nullptr;
}

QMenu* SubmenuWithTitle(const QWidget* owner, const QString& title)
{
    QAction* item = FindIn(owner, title);
    return item != nullptr ? item->menu() : nullptr;
}

// Sets the state the program chose. A checkable QAction flips its own mark when the player
// chooses it; the first time an item is given a state it learns to put the program's state
// back before its action runs, so the program's handler stays the only one that changes it.
void SetState(QAction* item, int state)
{
    if (!item->property(kStateProperty).isValid()) {
        QObject::connect(item, &QAction::toggled, item, [item](bool) {
            const bool wanted = item->property(kStateProperty).toInt() == 1;
            if (item->isChecked() != wanted) {
                const QSignalBlocker blocker(item);
                item->setChecked(wanted);
            }
        });
    }
    item->setProperty(kStateProperty, state);
    item->setCheckable(true);
    const QSignalBlocker blocker(item);
    item->setChecked(state == 1);
}
} // namespace

// --- construction ----------------------------------------------------------------------------

clMenu::clMenu() = default;

clMenu::clMenu(QMenu* newMenu)
{
    if (!Initialize(newMenu))
        throw "clMenu::Initialize";
}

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

clMenu::clMenu(const QString& title)
{
    if (!Initialize(title))
        throw "clMenu::Initialize";
}

clMenu::clMenu(int outer, int inner)
{
    if (!Initialize(outer, inner))
        throw "clMenu::Initialize";
}

clMenu::clMenu(const char* outer, const char* inner)
{
    if (!Initialize(outer, inner))
        throw "clMenu::Initialize";
}

clMenu::clMenu(const QString& outer, const QString& inner)
{
    if (!Initialize(outer, inner))
        throw "clMenu::Initialize";
}

clMenu::~clMenu() { menu = nullptr; }

bool clMenu::Initialize(QMenu* newMenu)
{
    menu = newMenu;
    return menu != nullptr;
}

bool clMenu::Initialize(int index)
{
    menu = SubmenuAt(gMainMenu.data(), index);
    return menu != nullptr;
}

bool clMenu::Initialize(int outer, int inner)
{
    if (!Initialize(outer))
        return false;
    QMenu* submenu = SubmenuAt(menu.data(), inner);
    if (submenu == nullptr)
        return false;
    menu = submenu;
    return true;
}

bool clMenu::Initialize(const char* title)
{
    const auto text = ui::FromUtf8(title);
    if (!text) {
        menu = nullptr;
        return false;
    }
    return Initialize(*text);
}

bool clMenu::Initialize(const QString& title)
{
    menu = title.isNull() ? nullptr : SubmenuWithTitle(gMainMenu.data(), title);
    return menu != nullptr;
}

bool clMenu::Initialize(const char* outer, const char* inner)
{
    const auto outerText = ui::FromUtf8(outer);
    const auto innerText = ui::FromUtf8(inner);
    if (!outerText || !innerText) {
        menu = nullptr;
        return false;
    }
    return Initialize(*outerText, *innerText);
}

bool clMenu::Initialize(const QString& outer, const QString& inner)
{
    if (inner.isNull() || !Initialize(outer))
        return false;
    QMenu* submenu = SubmenuWithTitle(menu.data(), inner);
    if (submenu == nullptr)
        return false;
    menu = submenu;
    return true;
}

// --- items -------------------------------------------------------------------------------------

int clMenu::GetCount() const
{
    return menu != nullptr ? static_cast<int>(menu->actions().size()) : 0;
}

QAction* clMenu::FindItem(const char* title) const
{
    const auto text = ui::FromUtf8(title);
    return text ? FindItem(*text) : nullptr;
}

QAction* clMenu::FindItem(const QString& title) const
{
    return title.isNull() ? nullptr : FindIn(menu.data(), title);
}

QAction* clMenu::GetItemAt(int index) const { return ActionAt(menu.data(), index); }

QAction* clMenu::FindItemWithSelector(const char* selector) const
{
    return selector == nullptr ? nullptr
                               : FindWithSelector(menu.data(), QString::fromLatin1(selector));
}

int clMenu::IndexOfItem(const QAction* item) const
{
    if (menu == nullptr || item == nullptr)
        return -1;
    return static_cast<int>(menu->actions().indexOf(const_cast<QAction*>(item)));
}

int clMenu::IndexOfItemWithTitle(const char* title) const { return IndexOfItem(FindItem(title)); }

int clMenu::IndexOfItemWithTitle(const QString& title) const
{
    return IndexOfItem(FindItem(title));
}

QString clMenu::GetItemTitle(int index) const
{
    QAction* item = GetItemAt(index);
    return item != nullptr ? PlainTitle(item) : QString();
}

bool clMenu::GetItemTitle(int index, char* buffer, int size) const
{
    QAction* item = GetItemAt(index);
    if (item == nullptr || buffer == nullptr || size <= 0)
        return false;
    return ui::CopyUtf8(PlainTitle(item), buffer, static_cast<std::size_t>(size));
}

void clMenu::EnableItem(const char* title, bool enable)
{
    if (QAction* item = FindItem(title))
        item->setEnabled(enable);
}

void clMenu::EnableItem(const QString& title, bool enable)
{
    if (QAction* item = FindItem(title))
        item->setEnabled(enable);
}

void clMenu::EnableItemAt(int index, bool enable)
{
    if (QAction* item = GetItemAt(index))
        item->setEnabled(enable);
}

void clMenu::HideItem(const char* title, bool hide)
{
    if (QAction* item = FindItem(title))
        item->setVisible(!hide);
}

void clMenu::HideItem(const QString& title, bool hide)
{
    if (QAction* item = FindItem(title))
        item->setVisible(!hide);
}

void clMenu::HideItemAt(int index, bool hide)
{
    if (QAction* item = GetItemAt(index))
        item->setVisible(!hide);
}

void clMenu::CheckItem(const char* title, bool check)
{
    if (QAction* item = FindItem(title))
        SetState(item, check ? 1 : 0);
}

void clMenu::CheckItem(const QString& title, bool check)
{
    if (QAction* item = FindItem(title))
        SetState(item, check ? 1 : 0);
}

void clMenu::CheckItemAt(int index, bool check)
{
    if (QAction* item = GetItemAt(index))
        SetState(item, check ? 1 : 0);
}

void clMenu::RemoveItem(const char* title)
{
    if (QAction* item = FindItem(title))
        RemoveItemAt(IndexOfItem(item));
}

void clMenu::RemoveItem(const QString& title)
{
    if (QAction* item = FindItem(title))
        RemoveItemAt(IndexOfItem(item));
}

void clMenu::SetItemChecked(QAction* item, bool check)
{
    if (item != nullptr)
        SetState(item, check ? 1 : 0);
}

void clMenu::RemoveFromItsMenus(QAction* item)
{
    if (item == nullptr)
        return;
    for (QObject* owner : item->associatedObjects()) {
        if (auto* shown = qobject_cast<QMenu*>(owner)) {
            clMenu holder(shown);
            holder.RemoveItemAt(holder.IndexOfItem(item));
        }
    }
}

void clMenu::RemoveItemAt(int index)
{
    QAction* item = GetItemAt(index);
    if (item == nullptr)
        return;
    menu->removeAction(item);
    // Items the menu made itself go with it; those of the window resource stay with their
    // window, which may show them elsewhere.
    if (item->parent() == menu)
        item->deleteLater();
}

// --- building ----------------------------------------------------------------------------------

QAction* clMenu::MakeItem(const QString& title, const char* action)
{
    auto* item = new QAction(title, menu.data());
    item->setProperty(kSelectorProperty, QString::fromLatin1(action));
    QObject::connect(item, &QAction::triggered, item, [item, name = std::string(action)] {
        if (gAppDelegate != nullptr)
            gAppDelegate->Perform(name.c_str(), item);
    });
    return item;
}

void clMenu::AddItem(const char* title, const char* action)
{
    if (const auto text = ui::FromUtf8(title))
        AddItem(*text, action);
}

void clMenu::AddItem(const QString& title, const char* action)
{
    if (menu == nullptr || title.isNull() || action == nullptr)
        return;
    menu->addAction(MakeItem(title, action));
}

void clMenu::AddSeparator()
{
    if (menu != nullptr)
        menu->addSeparator();
}

void clMenu::InsertItem(int index, const char* title, const char* action)
{
    if (const auto text = ui::FromUtf8(title))
        InsertItem(index, *text, action);
}

void clMenu::InsertItem(int index, const QString& title, const char* action)
{
    if (menu == nullptr || title.isNull() || action == nullptr || index < 0 || index > GetCount())
        return;
    menu->insertAction(GetItemAt(index), MakeItem(title, action));
}

void clMenu::InsertMixedItem(int index, const char* title, const char* action)
{
    if (const auto text = ui::FromUtf8(title))
        InsertMixedItem(index, *text, action);
}

void clMenu::InsertMixedItem(int index, const QString& title, const char* action)
{
    const int count = GetCount();
    InsertItem(index, title, action);
    if (GetCount() > count)
        SetState(GetItemAt(index), -1);
}

void clMenu::InsertSeparator(int index)
{
    if (menu == nullptr || index < 0 || index > GetCount())
        return;
    menu->insertSeparator(GetItemAt(index));
}

void clMenu::RemoveAll()
{
    if (menu != nullptr)
        menu->clear();
}

void clMenu::RemoveLastItem()
{
    if (GetCount() > 0)
        RemoveItemAt(GetCount() - 1);
}

// --- state -------------------------------------------------------------------------------------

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

bool clMenu::IsItemHiddenAt(int index) const
{
    QAction* item = GetItemAt(index);
    return item != nullptr && !item->isVisible();
}

int clMenu::GetItemState(const QAction* item)
{
    if (item == nullptr)
        return 0;
    const QVariant state = item->property(kStateProperty);
    if (state.isValid())
        return state.toInt();
    return item->isChecked() ? 1 : 0;
}

// --- application menu --------------------------------------------------------------------------

void clMenu::SetMainMenu(QMenuBar* menuBar)
{
    if (menuBar != nullptr)
        gMainMenu = menuBar;
}

QMenuBar* clMenu::GetMainMenu() { return gMainMenu.data(); }

QAction* clMenu::FindMainMenuItem(const char* selector)
{
    return selector == nullptr ? nullptr
                               : FindWithSelector(gMainMenu.data(), QString::fromLatin1(selector));
}

void clMenu::SetMainMenuFrom(clWindow& window) { SetMainMenuFrom(window.GetWindow()); }

void clMenu::SetMainMenuFrom(QWidget* window)
{
    if (window == nullptr)
        return;
    QMenuBar* menuBar = nullptr;
    // menuBar() would make a bar for a window without one.
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window))
        menuBar = qobject_cast<QMenuBar*>(mainWindow->menuWidget());
    if (menuBar == nullptr)
        menuBar = window->findChild<QMenuBar*>();
    SetMainMenu(menuBar);
}

void clMenu::PopUpContextMenu(QMenu* menu, const QContextMenuEvent* event, QWidget* view)
{
    if (menu != nullptr && event != nullptr && view != nullptr)
        PopUpAt(menu, event->globalPos());
}

void clMenu::PopUpContextMenu(QMenu* menu, const QMouseEvent* event, QWidget* view)
{
    if (menu != nullptr && event != nullptr && view != nullptr)
        PopUpAt(menu, event->globalPosition().toPoint());
}

void clMenu::PopUpAt(QMenu* menu, const QPoint& global)
{
    if (menu == nullptr)
        return;
    platform::ModalRunScope scope;
    if (platform::ModalResponder::IsInstalled()) {
        platform::ModalAnswer answer;
        const bool answered = platform::ModalResponder::Take(platform::ModalKind::Dialog, answer);
        platform::ModalResponder::Record(platform::ModalKind::Dialog, "ContextMenu", answered);
        if (answered && answer.act)
            answer.act(menu);
        return;
    }
    menu->exec(global);
}

void SetMainMenuFrom(clWindow& window) { clMenu::SetMainMenuFrom(window); }
