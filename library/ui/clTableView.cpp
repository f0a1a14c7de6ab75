#include "library/ui/clTableView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QAbstractTableModel>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMouseEvent>
#include <QStringList>
#include <QTableView>
#include <QTimeZone>

#include "library/ui/clDialog.h"
#include "library/ui/clOutlets.h"
#include "library/ui/clText.h"
#include "platform/Folders.h"

namespace {

struct Column {
    QString identifier; // null: a column without one
    QString title;
    QString sortKey; // null: not sortable
    QString transformer;
};

std::vector<Column> ColumnsOf(const QTableView* view)
{
    std::vector<Column> columns;
    for (const QString& spec : view->property("columns").toStringList()) {
        const QStringList fields = spec.split(QLatin1Char('|'));
        Column column;
        if (!fields.value(0).isEmpty())
            column.identifier = fields.value(0);
        column.title = fields.value(1);
        if (!fields.value(3).isEmpty())
            column.sortKey = fields.value(3);
        column.transformer = fields.value(4);
        columns.push_back(column);
    }
    if (columns.empty())
        columns.push_back(Column{});
    return columns;
}

QVariant Transformed(const QString& transformer, const QVariant& value)
{
    if (transformer == QLatin1String("NSDecimalTransformer"))
        return NSDecimalTransformer::TransformedValue(value);
    if (transformer == QLatin1String("NSShortDateTransformer"))
        return NSShortDateTransformer::TransformedValue(value);
    return value;
}

} // namespace

// The companion of one table view: its model, its selection and its sort. It belongs to the
// view and is reused when the view is bound again.
class KOVTableView : public QObject {
public:
    static KOVTableView* For(QTableView* view);

    explicit KOVTableView(QTableView* newView);

    clTableView* table = nullptr; // not owned; null while unbound
    QPointer<QTableView> view;
    std::vector<Column> columns;
    // The sort descriptor: a key (null: none) and its direction.
    QString sortKey;
    bool sortAscending = true;
    // Set while the wrapper itself selects, which CanSelectRow is not asked about.
    bool programmatic = false;
    // Set while a reload puts the selection back.
    bool muted = false;

    void Install();
    // Asks for every row again; notify false reports no selection change (the view is let go).
    void Reload(bool notify = true);
    int LogicalColumn(const QString& identifier) const;
    int SelectedRow() const;
    std::vector<int32_t> SelectedRows() const;
    void SelectionChanged();
    void SortDescriptorsDidChange();
    void ShowSortIndicator();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Model;
    class Selection;
    Model* model = nullptr;
};

// Answers the view from the wrapper.
class KOVTableView::Model : public QAbstractTableModel {
public:
    explicit Model(KOVTableView* owner) : QAbstractTableModel(owner), owner(owner) {}

    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || owner->table == nullptr)
            return 0;
        return std::max<int32_t>(0, owner->table->GetRowCount());
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(owner->columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        clTableView* table = owner->table;
        if (table == nullptr || !index.isValid() ||
            static_cast<std::size_t>(index.column()) >= owner->columns.size())
            return QVariant();
        if (role != Qt::DisplayRole && role != Qt::DecorationRole)
            return QVariant();
        const Column& column = owner->columns[static_cast<std::size_t>(index.column())];
        // A column without identifier shows a value but has no cell (and so no image).
        if (column.identifier.isNull() && role == Qt::DecorationRole)
            return QVariant();
        if (!column.identifier.isNull() && owner->LogicalColumn(column.identifier) < 0)
            return QVariant();
        std::unique_ptr<clCell> cell = table->CreateCell(index.row(), column.identifier);
        if (cell == nullptr)
            return QVariant();
        table->FillCell(index.row(), column.identifier, *cell);
        if (role == Qt::DecorationRole)
            return cell->GetImage().isNull() ? QVariant() : QVariant(cell->GetImage());
        return Transformed(column.transformer, cell->GetObjectValue());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            static_cast<std::size_t>(section) < owner->columns.size())
            return owner->columns[static_cast<std::size_t>(section)].title;
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    KOVTableView* owner;
};

// Asks the wrapper before the player selects a row.
class KOVTableView::Selection : public QItemSelectionModel {
public:
    Selection(QAbstractItemModel* model, KOVTableView* owner)
        : QItemSelectionModel(model, owner), owner(owner)
    {}
    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, SelectionFlags command) override;

private:
    KOVTableView* owner;
};

KOVTableView* KOVTableView::For(QTableView* view)
{
    for (QObject* child : view->children()) {
        if (auto* companion = dynamic_cast<KOVTableView*>(child))
            return companion;
    }
    return new KOVTableView(view);
}

KOVTableView::KOVTableView(QTableView* newView) : QObject(newView), view(newView)
{
    columns = ColumnsOf(newView);
    model = new Model(this);
    newView->setSelectionBehavior(QAbstractItemView::SelectRows);
    newView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    newView->verticalHeader()->hide();
    newView->viewport()->installEventFilter(this);
    QHeaderView* header = newView->horizontalHeader();
    const bool sortable = std::any_of(columns.begin(), columns.end(),
                                      [](const Column& c) { return !c.sortKey.isNull(); });
    header->setSectionsClickable(sortable);
    header->setSortIndicatorShown(sortable);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder order) {
                const Column* column =
                    section >= 0 && static_cast<std::size_t>(section) < columns.size()
                        ? &columns[static_cast<std::size_t>(section)]
                        : nullptr;
                if (column == nullptr || column->sortKey.isNull()) {
                    ShowSortIndicator(); // not a sortable column: the sort stays
                    return;
                }
                sortKey = column->sortKey;
                sortAscending = order == Qt::AscendingOrder;
                SortDescriptorsDidChange();
            });
    Install();
}

void KOVTableView::Install()
{
    if (view == nullptr || view->model() == model)
        return;
    QItemSelectionModel* old = view->selectionModel();
    view->setModel(model);
    auto* selection = new Selection(model, this);
    view->setSelectionModel(selection);
    if (old != nullptr && old != selection)
        old->deleteLater();
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] {
        if (!muted)
            SelectionChanged();
    });
}

int KOVTableView::LogicalColumn(const QString& identifier) const
{
    if (identifier.isNull())
        return -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].identifier == identifier)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<int32_t> KOVTableView::SelectedRows() const
{
    std::vector<int32_t> rows;
    if (view == nullptr || view->selectionModel() == nullptr)
        return rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int KOVTableView::SelectedRow() const
{
    if (view == nullptr || view->selectionModel() == nullptr)
        return -1;
    QItemSelectionModel* selection = view->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    const std::vector<int32_t> rows = SelectedRows();
    return rows.empty() ? -1 : rows.back();
}

void KOVTableView::Selection::select(const QItemSelection& selection, SelectionFlags command)
{
    if (owner->programmatic || !(command & (Select | Toggle))) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    // The player's selection: every row it would newly select must be allowed.
    clTableView* table = owner->table;
    if (table == nullptr)
        return;
    QItemSelection allowed;
    const int last = static_cast<int>(owner->columns.size()) - 1;
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const bool deselecting = (command & Toggle) && isRowSelected(row, QModelIndex());
            if (deselecting || table->CanSelectRow(row))
                allowed.select(model()->index(row, 0), model()->index(row, last));
        }
    }
    if (allowed.isEmpty() && !selection.isEmpty())
        return;
    QItemSelectionModel::select(allowed, command);
}

void KOVTableView::SelectionChanged()
{
    if (view == nullptr)
        return;
    if (table != nullptr) {
        const int row = SelectedRow();
        if (row < 0)
            table->OnSelectNone();
        else
            table->OnSelect(row);
    }
    // Then the controller of the dialog whose window holds the view.
    QTableView* sender = view;
    const QVariant named = sender->property("action");
    if (named.isValid() && named.toString().isEmpty())
        return;
    for (QWidget* ancestor = sender->parentWidget(); ancestor != nullptr;
         ancestor = ancestor->parentWidget()) {
        for (QObject* child : ancestor->children()) {
            auto* controller = dynamic_cast<KOVDialog*>(child);
            if (controller == nullptr || controller->GetRoot() != ancestor)
                continue;
            if (named.isValid())
                controller->SendAction(named.toString().toUtf8().constData(), sender);
            else
                controller->TableSelectionChanged(sender);
            return;
        }
    }
}

void KOVTableView::Reload(bool notify)
{
    if (view == nullptr)
        return;
    const std::vector<int32_t> before = SelectedRows();
    const int current =
        view->selectionModel() != nullptr ? view->selectionModel()->currentIndex().row() : -1;
    muted = true;
    programmatic = true;
    model->Reset();
    const int count = model->rowCount();
    const int last = static_cast<int>(columns.size()) - 1;
    QItemSelection kept;
    for (int32_t row : before) {
        if (row < count)
            kept.select(model->index(row, 0), model->index(row, last));
    }
    QItemSelectionModel* selection = view->selectionModel();
    if (selection != nullptr) {
        selection->select(kept, QItemSelectionModel::ClearAndSelect);
        if (current >= 0 && current < count)
            selection->setCurrentIndex(model->index(current, 0), QItemSelectionModel::NoUpdate);
    }
    programmatic = false;
    muted = false;
    if (notify && SelectedRows() != before)
        SelectionChanged();
}

void KOVTableView::ShowSortIndicator()
{
    if (view == nullptr)
        return;
    int section = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!sortKey.isNull() && columns[i].sortKey == sortKey)
            section = static_cast<int>(i);
    }
    QHeaderView* header = view->horizontalHeader();
    const QSignalBlocker blocker(header);
    header->setSortIndicator(section, sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void KOVTableView::SortDescriptorsDidChange()
{
    ShowSortIndicator();
    if (table != nullptr)
        Reload();
}

bool KOVTableView::eventFilter(QObject* watched, QEvent* event)
{
    // The event type first: the viewport sends others while the view is being destroyed.
    if (event->type() == QEvent::MouseButtonDblClick && view != nullptr &&
        watched == view->viewport()) {
        // The double click goes to the wrapper, with the selected row, and no further.
        const int row = SelectedRow();
        if (table != nullptr && row >= 0)
            table->OnDoubleClick(row);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- clTableView ---------------------------------------------------------------------------

clTableView::~clTableView() { clTableView::Detach(); }

KOVTableView* clTableView::Companion() const
{
    return static_cast<KOVTableView*>(companion.data());
}

bool clTableView::Attach(QTableView* newView)
{
    if (newView == nullptr)
        return false;
    clTableView::Detach(); // a view bound before shows no rows of this wrapper any more
    if (!clControl::Initialize(newView))
        return false;
    companion = KOVTableView::For(newView);
    Companion()->table = this;
    Companion()->Install();
    Companion()->Reload();
    return true;
}

bool clTableView::Attach(QWidget* window, const char* name)
{
    return Attach(clFindOutlet<QTableView>(window, name));
}

void clTableView::Detach()
{
    KOVTableView* old = Companion();
    if (old == nullptr)
        return;
    companion = nullptr;
    view = nullptr;
    if (old->table != this)
        return;
    old->table = nullptr;
    // The view shows no rows from now on; nobody is told of the selection it loses.
    old->Reload(false);
}

void clTableView::Reload()
{
    if (Companion() != nullptr)
        Companion()->Reload();
}

void clTableView::SetDataSource()
{
    if (Companion() != nullptr) {
        Companion()->Install();
        Companion()->Reload();
    }
}

QTableView* clTableView::GetTableView() const
{
    return Companion() != nullptr ? Companion()->view.data() : nullptr;
}

std::unique_ptr<clCell> clTableView::CreateCell(int32_t row, const QString& column)
{
    (void)row;
    (void)column;
    return std::make_unique<clCell>(QString(""));
}

bool clTableView::FillCell(int32_t row, const QString& column, clCell& cell)
{
    (void)row;
    (void)column;
    (void)cell;
    return false;
}

// --- sort and columns ----------------------------------------------------------------------

void clTableView::SetSort(const QString& key, bool ascending)
{
    if (key.isNull() || GetTableView() == nullptr)
        return;
    Companion()->sortKey = key;
    Companion()->sortAscending = ascending;
    Companion()->SortDescriptorsDidChange();
}

void clTableView::SetSort(const char* key, bool ascending)
{
    if (auto text = ui::FromUtf8(key))
        SetSort(*text, ascending);
}

QString clTableView::GetSort(bool* ascending) const
{
    if (GetTableView() == nullptr || Companion()->sortKey.isNull())
        return QString();
    if (ascending != nullptr)
        *ascending = Companion()->sortAscending;
    return Companion()->sortKey;
}

bool clTableView::GetSort(char* buffer, int size, bool* ascending) const
{
    if (buffer == nullptr || size <= 0)
        return false;
    buffer[0] = '\0';
    const QString key = GetSort(ascending);
    return !key.isNull() && ui::CopyUtf8(key, buffer, static_cast<std::size_t>(size));
}

int32_t clTableView::FindColumn(const QString& identifier) const
{
    QTableView* table = GetTableView();
    const int logical = table != nullptr ? Companion()->LogicalColumn(identifier) : -1;
    return logical < 0 ? -1 : table->horizontalHeader()->visualIndex(logical);
}

int32_t clTableView::FindColumn(const char* identifier) const
{
    auto text = ui::FromUtf8(identifier);
    return text ? FindColumn(*text) : -1;
}

void clTableView::SetColumnWidth(const QString& identifier, int32_t width)
{
    QTableView* table = GetTableView();
    const int logical = table != nullptr ? Companion()->LogicalColumn(identifier) : -1;
    if (logical >= 0)
        table->horizontalHeader()->resizeSection(logical, std::max<int32_t>(0, width));
}

void clTableView::SetColumnWidth(const char* identifier, int32_t width)
{
    if (auto text = ui::FromUtf8(identifier))
        SetColumnWidth(*text, width);
}

int32_t clTableView::GetColumnWidth(const QString& identifier) const
{
    QTableView* table = GetTableView();
    const int logical = table != nullptr ? Companion()->LogicalColumn(identifier) : -1;
    return logical < 0 ? -1 : table->horizontalHeader()->sectionSize(logical);
}

int32_t clTableView::GetColumnWidth(const char* identifier) const
{
    auto text = ui::FromUtf8(identifier);
    return text ? GetColumnWidth(*text) : -1;
}

void clTableView::MoveColumn(const QString& identifier, int32_t index)
{
    const int32_t from = FindColumn(identifier);
    if (from < 0 || index < 0 || static_cast<std::size_t>(index) >= Companion()->columns.size())
        return;
    GetTableView()->horizontalHeader()->moveSection(from, index);
}

void clTableView::MoveColumn(const char* identifier, int32_t index)
{
    if (auto text = ui::FromUtf8(identifier))
        MoveColumn(*text, index);
}

// --- cells ---------------------------------------------------------------------------------

void clTableView::SetText(clCell* cell, const QString& text)
{
    if (cell != nullptr && !text.isNull())
        cell->SetObjectValue(text);
}

void clTableView::SetText(clCell* cell, const char* text)
{
    if (auto converted = ui::FromUtf8(text))
        SetText(cell, *converted);
}

void clTableView::SetImage(clCell* cell, const QString& name)
{
    if (cell == nullptr || name.isEmpty())
        return;
    const QImage image = ui::ImageNamed(name);
    if (!image.isNull())
        cell->SetImage(image);
}

void clTableView::SetImage(clCell* cell, const char* name)
{
    if (auto converted = ui::FromUtf8(name))
        SetImage(cell, *converted);
}

void clTableView::SetDate(clCell* cell, double seconds)
{
    const QDateTime date = ui::DateFromReference(seconds);
    if (cell != nullptr && date.isValid())
        cell->SetObjectValue(QLocale().toString(date.toLocalTime(), QLocale::ShortFormat));
}

// --- selection -----------------------------------------------------------------------------

int32_t clTableView::GetSelectedRow() const
{
    return GetTableView() != nullptr ? Companion()->SelectedRow() : -1;
}

std::vector<int32_t> clTableView::SelectedRows() const
{
    return GetTableView() != nullptr ? Companion()->SelectedRows() : std::vector<int32_t>();
}

void clTableView::SelectRows(int32_t first, int32_t last, bool extend)
{
    QTableView* table = GetTableView();
    if (table == nullptr || first < 0 || first > last || last >= table->model()->rowCount())
        return;
    QAbstractItemModel* model = table->model();
    const int lastColumn = model->columnCount() - 1;
    if (table->selectionMode() == QAbstractItemView::SingleSelection) {
        first = last;
        extend = false;
    }
    QItemSelectionModel* selection = table->selectionModel();
    Companion()->programmatic = true;
    // The last row becomes the selected row; one change, one notification.
    selection->setCurrentIndex(model->index(last, 0), QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(model->index(first, 0), model->index(last, lastColumn)),
                      extend ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    Companion()->programmatic = false;
}

void clTableView::DeselectRows(int32_t first, int32_t last)
{
    QTableView* table = GetTableView();
    if (table == nullptr)
        return;
    QAbstractItemModel* model = table->model();
    first = std::max(first, 0);
    last = std::min(last, model->rowCount() - 1);
    if (first > last)
        return;
    Companion()->programmatic = true;
    table->selectionModel()->select(
        QItemSelection(model->index(first, 0), model->index(last, model->columnCount() - 1)),
        QItemSelectionModel::Deselect);
    Companion()->programmatic = false;
}

void clTableView::SelectAllRows()
{
    QTableView* table = GetTableView();
    if (table == nullptr)
        return;
    Companion()->programmatic = true;
    table->selectAll();
    Companion()->programmatic = false;
}

void clTableView::DeselectAllRows()
{
    QTableView* table = GetTableView();
    if (table == nullptr)
        return;
    Companion()->programmatic = true;
    table->selectionModel()->clearSelection();
    Companion()->programmatic = false;
}

// --- helpers and transformers --------------------------------------------------------------

QDateTime ui::DateFromReference(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15)
        return QDateTime();
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return reference.addMSecs(static_cast<qint64>(std::llround(seconds * 1000.0)));
}

QImage ui::ImageNamed(const QString& name)
{
    static QHash<QString, QImage> named;
    if (name.isEmpty())
        return QImage();
    if (auto found = named.constFind(name); found != named.constEnd())
        return *found;
    const QString folder = QString::fromStdString(platform::ResourceFolder());
    for (const QString& place : {folder + "/" + name, folder + "/images/" + name}) {
        for (const QString& path : {place, place + ".png"}) {
            if (!QFile::exists(path))
                continue;
            QImage image(path);
            if (!image.isNull()) {
                named.insert(name, image);
                return image;
            }
        }
    }
    return QImage();
}

QString NSDecimalTransformer::TransformedValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString("");
    if (value.typeId() == QMetaType::QString)
        return QString::number(ui::IntValue(value.toString()));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || std::isnan(number))
        return QString("0");
    const double limited =
        std::clamp(std::trunc(number), static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max()));
    return QString::number(static_cast<int32_t>(limited));
}

QString NSShortDateTransformer::TransformedValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString("");
    const QDateTime date = value.toDateTime();
    if (!date.isValid())
        return QString("");
    // Medium date: the locale's short date with the year in full; short time.
    static const QString format = [] {
        QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
        if (!pattern.contains(QLatin1String("yyyy")))
            pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        return pattern + QLatin1Char(' ') + QLocale().timeFormat(QLocale::ShortFormat);
    }();
    return QLocale().toString(date.toLocalTime(), format);
}
