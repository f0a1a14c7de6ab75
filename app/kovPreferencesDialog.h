// The preferences dialog: a property sheet of seven pages that edit the current player's
// options. Each page binds its controls the first time it is shown, loads them from the options,
// enables Apply while a control differs from its option, and stores them on Apply or OK; Cancel
// keeps what was not applied. The dialog reopens on the page shown last (option "page").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/ui/clControl.h"
#include "library/ui/clListBox.h"
#include "library/ui/clPopupList.h"
#include "library/ui/clPropertySheet.h"
#include "library/ui/clStaticText.h"
#include "table/kovAudio.h"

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

// What every page adds to the property page: its index, whether its controls are bound, and
// the dialog that owns it.
class kovPreferencePage : public clPropertyPage {
public:
    explicit kovPreferencePage(uint32_t pageIndex) : index(pageIndex) {}
    void OnInitPage(clPropertySheet& sheet) override;
    bool IsBound() const { return bound != 0; }
    // The controls show the current player's options: loaded since the last player change.
    bool IsLoaded() const { return loaded != 0; }
    void Unload() { loaded = 0; }

    kovPreferencesDialog* dialog = nullptr; // not owned

protected:
    virtual void Bind(QWidget* window) = 0;
    virtual void Load() = 0;

    // Apply stores nothing from a page not loaded for the current player.
    bool Applies() const { return bound != 0 && loaded != 0; }

    uint32_t index;
    uint8_t bound = 0;
    uint8_t loaded = 0;
};

class kovOptionsPage : public kovPreferencePage {
public:
    kovOptionsPage() : kovPreferencePage(0) {}
    bool CheckModified() override;
    bool Apply() override;
    bool IsModified();

    clCheckBox autosave, prompt, confirm;
    clEditBox played, recent;

protected:
    void Bind(QWidget* window) override;
    void Load() override;
};

class kovInterfacePage : public kovPreferencePage {
public:
    kovInterfacePage() : kovPreferencePage(1) {}
    bool CheckModified() override;
    bool Apply() override;
    bool IsModified();

    clCheckBox statusbar, timer, datetime, autoscroll, keyboard;

protected:
    void Bind(QWidget* window) override;
    void Load() override;
};

class kovGraphicsPage : public kovPreferencePage {
public:
    kovGraphicsPage();
    bool CheckModified() override;
    bool Apply() override;
    void ChooseColour();

    clPopupList cards, cardSize;
    clCheckBox shading, animate, animateDeals, animateUndo;
    int64_t minSize, maxSize;
    uint32_t shadeColour = 0x808080;

protected:
    void Bind(QWidget* window) override;
    void Load() override;

private:
    void TakeCardSize();
};

class kovBackgroundPage : public kovPreferencePage {
public:
    kovBackgroundPage();
    bool CheckModified() override;
    bool Apply() override;
    void ChooseColour();
    void BrowseImage();
    // Default button: a running game's own background on the page; with the game list, every
    // game back to its own background after the player agreed.
    void ResetButton();
    // Global button: the player's background on the page; with the game list, every game to the
    // player's background after the player agreed.
    void GlobalButton();
    bool LoadGameBackground(const char* gameName);

    clCheckBox useDefault, solid, faded, stretched, tiled;
    clPopupList image;
    clButton colourButton, browseButton, defaultButton, globalButton;
    uint32_t appliedKind = 4;
    uint32_t colour = 0;
    const char* gameImage = nullptr;

protected:
    void Bind(QWidget* window) override;
    void Load() override;

private:
    void CheckKind(int64_t kind);
    void SelectImage(const char* name);
    std::string SelectedImage() const;
};

class kovAudioPage : public kovPreferencePage {
public:
    static constexpr uint32_t kEventCount = kovAudio::kSoundCount;
    kovAudioPage() : kovPreferencePage(4) {}
    bool CheckModified() override;
    bool Apply() override;
    void ShowSelected();
    void SelectEvent();
    void Preview();
    void Browse();
    void Reset(uint32_t event);
    void ResetAll();

    clCheckBox sound;
    clPopupList type;
    clCheckBox enable;
    clStaticText file;
    clButton preview, browse, reset;
    uint32_t selected = 0;
    uint8_t changed[kEventCount] = {};
    uint8_t enabled[kEventCount] = {};
    char files[kEventCount][1024] = {};

protected:
    void Bind(QWidget* window) override;
    void Load() override;

private:
    void EnableControls(bool on);
};

class kovPlayersPage : public kovPreferencePage {
public:
    kovPlayersPage() : kovPreferencePage(5) {}
    bool CheckModified() override;
    bool Apply() override;
    void ShowSelectedPlayer();
    void AddPlayer();
    void DeletePlayer();

    clListBox players;
    clEditBox name, location, email, timeout;
    clButton deletePlayer;

protected:
    void Bind(QWidget* window) override;
    void Load() override;
};

class kovFavoritesPage : public kovPreferencePage {
public:
    kovFavoritesPage() : kovPreferencePage(6) {}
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
    uint8_t colourTarget = 0;

private:
    struct StoredBackground {
        std::string game; // "" for the options' current background
        int64_t kind;     // INT64_MIN: the key had none
        int64_t colour;
        std::string image; // "\x01": the key had no value
    };

    kovPreferencePage* Page(uint32_t i);

    uint8_t backgroundsSaved = 0;
    std::vector<StoredBackground> savedBackgrounds;
    StoredBackground savedCurrent;
};
