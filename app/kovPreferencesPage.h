// What every page of the preferences dialog shares: the page protocol (bind the controls the
// first time the page is shown, load them from the options, apply them), and the helpers the
// pages and the dialog use alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/ui/clControl.h"
#include "library/ui/clPropertySheet.h"

class KOVPreferencesDialog;
class kovPreferencesDialog;
class kovPreferencesHost;

// The dialog's pages in their tab order. The options keep the page shown last by this number
// ("page").
struct kovPreferencesTab {
    enum Index : uint32_t {
        General,
        Interface,
        Graphics,
        Background,
        Audio,
        Players,
        Favorites,
        Count
    };
};

// What every page adds to the property page: its index, whether its controls are bound, and
// the dialog that owns it.
class kovPreferencePage : public clPropertyPage {
public:
    explicit kovPreferencePage(kovPreferencesTab::Index pageIndex) : index(pageIndex) {}
    void OnInitPage(clPropertySheet& sheet) override;
    bool IsBound() const { return bound; }
    // The controls show the current player's options: loaded since the last player change.
    bool IsLoaded() const { return loaded; }
    void Unload() { loaded = false; }

    // Copies the text into the buffer, cut at a character boundary and terminated.
    static void CopyText(char* buffer, size_t size, const char* text);
    // The current player's game keys: their names as stored (escaped).
    static std::vector<std::string> GameKeyNames();

    kovPreferencesDialog* dialog = nullptr; // not owned

protected:
    virtual void Bind(QWidget* window) = 0;
    virtual void Load() = 0;

    // Apply stores nothing from a page not loaded for the current player.
    bool Applies() const { return bound && loaded; }

    static kovPreferencesHost& Host();
    static bool Differs(const clCheckBox& box, bool option) { return box.GetCheck() != option; }
    // The shared colour panel, given the colour 0x00RRGGBB; each colour the player picks goes
    // to the controller.
    static void OpenColourPanel(KOVPreferencesDialog* controller, uint32_t colour);

    kovPreferencesTab::Index index;
    bool bound = false;
    bool loaded = false;
};
