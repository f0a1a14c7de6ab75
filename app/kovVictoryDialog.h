// The end-of-game dialog: shown when a game is won, with the ways on: a new random deal, the
// next or the previous deal, a chosen deal (Play), or leaving the game (Exit, or the close box).
// In climb mode its climb form has no deal controls.
#pragma once

#include <cstdint>

#include "app/kovReportDialog.h"
#include "library/ui/clControl.h"
#include "library/ui/clSlider.h"

class kovGraphics;

// The deal controls and the ways on; the victory dialog below binds them to its window.
class kovFinishedDialog : public kovReportDialog {
public:
    kovFinishedDialog();
    ~kovFinishedDialog() override;

    // The dialog was left by its exit path (Exit or the close box): the win step then leaves
    // the game.
    bool IsClosedWithOK() const { return exitRequested != 0; }

    // Handlers, as the controls call them.
    void OnNewGame();
    void OnNextGame();
    void OnPreviousGame();
    void OnPlay();
    void OnStepper();
    void OnTextChanged(QObject* sender) override;
    void OnExit();

    uint32_t dealNumber = 0;

protected:
    // The report's own start, then (not in climb mode) the options' deal number in the deal
    // box and the arrows, and the Play button's title.
    void OnInitDialog() override;
    void UpdatePlayButton();
    // The deal box was typed in: the number is kept within 1..30.
    void OnDealChanged();
    void ShowDeal(int32_t value);
    // Ends the run for one of the ways on, without the exit.
    void EndReport();

    clEditBox deal;
    clStepper arrows;
    clButton play;
    uint8_t exitRequested = 0;
    bool closingReport = false;
    bool settingControls = false;
};

class kovVictoryDialog : public kovFinishedDialog {
public:
    kovVictoryDialog();
    ~kovVictoryDialog() override;

    void SetGraphics(kovGraphics* view) { graphics = view; }
    // Runs "ClimbDialog" in climb mode, else "VictoryDialog".
    void Show();

    // Drops one card picked at random (face down one time in twelve, else any card or joker) at
    // a random place of the table view, when one is set. Nothing calls it.
    void ShowRandomCard();

protected:
    // Binds the window's controls (the deal controls only outside climb mode) and shows the
    // second tab, then the finished dialog's start.
    void OnInitDialog() override;
    void OnTabChange(int index) override;

private:
    kovGraphics* graphics = nullptr; // not owned
};
