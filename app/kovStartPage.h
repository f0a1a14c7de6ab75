// The start screen until the game list page takes its place: the games of the catalogue in the
// main window's game view, in the order of the games files, filtered by the search text. A
// double click (or Play) starts the selected game, Random a game chosen at random. It is made by
// the interface object's game-list maker that the run function installs.
#pragma once

#include <string>

#include "app/kovInterface.h"
#include "engine/model/kovGame.h"

class kovGameInfo;
class QStandardItemModel;
class QTreeView;

class kovStartPage : public kovGame {
public:
    kovStartPage();
    ~kovStartPage() override;

    bool Initialize() override;
    void Close() override;
    void NewGame() override;
    void RandomGame() override;
    void HandleGameFilter() override;
    void Refresh() override;
    bool StoreSelection() override;
    // Starts the named game; true only when it started (the page is then deleted).
    bool PlayGame(const char* name) override;
    // A saved game: its game is launched in a later turn with the file.
    void OpenFile(const char* path) override;
    void UpdateTitle() override;

    // The record of the selected row, or null.
    kovGameInfo* GetSelectedGame() const;
    // Selects the row of the named game; false when it is not listed.
    bool SelectGame(const char* name);
    int RowCount() const;

    // Makes a game of the record current; the page is deleted when it started. False (and the
    // page current again) when it did not start.
    bool StartGame(kovGameInfo* record);

private:
    void Fill();
    void ShowStatusText();

    QTreeView* view = nullptr;           // the main window's game view, not owned
    QStandardItemModel* model = nullptr; // owned by the view's window
};

// Makes the start page (installed by the run function until the game list page exists).
class kovStartPageMaker : public kovGameListMaker {
public:
    kovGame* MakeGameList() override { return new kovStartPage(); }
};
