// The statistics dialog of the running game: its results and its move history.
#pragma once

#include "app/kovReportDialog.h"

class kovMoveList;

class kovStatisticsDialog : public kovReportDialog {
public:
    void SetMoves(kovMoveList* history) { moves = history; }
    // Runs "StatisticsDialog" modally over the play window.
    void Show();

private:
    kovMoveList* moves = nullptr; // not owned
};
