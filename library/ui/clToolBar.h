// clToolBar: the class library's window toolbar. It creates a KOVToolBar under an identifier,
// installs it in a window and answers the toolbar's questions (which items are allowed, which
// are the default set, which are selectable, the item for an identifier) through its virtual
// operations; the application's toolbars derive from it, list their identifiers and make their
// items with CreateItem, each sending its action to the application delegate.
//
// The player customises the bar (its customise item, or a right click on it, offers the allowed
// items and the default set); the arrangement and whether the bar is shown are saved in the
// preferences under the toolbar's identifier and restored when a toolbar of that identifier is
// made again. Items are QActions carrying their identifier; they never enable or disable
// themselves: only EnableItem and EnableItemById change them.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>

class QAction;
class QPoint;
class clToolBar;
class clWindow;

// The system's items, made by the toolbar itself: a fixed space, a space that takes what is
// left, the customise item and a separator.
inline constexpr const char* NSToolbarSpaceItemIdentifier = "NSToolbarSpaceItem";
inline constexpr const char* NSToolbarFlexibleSpaceItemIdentifier = "NSToolbarFlexibleSpaceItem";
inline constexpr const char* NSToolbarCustomizeToolbarItemIdentifier =
    "NSToolbarCustomizeToolbarItem";
inline constexpr const char* NSToolbarSeparatorItemIdentifier = "NSToolbarSeparatorItem";

// The platform toolbar: it asks the clToolBar it serves for its lists and items, and answers as
// unbound (empty lists, no items) when it serves none.
class KOVToolBar : public QToolBar {
public:
    explicit KOVToolBar(const QString& identifier);
    ~KOVToolBar() override;

    const QString& GetIdentifier() const { return identifier; }
    clToolBar* GetOwner() const { return owner; }
    void SetOwner(clToolBar* toolbar) { owner = toolbar; }

    // The toolbar's questions.
    QStringList AllowedItemIdentifiers() const;
    QStringList DefaultItemIdentifiers() const;
    QStringList SelectableItemIdentifiers() const;
    // A new item for the identifier (the system's items made here), or null.
    QAction* ItemForIdentifier(const QString& identifier, bool willBeInserted);

    // Builds the items from the saved arrangement, or the default one, once.
    void Load();
    // The identifiers of the items shown, in order.
    QStringList GetItemIdentifiers();
    // Customisation: each change rebuilds the items and saves the arrangement. Identifiers not
    // allowed are left out.
    void SetItemIdentifiers(const QStringList& identifiers);
    void InsertItemWithIdentifier(const QString& identifier, int index);
    void RemoveItemAt(int index);
    void UseDefaultItems();
    // The palette: the allowed items, checked when shown, and the default set; a modal run.
    // Pops up under the item that asked for it (none: under the bar's left end), or at a point.
    void RunCustomizationPalette(QAction* from = nullptr, const QPoint* at = nullptr);

    bool IsShown() const { return shown; }
    void SetShown(bool show);
    // The preference that holds the arrangement.
    QString ConfigurationKey() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The window going inactive or active again (a menu, a dialog over it) re-judges which
    // button the pointer is over.
    bool event(QEvent* event) override;
    // The pointer moving over the bar's window or leaving it (watched on the window itself,
    // whichever widget the toolkit gives the move to).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    // Each button is drawn as under the pointer only when the pointer is over it and its
    // window is the active one: a button the pointer left while a menu or a dialog held it
    // never saw the pointer go.
    void FollowPointer();
    // A button drawn as under the pointer that the pointer (at, global; null: out of the
    // window) is not over is drawn up again. The toolkit's own tracking of the widget under the
    // pointer does not know of a button marked by FollowPointer and would never tell it that
    // the pointer went.
    void LetGoOfPointer(const QPoint* at);
    void Save() const;
    QStringList Allowed(const QStringList& identifiers) const;

    QString identifier;
    clToolBar* owner = nullptr; // not owned; null: unbound
    QStringList items;
    bool loaded = false;
    bool shown = true;
};

class clToolBar {
public:
    clToolBar();
    // The throwing forms of Create: "clToolBar::Create".
    clToolBar(const QString& identifier, QWidget* window);
    clToolBar(const char* identifier, QWidget* window);
    clToolBar(const QString& identifier, clWindow& window);
    clToolBar(const char* identifier, clWindow& window);
    // Takes the toolbar out of its window and destroys it.
    virtual ~clToolBar();

    clToolBar(const clToolBar&) = delete;
    clToolBar& operator=(const clToolBar&) = delete;

    // Makes the toolbar (in place of one held) and installs it in the window when one is
    // given. False for a null identifier or one that is not UTF-8.
    bool Create(const QString& identifier, QWidget* window);
    bool Create(const char* identifier, QWidget* window);
    bool Create(const QString& identifier, clWindow& window);
    bool Create(const char* identifier, clWindow& window);

    // The lists are appended to; the caller gives them empty.
    virtual void GetAllowedItems(QStringList& identifiers);
    virtual void GetDefaultItems(QStringList& identifiers);
    virtual void GetSelectableItems(QStringList& identifiers);
    // A new item for the identifier, or null; the toolbar takes it. The base makes a plain
    // item with the identifier and nothing else.
    virtual QAction* ItemForIdentifier(const QString& identifier);

    void Show();
    void Hide();
    bool IsVisible() const;
    // Installs the toolbar in the window; nothing without both.
    void SetWindow(QWidget* window);
    void SetWindow(clWindow& window);
    // Act on whatever toolbar the window shows.
    static void ShowWindowToolbar(QWidget* window);
    static void ShowWindowToolbar(clWindow& window);
    static void HideWindowToolbar(QWidget* window);
    static void HideWindowToolbar(clWindow& window);
    static bool IsWindowToolbarVisible(QWidget* window);
    static bool IsWindowToolbarVisible(clWindow& window);

    // The first item shown with the identifier; null when none.
    QAction* FindItem(const QString& identifier) const;
    QAction* FindItem(const char* identifier) const;
    // A new item whose action goes to the application delegate; the caller owns it. Null for a
    // null identifier or action.
    static QAction* CreateItem(const QString& identifier, const char* action);
    static QAction* CreateItem(const char* identifier, const char* action);
    // The image read from the file (relative paths from the working folder, the resource
    // folder); a file that does not give an image, or the file the item already shows, leaves
    // the item as it was.
    static void SetItemImage(QAction* item, const QString& path);
    static void SetItemImage(QAction* item, const char* path);
    static void SetItemLabel(QAction* item, const QString& label);
    static void SetItemLabel(QAction* item, const char* label);
    // Nothing unless all three are present.
    static void SetItemPaletteLabel(QAction* item, const QString& label, const QString& toolTip);
    static void SetItemPaletteLabel(QAction* item, const char* label, const char* toolTip);
    static QString GetItemIdentifier(const QAction* item);
    static QString GetItemPaletteLabel(const QAction* item);
    // Nothing for an item already in the state.
    static void EnableItem(QAction* item, bool enable);
    void EnableItemById(const QString& identifier, bool enable);
    void EnableItemById(const char* identifier, bool enable);

    KOVToolBar* GetToolBar() const { return toolbar; }
    QWidget* GetWindow() const { return window; }

private:
    bool Make(const QString* identifier, QWidget* window, bool load);
    void Destroy();
    void Install();

    QPointer<KOVToolBar> toolbar; // owned
    QPointer<QWidget> window;     // not owned
};
