// What the preferences dialog asks of the rest of the application: status bars, the card
// images, the current page, web pages, sounds and the group editor. The interface object
// installs the application's host, which forwards each operation to the interface object, the
// card-image manager and the current page; until then a silent host answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PortSlot.h"

class kovPreferencesHost {
public:
    virtual ~kovPreferencesHost() = default;

    virtual void UpdateStatusBar() = 0;
    virtual void SetTimeText(const char* text) = 0;
    // The card images in the current size mode, after the card set or the status bar changed.
    virtual void ReloadCards() = 0;
    virtual void SetCardSize(int32_t mode) = 0;
    // The card-set menus follow the chosen card set.
    virtual void FillCardSetMenus() = 0;
    virtual void DrawBackground() = 0;
    // The current page (game list or running game), if any.
    virtual void RefreshPage() = 0;
    virtual void ChangePlayer(const char* name) = 0;
    virtual void HandleGameFilter() = 0;
    // The game list's entry of that catalogue index takes the favourite flag; only while the
    // game list is the current page.
    virtual void SetListFavorite(uint32_t index, bool favorite) = 0;
    // The game list rebuilds its groups after the groups file changed; only while it shows.
    virtual void ReloadGroups() = 0;
    virtual void ChooseCardBack() = 0;
    virtual void OpenWebPage(const char* name) = 0;
    virtual void PlaySound(const char* path, float volume) = 0;
    // Runs the group editor; true when it changed the groups.
    virtual bool EditGroups() = 0;
};

// Does nothing; the group editor reports no change.
class kovSilentPreferencesHost : public kovPreferencesHost {
public:
    void UpdateStatusBar() override {}
    void SetTimeText(const char*) override {}
    void ReloadCards() override {}
    void SetCardSize(int32_t) override {}
    void FillCardSetMenus() override {}
    void DrawBackground() override {}
    void RefreshPage() override {}
    void ChangePlayer(const char*) override {}
    void HandleGameFilter() override {}
    void SetListFavorite(uint32_t, bool) override {}
    void ReloadGroups() override {}
    void ChooseCardBack() override {}
    void OpenWebPage(const char*) override {}
    void PlaySound(const char*, float) override {}
    bool EditGroups() override { return false; }
};

// Records each call as "Name" or "Name:argument" and does nothing else; EditGroups answers
// editResult (tests).
class kovRecordingPreferencesHost : public kovPreferencesHost {
public:
    void UpdateStatusBar() override { calls.push_back("UpdateStatusBar"); }
    void SetTimeText(const char* text) override { Record("SetTimeText", text); }
    void ReloadCards() override { calls.push_back("ReloadCards"); }
    void SetCardSize(int32_t mode) override { Record("SetCardSize", std::to_string(mode)); }
    void FillCardSetMenus() override { calls.push_back("FillCardSetMenus"); }
    void DrawBackground() override { calls.push_back("DrawBackground"); }
    void RefreshPage() override { calls.push_back("RefreshPage"); }
    void ChangePlayer(const char* name) override { Record("ChangePlayer", name); }
    void HandleGameFilter() override { calls.push_back("HandleGameFilter"); }
    void SetListFavorite(uint32_t index, bool favorite) override
    {
        Record("SetListFavorite", std::to_string(index) + (favorite ? "+" : "-"));
    }
    void ReloadGroups() override { calls.push_back("ReloadGroups"); }
    void ChooseCardBack() override { calls.push_back("ChooseCardBack"); }
    void OpenWebPage(const char* name) override { Record("Web", name); }
    void PlaySound(const char* path, float) override { Record("Play", path); }
    bool EditGroups() override
    {
        calls.push_back("EditGroups");
        return editResult;
    }

    std::vector<std::string> calls;
    bool editResult = false;

private:
    void Record(const char* name, const std::string& argument)
    {
        calls.push_back(std::string(name) + ":" + argument);
    }
};

// The application's host: the interface object, the card-image manager and the current page.
class kovApplicationPreferencesHost : public kovPreferencesHost {
public:
    void UpdateStatusBar() override;
    void SetTimeText(const char* text) override;
    void ReloadCards() override;
    void SetCardSize(int32_t mode) override;
    void FillCardSetMenus() override;
    void DrawBackground() override;
    void RefreshPage() override;
    void ChangePlayer(const char* name) override;
    void HandleGameFilter() override;
    void SetListFavorite(uint32_t index, bool favorite) override;
    void ReloadGroups() override;
    void ChooseCardBack() override;
    void OpenWebPage(const char* name) override;
    void PlaySound(const char* path, float volume) override;
    bool EditGroups() override;
};

// Installs a host (null: the silent default) and returns the one it replaces.
kovPreferencesHost* SetPreferencesHost(kovPreferencesHost* host);
kovPreferencesHost& GetPreferencesHost();

// Installs a recording host for the life of the object (tests).
using kovScopedPreferencesHost =
    platform::ScopedPort<kovRecordingPreferencesHost, &SetPreferencesHost>;
