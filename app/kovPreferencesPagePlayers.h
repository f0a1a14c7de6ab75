// The Players page: the players' list with each one's name, location, address and timeout;
// players are added, deleted, and made current on Apply.
#pragma once

#include "app/kovPreferencesPage.h"
#include "library/ui/clControl.h"
#include "library/ui/clListBox.h"

class kovPlayersPage : public kovPreferencePage {
public:
    kovPlayersPage() : kovPreferencePage(kovPreferencesTab::Players) {}
    bool CheckModified() override;
    bool Apply() override;
    void ShowSelectedPlayer();
    void AddPlayer();
    void DeletePlayer();

    clListBox players;
    clEditBox name, location, email, timeout;
    clButton deletePlayer;

protected:
    // Writes the fields to the selected player's key, and to the options when it is current.
    void SaveSelectedPlayer(const char* selectedName);
    void Bind(QWidget* window) override;
    void Load() override;
};
