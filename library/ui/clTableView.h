// clTableView: the wrapper of a table view of a loaded window resource. The view asks the
// wrapper for its rows and cells through virtual operations (GetRowCount, CreateCell, FillCell)
// and reports selection and double clicks through others (CanSelectRow, OnSelect, OnSelectNone,
// OnDoubleClick); a subclass supplies rows and reactions without any Qt code of its own.
//
// The view is a QTableView of the window resource. Its columns come from its dynamic property
// "columns", one string per column: "identifier|Title|width|sortKey|transformer", where every
// field after the identifier may be left out. An empty identifier is a column without one; a
// column without a sort key cannot be sorted by a click on its header; the transformer is
// "NSDecimalTransformer" or "NSShortDateTransformer" and formats the cell's value. A view
// without the property has one column without identifier (a list).
//
// The platform side is KOVTableView, a companion object that lives with the view: it holds the
// model that answers the view from the wrapper, a non-owning pointer back to the wrapper (null
// while unbound: no rows, no selection by the player, no double clicks) and the sort of the
// view. A selection change goes to the wrapper first (OnSelect or OnSelectNone) and then, as
// "TableSelectionChanged:" with the view as sender, to the controller of the dialog whose window
// holds the view (the view's dynamic property "action" may name another action, or "" none).
//
// Reloading keeps the selected row numbers (rows past the new end drop out) and reports a
// selection change only when the selected rows changed. Cells are never cached: every request
// of a value makes a cell (CreateCell), fills it (FillCell) and drops it. Nothing is editable.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "library/ui/clControl.h"

class QTableView;
class KOVTableView;

// What one request shows of one row in one column: a value (text, or a number or date for a
// column with a transformer) and an image.
class clCell {
public:
    clCell() = default;
    explicit clCell(const QString& text) : value(text) {}

    const QVariant& GetObjectValue() const { return value; }
    void SetObjectValue(const QVariant& newValue) { value = newValue; }
    const QImage& GetImage() const { return image; }
    void SetImage(const QImage& newImage) { image = newImage; }

private:
    QVariant value;
    QImage image;
};

class clTableView : public clControl {
public:
    clTableView() = default;
    // Detaches: the view, which its window owns, may outlive the wrapper.
    ~clTableView() override;

    // Binds the view: the view answers from this object from here on. False for a null view.
    virtual bool Attach(QTableView* view);
    // The window's table view of that name (see clOutlets.h); false, logged, when missing.
    bool Attach(QWidget* window, const char* name);
    // Lets go of the view, which then shows no rows; nothing while unbound.
    virtual void Detach();
    // Asks the view to ask for every row again.
    virtual void Refresh() { Reload(); }
    void Reload();
    // Makes the view answer from this object again (after code gave it another model).
    void SetDataSource();
    QTableView* GetTableView() const;

    // The data slots. The cell CreateCell returns belongs to the caller.
    virtual int32_t GetRowCount() { return 0; }
    virtual std::unique_ptr<clCell> CreateCell(int32_t row, const QString& column);
    virtual bool FillCell(int32_t row, const QString& column, clCell& cell);
    // Asked for rows the player selects (never for rows selected through the wrapper).
    virtual bool CanSelectRow(int32_t row)
    {
        (void)row;
        return true;
    }
    virtual void OnSelect(int32_t row) { (void)row; }
    virtual void OnSelectNone() {}
    // A double click, with the selected row; never while no row is selected.
    virtual void OnDoubleClick(int32_t row) { (void)row; }

    // The sort: one key and its direction. Setting it shows it on the column of that sort key
    // and reloads; a click on a sortable column's header sets it the same way (ascending first,
    // then flipping). Nothing for a null key or while unbound.
    void SetSort(const QString& key, bool ascending);
    void SetSort(const char* key, bool ascending);
    // The key of the sort, null when there is none; ascending is written only with a key.
    QString GetSort(bool* ascending) const;
    // The key copied into the buffer (emptied first, cut to fit, terminated); nothing for a
    // null buffer or size 0. True when there was a key.
    bool GetSort(char* buffer, int size, bool* ascending) const;

    // Columns by identifier; an identifier no column has, or an unbound view: nothing, or -1.
    void SetColumnWidth(const QString& identifier, int32_t width);
    void SetColumnWidth(const char* identifier, int32_t width);
    int32_t GetColumnWidth(const QString& identifier) const;
    int32_t GetColumnWidth(const char* identifier) const;
    // Moves the column to the display position; nothing for a position outside the columns.
    void MoveColumn(const QString& identifier, int32_t index);
    void MoveColumn(const char* identifier, int32_t index);
    // The column's display position.
    int32_t FindColumn(const QString& identifier) const;
    int32_t FindColumn(const char* identifier) const;

    // Cell setters for FillCell; nothing for a null cell or value.
    static void SetText(clCell* cell, const QString& text);
    static void SetText(clCell* cell, const char* text);
    // The image of that name among the program's resources; nothing when there is none.
    static void SetImage(clCell* cell, const QString& name);
    static void SetImage(clCell* cell, const char* name);
    // The moment that many seconds after 1 January 2001 00:00 UTC, as local short date and time.
    static void SetDate(clCell* cell, double seconds);

    // The selected row: the one selected last while it stays selected, else the highest; -1
    // when none is.
    int32_t GetSelectedRow() const;

protected:
    // Selection through the wrapper (never asked of CanSelectRow); rows outside are ignored.
    // Rows first..last, alone or added to the selection (in a view that allows one selected row,
    // last alone); nothing unless 0 <= first <= last < row count.
    void SelectRows(int32_t first, int32_t last, bool extend);
    void SelectRow(int32_t row, bool extend) { SelectRows(row, row, extend); }
    // Rows first..last that exist leave the selection.
    void DeselectRows(int32_t first, int32_t last);
    void SelectAllRows();
    void DeselectAllRows();
    std::vector<int32_t> SelectedRows() const; // ascending
    KOVTableView* Companion() const;

private:
    QPointer<QObject> companion; // the view's KOVTableView; gone with the view
};

// The companion of a table view; see the top of this file.
class KOVTableView;

namespace ui {
// The moment that many seconds after the reference date, 1 January 2001 00:00 UTC; invalid for
// a value that is not finite.
QDateTime DateFromReference(double seconds);
// The image of that name under the resource folder ("<name>", "images/<name>", with ".png"
// tried for a name without it); null when there is none.
QImage ImageNamed(const QString& name);
} // namespace ui

// Formats a column's numbers: a value's integer value (cut toward zero, saturated) as "%d";
// nothing (an invalid value) as the empty string.
class NSDecimalTransformer {
public:
    static QString TransformedValue(const QVariant& value);
    static bool AllowsReverseTransformation() { return false; }
};

// Formats a column's dates: medium date and short time of the user's locale; anything that is
// not a date as the empty string. One format for the whole process, made on first use.
class NSShortDateTransformer {
public:
    static QString TransformedValue(const QVariant& value);
    static bool AllowsReverseTransformation() { return false; }
};
