// The group editor: the player's own game groups made and removed, groups switched on and off
// and the games of a group chosen. It edits "groups.xml" and writes it only when the player
// accepts after a change; Cancel writes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/kovGameGroupFile.h"
#include "library/ui/clControl.h"
#include "library/ui/clDialog.h"
#include "library/ui/clListBox.h"
#include "library/ui/clPopupList.h"

class kovGroupEditor : public clDialog {
public:
    kovGroupEditor() = default;
    ~kovGroupEditor() override;

    // Runs the editor over the groups file; false when the file cannot be opened (nothing is
    // shown) or the player cancelled, true when accepted.
    static bool Show();
    // The same on this object (tests keep it to look at it afterwards).
    bool Run();

    void OnInitDialog() override;
    bool OnOK() override;
    bool OnCancel() override;
    void OnButton(QObject* sender) override;
    void OnPopup(QObject* sender) override;
    void OnTableSelection(QObject* sender) override;

    void ShowGroup();
    void UpdateButtons();

    kovGameGroupFile file;
    clPopupList group;
    clMultiSelectListBox games;
    clButton create, remove;
    clCheckBox enable;
    clButton add, del, reset;
    uint8_t modified = 0;
    uint32_t gameCount = 0;
    std::vector<const char*> gameNames;
    std::vector<uint8_t> gameMarks;
    std::vector<int32_t> selection;

private:
    void CreateGroup();
    void RemoveGroup();
    void AddGames();
    void DeleteGames();
    void ResetGroup();
    const kovGroupInfo* TableGroup() const;

    KOVDialog* owner = nullptr; // the controller being loaded; belongs to the window
};
