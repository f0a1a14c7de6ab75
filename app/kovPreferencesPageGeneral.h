// The General page: saving, prompts and confirmations, and the two list lengths of the game
// list (games played, recent games).
#pragma once

#include "app/kovPreferencesPage.h"
#include "library/ui/clControl.h"

class kovOptionsPage : public kovPreferencePage {
public:
    kovOptionsPage() : kovPreferencePage(kovPreferencesTab::General) {}
    bool CheckModified() override;
    bool Apply() override;
    bool IsModified();

    clCheckBox autosave, prompt, confirm;
    clEditBox played, recent;

protected:
    void Bind(QWidget* window) override;
    void Load() override;
};
