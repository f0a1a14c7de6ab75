// What the preferences dialog asks of the rest of the application: status bars, the card
// images, the current page, web pages, sounds and the group editor. The default host reaches
// the interface object, the card-image manager and the current page; tests install their own.
#pragma once

#include <cstdint>

#include "platform/PortSlot.h"

class kovPreferencesHost {
public:
    virtual ~kovPreferencesHost() = default;

    virtual void UpdateStatusBar();
    virtual void SetTimeText(const char* text);
    // The card images in the current size mode, after the card set or the status bar changed.
    virtual void ReloadCards();
    virtual void SetCardSize(int32_t mode);
    virtual void DrawBackground();
    // The current page (game list or running game), if any.
    virtual void RefreshPage();
    virtual void ChangePlayer(const char* name);
    virtual void HandleGameFilter();
    // The game list's entry of that catalogue index takes the favourite flag; only ever asked
    // while the game list is the current page.
    virtual void SetListFavorite(uint32_t index, bool favorite);
    // The game list rebuilds its groups after the groups file changed; only while it shows.
    virtual void ReloadGroups();
    virtual void ChooseCardBack();
    virtual void OpenWebPage(const char* name);
    virtual void PlaySound(const char* path, float volume);
    // Runs the group editor; true when it changed the groups.
    virtual bool EditGroups();
};

// Installs a host (null: the default) and returns the one it replaces.
kovPreferencesHost* SetPreferencesHost(kovPreferencesHost* host);
kovPreferencesHost& GetPreferencesHost();
