#include "app/kovPreferencesHost.h"

#include "app/kovGroupEditor.h"
#include "app/kovInterface.h"
#include "engine/model/kovGame.h"
#include "library/clSound.h"
#include "platform/WebBrowser.h"
#include "table/kovDisplay.h"

namespace {
kovPreferencesHost defaultHost;
kovPreferencesHost* currentHost = &defaultHost;
} // namespace

kovPreferencesHost* SetPreferencesHost(kovPreferencesHost* host)
{
    kovPreferencesHost* previous = currentHost;
    currentHost = host != nullptr ? host : &defaultHost;
    return previous == &defaultHost ? nullptr : previous;
}

kovPreferencesHost& GetPreferencesHost() { return *currentHost; }

void kovPreferencesHost::UpdateStatusBar() { gInterface.UpdateStatusBar(); }
void kovPreferencesHost::SetTimeText(const char* text) { gInterface.SetTimeText(text); }
void kovPreferencesHost::ReloadCards() { gDisplay.Reload(); }
void kovPreferencesHost::SetCardSize(int32_t mode) { gInterface.SetCardSize(mode); }
void kovPreferencesHost::DrawBackground() { gDisplay.DrawBackground(); }

void kovPreferencesHost::RefreshPage()
{
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
}

void kovPreferencesHost::ChangePlayer(const char* name)
{
    if (gCurrentGame != nullptr)
        gCurrentGame->ChangePlayer(name);
}

void kovPreferencesHost::HandleGameFilter()
{
    if (gCurrentGame != nullptr)
        gCurrentGame->HandleGameFilter();
}

void kovPreferencesHost::SetListFavorite(uint32_t, bool) {}
void kovPreferencesHost::ReloadGroups() {}
void kovPreferencesHost::ChooseCardBack() { gInterface.ChooseCardBack(); }
void kovPreferencesHost::OpenWebPage(const char* name) { platform::OpenWebPage(name); }
void kovPreferencesHost::PlaySound(const char* path, float volume) { ::PlaySound(path, volume); }
bool kovPreferencesHost::EditGroups() { return kovGroupEditor::Show(); }
