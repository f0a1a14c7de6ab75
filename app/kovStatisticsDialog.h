// The statistics dialog of a game: its results in three views (the game's own tab with every
// result, the climb results, the normal results), the summary, score submission and the Clear
// button, which deletes the logs of the view shown.
#pragma once

#include "app/kovReportDialog.h"

class QObject;
class QPushButton;
class kovMoveList;

class kovStatisticsDialog : public kovReportDialog {
public:
    // The running game's moves; unset when opened from the game list.
    void SetMoves(kovMoveList* history) { moves = history; }
    // Runs "StatisticsDialog" modally over the play window, titled with the game's name.
    void Show();

    void UpdateSubmit() override;
    // A button of the dialog. The Clear button clears the view's statistics once the player
    // confirms; in climb mode from a running game the climb restarts at level 1 and the dialog
    // closes.
    void OnButton(QObject* sender);
    // Asks, then deletes the logs of the view; false when nothing was cleared.
    bool ClearStatistics();

protected:
    void OnInitDialog() override;
    void OnTabChange(int index) override;

private:
    kovMoveList* moves = nullptr; // not owned
    QPushButton* clear = nullptr;
};
