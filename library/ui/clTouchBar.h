// clTouchBar: the class library's builder of a touch bar. It makes the bar under a
// customisation identifier and fixes its lists (default, allowed and required items, the
// principal and the escape-key item) from its virtual operations; a subclass lists its items and
// makes each on request with MakeButton, whose action goes to the application delegate.
//
// Linux has no touch bar: by default this is a system without touch bars, where Create
// succeeds and makes nothing and every other operation does nothing. SetSupported(true) gives a
// bar kept in memory only (never drawn): its lists, items and their enabled states follow the
// calls as they would on a system with touch bars, so the program's use of them can be tested.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// One button of a touch bar.
struct clTouchBarItem {
    QString identifier;
    QString customizationLabel;
    QString imagePath; // the file its image was read from; empty without an image
    std::string action;
    bool enabled = true;

    // Sends the action to the application delegate, as a touch does; nothing while disabled.
    void Press();
};

// The touch bar itself, in memory.
struct clTouchBarModel {
    QString customizationIdentifier;
    QStringList defaultItems;
    QStringList allowedItems;
    QStringList requiredItems;
    QString principalItem;      // null: none
    QString escapeItem;         // null: none
    QPointer<QObject> delegate; // not owned
    bool visible = false;       // nothing shows it
    std::map<QString, std::unique_ptr<clTouchBarItem>> items;

    clTouchBarItem* ItemForIdentifier(const QString& identifier) const;
};

class clTouchBar {
public:
    clTouchBar();
    virtual ~clTouchBar();

    clTouchBar(const clTouchBar&) = delete;
    clTouchBar& operator=(const clTouchBar&) = delete;

    // Whether the system has touch bars (here: the in-memory ones); false by default.
    static void SetSupported(bool supported);
    static bool IsSupported();
    // The process-wide setting of the automatic customise menu item, as Create left it.
    static bool IsAutomaticCustomizeEnabled();

    // Releases the bar held, then (with touch bars) makes a new one and fixes its lists from
    // the virtual operations. True unless no bar could be made; the UTF-8 form is false for a
    // null or non-UTF-8 identifier.
    bool Create(const QString& identifier, bool automaticCustomize);
    bool Create(const char* identifier, bool automaticCustomize);
    void Release();
    // The object that makes the bar's items; nothing without a bar or a delegate.
    void SetDelegate(QObject* delegate);
    clTouchBarModel* Get() const { return touchBar.get(); }
    bool IsVisible() const;
    // The item the bar has made for the identifier, or null.
    clTouchBarItem* GetItem(const QString& identifier) const;

    // A button item of the bar: its image read from the file (relative to the working folder),
    // its customisation label, its action and its enabled state. Null when something is
    // missing, without touch bars or without a bar. An item made before under the identifier
    // is replaced.
    clTouchBarItem* MakeButton(const QString& identifier, const QString& imagePath,
                               const QString& label, const char* action, bool enabled);
    clTouchBarItem* AddButton(const QString& identifier, const char* imagePath, const char* label,
                              const char* action, bool enabled);
    // Act on an item the bar has made; nothing for one it has not.
    void SetItemImage(const QString& identifier, const QString& imagePath);
    void SetItemImage(const QString& identifier, const char* imagePath);
    void EnableItem(const QString& identifier, bool enable);

    // What a window showing the bar does: asks MakeItem for each default item not made yet.
    void MakeItems();

    // The lists are appended to; the caller gives them empty.
    virtual void GetDefaultItems(QStringList& identifiers);
    virtual void GetAllowedItems(QStringList& identifiers);
    virtual void GetRequiredItems(QStringList& identifiers);
    virtual QString GetPrincipalItem();
    virtual QString GetEscapeItem();
    virtual clTouchBarItem* MakeItem(const QString& identifier);

private:
    std::unique_ptr<clTouchBarModel> touchBar;
};
