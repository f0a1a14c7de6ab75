// The high scores dialog: for every game the player has played, a row for normal play and one
// for climb mode with wins, losses, best time and the ranks the score server last reported;
// the online identity the scores are submitted under, the Submit button and the button that
// opens the online listing. The rows are rebuilt from the statistics at every opening; the
// table sorts by a click on a column header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kovHighScore.h"
#include "library/ui/clTableView.h"

class QDialog;
class QLineEdit;
class QPushButton;
class kovGameInfo;
struct kovGameEntry;

// A rank as the Rank and Best columns show and sort it.
struct kovHighScoreRank {
    int32_t rank = 0;
    int32_t count = 0;

    // A pair with a negative value, or a rank above the count, counts as never submitted.
    kovHighScoreRank Normalised() const;
    // "-" never submitted, "[unranked]" without a rank, else "3rd of 120".
    std::string Description() const;
    // Ascending order: ranked rows by rank (a shared rank with more players first), then the
    // unranked rows, then the rows never submitted. -1, 0 or 1, a consistent ordering.
    static int Compare(const kovHighScoreRank& a, const kovHighScoreRank& b);
};

class kovHighScoreListView : public clTableView {
public:
    static constexpr size_t kMaxRows = 2000;

    // A null row or one more than the table holds is ignored.
    void AddRow(kovHighScoreData* row);
    void Clear();
    size_t GetCount() const { return rows.size(); }
    // The row shown at that place, in the table's sort.
    const kovHighScoreData* GetShownRow(int32_t row) const;

    int32_t GetRowCount() override;
    bool FillCell(int32_t row, const QString& column, clCell& cell) override;

private:
    // Puts the rows in the order of the table's sort (their own order without one).
    void SortRows();

    std::vector<kovHighScoreData*> rows; // not owned
    std::vector<kovHighScoreData*> shown;
};

class kovHighScoresDialog {
public:
    kovHighScoresDialog();
    ~kovHighScoresDialog();
    kovHighScoresDialog(const kovHighScoresDialog&) = delete;
    kovHighScoresDialog& operator=(const kovHighScoresDialog&) = delete;

    // Loads "HighScoresDialog" and runs it modally; nothing when it cannot be loaded.
    void Show();

    // Whether a game's rows are listed in the view mode: favourites (2), popular games (3),
    // the Most Played (4) or Most Recent (5) group; every game in other modes or without the
    // game list's entry.
    static bool IsRowShown(const kovGameInfo* game, const kovGameEntry* entry, int64_t viewMode);

    // Handlers, as the controls call them.
    void SubmitHighScores();
    void ViewHighScores();
    void UpdateSubmit();

    kovHighScoreListView& GetTable() { return table; }

private:
    void OnInitDialog();
    void SetupColumns();
    void BuildRows();
    void RefreshRows();

    QDialog* dialog = nullptr;
    kovHighScoreListView table;
    QLineEdit* player = nullptr;
    QLineEdit* location = nullptr;
    QLineEdit* address = nullptr;
    QPushButton* submit = nullptr;
    std::vector<kovHighScoreData> rows;
    std::vector<std::unique_ptr<kovScore>> entries;
    uint32_t rowCount = 0;
    int64_t viewMode = 0;
};
