// The Favorites page: the favourite games, added from the catalogue, deleted, reset to the
// popular ones, and the group editor.
#pragma once

#include <cstdint>
#include <vector>

#include "app/kovPreferencesPage.h"
#include "library/ui/clControl.h"
#include "library/ui/clListBox.h"

class kovFavoritesPage : public kovPreferencePage {
public:
    kovFavoritesPage() : kovPreferencePage(kovPreferencesTab::Favorites) {}
    bool CheckModified() override;
    bool Apply() override;
    void Save();
    void AddGames();
    void DeleteGames();
    void ResetDefaults();
    void EditGroups();
    void Rebuild();

    clMultiSelectListBox games;
    clButton deleteGame;
    uint32_t count = 0;
    std::vector<const char*> names;
    std::vector<uint8_t> favourite;
    std::vector<uint8_t> stored;
    std::vector<int32_t> selection;

protected:
    void Bind(QWidget* window) override;
    void Load() override;
};
