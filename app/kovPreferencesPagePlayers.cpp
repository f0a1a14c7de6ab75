/*
 * Edits the stored details of the selected player, and switches, adds or deletes players. The
 * list's selection decides whose key the fields are read from and written to, while gOptions holds
 * the current player, who may be a different one until Apply. ShowSelectedPlayer fills the fields
 * and SaveSelectedPlayer writes them back. A switch of player comes after any saving of the fields
 * and is followed by a reset of the dialog's pages.
 */
#include "app/kovPreferencesPagePlayers.h"

#include <cstdio>
#include <cstring>

#include "app/kovAddDialog.h"
#include "app/kovInterface.h"
#include "app/kovPreferencesDialog.h"
#include "app/kovPreferencesHost.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "library/clPreferences.h"

extern kovOptions gOptions;

void kovPlayersPage::Bind(QWidget* window)
{
    players.Attach(window, "player");
    name.Initialize(window, "name");
    location.Initialize(window, "location");
    // The control is named "address", although the value is stored under "email".
    email.Initialize(window, "address");
    timeout.Initialize(window, "timeout");
    deletePlayer.Initialize(window, "deleteplayer");
}

void kovPlayersPage::ShowSelectedPlayer()
{
    char selectedName[kovOptions::kNameSize] = {};
    if (!players.GetSelText(selectedName, sizeof selectedName))
        return;
    clPreferences key;
    if (!gOptions.OpenPlayerKey(key, selectedName))
        return;
    const char* keys[] = {"name", "location", "email"};
    clEditBox* boxes[] = {&name, &location, &email};
    for (int i = 0; i < 3; ++i) {
        // Cleared for each field, so that the previous field's text cannot carry over when a value
        // is missing.
        char value[kovOptions::kNameSize] = {};
        key.GetString(keys[i], value, sizeof value);
        boxes[i]->SetText(value);
    }
    // 15 stands unless the key supplies another number.
    int64_t seconds = 15;
    key.GetInt("timeout", &seconds);
    timeout.SetInt(static_cast<int>(seconds));
}

void kovPlayersPage::Load()
{
    gOptions.FillPlayerList(players);
    ShowSelectedPlayer();
    CheckModified();
}

bool kovPlayersPage::CheckModified()
{
    bool modified = false;
    char selectedName[kovOptions::kNameSize] = {};
    if (players.GetSelText(selectedName, sizeof selectedName)) {
        // Selecting another player is a change in itself, and only such a player can be deleted.
        // Without a selection the button keeps its state.
        if (std::strcmp(selectedName, gOptions.player) != 0) {
            deletePlayer.Enable();
            modified = true;
        } else {
            deletePlayer.Disable();
        }
    }
    char text[kovOptions::kNameSize] = {};
    // The fields are compared with the current player's values; with another player selected the
    // page already counts as changed.
    if (name.GetText(text, sizeof text) && std::strcmp(text, gOptions.name) != 0)
        modified = true;
    if (location.GetText(text, sizeof text) && std::strcmp(text, gOptions.location) != 0)
        modified = true;
    if (email.GetText(text, sizeof text) && std::strcmp(text, gOptions.email) != 0)
        modified = true;
    int seconds = 0;
    if (timeout.GetInt(seconds) && seconds != gOptions.timeout)
        modified = true;
    EnableApply(modified);
    return true;
}

void kovPlayersPage::SaveSelectedPlayer(const char* selectedName)
{
    clPreferences key;
    if (!gOptions.CreatePlayerKey(key, selectedName))
        return;
    // The key belongs to whichever player is selected, but gOptions describes the current one, so
    // it follows only when the two are the same.
    const bool current = std::strcmp(selectedName, gOptions.player) == 0;
    char text[kovOptions::kNameSize] = {};
    if (name.GetText(text, sizeof text)) {
        key.SetString("name", text);
        if (current)
            gOptions.SetName(text);
    }
    if (location.GetText(text, sizeof text)) {
        key.SetString("location", text);
        if (current)
            gOptions.SetLocation(text);
    }
    if (email.GetText(text, sizeof text)) {
        key.SetString("email", text);
        if (current)
            gOptions.SetEmail(text);
    }
    int seconds = 0;
    timeout.GetInt(seconds);
    // A timeout below 1 falls back to 15: 0 and -5 are saved as 15, while 30 stays 30.
    if (seconds < 1)
        seconds = 15;
    key.SetInt("timeout", static_cast<int64_t>(seconds));
    if (current)
        gOptions.timeout = seconds;
    key.Close();
}

bool kovPlayersPage::Apply()
{
    if (!Applies())
        return true;
    char selectedName[kovOptions::kNameSize] = {};
    const bool hasSelection = players.GetSelText(selectedName, sizeof selectedName);
    if (hasSelection) {
        SaveSelectedPlayer(selectedName);
        // The save above comes first, so the player's key already holds the edited fields when
        // ChangePlayer runs. If the current player is selected, no switch or page reset is needed.
        if (std::strcmp(selectedName, gOptions.player) != 0) {
            Host().ChangePlayer(selectedName);
            if (dialog != nullptr)
                dialog->ResetPages();
        }
        // The selected player is now the current one, who cannot be deleted.
        deletePlayer.Disable();
    }
    Host().UpdateStatusBar();
    EnableApply(false);
    return true;
}

void kovPlayersPage::AddPlayer()
{
    if (dialog == nullptr)
        return;
    kovAddDialog add;
    if (!add.Show(dialog->GetWindow(), false)) {
        ShowSelectedPlayer();
        return;
    }
    char newName[kovOptions::kNameSize] = {};
    add.GetName(newName, sizeof newName);
    // A name already in the list is just selected and shown, so its stored values are not replaced
    // by defaults.
    if (players.SelectString(newName)) {
        ShowSelectedPlayer();
        return;
    }
    // The new player becomes current and every page is reset for it: what was changed on the
    // pages, and in this page's fields, goes to the players it was changed for first.
    char selectedName[kovOptions::kNameSize] = {};
    if (Applies() && players.GetSelText(selectedName, sizeof selectedName))
        SaveSelectedPlayer(selectedName);
    dialog->ApplyBeforePlayerChange();
    // Written before the switch, so that the defaults are in place when ChangePlayer runs.
    gOptions.WritePlayerDefaults(newName);
    int32_t rows = 0;
    players.AddString(newName, &rows);
    // Selects the new row, because ShowSelectedPlayer at the end reads the key of whichever player
    // is selected.
    players.SelectString(newName);
    players.Redraw();
    Host().ChangePlayer(newName);
    kovStatistics::UpdateAll();
    dialog->ResetPages();
    Host().UpdateStatusBar();
    ShowSelectedPlayer();
}

void kovPlayersPage::DeletePlayer()
{
    char selectedName[kovOptions::kNameSize] = {};
    if (dialog == nullptr || !players.GetSelText(selectedName, sizeof selectedName))
        return;
    if (std::strcmp(selectedName, gOptions.player) == 0)
        return; // the current player stays
    char question[256];
    std::snprintf(question, sizeof question, "Are you sure that you want to delete '%s'?",
                  selectedName);
    if (!gInterface.Ask(question, dialog))
        return;
    gOptions.DeletePlayer(selectedName);
    int32_t row = -1;
    // The row is read while the deleted player is still selected. The selection then moves to the
    // current player, whose fields are shown at the end.
    players.GetCurSel(row);
    players.DeleteString(row);
    players.SelectString(gOptions.player);
    players.Redraw();
    Host().UpdateStatusBar();
    ShowSelectedPlayer();
}
