/*
 * Builds a sorted tree of rows from keyed items, shows it in a Qt tree view and reports the user's
 * actions to a wrapper object. Content flows from clTreeView through KOVTreeView into the model,
 * which wraps each item in a node, sorts each node's children by one shared sort key and lets Qt
 * read cells through data(). User actions go the other way: Qt signals reach lambdas in the view's
 * constructor, which call the wrapper's virtual operations with an item and an index path. View
 * and wrapper point at each other, and either one clears the link when it is destroyed. A rebuild
 * replaces the nodes, so it has to run inside the model's reset or layout signals.
 */
#include "library/ui/clTreeView.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimeZone>

#include "library/ui/clText.h"
#include "platform/Folders.h"

// --- items --------------------------------------------------------------------------------------

void clTreeItem::Set(const char* key, clTreeValue value)
{
    // A null key can be neither compared with nor turned into a std::string, so the call is
    // dropped.
    if (key == nullptr)
        return;
    // A key that is already held gets its value replaced in place, which keeps keys unique. Get
    // relies on that, as it stops at the first match.
    for (auto& [name, held] : values) {
        if (name == key) {
            held = std::move(value);
            return;
        }
    }
    values.emplace_back(key, std::move(value));
}

// An empty (monostate) value counts as missing, so storing one under a key hides it from readers
// and sorts the item as if it had no value there. The pointer leads into the item's own storage: a
// later Set can change the value or move it.
const clTreeValue* clTreeItem::Get(const char* key) const
{
    if (key == nullptr)
        return nullptr;
    for (const auto& [name, held] : values) {
        if (name == key)
            return std::holds_alternative<std::monostate>(held) ? nullptr : &held;
    }
    return nullptr;
}

const std::string* clTreeItem::GetText(const char* key) const
{
    const clTreeValue* value = Get(key);
    return value != nullptr ? std::get_if<std::string>(value) : nullptr;
}

// A non-zero integer marks a leaf as well as a true bool does. A missing value, a text or a double
// leaves the item a group, so an item without a "leaf" value is shown as a group even when its
// list is empty.
bool clTreeItem::IsLeaf() const
{
    const clTreeValue* leaf = Get("leaf");
    if (leaf == nullptr)
        return false;
    if (const bool* flag = std::get_if<bool>(leaf))
        return *flag;
    if (const int64_t* number = std::get_if<int64_t>(leaf))
        return *number != 0;
    return false;
}

namespace {

// Three-way order built on < alone, so it serves integers, doubles and variant indexes alike.
template <class T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int clCompareTreeValues(const clTreeValue* a, const clTreeValue* b)
{
    // With only a missing this gives 0 - 1 = -1, with only b missing 1 - 0 = 1, and with both
    // missing 0.
    if (a == nullptr || b == nullptr)
        return (a == nullptr ? 0 : 1) - (b == nullptr ? 0 : 1);
    // Numbers of both kinds compare by value.
    auto number = [](const clTreeValue& v, double* out) {
        if (const int64_t* i = std::get_if<int64_t>(&v)) {
            *out = static_cast<double>(*i);
            return true;
        }
        if (const double* d = std::get_if<double>(&v)) {
            *out = *d;
            return true;
        }
        // A bool takes part as 0 or 1, so true equals the integer 1 and comes before 1.5.
        if (const bool* f = std::get_if<bool>(&v)) {
            *out = *f ? 1 : 0;
            return true;
        }
        return false;
    };
    double x = 0, y = 0;
    if (number(*a, &x) && number(*b, &y)) {
        // Two integers are compared as integers because a double holds them exactly only up to
        // 2^53: 9007199254740993 and 9007199254740992 would become the same double and compare as
        // equal.
        if (std::holds_alternative<int64_t>(*a) && std::holds_alternative<int64_t>(*b))
            return Order(std::get<int64_t>(*a), std::get<int64_t>(*b));
        return Order(x, y);
    }
    // Kinds that don't compare as numbers follow their position in the variant: numbers, then
    // texts, then dates, then pictures. Past this point both values hold the same kind, which the
    // std::get calls on b below depend on.
    if (a->index() != b->index())
        return Order(a->index(), b->index());
    if (const std::string* s = std::get_if<std::string>(a)) {
        const int c = s->compare(std::get<std::string>(*b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (const clTreeDate* d = std::get_if<clTreeDate>(a))
        return Order(d->seconds, std::get<clTreeDate>(*b).seconds);
    if (const clTreeImage* i = std::get_if<clTreeImage>(a))
        return Order(i->order, std::get<clTreeImage>(*b).order);
    return 0;
}

// For a column other than the two named ones, a row 30 high at y = 0 gives a cell at y = 1.5 + (30
// - 20) / 2 = 6.5 with height 20. A row lower than 20 keeps its height and is only moved down by
// 1.5.
QRectF clTreeCellFrame(const QRectF& frame, const QString& columnId)
{
    if (std::fabs(frame.height() - 20.0) < 0.001)
        return frame;
    if (columnId == QLatin1String("Icon") || columnId == QLatin1String("Name"))
        return frame;
    QRectF cell = frame;
    double y = frame.y() + 1.5;
    double height = frame.height();
    if (height > 20.0) {
        y += (height - 20.0) / 2.0;
        height = 20.0;
    }
    // setY moves the top edge and leaves the bottom where it is, which changes the height. The
    // height therefore has to be set after it.
    cell.setY(y);
    cell.setHeight(height);
    return cell;
}

// --- the tree controller and its model -------------------------------------------------------------

namespace {

// One row of the arranged tree. Model indexes carry a raw pointer to their node, so children are
// held by unique_ptr: sorting moves the pointers while the nodes keep their addresses. The parent
// link doesn't own, and row is the node's place among its parent's children, which parent() needs
// to make an index.
struct Node {
    Node* parent = nullptr;
    int row = 0;
    clTreeItemPtr item;
    std::vector<std::unique_ptr<Node>> children;
};

// The pictures of the items, loaded once per file: the named file itself when it exists,
// else the PNG of its stem among the program's icons or pictures.
QIcon IconOf(const std::string& file)
{
    static QHash<QString, QIcon> cache;
    const QString name = QString::fromStdString(file);
    auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QIcon icon;
    const QString stem = QFileInfo(name).completeBaseName();
    const QString root = QString::fromStdString(platform::ResourceFolder());
    // The first path that is a file wins. For "castle.icns" the order is the name as given, then
    // icons/castle.png, images/castle.png and castle.png under the resource folder.
    for (const QString& path : {name, root + "/icons/" + stem + ".png",
                                root + "/images/" + stem + ".png", root + "/" + stem + ".png"}) {
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            icon = QIcon(path);
            break;
        }
    }
    // A name without a file is cached too, as a null icon, so repainting doesn't search the disk
    // again. A picture that appears later under that name is not picked up while the program runs.
    cache.insert(name, icon);
    return icon;
}

// Text for the display role. Doubles get QString::number's default six significant digits, so
// 1234567.0 reads "1.23457e+06". Empty values and pictures give an empty string.
QString TextOf(const clTreeValue& value)
{
    if (const std::string* s = std::get_if<std::string>(&value))
        return QString::fromStdString(*s);
    if (const int64_t* i = std::get_if<int64_t>(&value))
        return QString::number(*i);
    if (const double* d = std::get_if<double>(&value))
        return QString::number(*d);
    if (const bool* b = std::get_if<bool>(&value))
        return *b ? QStringLiteral("1") : QStringLiteral("0");
    if (const clTreeDate* d = std::get_if<clTreeDate>(&value)) {
        // The seconds are counted from the start of 2001 in UTC and turned into local time only at
        // the end. 86400 becomes 2 January 2001, 00:00 UTC, then whatever that is on the user's
        // clock. Fractions are kept down to milliseconds.
        const QDateTime when = QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc())
                                   .addMSecs(static_cast<qint64>(d->seconds * 1000.0))
                                   .toLocalTime();
        return QLocale().toString(when, QLocale::ShortFormat);
    }
    return QString();
}

} // namespace

// Presents the nodes to Qt. The content holds the items as the owner ordered them and is not
// reordered by sorting; only the nodes are, so removing the sort key and building again brings
// back the owner's order.
class KOVTreeView::Model : public QAbstractItemModel {
public:
    explicit Model(QObject* parent) : QAbstractItemModel(parent) {}

    std::vector<clTreeColumn> columns;
    clTreeItems content;
    std::string sortKey;
    bool ascending = true;
    bool keepGroupOrder = false;
    Node root;

    // An invalid index stands for the invisible root, as Qt's models have it. A valid index must
    // come from this model and from the current set of nodes, since its pointer is used unchecked.
    Node* NodeOf(const QModelIndex& index) const
    {
        return index.isValid() ? static_cast<Node*>(index.internalPointer())
                               : const_cast<Node*>(&root);
    }

    QModelIndex IndexOf(const Node* node, int column = 0) const
    {
        if (node == nullptr || node == &root)
            return QModelIndex();
        return createIndex(node->row, column, const_cast<Node*>(node));
    }

    // Makes the nodes below the given one anew, children before parents are sorted. Clearing the
    // old children destroys the nodes that existing indexes point to, so callers wrap this in
    // reset or layout signals. The list of a leaf is ignored, and a null item still gets a row,
    // though an empty one. The lists must not lead back to an item above them, or the recursion
    // would not end.
    void Build(Node* node, const clTreeItems& items)
    {
        node->children.clear();
        node->children.reserve(items.size());
        for (const clTreeItemPtr& item : items) {
            auto child = std::make_unique<Node>();
            child->parent = node;
            child->item = item;
            if (item != nullptr && !item->IsLeaf() && !item->list.empty())
                Build(child.get(), item->list);
            node->children.push_back(std::move(child));
        }
        Sort(node);
    }

    // One child that is not a leaf is enough, whether or not it has children itself. A level that
    // mixes groups and leaves thus counts as a level of groups, and its leaves keep their order
    // too.
    static bool HoldsGroups(const Node* node)
    {
        for (const std::unique_ptr<Node>& child : node->children) {
            if (child->item != nullptr && !child->item->IsLeaf())
                return true;
        }
        return false;
    }

    // Orders one level only; Build calls it for every node it fills. The sort is stable and the
    // descending order tests c > 0 instead of reversing the result, so equal rows keep the owner's
    // order both ways: keys 2a, 1, 2b sorted downwards give 2a, 2b, 1. Missing values come first
    // going up and last going down.
    void Sort(Node* node)
    {
        if (!sortKey.empty() && !(keepGroupOrder && HoldsGroups(node))) {
            const char* key = sortKey.c_str();
            const bool up = ascending;
            std::stable_sort(
                node->children.begin(), node->children.end(),
                [key, up](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                    const clTreeValue* x = a->item ? a->item->Get(key) : nullptr;
                    const clTreeValue* y = b->item ? b->item->Get(key) : nullptr;
                    const int c = clCompareTreeValues(x, y);
                    return up ? c < 0 : c > 0;
                });
        }
        // The rows are numbered even when nothing was sorted, because new nodes all start at row 0
        // and IndexOf reads this number.
        for (size_t i = 0; i < node->children.size(); i++)
            node->children[i]->row = static_cast<int>(i);
    }

    // The reset makes the view drop its expansion and selection, although the nodes stay as they
    // are.
    void SetColumns(const std::vector<clTreeColumn>& list)
    {
        beginResetModel();
        columns = list;
        endResetModel();
    }

    void Reset(clTreeItems items)
    {
        beginResetModel();
        content = std::move(items);
        Build(&root, content);
        endResetModel();
    }

    // The nodes are made again; every persistent index (expansion, selection, current row)
    // follows its item through the chain of items from the top.
    void Arrange()
    {
        // The signal goes out before the persistent indexes are listed, because views and
        // selection models may save their state as persistent indexes in answer to it.
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        std::vector<std::vector<const clTreeItem*>> chains;
        chains.reserve(before.size());
        // The chains have to be collected before Build, which destroys the nodes these indexes
        // point to. An index on item b inside group A yields the chain A, b: items outlast the
        // rebuild, nodes don't.
        for (const QModelIndex& index : before) {
            std::vector<const clTreeItem*> chain;
            for (const Node* n = NodeOf(index); n != nullptr && n != &root; n = n->parent)
                chain.push_back(n->item.get());
            std::reverse(chain.begin(), chain.end());
            chains.push_back(std::move(chain));
        }
        Build(&root, content);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); i++) {
            const Node* node = &root;
            // Walks down from the root, one item per level, comparing addresses without reading
            // through them. If an item stands twice in one list, the first row in the new order is
            // taken.
            for (const clTreeItem* item : chains[size_t(i)]) {
                const Node* next = nullptr;
                for (const auto& child : node->children) {
                    if (child->item.get() == item) {
                        next = child.get();
                        break;
                    }
                }
                node = next;
                if (node == nullptr)
                    break;
            }
            // An item that is no longer at its old place in the tree gets an invalid index, which
            // takes it out of the selection and the expanded rows. The column is carried over,
            // since only rows have moved.
            after.push_back(node != nullptr && node != &root ? IndexOf(node, before[i].column())
                                                             : QModelIndex());
        }
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (row < 0 || column < 0 || column >= columnCount(parent))
            return QModelIndex();
        // Children hang under column 0 only, the usual Qt convention. rowCount follows the same
        // rule, and the two must agree.
        if (parent.isValid() && parent.column() != 0)
            return QModelIndex();
        const Node* node = NodeOf(parent);
        if (row >= static_cast<int>(node->children.size()))
            return QModelIndex();
        return createIndex(row, column, node->children[size_t(row)].get());
    }

    // The result is in column 0 whatever the child's column. For a top-level row the parent is the
    // root, which IndexOf turns into an invalid index.
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return QModelIndex();
        return IndexOf(NodeOf(child)->parent);
    }

    int rowCount(const QModelIndex& parent) const override
    {
        if (parent.isValid() && parent.column() != 0)
            return 0;
        return static_cast<int>(NodeOf(parent)->children.size());
    }

    int columnCount(const QModelIndex&) const override { return static_cast<int>(columns.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.column() >= static_cast<int>(columns.size()))
            return QVariant();
        const Node* node = NodeOf(index);
        if (node->item == nullptr)
            return QVariant();
        // The font is settled before the column's value is looked up, so a group row is bold in
        // every column, even where it has no value.
        if (role == Qt::FontRole) {
            if (!IsGroupItem(node->item.get()))
                return QVariant();
            QFont font;
            font.setBold(true);
            return font;
        }
        if (role != Qt::DisplayRole && role != Qt::DecorationRole)
            return QVariant();
        const clTreeValue* value = node->item->Get(columns[size_t(index.column())].key.c_str());
        if (value == nullptr)
            return QVariant();
        // A picture answers the decoration role only and other values the display role only, so a
        // cell shows either an icon or a text. A picture whose file wasn't found leaves the cell
        // empty.
        if (const clTreeImage* image = std::get_if<clTreeImage>(value)) {
            if (role != Qt::DecorationRole)
                return QVariant();
            const QIcon icon = IconOf(image->file);
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        if (role != Qt::DisplayRole)
            return QVariant();
        return TextOf(*value);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= static_cast<int>(columns.size()))
            return QVariant();
        return columns[size_t(section)].title;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
};

// Centres the cells of tall rows, and gives every row the view's row height.
class KOVTreeView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(KOVTreeView* view) : QStyledItemDelegate(view), view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell(option);
        const auto& columns = view->Columns();
        if (index.column() < static_cast<int>(columns.size()))
            cell.rect =
                clTreeCellFrame(QRectF(option.rect), columns[size_t(index.column())].identifier)
                    .toRect();
        // The row's background (the selection's above all) fills the whole row in every
        // column; only the contents keep to the cell's frame.
        if (cell.rect != option.rect) {
            // Drawn before the contents, so that it lies beneath them. initStyleOption fills in
            // the state of this index that the style needs for the background.
            QStyleOptionViewItem row(option);
            initStyleOption(&row, index);
            const QWidget* widget = row.widget;
            QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, widget);
        }
        QStyledItemDelegate::paint(painter, cell, index);
    }

    // The width comes from the contents, the height from the view alone. This equal height is what
    // lets the view work with uniform row heights and measure a single row for all.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(view->RowHeight());
        return size;
    }

private:
    KOVTreeView* view;
};

// --- the view ----------------------------------------------------------------------------------------

KOVTreeView::KOVTreeView(QWidget* parent) : QTreeView(parent), treeModel(new Model(this))
{
    // Comes first because setModel creates the selection model that the last connection below
    // attaches to.
    setModel(treeModel);
    setItemDelegate(new Delegate(this));
    setUniformRowHeights(true);
    setAnimated(false);
    // A double click belongs to the wrapper's OnDoubleClick; with Qt's default it would also open
    // or close the row.
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(QSize(16, 16));
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    // Only the indicator is switched on, not Qt's own sorting. The order comes from
    // SetSortDescriptor, called by the handler below.
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    // A click on a column's title sorts by its key; a second click turns the direction.
    connect(header(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                if (column < 0 || column >= static_cast<int>(treeModel->columns.size()))
                    return;
                const std::string& key = treeModel->columns[size_t(column)].key;
                const bool up = order == Qt::AscendingOrder;
                // The header reports what is already in force, so there is nothing to arrange.
                // Clicks on one title run through ascending, descending and no sort, then start
                // again.
                if (key == treeModel->sortKey && up == treeModel->ascending)
                    return;
                // A third click on the same title (descending, then ascending again) gives
                // back the rows' own order, which no column's sort would.
                if (key == treeModel->sortKey && !treeModel->ascending && up) {
                    SetSortDescriptor(std::string(), true);
                    return;
                }
                SetSortDescriptor(key, up);
            });
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (outline != nullptr && index.isValid() && ItemAt(index) != nullptr)
            outline->OnClick(ItemAt(index), PathOf(index));
    });
    // The wrapper may be deleted by what it does (starting a game replaces the page): nothing
    // here touches it afterwards.
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (outline != nullptr && index.isValid() && ItemAt(index) != nullptr)
            outline->OnDoubleClick(ItemAt(index), PathOf(index));
    });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (outline != nullptr && ItemAt(index) != nullptr)
            outline->OnExpand(ItemAt(index), PathOf(index));
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (outline != nullptr && ItemAt(index) != nullptr)
            outline->OnCollapse(ItemAt(index), PathOf(index));
    });
    // Reports the whole selection as it now stands, not the rows that changed. The wrapper's guard
    // is read at the moment of the change, so code that alters the selection itself can keep quiet
    // by setting the flag first.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (outline != nullptr && !outline->SelectionGuarded())
            outline->OnSelectionChanged(SelectedObjects());
    });
}

// Lets the wrapper forget the view while both are still whole. Detach is virtual, so a subclass
// hears of it as well.
KOVTreeView::~KOVTreeView()
{
    if (outline != nullptr)
        outline->Detach();
}

void KOVTreeView::SetColumns(const std::vector<clTreeColumn>& columns)
{
    treeModel->SetColumns(columns);
    // The widths follow the model's reset, since the header has no sections for the new columns
    // before it.
    for (size_t i = 0; i < columns.size(); i++)
        header()->resizeSection(static_cast<int>(i), columns[i].width);
}

const std::vector<clTreeColumn>& KOVTreeView::Columns() const { return treeModel->columns; }

// Gives the column's place in the list passed to SetColumns, which stays the same when the user
// drags columns about. MoveColumn and FindColumn translate it to the place on screen.
int KOVTreeView::ColumnOf(const QString& identifier) const
{
    for (size_t i = 0; i < treeModel->columns.size(); i++) {
        if (treeModel->columns[i].identifier == identifier)
            return static_cast<int>(i);
    }
    return -1;
}

// Sameness means the same item pointers in the same order at the top level. Equal values in newly
// made items count as new content, while changed lists inside the same items are picked up by
// Arrange. An empty list goes through the reset.
void KOVTreeView::SetContent(clTreeItems content)
{
    // The same items again (a refill of the same groups) keep their rows open and selected.
    if (!content.empty() && content == treeModel->content) {
        treeModel->Arrange();
        return;
    }
    treeModel->Reset(std::move(content));
    // Other rows show from their top, not scrolled as far as the rows before them were.
    scrollToTop();
}

const clTreeItems& KOVTreeView::Content() const { return treeModel->content; }

void KOVTreeView::Rearrange() { treeModel->Arrange(); }

void KOVTreeView::SetKeepsGroupOrder(bool keep)
{
    if (treeModel->keepGroupOrder == keep)
        return;
    treeModel->keepGroupOrder = keep;
    treeModel->Arrange();
}

// Sorting reads the items' values, not the columns, so a key that no column shows still sorts; the
// header then just has no indicator. If several columns share the key, the first one is marked.
void KOVTreeView::SetSortDescriptor(const std::string& key, bool ascending)
{
    treeModel->sortKey = key;
    treeModel->ascending = ascending;
    int column = -1;
    for (size_t i = 0; !key.empty() && i < treeModel->columns.size(); i++) {
        if (treeModel->columns[i].key == key) {
            column = static_cast<int>(i);
            break;
        }
    }
    {
        // Without the blocker the header's signal would run the constructor's click handler while
        // the descriptor is still being applied.
        const QSignalBlocker quiet(header());
        header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    header()->viewport()->update();
    treeModel->Arrange();
}

const std::string& KOVTreeView::SortKey() const { return treeModel->sortKey; }

bool KOVTreeView::SortAscending() const { return treeModel->ascending; }

// Rows are counted as currently arranged, so a path found before a sort may name another item
// after it. {2, 0} is the first child of the third top-level row. An empty path gives an invalid
// index, the same as a path that leads nowhere.
QModelIndex KOVTreeView::IndexOfPath(const clIndexPath& path) const
{
    QModelIndex index;
    for (int row : path) {
        index = treeModel->index(row, 0, index);
        // Stopping here matters: an invalid index used as the next parent would mean the root, and
        // the rest of the path would be looked up among the top-level rows.
        if (!index.isValid())
            return QModelIndex();
    }
    return index;
}

// Climbs from the row to the top and then turns the list round. The column is lost, so every cell
// of a row has the same path.
clIndexPath KOVTreeView::PathOf(const QModelIndex& index) const
{
    clIndexPath path;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        path.push_back(i.row());
    std::reverse(path.begin(), path.end());
    return path;
}

// The model is compared because an index of another model would carry a pointer that is no node.
// The returned pointer shares ownership, so the item stays alive through a report that replaces
// the content.
clTreeItemPtr KOVTreeView::ItemAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != treeModel)
        return nullptr;
    return treeModel->NodeOf(index)->item;
}

clTreeItems KOVTreeView::SelectedObjects() const
{
    clTreeItems items;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        if (clTreeItemPtr item = ItemAt(index))
            items.push_back(std::move(item));
    }
    return items;
}

bool KOVTreeView::IsGroupItem(const clTreeItem* item) { return item != nullptr && !item->IsLeaf(); }

void KOVTreeView::SetRowHeight(int height)
{
    if (height <= 0)
        return;
    rowHeight = height;
    // Icons follow the row height less 4 but don't go below 16: height 20 gives 16, height 36
    // gives 32, height 10 still 16.
    const int icon = std::max(16, height - 4);
    setIconSize(QSize(icon, icon));
    // Makes the view ask for the row sizes again, as the delegate's sizeHint reads the new height.
    doItemsLayout();
}

void KOVTreeView::ScrollRowToVisible(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Records the row number within its parent, so it doesn't tell the level. Invalid indexes are
    // not recorded.
    scrollRequests.push_back(index.row());
    scrollTo(index);
}

void KOVTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // The row under the pointer is selected before the menu opens, so the menu's commands meet the
    // row that was clicked and OnSelectionChanged has already run. A click beside the rows leaves
    // the selection alone.
    if (index.isValid())
        selectionModel()->select(index,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (contextMenu != nullptr)
        contextMenu->popup(event->globalPos());
    // Accepted even without a menu, which keeps the event from going on to the parent widget.
    event->accept();
}

// --- the wrapper -----------------------------------------------------------------------------------

clTreeView::~clTreeView() { clTreeView::Detach(); }

// A refused view leaves the present link untouched. On success the former view, if it is a
// different one, is released first so that it stops reporting here.
bool clTreeView::Attach(QTreeView* view)
{
    auto* tree = qobject_cast<KOVTreeView*>(view);
    if (tree == nullptr || !clControl::Initialize(tree))
        return false;
    if (outlineView != nullptr && outlineView != tree)
        outlineView->outline = nullptr;
    outlineView = tree;
    tree->outline = this;
    return true;
}

void clTreeView::Detach()
{
    // Another wrapper may have attached itself to the same view since; its link must then survive,
    // so only this wrapper's own is cleared.
    if (outlineView != nullptr && outlineView->outline == this)
        outlineView->outline = nullptr;
    outlineView = nullptr;
}

void clTreeView::OnClick(const clTreeItemPtr&, const clIndexPath&) {}
void clTreeView::OnDoubleClick(const clTreeItemPtr&, const clIndexPath&) {}
void clTreeView::OnExpand(const clTreeItemPtr&, const clIndexPath&) {}
void clTreeView::OnCollapse(const clTreeItemPtr&, const clIndexPath&) {}
void clTreeView::OnSelectionChanged(const clTreeItems&) {}

// Without a view the items are not kept for later, so a view has to be attached before the content
// is set.
void clTreeView::SetContents(clTreeItems content)
{
    if (outlineView != nullptr)
        outlineView->SetContent(std::move(content));
}

void clTreeView::ClearContents() { SetContents({}); }

void clTreeView::Rearrange()
{
    if (outlineView != nullptr)
        outlineView->Rearrange();
}

void clTreeView::ExpandNode(const clIndexPath& path, bool expand)
{
    if (outlineView == nullptr || path.empty())
        return;
    const QModelIndex index = outlineView->IndexOfPath(path);
    if (!index.isValid())
        return;
    if (expand)
        outlineView->expand(index);
    else
        outlineView->collapse(index);
}

void clTreeView::ExpandGroup(int index, bool expand)
{
    if (index >= 0)
        ExpandNode({index}, expand);
}

// Changing the current row also changes the selection, so OnSelectionChanged runs from here unless
// the guard is set.
void clTreeView::SelectNode(const clIndexPath& path)
{
    if (outlineView == nullptr || path.empty())
        return;
    const QModelIndex index = outlineView->IndexOfPath(path);
    if (!index.isValid())
        return;
    outlineView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    // The rows around the selected one come into sight too.
    outlineView->ScrollRowToVisible(outlineView->indexAbove(index));
    // At the first or last visible row the neighbour is an invalid index, which ScrollRowToVisible
    // ignores.
    outlineView->ScrollRowToVisible(outlineView->indexBelow(index));
}

void clTreeView::SelectGroup(int index)
{
    if (index >= 0)
        SelectNode({index});
}

bool clTreeView::IsExpanded(const clIndexPath& path) const
{
    if (outlineView == nullptr || path.empty())
        return false;
    const QModelIndex index = outlineView->IndexOfPath(path);
    return index.isValid() && outlineView->isExpanded(index);
}

bool clTreeView::IsExpanded(int index) const
{
    return index >= 0 && IsExpanded(clIndexPath{index});
}

void clTreeView::ClearSort()
{
    if (outlineView != nullptr)
        outlineView->SetSortDescriptor(std::string(), true);
}

// A null key changes nothing, while an empty one removes the sort just as ClearSort does.
void clTreeView::SetSort(const char* key, bool ascending)
{
    if (outlineView == nullptr || key == nullptr)
        return;
    outlineView->SetSortDescriptor(key, ascending);
}

void clTreeView::SetSort(const QString& key, bool ascending)
{
    if (key.isNull())
        return;
    SetSort(key.toUtf8().constData(), ascending);
}

// Without a descriptor the direction is left unwritten, so the caller should read it only when the
// returned string is not null.
QString clTreeView::GetSort(bool* ascending) const
{
    if (outlineView == nullptr || outlineView->SortKey().empty())
        return QString();
    if (ascending != nullptr)
        *ascending = outlineView->SortAscending();
    return QString::fromStdString(outlineView->SortKey());
}

bool clTreeView::GetSort(char* buffer, size_t size, bool* ascending) const
{
    if (buffer == nullptr || size == 0)
        return false;
    const QString key = GetSort(ascending);
    if (key.isNull())
        return false;
    return ui::CopyUtf8(key, buffer, size);
}

void clTreeView::SetColumnWidth(const char* identifier, int32_t width)
{
    if (outlineView == nullptr || identifier == nullptr || width < 0)
        return;
    const int column = outlineView->ColumnOf(QString::fromUtf8(identifier));
    if (column >= 0)
        outlineView->header()->resizeSection(column, width);
}

int32_t clTreeView::GetColumnWidth(const char* identifier) const
{
    if (outlineView == nullptr || identifier == nullptr)
        return -1;
    const int column = outlineView->ColumnOf(QString::fromUtf8(identifier));
    return column < 0 ? -1 : outlineView->header()->sectionSize(column);
}

// The index is a place on screen, not a logical column, so the column's current place is looked up
// first. A column shown third and moved to 0 becomes moveSection(2, 0), and FindColumn then
// answers 0.
void clTreeView::MoveColumn(const char* identifier, int32_t index)
{
    if (outlineView == nullptr || identifier == nullptr || index < 0)
        return;
    const int column = outlineView->ColumnOf(QString::fromUtf8(identifier));
    QHeaderView* header = outlineView->header();
    if (column < 0 || index >= header->count())
        return;
    header->moveSection(header->visualIndex(column), index);
}

int32_t clTreeView::FindColumn(const char* identifier) const
{
    if (outlineView == nullptr || identifier == nullptr)
        return -1;
    const int column = outlineView->ColumnOf(QString::fromUtf8(identifier));
    return column < 0 ? -1 : outlineView->header()->visualIndex(column);
}

// The range is checked while the value is still unsigned, so the cast to int can't turn a huge
// height into a negative one. Heights from 1 to 9999 pass; others are ignored.
void clTreeView::SetRowHeight(uint32_t height)
{
    if (outlineView != nullptr && height > 0 && height < 10000)
        outlineView->SetRowHeight(static_cast<int>(height));
}
