/*
 * Carries the preferences pages' requests to the running application. One slot holds the host that
 * answers, and GetPreferencesHost reads it anew at each call, so a newly installed host takes over
 * at once. The application's host keeps no state of its own: it forwards to the interface object,
 * the display and the current page, and requests that need a page do nothing while there is none.
 */
#include "app/kovPreferencesHost.h"

#include "app/kovGroupEditor.h"
#include "app/kovInterface.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/clSound.h"
#include "platform/PortSlot.h"
#include "platform/WebBrowser.h"
#include "table/kovDisplay.h"

namespace {
platform::PortSlot<kovPreferencesHost>& Slot()
{
    // The silent host is built before the slot that is given it, so at exit it is destroyed after
    // the slot.
    static kovSilentPreferencesHost silent;
    static platform::PortSlot<kovPreferencesHost> slot(silent);
    return slot;
}

// The game list, while it is the current page.
kovGameList* CurrentList()
{
    // The cast gives null for a page of another type and for no page at all, so callers have one
    // pointer to test.
    return gOptions.gameListActive ? dynamic_cast<kovGameList*>(gCurrentGame) : nullptr;
}
} // namespace

kovPreferencesHost* SetPreferencesHost(kovPreferencesHost* host) { return Slot().Install(host); }

kovPreferencesHost& GetPreferencesHost() { return Slot().Get(); }

void kovApplicationPreferencesHost::UpdateStatusBar() { gInterface.UpdateStatusBar(); }
void kovApplicationPreferencesHost::SetTimeText(const char* text) { gInterface.SetTimeText(text); }
void kovApplicationPreferencesHost::ReloadCards() { gDisplay.Reload(); }
void kovApplicationPreferencesHost::SetCardSize(int32_t mode) { gInterface.SetCardSize(mode); }
void kovApplicationPreferencesHost::FillCardSetMenus() { gInterface.FillCardSetMenus(); }
void kovApplicationPreferencesHost::DrawBackground() { gDisplay.DrawBackground(); }

void kovApplicationPreferencesHost::RefreshPage()
{
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
}

void kovApplicationPreferencesHost::ChangePlayer(const char* name)
{
    if (gCurrentGame == nullptr)
        return;
    // The outgoing player's game gives way to the incoming player's through the gate every
    // close goes through: a player who keeps it keeps the player too.
    if (!gInterface.SaveGameBeforeClose("change the player"))
        return;
    gCurrentGame->ChangePlayer(name);
}

void kovApplicationPreferencesHost::HandleGameFilter()
{
    if (gCurrentGame != nullptr)
        gCurrentGame->HandleGameFilter();
}

void kovApplicationPreferencesHost::SetListFavorite(uint32_t index, bool favorite)
{
    if (kovGameList* list = CurrentList()) {
        // An index without an entry in the list is ignored. Only the entry in memory changes here;
        // nothing is stored.
        if (kovGameEntry* entry = list->GetEntry(index))
            entry->favorite = favorite;
    }
}

void kovApplicationPreferencesHost::ReloadGroups()
{
    if (kovGameList* list = CurrentList())
        list->ReloadGroups();
}

void kovApplicationPreferencesHost::ChooseCardBack() { gInterface.ChooseCardBack(); }

void kovApplicationPreferencesHost::OpenWebPage(const char* name) { platform::OpenWebPage(name); }

// The leading :: picks the global function; without it the name would find this method, which
// would then call itself without end.
void kovApplicationPreferencesHost::PlaySound(const char* path, float volume)
{
    ::PlaySound(path, volume);
}

bool kovApplicationPreferencesHost::EditGroups() { return kovGroupEditor::Show(); }
