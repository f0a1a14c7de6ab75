#include "library/ui/clTabControl.h"

#include <QVariant>

#include "library/ui/clText.h"

namespace ui {
QString TabIdentifier(const QWidget* page)
{
    if (page == nullptr)
        return QString();
    const QVariant identifier = page->property("identifier");
    return identifier.isValid() ? identifier.toString() : page->objectName();
}
} // namespace ui

clTabControl::clTabControl(QTabWidget* newTabs)
{
    if (!Attach(newTabs))
        throw "clTabControl::Initialize";
}

clTabControl::~clTabControl() = default;

bool clTabControl::Attach(QTabWidget* newTabs)
{
    if (newTabs == nullptr)
        return false;
    tabs = newTabs;
    return true;
}

void clTabControl::AddTab(uint32_t index, const char* label)
{
    if (auto converted = ui::FromUtf8(label))
        AddTab(index, *converted);
}

void clTabControl::AddTab(uint32_t index, const QString& label)
{
    if (tabs == nullptr || label.isNull())
        return;
    auto* page = new QWidget;
    page->setProperty("identifier", label);
    if (index >= static_cast<uint32_t>(tabs->count()))
        tabs->addTab(page, label);
    else
        tabs->insertTab(static_cast<int>(index), page, label);
}

void clTabControl::RemoveTab(uint32_t index)
{
    QWidget* page = GetTab(index);
    if (page == nullptr)
        return;
    tabs->removeTab(static_cast<int>(index));
    delete page;
}

void clTabControl::RemoveAllTabs()
{
    while (GetCount() > 0)
        RemoveTab(0);
}

int clTabControl::GetCount() const { return tabs != nullptr ? tabs->count() : 0; }

void clTabControl::Redraw()
{
    if (tabs != nullptr)
        tabs->repaint();
}

void clTabControl::SelectTab(uint32_t index)
{
    if (index < static_cast<uint32_t>(GetCount()))
        tabs->setCurrentIndex(static_cast<int>(index));
}

void clTabControl::SelectTabById(const char* identifier)
{
    if (auto converted = ui::FromUtf8(identifier))
        SelectTabById(*converted);
}

void clTabControl::SelectTabById(const QString& identifier)
{
    const int32_t index = FindTab(identifier);
    if (index >= 0)
        SelectTab(static_cast<uint32_t>(index));
}

int32_t clTabControl::GetSelected() const { return tabs != nullptr ? tabs->currentIndex() : -1; }

void clTabControl::SetTabLabel(uint32_t index, const char* label)
{
    auto converted = ui::FromUtf8(label);
    if (converted && GetTab(index) != nullptr)
        tabs->setTabText(static_cast<int>(index), *converted);
}

QString clTabControl::GetTabLabel(uint32_t index) const
{
    return GetTab(index) != nullptr ? tabs->tabText(static_cast<int>(index)) : QString();
}

bool clTabControl::GetTabLabel(uint32_t index, char* buffer, int size) const
{
    if (GetTab(index) == nullptr || size <= 0)
        return false;
    return ui::CopyUtf8(GetTabLabel(index), buffer, static_cast<std::size_t>(size));
}

int32_t clTabControl::FindTab(const char* identifier) const
{
    auto converted = ui::FromUtf8(identifier);
    return converted ? FindTab(*converted) : -1;
}

int32_t clTabControl::FindTab(const QString& identifier) const
{
    if (tabs == nullptr || identifier.isNull())
        return -1;
    for (int i = 0; i < tabs->count(); ++i) {
        if (ui::TabIdentifier(tabs->widget(i)) == identifier)
            return i;
    }
    return -1;
}

QWidget* clTabControl::GetTab(uint32_t index) const
{
    if (tabs == nullptr || index >= static_cast<uint32_t>(tabs->count()))
        return nullptr;
    return tabs->widget(static_cast<int>(index));
}
