// clListBox: a one-column list of text rows shown in a table view of a window resource (see
// clTableView.h); rows are addressed by 0-based index or by text. clMultiSelectListBox adds
// operations for several selected rows; whether the player may select several is the view's
// selection mode in the window resource.
//
// Every operation does nothing, or returns false, 0 or null, while the list box is unbound.
// Indexes outside the rows are ignored (the selection stays as it was).
#pragma once

#include <cstdint>

#include <QStringList>

#include "library/ui/clTableView.h"

class clListBox : public clTableView {
public:
    clListBox() = default;
    explicit clListBox(QTableView* view); // throws "clListBox::Initialize"
    ~clListBox() override;

    // Empties the rows and binds the view, which answers from them.
    bool Attach(QTableView* view) override;
    using clTableView::Attach;
    // Removes every row: this is how a list box is cleared.
    void Refresh() override;

    // Appends the row; count, when given, receives the number of rows after it. False for a
    // null text or one that is not UTF-8.
    bool AddString(const char* text, int32_t* count = nullptr);
    bool AddString(const QString& text, int32_t* count = nullptr);
    void DeleteString(int32_t index);
    // Selects the first row equal to the text, alone; false when no row is.
    bool SelectString(const char* text);
    bool SelectString(const QString& text);
    // Selects that row alone.
    void SetCurSel(int32_t index);
    // The selected row (see GetSelectedRow) into index (-1 when none); false when none is.
    bool GetCurSel(int32_t& index) const;
    // The selected row's text cut to the buffer (never splitting a character) and terminated;
    // false for a null buffer, a length of 0 or no selected row.
    bool GetSelText(char* buffer, int length) const;
    QString GetSelString() const;
    bool GetText(int32_t index, char* buffer, int length) const;
    QString GetString(int32_t index) const;
    int32_t GetCount() const;

    int32_t GetRowCount() override;
    std::unique_ptr<clCell> CreateCell(int32_t row, const QString& column) override;
    bool FillCell(int32_t row, const QString& column, clCell& cell) override;

protected:
    bool Bound() const { return GetTableView() != nullptr; }

    QStringList rows;
};

class clMultiSelectListBox : public clListBox {
public:
    clMultiSelectListBox() = default;
    explicit clMultiSelectListBox(QTableView* view); // throws "clMultiSelectListBox::Initialize"

    void SelectAll();
    void DeselectAll();
    // Adds the row to the selection.
    void Select(int32_t index);
    // Adds rows first..last to the selection; nothing unless 0 <= first <= last < count.
    void SelectRange(int32_t first, int32_t last);
    void Deselect(int32_t index);
    // Deselects rows first..last; nothing when first > last.
    void DeselectRange(int32_t first, int32_t last);
    int32_t GetSelCount() const;
    // Writes the selected rows, ascending, at most maxCount of them; returns how many it wrote
    // (0 for a maxCount of 0 or a null array).
    int32_t GetSelItems(int32_t maxCount, int32_t* items) const;
};
