// clTabControl: the wrapper of a tab widget. A tab's identifier is the dynamic property
// "identifier" of its page widget, or the page's object name when it has none; tabs made by
// AddTab take their label as identifier.
#pragma once

#include <cstdint>

#include <QPointer>
#include <QTabWidget>

class QString;

class clTabControl {
public:
    clTabControl() = default;
    explicit clTabControl(QTabWidget* tabs); // throws "clTabControl::Initialize"
    virtual ~clTabControl();

    clTabControl(const clTabControl&) = delete;
    clTabControl& operator=(const clTabControl&) = delete;

    bool Attach(QTabWidget* tabs);
    QTabWidget* GetTabView() const { return tabs; }

    // Appended when the index is not below the number of tabs, else inserted there.
    void AddTab(uint32_t index, const char* label);
    void AddTab(uint32_t index, const QString& label);
    void RemoveTab(uint32_t index);
    void RemoveAllTabs();
    int GetCount() const;
    void Redraw();
    void SelectTab(uint32_t index); // nothing for an index past the tabs
    void SelectTabById(const char* identifier);
    void SelectTabById(const QString& identifier);
    int32_t GetSelected() const; // -1 with no tab selected
    void SetTabLabel(uint32_t index, const char* label);
    QString GetTabLabel(uint32_t index) const;
    bool GetTabLabel(uint32_t index, char* buffer, int size) const;
    int32_t FindTab(const char* identifier) const; // -1 when none
    int32_t FindTab(const QString& identifier) const;
    // The page widget of the tab; null past the tabs.
    QWidget* GetTab(uint32_t index) const;

private:
    QPointer<QTabWidget> tabs;
};

namespace ui {
QString TabIdentifier(const QWidget* page);
}
