#include "app/kovStatisticsDialog.h"

#include <cstdio>

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTabWidget>

#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovOverride.h"
#include "library/ui/clOutlets.h"
#include "platform/qt/ModalService.h"

namespace {
// The tabs in their order: the game's own (every result), the climb results, the normal ones.
constexpr uint32_t kTabModes[] = {kovReportDialog::kAllResults, kovReportDialog::kClimbResults,
                                  kovReportDialog::kNormalResults};
} // namespace

void kovStatisticsDialog::Show()
{
    if (!Run("StatisticsDialog"))
        return;
}

void kovStatisticsDialog::OnInitDialog()
{
    BindReport();
    clear = clFindOutlet<QPushButton>(dialog, "clear");
    if (clear != nullptr)
        QObject::connect(clear, &QPushButton::clicked, dialog, [this] { OnButton(clear); });
    if (auto* done = clFindOutlet<QPushButton>(dialog, "done"))
        QObject::connect(done, &QPushButton::clicked, dialog, [this] {
            results.Detach();
            dialog->accept();
        });
    if (name[0] != '\0') {
        char title[128];
        std::snprintf(title, sizeof title, "Statistics for %s", name);
        dialog->setWindowTitle(QString::fromUtf8(title));
    }
    if (tabs != nullptr) {
        if (displayMode == kClimbResults)
            tabs->setCurrentIndex(1);
        else if (displayMode == kNormalResults)
            tabs->setCurrentIndex(2);
    }
    kovReportDialog::OnInitDialog();
}

void kovStatisticsDialog::OnTabChange(int index)
{
    if (tabs == nullptr || tabs->count() < 3 || index < 0 || index >= 3)
        return;
    displayMode = kTabModes[index];
    ShowDisplayMode();
}

void kovStatisticsDialog::UpdateSubmit()
{
    kovReportDialog::UpdateSubmit();
    if (clear != nullptr) {
        const kovResultSet* set = DisplaySet();
        clear->setEnabled(set != nullptr && set->played > 0);
    }
}

bool kovStatisticsDialog::ClearStatistics()
{
    if (statistics == nullptr ||
        !platform::qt::AskQuestion("Are you sure you want to clear the statistics?", dialog))
        return false;
    // The table points into the store: let go of its rows before the sets change.
    results.Clear();
    switch (displayMode) {
        case kAllResults:
            statistics->DeleteLog();
            statistics->DeleteClimb();
            break;
        case kNormalResults: statistics->DeleteLog(); break;
        case kClimbResults: statistics->DeleteClimb(); break;
        default: break;
    }
    ShowDisplayMode();
    if (submit != nullptr)
        submit->setEnabled(false);
    if (clear != nullptr)
        clear->setEnabled(false);
    return true;
}

void kovStatisticsDialog::OnButton(QObject* sender)
{
    if (sender == nullptr || sender != clear || !ClearStatistics())
        return;
    if (moves != nullptr && gOptions.climbmode) {
        // The climb starts again at level 1: the game counts as not started, so dealing does
        // not ask whether to resign it.
        *moves = kovMoveList();
        {
            const kovOverride<bool> noPrompt(gOptions.prompt, false);
            gOptions.SetDeal(0);
            if (gCurrentGame != nullptr)
                gCurrentGame->NextGame();
        }
        CloseReport();
        return;
    }
    results.Clear();
}
