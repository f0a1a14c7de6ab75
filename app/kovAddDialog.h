// Two small sheets that ask for input: a name (a new player's or a new group's) and a choice of
// games among those not chosen yet.
#pragma once

#include <cstdint>

#include "library/ui/clControl.h"
#include "library/ui/clDialog.h"
#include "library/ui/clListBox.h"

class kovAddDialog : public clSheet {
public:
    // Runs "AddGroupDialog" for the group form, "AddDialog" otherwise, over the parent; true
    // when a name was accepted. False without a parent.
    bool Show(QWidget* parent, bool groupForm);
    bool Show(clWindow& parent, bool groupForm);
    void GetName(char* buffer, int length) const;

    void OnInitDialog() override;
    void OnTextChanged(QObject* sender) override;
    bool OnOK() override;
    void UpdateAddButton();

    clEditBox name;
    clButton add;
    char text[64] = {};

private:
    uint8_t group = 0;          // the group form
    KOVDialog* owner = nullptr; // the controller being loaded; belongs to the window
};

class kovAddGamesDialog : public clSheet {
public:
    // Nothing unless all three are given.
    void SetGames(uint32_t count, const char* const* names, uint8_t* chosen);
    bool Show(QWidget* parent);
    bool Show(clWindow& parent);

    void OnInitDialog() override;
    void OnTableSelection(QObject* sender) override;
    bool OnOK() override;
    bool OnCancel() override;
    void UpdateAddButton();

    clMultiSelectListBox games;
    clButton add;
    uint32_t count = 0;
    const char* const* names = nullptr;
    uint8_t* chosen = nullptr;

private:
    KOVDialog* owner = nullptr; // the controller being loaded; belongs to the window
};
