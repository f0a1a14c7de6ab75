// The table view wrapper: the view asks the wrapper for rows and cells, reports the player's
// selection and double clicks, keeps its sort and its columns; and the two value formatters.
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>
#include <QTimeZone>

#include "UiFixture.h"
#include "library/ui/clTableView.h"
#include "platform/qt/WindowResource.h"

namespace {

// A result list over a few rows, counting what the view asks of it.
class Results : public clTableView {
public:
    std::vector<std::pair<QString, int>> rows{{"Alpha", 10}, {"Beta", -3}, {"Gamma", 42}};
    std::vector<std::string> calls;
    std::set<int32_t> refused;
    int rowCountAsked = 0;
    int created = 0;
    int filled = 0;
    bool noCells = false;

    int32_t GetRowCount() override
    {
        ++rowCountAsked;
        return static_cast<int32_t>(rows.size());
    }
    std::unique_ptr<clCell> CreateCell(int32_t row, const QString& column) override
    {
        ++created;
        return noCells ? nullptr : clTableView::CreateCell(row, column);
    }
    bool FillCell(int32_t row, const QString& column, clCell& cell) override
    {
        ++filled;
        const auto& [name, score] = rows.at(static_cast<std::size_t>(row));
        if (column == "game")
            SetText(&cell, name);
        else if (column == "score")
            cell.SetObjectValue(score);
        else if (column == "icon")
            cell.SetImage(QImage(4, 4, QImage::Format_ARGB32));
        else
            SetText(&cell, "plain");
        return true;
    }
    bool CanSelectRow(int32_t row) override { return refused.count(row) == 0; }
    void OnSelect(int32_t row) override { calls.push_back("select " + std::to_string(row)); }
    void OnSelectNone() override { calls.push_back("none"); }
    void OnDoubleClick(int32_t row) override { calls.push_back("double " + std::to_string(row)); }

    using clTableView::DeselectAllRows;
    using clTableView::SelectRow;
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        uitest::TestForms forms;
        window.reset(platform::qt::LoadWindowResource("TestLists", nullptr));
        ASSERT_NE(window, nullptr);
        view = window->findChild<QTableView*>("table");
        ASSERT_NE(view, nullptr);
        window->show();
    }
    QVariant Cell(int row, int column, int role = Qt::DisplayRole)
    {
        return view->model()->data(view->model()->index(row, column), role);
    }
    void Send(QEvent::Type type, int row)
    {
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void ClickRow(int row)
    {
        Send(QEvent::MouseButtonPress, row);
        Send(QEvent::MouseButtonRelease, row);
    }
    void DoubleClickRow(int row)
    {
        ClickRow(row);
        Send(QEvent::MouseButtonDblClick, row);
        Send(QEvent::MouseButtonRelease, row);
    }
    void ClickHeader(int section)
    {
        QHeaderView* header = view->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(header->viewport(), &event);
        }
    }
    std::unique_ptr<QWidget> window;
    QTableView* view = nullptr;
};

TEST_F(TableViewTest, TheViewShowsTheRowsAndCellsTheWrapperGives)
{
    Results results;
    EXPECT_FALSE(results.Attach(static_cast<QTableView*>(nullptr)));
    ASSERT_TRUE(results.Attach(view));
    ASSERT_EQ(view->model()->rowCount(), 3);
    ASSERT_EQ(view->model()->columnCount(), 4);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Score");
    EXPECT_EQ(Cell(1, 0).toString(), "Beta");
    EXPECT_EQ(Cell(1, 1).toString(), "-3"); // through the column's number formatter
    EXPECT_FALSE(Cell(0, 2, Qt::DecorationRole).value<QImage>().isNull());
    EXPECT_EQ(Cell(0, 3).toString(), "plain");
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsEditable);

    // A column without identifier is asked for its value, never for a cell of its own.
    results.created = 0;
    EXPECT_FALSE(Cell(0, 3, Qt::DecorationRole).isValid());
    EXPECT_EQ(results.created, 0);

    // No cell: no value, and nothing to fill.
    results.noCells = true;
    results.filled = 0;
    EXPECT_FALSE(Cell(0, 0).isValid());
    EXPECT_FALSE(Cell(0, 2, Qt::DecorationRole).isValid());
    EXPECT_EQ(results.filled, 0);
}

TEST_F(TableViewTest, AnUnboundViewShowsNoRowsAndTakesNoSelectionOrDoubleClick)
{
    Results results;
    ASSERT_TRUE(results.Attach(view));
    // Bound to another view, the wrapper lets go of the first.
    auto* other = window->findChild<QTableView*>("list");
    ASSERT_TRUE(results.Attach(other));
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_EQ(other->model()->rowCount(), 3);
    results.Detach();
    EXPECT_EQ(results.GetTableView(), nullptr);
    EXPECT_EQ(other->model()->rowCount(), 0);
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_FALSE(Cell(0, 0).isValid());

    results.rowCountAsked = 0;
    ClickHeader(0);
    DoubleClickRow(0);
    EXPECT_EQ(results.rowCountAsked, 0);
    EXPECT_TRUE(results.calls.empty());
    EXPECT_EQ(results.FindColumn("game"), -1);
    EXPECT_TRUE(results.GetSort(nullptr).isNull());
}

TEST_F(TableViewTest, AWrapperDestroyedWithoutDetachLeavesAnEmptyView)
{
    {
        Results results;
        ASSERT_TRUE(results.Attach(view));
        results.SelectRow(1, false);
    }
    EXPECT_EQ(view->model()->rowCount(), 0);
    ClickRow(0);
    DoubleClickRow(0);
    EXPECT_FALSE(view->selectionModel()->hasSelection());

    Results again; // the view can be bound anew
    ASSERT_TRUE(again.Attach(view));
    EXPECT_EQ(view->model()->rowCount(), 3);
}

TEST_F(TableViewTest, ColumnsAreFoundMovedAndSizedByIdentifier)
{
    Results results;
    ASSERT_TRUE(results.Attach(view));
    EXPECT_EQ(results.FindColumn("score"), 1);
    results.MoveColumn("score", 0);
    EXPECT_EQ(results.FindColumn("score"), 0);
    EXPECT_EQ(results.FindColumn("game"), 1);
    results.SetColumnWidth("game", 120);
    EXPECT_EQ(results.GetColumnWidth("game"), 120);

    // Unknown identifiers and positions change nothing.
    results.SetColumnWidth("nope", 10);
    results.MoveColumn("nope", 3);
    results.MoveColumn("game", 9);
    results.MoveColumn("game", -1);
    for (const char* id : {"nope", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(results.FindColumn(id), -1);
        EXPECT_EQ(results.GetColumnWidth(id), -1);
    }
    EXPECT_EQ(results.FindColumn("game"), 1);
    EXPECT_EQ(results.GetColumnWidth("game"), 120);
}

TEST_F(TableViewTest, TheSortIsSetByCodeOrByAHeaderClickAndReloadsTheRows)
{
    Results results;
    ASSERT_TRUE(results.Attach(view));
    bool ascending = true;
    char key[8] = "xyz";
    EXPECT_TRUE(results.GetSort(&ascending).isNull());
    EXPECT_FALSE(results.GetSort(key, sizeof key, &ascending));
    EXPECT_STREQ(key, "");
    EXPECT_TRUE(ascending); // not written without a key

    results.rowCountAsked = 0;
    results.SetSort("score", false);
    EXPECT_EQ(results.GetSort(&ascending), "score");
    EXPECT_FALSE(ascending);
    EXPECT_GT(results.rowCountAsked, 0);
    EXPECT_EQ(view->horizontalHeader()->sortIndicatorSection(), 1);

    ClickHeader(0);
    EXPECT_EQ(results.GetSort(&ascending), "game");
    EXPECT_TRUE(ascending);
    ClickHeader(0);
    EXPECT_EQ(results.GetSort(&ascending), "game");
    EXPECT_FALSE(ascending);
    // A column without a sort key is not sortable.
    ClickHeader(2);
    EXPECT_EQ(results.GetSort(&ascending), "game");
    EXPECT_EQ(view->horizontalHeader()->sortIndicatorSection(), 0);

    results.SetSort(static_cast<const char*>(nullptr), true);
    char small[3];
    EXPECT_TRUE(results.GetSort(small, sizeof small, nullptr));
    EXPECT_STREQ(small, "ga");
}

TEST_F(TableViewTest, ThePlayersSelectionAndDoubleClicksReachTheWrapper)
{
    Results results;
    results.refused = {2};
    ASSERT_TRUE(results.Attach(view));

    DoubleClickRow(1);
    EXPECT_EQ(results.calls, (std::vector<std::string>{"select 1", "double 1"}));
    EXPECT_EQ(results.GetSelectedRow(), 1);

    // A row the wrapper refuses is not selected by a click, only by the wrapper itself; a
    // double click then reports the row that is selected.
    results.calls.clear();
    DoubleClickRow(2);
    EXPECT_EQ(results.GetSelectedRow(), 1);
    EXPECT_EQ(results.calls, (std::vector<std::string>{"double 1"}));
    results.SelectRow(2, false);
    EXPECT_EQ(results.GetSelectedRow(), 2);

    // Nothing selected: a notice of none, never a row of -1; a double click does nothing.
    results.calls.clear();
    results.DeselectAllRows();
    Send(QEvent::MouseButtonDblClick, 0);
    EXPECT_EQ(results.calls, (std::vector<std::string>{"none"}));
}

TEST_F(TableViewTest, AReloadKeepsTheSelectedRowsThatStillExist)
{
    Results results;
    ASSERT_TRUE(results.Attach(view));
    results.SelectRow(1, false);
    results.calls.clear();
    results.Refresh();
    EXPECT_EQ(results.GetSelectedRow(), 1);
    EXPECT_TRUE(results.calls.empty()); // nothing changed, nothing reported

    results.rows.resize(1);
    results.Refresh();
    EXPECT_EQ(results.GetSelectedRow(), -1);
    EXPECT_EQ(results.calls, (std::vector<std::string>{"none"}));
}

TEST(TableCellTest, CellSettersLeaveTheCellAloneForMissingValues)
{
    uitest::EnsureApplication();
    clCell cell(QString("kept"));
    clTableView::SetText(&cell, static_cast<const char*>(nullptr));
    clTableView::SetText(&cell, "\xff\xfe");
    clTableView::SetText(nullptr, "x");
    clTableView::SetImage(&cell, "no-such-image");
    clTableView::SetDate(&cell, std::nan(""));
    EXPECT_EQ(cell.GetObjectValue().toString(), "kept");
    EXPECT_TRUE(cell.GetImage().isNull());

    clTableView::SetDate(&cell, 0);
    EXPECT_NE(cell.GetObjectValue().toString(), "kept");

    EXPECT_EQ(ui::DateFromReference(0).toUTC(),
              QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(ui::DateFromReference(86400.5).toUTC(),
              QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), QTimeZone::utc()));
    EXPECT_FALSE(ui::DateFromReference(INFINITY).isValid());
}

TEST(ValueTransformerTest, NumbersShowTheirIntegerValue)
{
    const struct {
        QVariant value;
        const char* shown;
    } cases[] = {
        {QVariant(), ""},
        {QVariant(42), "42"},
        {QVariant(3.9), "3"},
        {QVariant(-3.9), "-3"},
        {QVariant("17abc"), "17"},
        {QVariant(1e20), "2147483647"},
        {QVariant(-1e20), "-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSDecimalTransformer::TransformedValue(c.value), c.shown) << c.shown;
    EXPECT_FALSE(NSDecimalTransformer::AllowsReverseTransformation());
}

TEST(ValueTransformerTest, DatesShowTheirFullYearAndNothingShowsEmpty)
{
    uitest::EnsureApplication();
    EXPECT_EQ(NSShortDateTransformer::TransformedValue(QVariant()), "");
    EXPECT_EQ(NSShortDateTransformer::TransformedValue(QVariant("soon")), "");
    const QDateTime date(QDate(2026, 3, 7), QTime(14, 5), QTimeZone::utc());
    const QString shown = NSShortDateTransformer::TransformedValue(date);
    EXPECT_TRUE(shown.contains("2026")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("14:05") || shown.contains("2:05")) << shown.toStdString();
}

} // namespace
