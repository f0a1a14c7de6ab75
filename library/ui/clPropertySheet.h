// Property sheets: a sheet dialog with a tab widget whose tabs are pages of settings, a shared
// Apply button and OK and Cancel. A page is set up the first time its tab is shown, may refuse
// to be left when the program changes the tab (CheckModified), and on OK every page that was
// set up applies its settings; pages never shown are neither asked nor applied. A page's tab is
// its page widget in the tab widget.
#pragma once

#include <cstdint>

#include <QAbstractButton>
#include <QPointer>

#include "library/ui/clDialog.h"
#include "library/ui/clTabControl.h"

class clPropertySheet;

class clPropertyPage {
public:
    clPropertyPage() = default;
    explicit clPropertyPage(QWidget* tabItem); // throws "clPropertyPage::Initialize"
    virtual ~clPropertyPage();

    clPropertyPage(const clPropertyPage&) = delete;
    clPropertyPage& operator=(const clPropertyPage&) = delete;

    // The page widget of the tab; false for null.
    bool Initialize(QWidget* tabItem);
    QWidget* GetTabItem() const { return tabItem; }

    // Takes the sheet's Apply button; a page's own form calls this first, then binds and fills
    // its controls.
    virtual void OnInitPage(clPropertySheet& sheet);
    // Whether the page may be left; pages compare their controls with the stored settings here
    // and enable Apply accordingly.
    virtual bool CheckModified() { return true; }
    // Stores the page's settings; false keeps the sheet open.
    virtual bool Apply() { return true; }

    // Whether this page has a change to apply. The sheet's one Apply button stands for every
    // page that was set up: it is enabled while any of them has one. Nothing before the page
    // was first shown.
    void EnableApply(bool enable);
    bool WantsApply() const { return wantsApply; }

private:
    friend class clPropertySheet;
    QPointer<QWidget> tabItem;
    QPointer<QAbstractButton> applyButton;
    clPropertySheet* sheet = nullptr; // the sheet that set the page up; not owned
    bool wantsApply = false;
};

class clPropertySheet;

// The sheet's controller: it follows the tab widget, so that a tab the player picks is set up.
class KOVPropertySheet : public KOVDialog {
public:
    clPropertySheet* GetSheet() const { return sheet; }
    void SetSheet(clPropertySheet* newSheet) { sheet = newSheet; }
    // A tab the player picked; pages are never asked to be left this way.
    void WillSelectTab(QWidget* tabItem);

private:
    clPropertySheet* sheet = nullptr; // not owned
};

class clPropertySheet : public clSheet {
public:
    static constexpr uint32_t kMaxPages = 16;

    clPropertySheet() = default;
    ~clPropertySheet() override;

    // False when the controller, the name or the parent is null.
    bool Load(KOVPropertySheet* controller, const char* name, QWidget* parent);
    bool Load(KOVPropertySheet* controller, const char* name, clWindow& parent);

    bool SetTabView(QTabWidget* tabs);
    bool SetApplyButton(QAbstractButton* button);
    QAbstractButton* GetApplyButton() const { return applyButton; }
    clTabControl& GetTabs() { return tabs; }

    // Stores the page at the index; nothing past the 16 pages or for a null page.
    void AddPage(uint32_t index, clPropertyPage* page);
    // The index of the tab with that identifier.
    void AddPage(const char* identifier, clPropertyPage* page);
    // A new tab with the label at the end, the page's tab.
    void AddPageWithLabel(const char* label, clPropertyPage* page);
    void SelectPage(uint32_t index);
    void SelectPage(const char* identifier);
    // Every page is set up again on its next showing; the shown page at once.
    void Reset();

    // Enables Apply while any page that was set up has a change to apply.
    void UpdateApplyButton();

    uint32_t GetPageCount() const { return pageCount; }
    uint32_t GetCurrentPage() const { return currentPage; }
    bool IsPageInitialised(uint32_t index) const
    {
        return index < kMaxPages && pageInitialised[index] != 0;
    }

    void OnInitDialog() override {}
    bool OnOK() override;
    bool OnCancel() override { return true; }

private:
    friend class KOVPropertySheet;
    void SelectionStep();
    void InitPage(uint32_t index);

    clTabControl tabs;
    uint32_t pageCount = 0;
    uint32_t currentPage = kMaxPages;
    QPointer<QAbstractButton> applyButton;
    clPropertyPage* pages[kMaxPages] = {};
    uint8_t pageInitialised[kMaxPages] = {};
    QMetaObject::Connection tabConnection;
};
