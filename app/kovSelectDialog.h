// The deal selector: a sheet over the play window with a number field for the deal, a stepper,
// a play button showing the number, a random-deal button and a cancel button. The dialog keeps
// the deal within 1..30.
#pragma once

#include <cstdint>

#include "library/ui/clControl.h"
#include "library/ui/clSlider.h"

class QDialog;
class clWindow;

class kovSelectDialog {
public:
    kovSelectDialog();
    ~kovSelectDialog();

    kovSelectDialog(const kovSelectDialog&) = delete;
    kovSelectDialog& operator=(const kovSelectDialog&) = delete;

    // Loads "SelectDialog" over the owner's window and runs it; true when a deal was confirmed.
    // False without a window or when the resource cannot be loaded.
    bool Run(clWindow* owner);

    // Set by the caller before Run, read after it.
    int32_t deal = 0;

    // The dialog's handlers, as the controls call them.
    bool OnOK();
    void OnRandom();
    void OnStepper();
    void OnTextChanged();

private:
    void OnInitDialog();
    void ShowDeal();
    void UpdatePlayButton();

    QDialog* dialog = nullptr;
    clEditBox dealField;
    clStepper stepper;
    clButton playButton;
};
