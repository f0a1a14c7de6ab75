// The preferences dialog: a property sheet of seven pages that edit the current player's
// options. Each page binds its controls the first time it is shown, loads them from the options,
// enables Apply while a control differs from its option, and stores them on Apply or OK; Cancel
// keeps what was not applied. The dialog reopens on the page shown last (option "page").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/kovPreferencesPageAudio.h"
#include "app/kovPreferencesPageBackground.h"
#include "app/kovPreferencesPageFavorites.h"
#include "app/kovPreferencesPageGeneral.h"
#include "app/kovPreferencesPageGraphics.h"
#include "app/kovPreferencesPageInterface.h"
#include "app/kovPreferencesPagePlayers.h"
#include "library/ui/clPropertySheet.h"

class clWindow;
class kovPreferencesDialog;

class KOVPreferencesDialog : public KOVPropertySheet {
public:
    void BindOutlets(QWidget* window) override { root = window; }
    QWidget* GetWindowRoot() const { return root; }
    // The colour panel's colour (red, green, blue 0-255) for the page that asked for it.
    void ChangeColor(int red, int green, int blue);

private:
    QWidget* root = nullptr;
};

class kovPreferencesDialog : public clPropertySheet {
public:
    kovPreferencesDialog();
    ~kovPreferencesDialog() override;

    // Runs the dialog over the parent window; nothing without one.
    void Show(QWidget* parent);
    void Show(clWindow& parent);

    void UpdateControls() override;
    void OnButton(QObject* sender) override;
    void OnPopup(QObject* sender) override;
    void OnTextChanged(QObject* sender) override;
    void OnTableSelection(QObject* sender) override;
    void Close() override;
    // Every page shown in this run applies, as the Apply button does it.
    void ApplyAll();
    // Applies every page but the Players page to the current player, before a change of player
    // resets them, so that nothing the player changed there is dropped.
    void ApplyBeforePlayerChange();
    // After a player change: every page reloads for the new player when next shown, and until
    // then applies nothing (its controls still show the old player's options).
    void ResetPages();
    // The colour as 0x00RRGGBB for the page that opened the colour panel.
    void SetPanelColour(int red, int green, int blue);

    bool OnOK() override;
    // Undoes the bulk background changes that were not applied.
    bool OnCancel() override;
    // Keeps every game's stored background (once a run), before a bulk change, so that Cancel
    // can put them back.
    void RememberBackgrounds();
    void RestoreBackgrounds();

    KOVPreferencesDialog* GetPreferencesController() const;
    QWidget* Outlet(const char* name) const;

    kovOptionsPage general;
    kovInterfacePage interface;
    kovGraphicsPage graphics;
    kovBackgroundPage background;
    kovAudioPage audio;
    kovPlayersPage players;
    kovFavoritesPage favorites;
    // Which colour the colour panel edits: the background's, or the cards' shading.
    enum : uint8_t { kBackgroundColour = 0, kShadingColour = 1 };
    uint8_t colourTarget = kBackgroundColour;

private:
    struct StoredBackground {
        std::string game; // "" for the options' current background
        int64_t kind;     // INT64_MIN: the key had none
        int64_t colour;
        std::string image; // "\x01": the key had no value
    };

    kovPreferencePage* Page(uint32_t i);

    bool backgroundsSaved = false;
    std::vector<StoredBackground> savedBackgrounds;
    StoredBackground savedCurrent;
};
