// kovReportDialog: the base of the dialogs that report on one game (statistics, victory): the
// game's result list and summary in one of three views (all, normal or climb results), the
// player's online identity with the Submit button that sends the scores, the button that
// opens the game's score page, and the two rank lines. The run of the dialog's window resource
// goes through the modal service.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalogue/view/kovResultListView.h"
#include "library/ui/clStaticText.h"

class QDialog;
class QObject;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class kovScore;
class kovStatistics;
struct kovResultSet;

class kovReportDialog {
public:
    // Which results the dialog shows.
    enum DisplayMode : uint32_t { kAllResults = 0, kNormalResults = 1, kClimbResults = 2 };

    kovReportDialog();
    virtual ~kovReportDialog();

    kovReportDialog(const kovReportDialog&) = delete;
    kovReportDialog& operator=(const kovReportDialog&) = delete;

    void SetGame(const char* name, const char* baseName);
    // Stores the game's code and picks the view: all results while the game list is the
    // current page, else the climb results in climb mode, the normal ones
    // otherwise.
    void SetMode(int32_t code);
    // The game's store; it must stay set while the dialog is shown.
    void SetStatistics(kovStatistics* store) { statistics = store; }

    const char* GetName() const { return name; }
    const char* GetBaseName() const { return baseName; }
    int32_t GetMode() const { return gameCode; }
    uint32_t GetDisplayMode() const { return displayMode; }

    // Fill a submission entry from the store; false as soon as one step fails (no store, or
    // no game in the set).
    bool FillNormalScore(kovScore& score) const;
    bool FillClimbScore(kovScore& score) const;
    // The counts and best result of one set, without the game: climb entries send the total
    // score, normal ones the average.
    static bool FillScore(const kovResultSet& set, kovScore& score, bool climb);

    // The ranks a server reply left in an entry: each pair replaces the dialog's when the
    // dialog has none, when the new rank is lower, or when the ranks are equal and the new
    // total larger. kind 2 marks a climb rank.
    void ResetRanks();
    void MergeRanks(const kovScore& score, uint32_t kind);
    void FormatOverallRank(char* buffer, size_t size) const;
    void FormatBestRank(char* buffer, size_t size) const;

    // Handlers, as the controls call them.
    virtual void UpdateSubmit();
    virtual void OnTextChanged(QObject* sender);
    void SubmitHighScore();
    void LaunchGameSite();

protected:
    // Loads the resource over the play window and runs it modally; false when it cannot be
    // loaded. OnInitDialog runs after the load, before the run.
    bool Run(const char* resource);
    // Fills the table, the summary and the identity fields, then the rank lines and Submit.
    // The derived dialogs bind their controls (BindReport) first.
    virtual void OnInitDialog();
    // Binds the controls every report dialog has; the tab widget's changes go to OnTabChange.
    void BindReport();
    virtual void OnTabChange(int index) { (void)index; }
    // Refills the table and the summary for the display mode, then Submit.
    void ShowDisplayMode();
    // The summary of the set shown, in the summary box.
    void ShowSummary();
    void UpdateRankLines();
    // The set of the display mode; null without a store.
    const kovResultSet* DisplaySet() const;
    // Detaches the table and ends the run without the dialog's own exit.
    void CloseReport();

    QDialog* dialog = nullptr;
    kovStatistics* statistics = nullptr; // not owned
    kovResultListView results;
    QTabWidget* tabs = nullptr;
    clTextBox stats;
    QLineEdit* player = nullptr;
    QLineEdit* location = nullptr;
    QLineEdit* address = nullptr;
    QPushButton* submit = nullptr;
    QLabel* rank = nullptr;
    QLabel* best = nullptr;
    char name[64] = {};
    char baseName[64] = {};
    int32_t gameCode = 0;
    uint32_t displayMode = kAllResults;
    uint32_t gamesPlayed = 0;
    int32_t overallRank = 0;
    int32_t overallTotal = 0;
    int32_t bestRank = 0;
    int32_t bestTotal = 0;
    uint32_t overallKind = 1;
    uint32_t bestKind = 1;
};

// The field's text in UTF-8, cut to fit the buffer without splitting a character; false without
// a field or a buffer.
bool ReadTextField(const QLineEdit* field, char* buffer, size_t size);
