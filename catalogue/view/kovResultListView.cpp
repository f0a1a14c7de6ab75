/*
 * Keeps the results of one statistics set as table rows and turns them into cell text and win
 * marks when the table asks. FillResultList drives the filling: it clears the view, lays out the
 * columns if told to, adds the results in the order ResultList gives them and reloads once. After
 * that FillCell looks each row up through GetRow and picks the content by the column's identifier.
 */
#include "catalogue/view/kovResultListView.h"

#include <algorithm>

#include <QHeaderView>
#include <QTableView>

#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "library/ui/clStaticText.h"
#include "table/kovTimer.h"

void kovResultListView::Clear()
{
    rows.clear();
    Reload();
}

// Does not reload, so the caller reloads once after the last row, as FillResultList does. With
// 2000 rows held, the 2001st result is dropped.
void kovResultListView::AddRow(const kovResult* result)
{
    if (result == nullptr || rows.size() >= static_cast<size_t>(kMaxRows))
        return;
    rows.push_back(result);
}

namespace {
// The model column shown at a display position, -1 for none.
int LogicalColumn(QTableView* view, int32_t visual)
{
    if (view == nullptr || visual < 0)
        return -1;
    // A column moved in the header keeps its logical index, and the width and hide calls take that
    // index, not the display position.
    return view->horizontalHeader()->logicalIndex(visual);
}
} // namespace

// A picture in a cell is drawn at its own size: the mark is scaled to lie within its cell,
// with a margin, or it would be clipped at the column's edge and the row's foot.
void kovResultListView::FitMark(clCell& cell)
{
    const QImage& mark = cell.GetImage();
    if (mark.isNull())
        return;
    int side = kMarkSide;
    if (QTableView* view = GetTableView()) {
        const int column = LogicalColumn(view, FindColumn("Icon"));
        const int width = column >= 0 ? view->columnWidth(column) : side;
        // A column 30 wide with rows 24 high gives 24 - 2 * 3 = 18.
        side = std::min(width, view->verticalHeader()->defaultSectionSize()) - 2 * kMarkMargin;
    }
    // A very narrow column would make the side negative: a width of 4 gives -2, raised here to 8.
    side = std::clamp(side, 8, kMarkSide);
    if (mark.width() > side || mark.height() > side)
        cell.SetImage(mark.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void kovResultListView::ShowColumn(const char* identifier, bool shown)
{
    QTableView* view = GetTableView();
    const int column = LogicalColumn(view, FindColumn(identifier));
    if (column >= 0)
        view->setColumnHidden(column, !shown);
}

const kovResult* kovResultListView::GetRow(int32_t row) const
{
    return row >= 0 && row < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(row)]
                                                               : nullptr;
}

bool kovResultListView::FillCell(int32_t row, const QString& column, clCell& cell)
{
    const kovResult* result = GetRow(row);
    if (result == nullptr)
        return false;
    char text[64];
    if (column == QLatin1String("Icon")) {
        // A game not won gets no mark, yet the cell counts as handled; only a missing row or an
        // unknown column returns false.
        if (result->won) {
            SetImage(&cell, "icons/victory");
            FitMark(cell);
        }
    } else if (column == QLatin1String("Score")) {
        SetText(&cell, QString::number(result->score));
    } else if (column == QLatin1String("Time")) {
        FormatTime(result->time, text, sizeof text);
        SetText(&cell, text);
    } else if (column == QLatin1String("Game")) {
        SetText(&cell, QString::number(result->number));
    } else if (column == QLatin1String("Date")) {
        SetDate(&cell, result->date);
    } else {
        return false;
    }
    return true;
}

void kovStatistics::FillResultList(kovResultListView* view, int set, bool setColumns) const
{
    if (view == nullptr)
        return;
    view->Clear();
    // Without setColumns the widths and the date column's visibility stay as they are.
    if (setColumns) {
        view->SetColumnWidth("Icon", 30);
        view->SetColumnWidth("Score", 50);
        view->SetColumnWidth("Time", 60);
        view->SetColumnWidth("Game", 100);
        // The date column only for a player who wants dates and times shown.
        view->ShowColumn("Date", gOptions.datetime);
        if (gOptions.datetime)
            view->SetColumnWidth("Date", 250);
    }
    for (const kovResult* result : ResultList(set))
        view->AddRow(result);
    view->Reload();
}

void kovStatistics::ShowSummary(clTextBox& box, int set) const
{
    box.Clear();
    const std::string text = SummaryText(set);
    if (!text.empty())
        box.AppendText(text.c_str());
}
