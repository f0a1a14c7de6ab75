// clMenu: the wrapper of one menu, as a rule a submenu of the application's main menu found
// by the title or the position of its item in the menu bar. Items are found by their titles
// (the first item with the title, as the player reads it: without mnemonic marks) and by their
// positions; separators and hidden items count as positions. The program finds its own items by
// their selectors, the commands they send, which do not change with the wording of a title or
// the order of a menu. The main menu is the menu bar of
// the window in front of the player: the application makes a window's menu bar the main menu
// with SetMainMenuFrom.
//
// Every operation does nothing, or answers null, false, 0 or -1, when the wrapper holds no
// menu, a title is null (or not UTF-8) or no item has it, or an index lies outside the menu.
//
// Check marks belong to the program: an item the player chooses keeps its mark as the program
// last set it, and the program's action handler is the only one to change it.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>

class QAction;
class QContextMenuEvent;
class QMenuBar;
class QMouseEvent;
class QPoint;
class QWidget;
class clWindow;

class clMenu {
public:
    clMenu();
    // The throwing forms: "clMenu::Initialize" when the menu is not found.
    explicit clMenu(QMenu* menu);
    // The submenu of the main menu's item at the index.
    explicit clMenu(int index);
    // The submenu of the main menu's item with the title.
    explicit clMenu(const char* title);
    explicit clMenu(const QString& title);
    // Item inner of the submenu of main-menu item outer, and the same by titles.
    clMenu(int outer, int inner);
    clMenu(const char* outer, const char* inner);
    clMenu(const QString& outer, const QString& inner);
    ~clMenu();

    clMenu(const clMenu&) = delete;
    clMenu& operator=(const clMenu&) = delete;

    // The same finds as the constructors, giving false instead of throwing. A two-step find
    // whose outer menu was found but not its inner one is false and holds the outer menu.
    bool Initialize(QMenu* menu);
    bool Initialize(int index);
    bool Initialize(int outer, int inner);
    bool Initialize(const char* title);
    bool Initialize(const QString& title);
    bool Initialize(const char* outer, const char* inner);
    bool Initialize(const QString& outer, const QString& inner);

    // The property holding an item's selector ("Undo:"): the items made here carry it, and so
    // do the application's.
    static constexpr const char* kSelectorProperty = "selector";

    QMenu* GetMenu() const { return menu; }
    int GetCount() const;

    QAction* FindItem(const char* title) const;
    QAction* FindItem(const QString& title) const;
    QAction* GetItemAt(int index) const;
    // The first item of this menu, or else of its submenus, that sends the selector.
    QAction* FindItemWithSelector(const char* selector) const;
    // -1 for a missing item, or one that is not in this menu.
    int IndexOfItem(const QAction* item) const;
    int IndexOfItemWithTitle(const char* title) const;
    int IndexOfItemWithTitle(const QString& title) const;
    // The title as the player reads it; a null string for a missing item.
    QString GetItemTitle(int index) const;
    // The title as UTF-8, cut to fit without splitting a character and terminated; false for a
    // null buffer, size 0 or a missing item.
    bool GetItemTitle(int index, char* buffer, int size) const;

    void EnableItem(const char* title, bool enable = true);
    void EnableItem(const QString& title, bool enable = true);
    void EnableItemAt(int index, bool enable = true);
    void DisableItem(const char* title) { EnableItem(title, false); }
    void DisableItem(const QString& title) { EnableItem(title, false); }
    void DisableItemAt(int index) { EnableItemAt(index, false); }
    void HideItem(const char* title, bool hide = true);
    void HideItem(const QString& title, bool hide = true);
    void HideItemAt(int index, bool hide = true);
    void ShowItem(const char* title) { HideItem(title, false); }
    void ShowItem(const QString& title) { HideItem(title, false); }
    void ShowItemAt(int index) { HideItemAt(index, false); }
    void CheckItem(const char* title, bool check = true);
    void CheckItem(const QString& title, bool check = true);
    void CheckItemAt(int index, bool check = true);
    void RemoveItem(const char* title);
    void RemoveItem(const QString& title);
    void RemoveItemAt(int index);

    // Building. The action is the name of the delegate's action ("Undo:"); choosing the item
    // sends it to the application delegate.
    void AddItem(const char* title, const char* action);
    void AddItem(const QString& title, const char* action);
    void AddSeparator();
    // index runs from 0 to GetCount(); others are refused.
    void InsertItem(int index, const char* title, const char* action);
    void InsertItem(int index, const QString& title, const char* action);
    // An item in the mixed state (neither checked nor unchecked).
    void InsertMixedItem(int index, const char* title, const char* action);
    void InsertMixedItem(int index, const QString& title, const char* action);
    void InsertSeparator(int index);
    void RemoveAll();
    void RemoveLastItem();

    // A found item, in whichever menu shows it; nothing for a null item.
    static void SetItemChecked(QAction* item, bool check);
    static void RemoveFromItsMenus(QAction* item);

    // Item state as the player sees it; false for a missing item.
    bool IsItemEnabled(const char* title) const;
    bool IsItemChecked(const char* title) const;
    bool IsItemEnabledAt(int index) const;
    bool IsItemHiddenAt(int index) const;
    // 1 checked, 0 unchecked, -1 mixed; 0 for a missing item.
    static int GetItemState(const QAction* item);

    // Application menu operations. The main menu is a window's menu bar; a null one changes
    // nothing.
    static void SetMainMenu(QMenuBar* menuBar);
    static QMenuBar* GetMainMenu();
    // The main menu's item that sends the selector, in whichever of its menus; null when none.
    static QAction* FindMainMenuItem(const char* selector);
    // Makes the window's menu bar the main menu; nothing when the window or its bar is missing.
    static void SetMainMenuFrom(clWindow& window);
    static void SetMainMenuFrom(QWidget* window);
    // Shows the menu as a context menu at the event's place; nothing unless all three are
    // present. A modal run: the test responder answers it (a Dialog answer whose action gets
    // the menu, and may trigger one of its items).
    static void PopUpContextMenu(QMenu* menu, const QContextMenuEvent* event, QWidget* view);
    static void PopUpContextMenu(QMenu* menu, const QMouseEvent* event, QWidget* view);
    // The same at a place on the screen.
    static void PopUpAt(QMenu* menu, const QPoint& global);

private:
    QAction* MakeItem(const QString& title, const char* action);

    QPointer<QMenu> menu; // not owned: menus belong to their window's menu bar
};

// Makes the window's menu bar the application's main menu (clMenu::SetMainMenuFrom).
void SetMainMenuFrom(clWindow& window);
