#include "library/ui/clListBox.h"

#include <algorithm>

#include <QTableView>

#include "library/ui/clText.h"

// --- clListBox -----------------------------------------------------------------------------

clListBox::clListBox(QTableView* view)
{
    if (!Attach(view))
        throw "clListBox::Initialize";
}

clListBox::~clListBox()
{
    // The view stops asking before the rows go.
    Detach();
    rows.clear();
}

bool clListBox::Attach(QTableView* view)
{
    if (view == nullptr)
        return false;
    rows.clear();
    if (!clTableView::Attach(view))
        return false;
    SetDataSource();
    return true;
}

void clListBox::Refresh()
{
    if (!Bound())
        return;
    rows.clear();
    Reload();
}

bool clListBox::AddString(const char* text, int32_t* count)
{
    auto converted = ui::FromUtf8(text);
    return converted && AddString(*converted, count);
}

bool clListBox::AddString(const QString& text, int32_t* count)
{
    if (!Bound() || text.isNull())
        return false;
    rows.append(text);
    if (count != nullptr)
        *count = static_cast<int32_t>(rows.size());
    Reload();
    return true;
}

void clListBox::DeleteString(int32_t index)
{
    if (!Bound() || index < 0 || index >= rows.size())
        return;
    rows.removeAt(index);
    Reload();
}

bool clListBox::SelectString(const char* text)
{
    auto converted = ui::FromUtf8(text);
    return converted && SelectString(*converted);
}

bool clListBox::SelectString(const QString& text)
{
    if (!Bound() || text.isNull())
        return false;
    const auto index = rows.indexOf(text);
    if (index < 0)
        return false;
    SelectRow(static_cast<int32_t>(index), false);
    return true;
}

void clListBox::SetCurSel(int32_t index)
{
    if (Bound() && index >= 0 && index < rows.size())
        SelectRow(index, false);
}

bool clListBox::GetCurSel(int32_t& index) const
{
    if (!Bound())
        return false;
    index = GetSelectedRow();
    return index >= 0;
}

QString clListBox::GetSelString() const { return GetString(GetSelectedRow()); }

bool clListBox::GetSelText(char* buffer, int length) const
{
    return GetText(GetSelectedRow(), buffer, length);
}

QString clListBox::GetString(int32_t index) const
{
    if (!Bound() || index < 0 || index >= rows.size())
        return QString();
    return rows.at(index);
}

bool clListBox::GetText(int32_t index, char* buffer, int length) const
{
    const QString text = GetString(index);
    if (text.isNull() || buffer == nullptr || length <= 0)
        return false;
    return ui::CopyUtf8(text, buffer, static_cast<std::size_t>(length));
}

int32_t clListBox::GetCount() const { return Bound() ? static_cast<int32_t>(rows.size()) : 0; }

int32_t clListBox::GetRowCount() { return GetCount(); }

std::unique_ptr<clCell> clListBox::CreateCell(int32_t row, const QString& column)
{
    (void)column;
    if (row < 0 || row >= rows.size())
        return nullptr;
    return std::make_unique<clCell>(rows.at(row));
}

bool clListBox::FillCell(int32_t row, const QString& column, clCell& cell)
{
    (void)column;
    if (row < 0 || row >= rows.size())
        return false;
    SetText(&cell, rows.at(row));
    return true;
}

// --- clMultiSelectListBox ------------------------------------------------------------------

clMultiSelectListBox::clMultiSelectListBox(QTableView* view)
{
    if (!Attach(view))
        throw "clMultiSelectListBox::Initialize";
}

void clMultiSelectListBox::SelectAll() { SelectAllRows(); }
void clMultiSelectListBox::DeselectAll() { DeselectAllRows(); }
void clMultiSelectListBox::Select(int32_t index) { SelectRow(index, true); }

void clMultiSelectListBox::SelectRange(int32_t first, int32_t last)
{
    SelectRows(first, last, true);
}

void clMultiSelectListBox::Deselect(int32_t index)
{
    if (index >= 0)
        DeselectRows(index, index);
}

void clMultiSelectListBox::DeselectRange(int32_t first, int32_t last) { DeselectRows(first, last); }

int32_t clMultiSelectListBox::GetSelCount() const
{
    return static_cast<int32_t>(SelectedRows().size());
}

int32_t clMultiSelectListBox::GetSelItems(int32_t maxCount, int32_t* items) const
{
    if (maxCount <= 0 || items == nullptr)
        return 0;
    const std::vector<int32_t> selected = SelectedRows();
    const auto count = std::min<std::size_t>(selected.size(), static_cast<std::size_t>(maxCount));
    std::copy_n(selected.begin(), count, items);
    return static_cast<int32_t>(count);
}
