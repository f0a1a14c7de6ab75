// kovResultListView: the table of the report dialogs that lists the results of one set of a
// game's statistics, newest first. The rows point into the statistics store, which must outlive
// them (Clear before the store changes). Columns by identifier: "Icon" (a mark on won games),
// "Score", "Time" (as the game clock shows it), "Game" (the deal number) and "Date".
#pragma once

#include <cstdint>
#include <vector>

#include "library/ui/clTableView.h"

class kovResult;

class kovResultListView : public clTableView {
public:
    static constexpr int32_t kMaxRows = 2000;

    // Forgets every row, then reloads the table.
    virtual void Clear();
    // A null result, or one more than the table holds, is ignored.
    void AddRow(const kovResult* result);
    // Shows or hides the column of that identifier; nothing for an identifier no column has.
    void ShowColumn(const char* identifier, bool shown);
    const kovResult* GetRow(int32_t row) const;

    int32_t GetRowCount() override { return static_cast<int32_t>(rows.size()); }
    bool FillCell(int32_t row, const QString& column, clCell& cell) override;

private:
    // The largest side of the win mark, and its margin inside the cell.
    static constexpr int kMarkSide = 20;
    static constexpr int kMarkMargin = 3;
    void FitMark(clCell& cell);

    std::vector<const kovResult*> rows;
};
