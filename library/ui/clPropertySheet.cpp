#include "library/ui/clPropertySheet.h"

#include <algorithm>

#include <QAbstractButton>
#include <QSignalBlocker>
#include <QTabWidget>

// --- clPropertyPage ------------------------------------------------------------------------

clPropertyPage::clPropertyPage(QWidget* newTabItem)
{
    if (!Initialize(newTabItem))
        throw "clPropertyPage::Initialize";
}

clPropertyPage::~clPropertyPage() = default;

bool clPropertyPage::Initialize(QWidget* newTabItem)
{
    if (newTabItem == nullptr)
        return false;
    tabItem = newTabItem;
    return true;
}

void clPropertyPage::OnInitPage(clPropertySheet& owner)
{
    applyButton = owner.GetApplyButton();
    sheet = &owner;
    wantsApply = false;
}

void clPropertyPage::EnableApply(bool enable)
{
    wantsApply = enable;
    if (sheet != nullptr)
        sheet->UpdateApplyButton();
    else if (applyButton != nullptr)
        applyButton->setEnabled(enable);
}

// --- KOVPropertySheet ----------------------------------------------------------------------

void KOVPropertySheet::WillSelectTab(QWidget* tabItem)
{
    if (sheet == nullptr || tabItem == nullptr)
        return;
    for (uint32_t i = 0; i < sheet->pageCount; ++i) {
        clPropertyPage* page = sheet->pages[i];
        if (page == nullptr || page->GetTabItem() != tabItem)
            continue;
        if (!sheet->pageInitialised[i])
            sheet->InitPage(i);
        sheet->currentPage = i;
        return;
    }
}

// --- clPropertySheet -----------------------------------------------------------------------

clPropertySheet::~clPropertySheet()
{
    QObject::disconnect(tabConnection);
    if (auto* controller = static_cast<KOVPropertySheet*>(GetController()))
        controller->SetSheet(nullptr);
    std::fill(std::begin(pages), std::end(pages), nullptr);
    std::fill(std::begin(pageInitialised), std::end(pageInitialised), 0);
}

bool clPropertySheet::Load(KOVPropertySheet* controller, const char* name, QWidget* parent)
{
    if (controller == nullptr)
        return false;
    if (name == nullptr || parent == nullptr) {
        delete controller;
        return false;
    }
    controller->SetSheet(this);
    return clSheet::Load(controller, name, parent);
}

bool clPropertySheet::Load(KOVPropertySheet* controller, const char* name, clWindow& parent)
{
    return Load(controller, name, parent.GetWindow());
}

bool clPropertySheet::SetTabView(QTabWidget* tabWidget)
{
    if (tabWidget == nullptr || !tabs.Attach(tabWidget))
        return false;
    QObject::disconnect(tabConnection);
    // The player's tab changes reach the controller; the sheet's own selections are made with
    // the tab widget's signals blocked, so that they run the selection step (with its veto).
    if (auto* controller = static_cast<KOVPropertySheet*>(GetController())) {
        QPointer<QTabWidget> watched = tabWidget;
        tabConnection = QObject::connect(tabWidget, &QTabWidget::currentChanged, controller,
                                         [controller, watched](int index) {
                                             if (watched != nullptr)
                                                 controller->WillSelectTab(watched->widget(index));
                                         });
    }
    if (pageCount > 0)
        SelectionStep();
    return true;
}

bool clPropertySheet::SetApplyButton(QAbstractButton* button)
{
    if (button == nullptr)
        return false;
    applyButton = button;
    return true;
}

void clPropertySheet::AddPage(uint32_t index, clPropertyPage* page)
{
    if (index >= kMaxPages || page == nullptr)
        return;
    pages[index] = page;
    pageInitialised[index] = 0;
    pageCount = std::max(pageCount, index + 1);
}

void clPropertySheet::AddPage(const char* identifier, clPropertyPage* page)
{
    const int32_t index = tabs.FindTab(identifier);
    if (index >= 0)
        AddPage(static_cast<uint32_t>(index), page);
}

void clPropertySheet::AddPageWithLabel(const char* label, clPropertyPage* page)
{
    if (label == nullptr || page == nullptr || tabs.GetTabView() == nullptr)
        return;
    const auto index = static_cast<uint32_t>(tabs.GetCount());
    if (index >= kMaxPages)
        return;
    {
        const QSignalBlocker block(tabs.GetTabView());
        tabs.AddTab(index, label);
    }
    // The page's tab is the new one, so that the player's picking it finds the page.
    page->Initialize(tabs.GetTab(index));
    AddPage(index, page);
}

void clPropertySheet::SelectPage(uint32_t index)
{
    if (index >= pageCount || pages[index] == nullptr)
        return;
    {
        const QSignalBlocker block(tabs.GetTabView());
        tabs.SelectTab(index);
    }
    SelectionStep();
}

void clPropertySheet::SelectPage(const char* identifier)
{
    const int32_t index = tabs.FindTab(identifier);
    if (index >= 0)
        SelectPage(static_cast<uint32_t>(index));
}

void clPropertySheet::Reset()
{
    std::fill(pageInitialised, pageInitialised + pageCount, 0);
    currentPage = kMaxPages;
    SelectionStep();
}

void clPropertySheet::UpdateApplyButton()
{
    if (applyButton == nullptr)
        return;
    bool wanted = false;
    for (uint32_t i = 0; i < pageCount; ++i)
        wanted = wanted || (pages[i] != nullptr && pageInitialised[i] && pages[i]->WantsApply());
    applyButton->setEnabled(wanted);
}

void clPropertySheet::InitPage(uint32_t index)
{
    pageInitialised[index] = 1;
    pages[index]->OnInitPage(*this);
}

void clPropertySheet::SelectionStep()
{
    const int32_t selected = tabs.GetSelected();
    if (selected < 0 || static_cast<uint32_t>(selected) >= kMaxPages ||
        static_cast<uint32_t>(selected) == currentPage)
        return;
    const auto s = static_cast<uint32_t>(selected);
    if (currentPage < kMaxPages && pageInitialised[currentPage] && pages[currentPage] != nullptr &&
        !pages[currentPage]->CheckModified()) {
        const QSignalBlocker block(tabs.GetTabView());
        tabs.SelectTab(currentPage);
        return;
    }
    if (pages[s] != nullptr && !pageInitialised[s])
        InitPage(s);
    currentPage = s;
    tabs.Redraw();
}

bool clPropertySheet::OnOK()
{
    bool applied = true;
    for (uint32_t i = 0; i < pageCount; ++i) {
        if (pages[i] != nullptr && pageInitialised[i] && !pages[i]->Apply())
            applied = false;
    }
    if (!applied)
        return false;
    return clSheet::OnOK();
}
