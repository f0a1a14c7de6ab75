/*
 * Keeps the favourite games as flags, one for each catalogue entry, and shows the flagged ones in
 * a list. Load fills names, favourite and stored, which share the catalogue's index; adding,
 * deleting and resetting change only favourite and then fill the rows again. Apply calls Save,
 * which compares favourite with stored and writes the entries that differ. The game keys in the
 * options hold the lasting value, while the game list or the running game is told of a change as
 * well.
 */
#include "app/kovPreferencesPageFavorites.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "app/kovAddDialog.h"
#include "app/kovInterface.h"
#include "app/kovPreferencesDialog.h"
#include "app/kovPreferencesHost.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"

extern kovOptions gOptions;

void kovFavoritesPage::Bind(QWidget* window)
{
    games.Attach(window, "games");
    deleteGame.Initialize(window, "deletegame");
    CheckModified();
}

void kovFavoritesPage::Load()
{
    games.Refresh();
    // Takes the smaller of the two sizes, since count bounds the later loops over the table: a
    // count of 120 with a table of 100 entries gives 100.
    count = gGameInfoCount <= gGameInfoTable.size() ? gGameInfoCount
                                                    : static_cast<uint32_t>(gGameInfoTable.size());
    names.assign(count, nullptr);
    favourite.assign(count, 0);
    stored.assign(count, 0);
    selection.assign(count, 0);
    for (uint32_t i = 0; i < count; ++i) {
        // Only the pointer is kept, not a copy of the text, so the catalogue's name must stay in
        // place while the page uses it.
        names[i] = gGameInfoTable[i].name.GetString();
        // Stays false for a game whose key cannot be opened, which therefore loads as no
        // favourite.
        bool flag = false;
        clPreferences key;
        if (gOptions.OpenGameKey(key, names[i]))
            key.GetBool("Favorite", &flag);
        favourite[i] = flag ? 1 : 0;
        stored[i] = favourite[i];
        if (flag)
            games.AddString(names[i]);
    }
}

void kovFavoritesPage::Rebuild()
{
    games.Refresh();
    for (uint32_t i = 0; i < count; ++i) {
        if (favourite[i])
            games.AddString(names[i]);
    }
    games.Redraw();
}

bool kovFavoritesPage::CheckModified()
{
    if (games.GetSelCount() > 0)
        deleteGame.Enable();
    else
        deleteGame.Disable();
    EnableApply(false);
    return true;
}

void kovFavoritesPage::Save()
{
    for (uint32_t i = 0; i < count; ++i) {
        // Unchanged games are skipped, so saving does not create a key for a game nobody touched.
        if (favourite[i] == stored[i])
            continue;
        clPreferences key;
        if (gOptions.CreateGameKey(key, names[i])) {
            key.SetBool("Favorite", favourite[i] != 0);
            key.Close();
        }
        stored[i] = favourite[i];
        // The game list's entries exist only while the list is the current page; a running
        // game keeps its own flag in the options and writes it back when it closes.
        if (gOptions.gameListActive)
            Host().SetListFavorite(i, favourite[i] != 0);
        else if (strcasecmp(names[i], gOptions.game) == 0) {
            gOptions.favorite = favourite[i] != 0;
            gInterface.CheckFavorite(gOptions.favorite);
        }
    }
    Host().UpdateStatusBar();
}

bool kovFavoritesPage::Apply()
{
    if (!Applies())
        return true;
    Save();
    // Comes after Save, so that the filter runs once the changed flags have been passed to the
    // list.
    if (gOptions.gameListActive)
        Host().HandleGameFilter();
    EnableApply(false);
    return true;
}

void kovFavoritesPage::AddGames()
{
    if (dialog == nullptr || count == 0)
        return;
    kovAddGamesDialog add;
    // The dialog gets a pointer to this page's own flags; when Show succeeds, Rebuild takes the
    // rows from them again.
    add.SetGames(count, names.data(), favourite.data());
    if (add.Show(dialog->GetWindow()))
        Rebuild();
}

void kovFavoritesPage::DeleteGames()
{
    const int32_t selectedCount = games.GetSelCount();
    if (dialog == nullptr || selectedCount <= 0)
        return;
    // selection has room for one row per catalogue entry, and an entry adds at most one row, so
    // the whole selection fits.
    const int32_t got = games.GetSelItems(static_cast<int32_t>(selection.size()), selection.data());
    char question[256];
    if (got == 1) {
        char row[kovOptions::kNameSize] = {};
        if (games.GetText(selection[0], row, sizeof row))
            std::snprintf(question, sizeof question,
                          "Are you sure that you want to delete '%s' from your favorites?", row);
        else
            std::snprintf(question, sizeof question,
                          "Are you sure you want to delete this game from your favorites?");
    } else {
        std::snprintf(question, sizeof question,
                      "Are you sure that you want to delete these games from your favorites?");
    }
    if (!gInterface.Ask(question, dialog))
        return;
    for (int32_t r = 0; r < got; ++r) {
        // A row number is no catalogue index, because the list holds favourites only: with games 3
        // and 7 flagged there are just two rows. The text is matched against names instead, and
        // entries that share a name are all cleared.
        const std::string row = games.GetString(selection[static_cast<size_t>(r)]).toStdString();
        for (uint32_t i = 0; i < count; ++i) {
            if (row == names[i])
                favourite[i] = 0;
        }
    }
    Rebuild();
}

// Replaces the whole choice on the page with the catalogue's popular games; the options stay as
// they are until Save.
void kovFavoritesPage::ResetDefaults()
{
    games.Refresh();
    for (uint32_t i = 0; i < count; ++i) {
        favourite[i] = gGameInfoTable[i].popular ? 1 : 0;
        if (favourite[i])
            games.AddString(names[i]);
    }
    games.Redraw();
}

void kovFavoritesPage::EditGroups()
{
    if (Host().EditGroups() && gOptions.gameListActive)
        Host().ReloadGroups();
}
