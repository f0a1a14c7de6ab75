/*
 * Runs the preferences sheet, in which seven page objects share one window and find their widgets
 * by outlet name. Showing it loads the window, sets up the pages, opens the stored one and goes
 * modal. From then on each button, popup, text or table event goes first to the base sheet, then
 * to the page concerned, and ends by comparing the pages with the stored settings again. Bulk
 * background changes need a snapshot taken before the first of them: Cancel writes it back, while
 * Apply and an accepted OK drop it.
 */
#include "app/kovPreferencesDialog.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include <QAbstractButton>
#include <QTabWidget>
#include <QWidget>

#include "app/kovPreferencesHost.h"
#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"
#include "library/ui/clOutlets.h"
#include "library/ui/clWindow.h"

extern kovOptions gOptions;

// --- controller ------------------------------------------------------------------------------

void KOVPreferencesDialog::ChangeColor(int red, int green, int blue)
{
    // The controller's sheet is taken to be this dialog without a check; with no sheet attached
    // the colour is ignored.
    auto* dialog = static_cast<kovPreferencesDialog*>(GetSheet());
    if (dialog != nullptr)
        dialog->SetPanelColour(red, green, blue);
}

// --- the dialog ------------------------------------------------------------------------------

kovPreferencesDialog::kovPreferencesDialog()
{
    // The back pointers are set here so that they are in place before Show initialises the first
    // page.
    for (uint32_t i = 0; i < kovPreferencesTab::Count; ++i)
        Page(i)->dialog = this;
}

kovPreferencesDialog::~kovPreferencesDialog() = default;

kovPreferencePage* kovPreferencesDialog::Page(uint32_t i)
{
    // The position in this array is the page's tab number, so the order must match
    // kovPreferencesTab and the outlet names in Show. The assertion catches a differing count, not
    // two swapped entries.
    kovPreferencePage* pages[] = {&general, &interface, &graphics, &background,
                                  &audio,   &players,   &favorites};
    static_assert(std::size(pages) == kovPreferencesTab::Count);
    return i < kovPreferencesTab::Count ? pages[i] : nullptr;
}

KOVPreferencesDialog* kovPreferencesDialog::GetPreferencesController() const
{
    return static_cast<KOVPreferencesDialog*>(GetController());
}

QWidget* kovPreferencesDialog::Outlet(const char* name) const
{
    KOVPreferencesDialog* controller = GetPreferencesController();
    QWidget* root = controller != nullptr ? controller->GetWindowRoot() : nullptr;
    // Null as long as no window is loaded, so a lookup by name needs no check of its own
    // beforehand.
    return root != nullptr ? clFindOutlet(root, name, nullptr) : nullptr;
}

void kovPreferencesDialog::Show(QWidget* parent)
{
    if (parent == nullptr)
        return;
    auto* controller = new KOVPreferencesDialog;
    if (!Load(controller, "PreferencesDialog", parent))
        return;
    auto* tabs = qobject_cast<QTabWidget*>(Outlet("pages"));
    SetTabView(tabs);
    // The cast gives null when the outlet is absent or is not a button.
    SetApplyButton(qobject_cast<QAbstractButton*>(Outlet("apply")));
    const char* items[] = {"general", "interface", "graphics", "background",
                           "audio",   "players",   "favorites"};
    static_assert(std::size(items) == kovPreferencesTab::Count);
    static_assert(kovPreferencesTab::Count == kovOptions::kPreferencesPages);
    for (uint32_t i = 0; i < kovPreferencesTab::Count; ++i) {
        // A page whose Initialize fails is left out of the sheet, and the others still work.
        if (Page(i)->Initialize(Outlet(items[i])))
            AddPage(i, Page(i));
    }
    // A damaged "page" value opens the first page.
    const int64_t stored = gOptions.page;
    // The range is tested on the signed 64-bit value, before the cast: -1 or 7 opens General, 6
    // opens the last page, and a number too big for 32 bits cannot wrap round to a valid page.
    SelectPage(stored >= 0 && stored < kovPreferencesTab::Count ? static_cast<uint32_t>(stored)
                                                                : kovPreferencesTab::General);
    DoModal();
}

void kovPreferencesDialog::Show(clWindow& parent) { Show(parent.GetWindow()); }

void kovPreferencesDialog::UpdateControls()
{
    clPropertySheet::UpdateControls();
    // Apply stands for the change pending on any page, not only on the one shown: every page
    // that was set up is compared with the stored settings again.
    for (uint32_t i = 0; i < kovPreferencesTab::Count; ++i) {
        if (IsPageInitialised(i))
            Page(i)->CheckModified();
    }
}

void kovPreferencesDialog::ApplyAll()
{
    // The Players page last: a change of player there resets the other pages.
    ApplyBeforePlayerChange();
    players.Apply();
}

void kovPreferencesDialog::ApplyBeforePlayerChange()
{
    general.Apply();
    interface.Apply();
    graphics.Apply();
    background.Apply();
    audio.Apply();
    favorites.Apply();
    // What was applied stays, the bulk background changes too: Cancel must not write the
    // games' backgrounds of this player into the next one's.
    backgroundsSaved = false;
    savedBackgrounds.clear();
}

void kovPreferencesDialog::ResetPages()
{
    for (uint32_t i = 0; i < 7; ++i)
        Page(i)->Unload();
    Reset();
}

void kovPreferencesDialog::OnButton(QObject* sender)
{
    clPropertySheet::OnButton(sender);
    // Senders are told apart by comparing widgets, so the names here must be those of the window's
    // outlets.
    const auto is = [this, sender](const char* name) { return sender == Outlet(name); };
    if (is("apply"))
        ApplyAll();
    else if (is("back"))
        GetPreferencesHost().ChooseCardBack();
    else if (is("color"))
        graphics.ChooseColour();
    else if (is("download"))
        GetPreferencesHost().OpenWebPage("cardsets");
    else if (is("colorbutton"))
        background.ChooseColour();
    else if (is("browsebutton"))
        background.BrowseImage();
    else if (is("defaultbutton"))
        background.ResetButton();
    else if (is("globalbutton"))
        background.GlobalButton();
    else if (is("preview"))
        audio.Preview();
    else if (is("browse"))
        audio.Browse();
    else if (is("reset")) {
        // The reset is followed by ShowSelected so that the page shows the selected entry as it is
        // after the reset.
        audio.Reset(audio.selected);
        audio.ShowSelected();
    } else if (is("resetall"))
        audio.ResetAll();
    else if (is("addplayer"))
        players.AddPlayer();
    else if (is("deleteplayer"))
        players.DeletePlayer();
    else if (is("addgame"))
        favorites.AddGames();
    else if (is("deletegame"))
        favorites.DeleteGames();
    else if (is("resetdefaults"))
        favorites.ResetDefaults();
    else if (is("edit"))
        favorites.EditGroups();
    UpdateControls();
}

void kovPreferencesDialog::OnPopup(QObject* sender)
{
    clPropertySheet::OnPopup(sender);
    if (sender == Outlet("type"))
        audio.SelectEvent();
    UpdateControls();
}

void kovPreferencesDialog::OnTextChanged(QObject* sender)
{
    clPropertySheet::OnTextChanged(sender);
    UpdateControls();
}

void kovPreferencesDialog::OnTableSelection(QObject* sender)
{
    clPropertySheet::OnTableSelection(sender);
    // Other pages have tables too; a selection counts as a choice of player only while the Players
    // tab is in front.
    if (GetTabs().GetSelected() == kovPreferencesTab::Players)
        players.ShowSelectedPlayer();
    UpdateControls();
}

void kovPreferencesDialog::Close()
{
    // The tables are detached before the base class closes the sheet; a page that was never bound
    // has none to detach.
    if (players.IsBound())
        players.players.Detach();
    if (favorites.IsBound())
        favorites.games.Detach();
    clPropertySheet::Close();
}

namespace {
// Lies outside the 32-bit range of the store, so no stored number can be mistaken for it.
constexpr int64_t kMissing = INT64_MIN;
constexpr char kMissingText[] = "\x01";

// The stored integer, or kMissing when the key has none: the store keeps 32-bit numbers and a
// read leaves the default alone when nothing is stored, so two defaults tell the cases apart.
int64_t ReadOptionalInt(clPreferences& key, const char* name)
{
    int64_t first = 1, second = 2;
    key.GetInt(name, &first);
    key.GetInt(name, &second);
    // With 5 stored both reads give 5; with 1 stored they give 1 and 1, so the second still
    // differs from its default. Only an absent value leaves 1 and 2.
    return first == 1 && second == 2 ? kMissing : first;
}
} // namespace

void kovPreferencesDialog::RememberBackgrounds()
{
    // Only the first call takes the snapshot: a later one would record backgrounds already changed
    // in bulk, and Cancel would then restore those.
    if (backgroundsSaved)
        return;
    backgroundsSaved = true;
    savedBackgrounds.clear();
    // The options in memory are kept apart from the games' keys, under an empty game name that is
    // never used to open a key.
    savedCurrent = {"", gOptions.background, gOptions.color, gOptions.image};
    for (const std::string& game : kovPreferencePage::GameKeyNames()) {
        clPreferences key;
        if (!gOptions.OpenGameKey(key, game.c_str()))
            continue;
        StoredBackground entry{game, ReadOptionalInt(key, "background"),
                               ReadOptionalInt(key, "color"), kMissingText};
        char image[kovOptions::kPathSize];
        // The marker goes in first, so a read that finds no image leaves it there and the entry
        // counts as missing.
        std::strcpy(image, kMissingText);
        key.GetString("image", image, sizeof image);
        entry.image = image;
        savedBackgrounds.push_back(std::move(entry));
    }
}

void kovPreferencesDialog::RestoreBackgrounds()
{
    if (!backgroundsSaved)
        return;
    backgroundsSaved = false;
    for (const StoredBackground& entry : savedBackgrounds) {
        clPreferences key;
        // The key is created if need be, so a game whose key has gone since gets its values back;
        // one that fails does not stop the rest.
        if (!gOptions.CreateGameKey(key, entry.game.c_str()))
            continue;
        // A value that was absent is deleted rather than written, so the game is again without a
        // setting of its own and the marker never reaches the store.
        if (entry.kind == kMissing)
            key.DeleteValue("background");
        else
            key.SetInt("background", entry.kind);
        if (entry.colour == kMissing)
            key.DeleteValue("color");
        else
            key.SetInt("color", entry.colour);
        if (entry.image == kMissingText)
            key.DeleteValue("image");
        else
            key.SetString("image", entry.image.c_str());
        key.Close();
    }
    savedBackgrounds.clear();
    gOptions.background = savedCurrent.kind;
    gOptions.color = savedCurrent.colour;
    kovPreferencePage::CopyText(gOptions.image, sizeof gOptions.image, savedCurrent.image.c_str());
}

bool kovPreferencesDialog::OnCancel()
{
    // The backgrounds go back before the base class handles the cancel, whatever it answers.
    RestoreBackgrounds();
    return clPropertySheet::OnCancel();
}

bool kovPreferencesDialog::OnOK()
{
    // When the base class refuses, the snapshot is not dropped here.
    if (!clPropertySheet::OnOK())
        return false;
    backgroundsSaved = false;
    savedBackgrounds.clear();
    return true;
}

void kovPreferencesDialog::SetPanelColour(int red, int green, int blue)
{
    // Packed as 0xRRGGBB: 255, 128, 0 gives 0xFF8000. The masks keep the low eight bits, so 256
    // counts as 0 and cannot spill into the next channel.
    const uint32_t value = (static_cast<uint32_t>(red & 0xFF) << 16) |
                           (static_cast<uint32_t>(green & 0xFF) << 8) |
                           static_cast<uint32_t>(blue & 0xFF);
    if (colourTarget == kShadingColour)
        graphics.shadeColour = value;
    else
        background.colour = value;
    // The Apply button follows the new colour at once.
    UpdateControls();
}
