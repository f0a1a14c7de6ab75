// clMenu: the wrapper of one menu, as a rule a submenu of the application's main menu found
// by the title or the position of its item in the menu bar. Items are found by their titles
// and positions. The main menu is the menu bar of the window in front of the player: the
// application makes a window's menu bar the main menu with SetMainMenuFrom.
#pragma once

class QAction;
class QMenu;
class QMenuBar;
class clWindow;

class clMenu {
public:
    clMenu();
    // The submenu of the main menu's item at the index; throws "clMenu::Initialize" when
    // there is none.
    explicit clMenu(int index);
    // The submenu of the main menu's item with the title; throws "clMenu::Initialize".
    explicit clMenu(const char* title);
    explicit clMenu(QMenu* menu);
    ~clMenu();

    clMenu(const clMenu&) = delete;
    clMenu& operator=(const clMenu&) = delete;

    // The same finds as the constructors, giving false instead of throwing.
    bool Initialize(int index);
    bool Initialize(int outer, int inner);
    bool Initialize(const char* title);
    bool Initialize(QMenu* menu);

    QMenu* GetMenu() const { return menu; }
    int GetCount() const;

    QAction* FindItem(const char* title) const;
    QAction* GetItemAt(int index) const;
    int IndexOfItemWithTitle(const char* title) const;

    void EnableItem(const char* title, bool enable);
    void EnableItemAt(int index, bool enable);
    void DisableItem(const char* title) { EnableItem(title, false); }
    void DisableItemAt(int index) { EnableItemAt(index, false); }
    void CheckItem(const char* title, bool check);
    void CheckItemAt(int index, bool check);
    void HideItem(const char* title, bool hide);
    void HideItemAt(int index, bool hide);

    // Item state as the player sees it; false for a missing item.
    bool IsItemEnabled(const char* title) const;
    bool IsItemChecked(const char* title) const;
    bool IsItemEnabledAt(int index) const;

    // Application menu operations.
    static void SetMainMenu(QMenuBar* menuBar);
    static QMenuBar* GetMainMenu();

private:
    QMenu* menu = nullptr; // not owned: menus belong to their window's menu bar
};

// Makes the window's menu bar the application's main menu; nothing when the window or its menu
// bar is missing.
void SetMainMenuFrom(clWindow& window);
