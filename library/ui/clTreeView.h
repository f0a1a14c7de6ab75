// Tree views: clTreeView wraps an outline of KOVTreeView whose rows come from a tree of items
// that the owner builds. The view keeps its own tree controller: the content (top-level items,
// each with the children under its "list"), one sort descriptor applied to the children of
// every node, and the arranged tree of nodes the rows show. Rows are addressed by index paths
// (one row number per level). The wrapper reports clicks, double clicks, expansion, collapse
// and selection changes through its virtual operations, so a subclass reacts to them without
// platform code. An item is a leaf when its "leaf" value is true; every other item is shown as a
// group row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QMenu>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTreeView>

#include "library/ui/clControl.h"

class clTreeView;

// A named picture that sorts by its order, not by its pixels: sorting by a column of such
// pictures gives back the order the items were built in.
struct clTreeImage {
    std::string file; // "castle.icns" and the like; found as a PNG of the same stem
    uint32_t order = 0;
};

// A point in time: seconds since 2001-01-01 00:00:00 UTC.
struct clTreeDate {
    double seconds = 0;
};

using clTreeValue =
    std::variant<std::monostate, bool, int64_t, double, std::string, clTreeDate, clTreeImage>;

// One item of the tree: a few keyed values and, for a group, its children.
class clTreeItem {
public:
    void Set(const char* key, clTreeValue value);
    // The value under the key; null when the item has none.
    const clTreeValue* Get(const char* key) const;
    const std::string* GetText(const char* key) const;
    // True only when the "leaf" value is true.
    bool IsLeaf() const;

    std::vector<std::shared_ptr<clTreeItem>> list; // the children ("list")

private:
    std::vector<std::pair<std::string, clTreeValue>> values;
};

using clTreeItemPtr = std::shared_ptr<clTreeItem>;
using clTreeItems = std::vector<clTreeItemPtr>;
using clIndexPath = std::vector<int>;

// The order of two values under a sort key: negative, 0 or positive. A missing value comes
// before any value; values of one kind compare by their natural order (texts literally, letter
// case counting; pictures by their order); values of different kinds by a fixed kind order.
int clCompareTreeValues(const clTreeValue* a, const clTreeValue* b);

// The frame of a cell in a row of the given frame: a row 20 points high, and the "Icon" and
// "Name" columns, keep it; in a taller row every other cell is 20 points high and centred.
QRectF clTreeCellFrame(const QRectF& frame, const QString& columnId);

// One column: its identifier, title, the item key it shows and its width.
struct clTreeColumn {
    QString identifier;
    QString title;
    std::string key;
    int width = 60;
};

// The outline view with its tree controller. Made in code or promoted in a window resource.
class KOVTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit KOVTreeView(QWidget* parent = nullptr);
    ~KOVTreeView() override;

    // The wrapper the view serves; null: unbound (the view then reports nothing).
    clTreeView* outline = nullptr;

    void SetColumns(const std::vector<clTreeColumn>& columns);
    const std::vector<clTreeColumn>& Columns() const;
    // The logical column of an identifier; -1 when none has it.
    int ColumnOf(const QString& identifier) const;

    // --- the tree controller -------------------------------------------------------------------
    // New items reset the rows; the same items again are only arranged anew.
    void SetContent(clTreeItems content);
    const clTreeItems& Content() const;
    // Arranges the nodes again from the content (lists may have changed) by the sort
    // descriptor; rows keep their expansion and selection.
    void Rearrange();
    // An empty key: no sort.
    void SetSortDescriptor(const std::string& key, bool ascending);
    // When set, rows holding rows of their own (groups) keep their order and only the rows
    // below them are sorted; by default every level is sorted.
    void SetKeepsGroupOrder(bool keep);
    const std::string& SortKey() const;
    bool SortAscending() const;

    QModelIndex IndexOfPath(const clIndexPath& path) const;
    clIndexPath PathOf(const QModelIndex& index) const;
    clTreeItemPtr ItemAt(const QModelIndex& index) const;
    clTreeItems SelectedObjects() const;
    // Whether the outline shows the item as a group row: an item that is not a leaf.
    static bool IsGroupItem(const clTreeItem* item);

    void SetRowHeight(int height);
    int RowHeight() const { return rowHeight; }
    // The menu a right click opens (not owned); null: none.
    void SetContextMenu(QMenu* menu) { contextMenu = menu; }

    // The last rows the view was asked to scroll to (tests).
    std::vector<int> scrollRequests;
    void ScrollRowToVisible(const QModelIndex& index);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Model;
    class Delegate;
    Model* treeModel = nullptr;
    int rowHeight = 20;
    QPointer<QMenu> contextMenu;
};

class clTreeView : public clControl {
public:
    clTreeView() = default;
    ~clTreeView() override;

    // False for a null view or one that is not a KOVTreeView.
    virtual bool Attach(QTreeView* view);
    virtual void Detach();
    KOVTreeView* GetTreeView() const { return outlineView; }

    // --- reports of the view (defaults: nothing) --------------------------------------------------
    virtual void OnClick(const clTreeItemPtr& item, const clIndexPath& path);
    virtual void OnDoubleClick(const clTreeItemPtr& item, const clIndexPath& path);
    virtual void OnExpand(const clTreeItemPtr& item, const clIndexPath& path);
    virtual void OnCollapse(const clTreeItemPtr& item, const clIndexPath& path);
    virtual void OnSelectionChanged(const clTreeItems& selected);

    // Selection changes are not reported while the flag (not owned) is set; null: always.
    void SetSelectionGuard(const bool* flag) { selectionGuard = flag; }
    bool SelectionGuarded() const { return selectionGuard != nullptr && *selectionGuard; }

    // --- content ------------------------------------------------------------------------------
    void SetContents(clTreeItems content);
    void ClearContents();
    void Rearrange();

    // --- nodes ----------------------------------------------------------------------------------
    void ExpandNode(const clIndexPath& path, bool expand);
    void ExpandGroup(int index, bool expand);
    void SelectNode(const clIndexPath& path);
    void SelectGroup(int index);
    bool IsExpanded(const clIndexPath& path) const;
    bool IsExpanded(int index) const;

    // --- sorting --------------------------------------------------------------------------------
    void ClearSort();
    void SetSort(const char* key, bool ascending);
    void SetSort(const QString& key, bool ascending);
    // The key of the sort descriptor (a null string when there is none) and its direction.
    QString GetSort(bool* ascending) const;
    // The key into the buffer, cut to its size and terminated; false, the buffer untouched,
    // for a null buffer, a size of 0, no view or no descriptor.
    bool GetSort(char* buffer, size_t size, bool* ascending) const;

    // --- columns and rows ---------------------------------------------------------------------
    void SetColumnWidth(const char* identifier, int32_t width);
    int32_t GetColumnWidth(const char* identifier) const;
    void MoveColumn(const char* identifier, int32_t index);
    int32_t FindColumn(const char* identifier) const;
    void SetRowHeight(uint32_t height);

private:
    QPointer<KOVTreeView> outlineView;
    const bool* selectionGuard = nullptr;
};
