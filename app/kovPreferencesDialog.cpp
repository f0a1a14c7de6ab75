#include "app/kovPreferencesDialog.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <QAbstractButton>
#include <QColor>
#include <QColorDialog>
#include <QTabWidget>
#include <QWidget>

#include "app/kovAddDialog.h"
#include "app/kovInterface.h"
#include "app/kovPreferencesHost.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "library/clPreferences.h"
#include "library/clString.h"
#include "library/ui/clOutlets.h"
#include "library/ui/clWindow.h"
#include "platform/FilePanels.h"

extern kovOptions gOptions;

namespace {

kovPreferencesHost& Host() { return GetPreferencesHost(); }

// Copies the text into the buffer, cut at a character boundary and terminated.
void CopyText(char* buffer, size_t size, const char* text) { clString::Copy(buffer, size, text); }

// The shared colour panel, given the colour 0x00RRGGBB; each colour the player picks goes to
// the controller.
void OpenColourPanel(KOVPreferencesDialog* controller, uint32_t colour)
{
    if (controller == nullptr || controller->GetWindowRoot() == nullptr)
        return;
    auto* panel =
        controller->GetWindowRoot()->findChild<QColorDialog*>(QStringLiteral("colourPanel"));
    if (panel == nullptr) {
        panel = new QColorDialog(controller->GetWindowRoot());
        panel->setObjectName(QStringLiteral("colourPanel"));
        panel->setOption(QColorDialog::DontUseNativeDialog);
        // Each colour the player tries is shown at once; OK (or Return) keeps the last one,
        // Cancel (or Escape) gives back the colour the panel opened with.
        QObject::connect(panel, &QColorDialog::currentColorChanged, controller,
                         [controller](const QColor& c) {
                             controller->ChangeColor(c.red(), c.green(), c.blue());
                         });
        QObject::connect(panel, &QColorDialog::colorSelected, controller,
                         [controller](const QColor& c) {
                             controller->ChangeColor(c.red(), c.green(), c.blue());
                         });
        QObject::connect(panel, &QDialog::rejected, controller, [controller, panel] {
            const QColor c = panel->property("openedWith").value<QColor>();
            if (c.isValid())
                controller->ChangeColor(c.red(), c.green(), c.blue());
        });
    }
    const QColor opened((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    panel->setProperty("openedWith", opened);
    {
        const QSignalBlocker block(panel);
        panel->setCurrentColor(opened);
    }
    // Never smaller than its controls need: its own buttons must stay in sight.
    panel->resize(panel->sizeHint().expandedTo(panel->minimumSizeHint()).expandedTo(panel->size()));
    panel->show();
    panel->raise();
    panel->activateWindow();
}

bool Differs(const clCheckBox& box, bool option) { return box.GetCheck() != option; }

} // namespace

// --- controller ------------------------------------------------------------------------------

void KOVPreferencesDialog::ChangeColor(int red, int green, int blue)
{
    auto* dialog = static_cast<kovPreferencesDialog*>(GetSheet());
    if (dialog != nullptr)
        dialog->SetPanelColour(red, green, blue);
}

// --- page protocol ---------------------------------------------------------------------------

void kovPreferencePage::OnInitPage(clPropertySheet& sheet)
{
    clPropertyPage::OnInitPage(sheet);
    gOptions.page = index;
    if (!bound && dialog != nullptr) {
        Bind(dialog->GetPreferencesController() != nullptr
                 ? dialog->GetPreferencesController()->GetWindowRoot()
                 : nullptr);
        bound = 1;
    }
    Load();
    loaded = 1;
}

// --- General ---------------------------------------------------------------------------------

void kovOptionsPage::Bind(QWidget* window)
{
    autosave.Initialize(window, "autosave");
    prompt.Initialize(window, "prompt");
    confirm.Initialize(window, "confirm");
    played.Initialize(window, "played");
    recent.Initialize(window, "recent");
}

void kovOptionsPage::Load()
{
    autosave.SetCheck(gOptions.autosave);
    prompt.SetCheck(gOptions.prompt);
    confirm.SetCheck(gOptions.confirm);
    played.SetInt(static_cast<int>(gOptions.played));
    recent.SetInt(static_cast<int>(gOptions.recent));
}

bool kovOptionsPage::IsModified()
{
    int value = 0;
    return Differs(autosave, gOptions.autosave) || Differs(prompt, gOptions.prompt) ||
           Differs(confirm, gOptions.confirm) ||
           (played.GetInt(value) && value != gOptions.played) ||
           (recent.GetInt(value) && value != gOptions.recent);
}

bool kovOptionsPage::CheckModified()
{
    EnableApply(IsModified());
    return true;
}

bool kovOptionsPage::Apply()
{
    if (!Applies())
        return true;
    gOptions.autosave = autosave.GetCheck();
    gOptions.prompt = prompt.GetCheck();
    gOptions.confirm = confirm.GetCheck();
    int value = 0;
    gOptions.played = played.GetInt(value) && value > 0 ? value : 0;
    value = 0;
    gOptions.recent = recent.GetInt(value) && value > 0 ? value : 0;
    // The boxes show what was stored, so that a refused value does not keep Apply lit.
    played.SetInt(static_cast<int>(gOptions.played));
    recent.SetInt(static_cast<int>(gOptions.recent));
    Host().UpdateStatusBar();
    EnableApply(false);
    return true;
}

// --- Interface -------------------------------------------------------------------------------

void kovInterfacePage::Bind(QWidget* window)
{
    statusbar.Initialize(window, "statusbar");
    timer.Initialize(window, "timer");
    datetime.Initialize(window, "datetime");
    autoscroll.Initialize(window, "autoscroll");
    keyboard.Initialize(window, "keyboard");
}

void kovInterfacePage::Load()
{
    statusbar.SetCheck(gOptions.statusbar);
    timer.SetCheck(gOptions.showtimer);
    datetime.SetCheck(gOptions.datetime);
    autoscroll.SetCheck(gOptions.autoscroll);
    keyboard.SetCheck(gOptions.keyboard);
}

bool kovInterfacePage::IsModified()
{
    return Differs(statusbar, gOptions.statusbar) || Differs(timer, gOptions.showtimer) ||
           Differs(datetime, gOptions.datetime) || Differs(autoscroll, gOptions.autoscroll) ||
           Differs(keyboard, gOptions.keyboard);
}

bool kovInterfacePage::CheckModified()
{
    EnableApply(IsModified());
    return true;
}

bool kovInterfacePage::Apply()
{
    if (!Applies())
        return true;
    const bool statusChanged = statusbar.GetCheck() != gOptions.statusbar;
    gOptions.statusbar = statusbar.GetCheck();
    gOptions.showtimer = timer.GetCheck();
    gOptions.datetime = datetime.GetCheck();
    gOptions.autoscroll = autoscroll.GetCheck();
    gOptions.keyboard = keyboard.GetCheck();
    if (!gOptions.showtimer)
        Host().SetTimeText("");
    if (statusChanged)
        Host().ReloadCards();
    Host().UpdateStatusBar();
    Host().RefreshPage();
    EnableApply(false);
    return true;
}

// --- Graphics --------------------------------------------------------------------------------

namespace {
const char* const kCardSizes[] = {"automatic", "huge", "large", "medium", "small", "tiny"};
constexpr int32_t kCustomSize = 6;
} // namespace

kovGraphicsPage::kovGraphicsPage() : kovPreferencePage(2)
{
    minSize = gOptions.minsize;
    maxSize = gOptions.maxsize;
}

void kovGraphicsPage::Bind(QWidget* window)
{
    cards.Initialize(window, "cards");
    cardSize.Initialize(window, "cardsize");
    shading.Initialize(window, "shading");
    animate.Initialize(window, "animate");
    animateDeals.Initialize(window, "animatedeals");
    animateUndo.Initialize(window, "animateundo");
}

void kovGraphicsPage::Load()
{
    gOptions.FillCardSetPopup(cards);
    cardSize.Clear();
    for (const char* size : kCardSizes)
        cardSize.AddString(size);
    if (minSize != maxSize) {
        cardSize.AddString("custom");
        cardSize.SetCurSel(kCustomSize);
    } else {
        cardSize.SetCurSel(static_cast<int32_t>(minSize));
    }
    shading.SetCheck(gOptions.shading);
    shadeColour = static_cast<uint32_t>(gOptions.shadecolor) & 0xFFFFFF;
    animate.SetCheck(gOptions.animation);
    animateDeals.SetCheck(gOptions.dealanimation);
    animateUndo.SetCheck(gOptions.undoanimation);
}

void kovGraphicsPage::TakeCardSize()
{
    int32_t selected = -1;
    cardSize.GetCurSel(selected);
    if (selected >= 0 && selected < kCustomSize)
        minSize = maxSize = selected;
}

namespace {
// The current face set's description; empty when there is none.
std::string CurrentSetName()
{
    int selected = -1;
    const std::vector<std::string> names = gOptions.CardSetDescriptions(false, &selected);
    if (selected < 0 || static_cast<size_t>(selected) >= names.size())
        return {};
    return names[static_cast<size_t>(selected)];
}
} // namespace

bool kovGraphicsPage::CheckModified()
{
    const std::string current = CurrentSetName();
    if (current.empty())
        return false;
    TakeCardSize();
    char chosen[64] = {};
    cards.GetSelText(chosen, sizeof chosen);
    const bool modified = current != chosen || minSize != gOptions.minsize ||
                          maxSize != gOptions.maxsize || Differs(shading, gOptions.shading) ||
                          Differs(animate, gOptions.animation) ||
                          Differs(animateDeals, gOptions.dealanimation) ||
                          Differs(animateUndo, gOptions.undoanimation) ||
                          shadeColour != static_cast<uint32_t>(gOptions.shadecolor);
    EnableApply(modified);
    return true;
}

bool kovGraphicsPage::Apply()
{
    if (!Applies())
        return true;
    const std::string current = CurrentSetName();
    if (current.empty())
        return false;
    bool display = false;
    char chosen[64] = {};
    if (cards.GetSelText(chosen, sizeof chosen) && current != chosen) {
        gOptions.SelectCardSet(chosen);
        display = true;
    }
    TakeCardSize();
    display = display || minSize != gOptions.minsize || maxSize != gOptions.maxsize ||
              shading.GetCheck() != gOptions.shading ||
              shadeColour != static_cast<uint32_t>(gOptions.shadecolor);
    gOptions.minsize = minSize;
    gOptions.maxsize = maxSize;
    gOptions.shading = shading.GetCheck();
    gOptions.shadecolor = shadeColour;
    gOptions.animation = animate.GetCheck();
    gOptions.dealanimation = animateDeals.GetCheck();
    gOptions.undoanimation = animateUndo.GetCheck();
    if (display) {
        Host().ReloadCards();
        Host().FillCardSetMenus();
        if (minSize == maxSize)
            Host().SetCardSize(static_cast<int32_t>(minSize));
        Host().RefreshPage();
        Host().UpdateStatusBar();
    }
    EnableApply(false);
    return true;
}

void kovGraphicsPage::ChooseColour()
{
    if (dialog == nullptr)
        return;
    dialog->colourTarget = 1;
    OpenColourPanel(dialog->GetPreferencesController(), shadeColour);
}

// --- Background ------------------------------------------------------------------------------

kovBackgroundPage::kovBackgroundPage() : kovPreferencePage(3)
{
    colour = static_cast<uint32_t>(gOptions.color) & 0xFFFFFF;
}

void kovBackgroundPage::Bind(QWidget* window)
{
    useDefault.Initialize(window, "defaultbackground");
    solid.Initialize(window, "solid");
    faded.Initialize(window, "faded");
    stretched.Initialize(window, "stretched");
    tiled.Initialize(window, "tiled");
    image.Initialize(window, "image");
    colourButton.Initialize(window, "colorbutton");
    browseButton.Initialize(window, "browsebutton");
    defaultButton.Initialize(window, "defaultbutton");
    globalButton.Initialize(window, "globalbutton");
}

void kovBackgroundPage::CheckKind(int64_t kind)
{
    // The four boxes are one exclusive group, which refuses to uncheck its checked box: the
    // group is lifted while the kind is shown, so that kind 0 can show none.
    clCheckBox* boxes[] = {&solid, &faded, &stretched, &tiled};
    for (int i = 0; i < 4; ++i) {
        auto* box = qobject_cast<QAbstractButton*>(boxes[i]->GetView());
        const bool exclusive = box != nullptr && box->autoExclusive();
        if (box != nullptr)
            box->setAutoExclusive(false);
        boxes[i]->SetCheck(kind == i + 1);
        if (box != nullptr)
            box->setAutoExclusive(exclusive);
    }
}

void kovBackgroundPage::SelectImage(const char* name)
{
    if (name == nullptr || name[0] == 0)
        return;
    if (!image.SelectString(name)) {
        image.InsertString(name, 0);
        image.SelectString(name);
    }
}

std::string kovBackgroundPage::SelectedImage() const
{
    char buffer[kovOptions::kPathSize] = {};
    image.GetSelText(buffer, sizeof buffer);
    return buffer;
}

void kovBackgroundPage::Load()
{
    if (gOptions.gameListActive) {
        useDefault.Uncheck();
        useDefault.Disable();
        gOptions.UseDefaultBackground();
    } else {
        useDefault.Enable();
        useDefault.SetCheck(gOptions.background == 0);
        defaultButton.SetTitle("Reset to Default Background");
        globalButton.SetTitle("Copy Global Background");
    }
    CheckKind(gOptions.background);
    switch (gOptions.background) {
        case 1:
        case 2:
            appliedKind = gOptions.background == 1 ? 0 : 1;
            colour = static_cast<uint32_t>(gOptions.color) & 0xFFFFFF;
            break;
        case 3:
        case 4: appliedKind = gOptions.background == 3 ? 2 : 3; break;
        default: appliedKind = 4; break;
    }
    kovOptions::FillBackgroundImageList(image);
    SelectImage(gOptions.image);
    CheckModified();
}

bool kovBackgroundPage::CheckModified()
{
    bool modified = false;
    if (useDefault.GetCheck()) {
        modified = appliedKind != 4;
        globalButton.Enable();
        image.Disable();
        colourButton.Disable();
        browseButton.Disable();
    } else if (solid.GetCheck() || faded.GetCheck()) {
        const uint32_t kind = solid.GetCheck() ? 0 : 1;
        modified = kind != appliedKind || colour != static_cast<uint32_t>(gOptions.color);
        colourButton.Enable();
        globalButton.Enable();
        image.Disable();
        browseButton.Disable();
    } else {
        modified = (stretched.GetCheck() && appliedKind != 2) ||
                   (tiled.GetCheck() && appliedKind != 3) || SelectedImage() != gOptions.image;
        image.Enable();
        browseButton.Enable();
        globalButton.Enable();
        colourButton.Disable();
    }
    EnableApply(modified);
    return true;
}

bool kovBackgroundPage::Apply()
{
    if (!Applies())
        return true;
    bool changed = false;
    const std::string chosen = SelectedImage();
    if (useDefault.GetCheck()) {
        if (appliedKind != 4) {
            gOptions.background = 0;
            appliedKind = 4;
            changed = true;
        }
    } else if (solid.GetCheck()) {
        if (appliedKind != 0 || colour != static_cast<uint32_t>(gOptions.color)) {
            gOptions.SetSolidBackground(colour);
            appliedKind = 0;
            changed = true;
        }
    } else if (faded.GetCheck()) {
        if (appliedKind != 1 || colour != static_cast<uint32_t>(gOptions.color)) {
            gOptions.SetFadeBackground(colour);
            appliedKind = 1;
            changed = true;
        }
    } else {
        if (stretched.GetCheck() && appliedKind != 2) {
            gOptions.background = 3;
            appliedKind = 2;
            changed = true;
        } else if (tiled.GetCheck() && appliedKind != 3) {
            gOptions.background = 4;
            appliedKind = 3;
            changed = true;
        }
        if (!chosen.empty() && chosen != gOptions.image) {
            gOptions.SetBackgroundImage(chosen.c_str());
            changed = true;
        }
    }
    if (changed) {
        if (gOptions.gameListActive) {
            if (solid.GetCheck())
                gOptions.SetDefaultSolidBackground(colour);
            else if (faded.GetCheck())
                gOptions.SetDefaultFadeBackground(colour);
            else if (stretched.GetCheck() || tiled.GetCheck()) {
                gOptions.defaultBackground = stretched.GetCheck() ? 3 : 4;
                gOptions.SetDefaultBackgroundImage(chosen.c_str());
            }
        }
        Host().DrawBackground();
        Host().RefreshPage();
        Host().UpdateStatusBar();
    }
    EnableApply(false);
    return true;
}

void kovBackgroundPage::ChooseColour()
{
    if (dialog == nullptr)
        return;
    dialog->colourTarget = 0;
    OpenColourPanel(dialog->GetPreferencesController(), colour);
}

void kovBackgroundPage::BrowseImage()
{
    std::string path;
    if (!platform::RunOpenPanel(path, platform::FileTypes::Images) || path.empty())
        return;
    char buffer[kovOptions::kPathSize] = {};
    CopyText(buffer, sizeof buffer, path.c_str());
    SelectImage(buffer);
}

bool kovBackgroundPage::LoadGameBackground(const char* gameName)
{
    const kovGameInfo* record = kovGameInfo::Find(gameName);
    if (record == nullptr || record->backgroundKind == 0)
        return false;
    switch (record->backgroundKind) {
        case 1: appliedKind = 0; break;
        case 2: appliedKind = 1; break;
        case 3: appliedKind = 3; break;
        default: appliedKind = 2; break;
    }
    colour = record->backgroundColor & 0xFFFFFF;
    gameImage = record->backgroundImage.GetString();
    return true;
}

namespace {

// The options' kind of a record's own background: solid and fade keep theirs, the record's tile
// (3) is tiled (4) and its stretch (4) stretched (3); 0 when it has none.
int64_t RecordKind(const kovGameInfo* record)
{
    if (record == nullptr)
        return 0;
    switch (record->backgroundKind) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        case 4: return 3;
        default: return 0;
    }
}

// The current player's game keys: their names as stored (escaped).
std::vector<std::string> GameKeyNames()
{
    std::vector<std::string> names;
    clPreferences key;
    if (!gOptions.OpenCurrentPlayerKey(key))
        return names;
    char buffer[kovOptions::kPathSize];
    for (uint32_t i = 0; key.EnumKeys(i, buffer, sizeof buffer); ++i)
        names.push_back(kovOptions::DecodeKeyName(buffer));
    return names;
}

} // namespace

void kovBackgroundPage::ResetButton()
{
    if (!gOptions.gameListActive) {
        const kovGameInfo* record = kovGameInfo::Find(gOptions.game);
        const int64_t kind = RecordKind(record);
        if (kind == 0) {
            useDefault.SetCheck(true);
            return;
        }
        useDefault.Uncheck();
        CheckKind(kind);
        if (kind == 1 || kind == 2) {
            colour = record->backgroundColor & 0xFFFFFF;
        } else {
            gameImage = record->backgroundImage.GetString();
            SelectImage(gameImage);
        }
        return;
    }
    if (dialog == nullptr ||
        !gInterface.Ask("Do you want every game to use its own background again?", dialog))
        return;
    dialog->RememberBackgrounds();
    for (const std::string& game : GameKeyNames()) {
        const kovGameInfo* record = kovGameInfo::Find(game.c_str());
        const int64_t kind = RecordKind(record);
        if (kind == 0)
            continue;
        clPreferences key;
        if (!gOptions.CreateGameKey(key, game.c_str()))
            continue;
        if (kind == 1)
            gOptions.SetSolidBackground(record->backgroundColor);
        else if (kind == 2)
            gOptions.SetFadeBackground(record->backgroundColor);
        else {
            gOptions.background = kind;
            gOptions.SetBackgroundImage(record->backgroundImage.GetString());
        }
        gOptions.SaveBackground(key);
        key.Close();
    }
    gOptions.UseDefaultBackground();
}

void kovBackgroundPage::GlobalButton()
{
    if (!gOptions.gameListActive) {
        useDefault.Uncheck();
        CheckKind(gOptions.defaultBackground);
        if (gOptions.defaultBackground == 3 || gOptions.defaultBackground == 4)
            SelectImage(gOptions.defaultImage);
        else
            colour = static_cast<uint32_t>(gOptions.defaultColor) & 0xFFFFFF;
        return;
    }
    if (dialog == nullptr ||
        !gInterface.Ask("Do you want every game to use your default background?", dialog))
        return;
    dialog->RememberBackgrounds();
    for (const std::string& game : GameKeyNames()) {
        clPreferences key;
        if (!gOptions.CreateGameKey(key, game.c_str()))
            continue;
        gOptions.LoadBackground(key, true);
        if (gOptions.background != 0) {
            gOptions.background = 0;
            gOptions.SaveBackground(key);
            key.Close();
        }
    }
    gOptions.UseDefaultBackground();
}

// --- Audio -----------------------------------------------------------------------------------

namespace {
const char* const kEventNames[] = {"Startup", "Error", "Warning", "Shuffle", "Card",
                                   "Move",    "Undo",  "Select",  "Victory", "Loss"};
} // namespace

void kovAudioPage::Bind(QWidget* window)
{
    sound.Initialize(window, "sound");
    type.Initialize(window, "type");
    enable.Initialize(window, "enable");
    file.Initialize(window, "file");
    preview.Initialize(window, "preview");
    browse.Initialize(window, "browse");
    reset.Initialize(window, "reset");
}

void kovAudioPage::ShowSelected()
{
    if (selected >= kEventCount)
        return;
    enable.SetCheck(enabled[selected] != 0);
    file.SetText(files[selected]);
}

void kovAudioPage::EnableControls(bool on)
{
    for (clControl* control :
         std::initializer_list<clControl*>{&type, &enable, &file, &preview, &browse, &reset}) {
        if (on)
            control->Enable();
        else
            control->Disable();
    }
}

void kovAudioPage::Load()
{
    sound.SetCheck(gOptions.sounds);
    type.Clear();
    for (const char* name : kEventNames)
        type.AddString(name);
    selected = 0;
    type.SetCurSel(0);
    for (uint32_t event = 0; event < kEventCount; ++event) {
        changed[event] = 0;
        enabled[event] = gAudio.GetSoundFile(event, files[event], sizeof files[event]) ? 1 : 0;
    }
    ShowSelected();
    EnableControls(sound.GetCheck());
}

void kovAudioPage::SelectEvent()
{
    int32_t index = -1;
    type.GetCurSel(index);
    if (index >= 0)
        selected = static_cast<uint32_t>(index);
    ShowSelected();
}

bool kovAudioPage::CheckModified()
{
    int32_t index = -1;
    type.GetCurSel(index);
    if (index >= 0)
        selected = static_cast<uint32_t>(index);
    if (selected < kEventCount && enable.GetCheck() != (enabled[selected] != 0)) {
        enabled[selected] = enable.GetCheck() ? 1 : 0;
        changed[selected] = 1;
    }
    bool modified = sound.GetCheck() != gOptions.sounds;
    for (uint8_t flag : changed)
        modified = modified || flag != 0;
    EnableControls(sound.GetCheck());
    ShowSelected();
    EnableApply(modified);
    return true;
}

bool kovAudioPage::Apply()
{
    if (!Applies())
        return true;
    gOptions.sounds = sound.GetCheck();
    for (uint32_t event = 0; event < kEventCount; ++event) {
        if (!changed[event])
            continue;
        if (enabled[event])
            gAudio.SetSoundFile(event, files[event]);
        else
            gAudio.RemoveSound(event);
        changed[event] = 0;
    }
    EnableApply(false);
    return true;
}

void kovAudioPage::Preview()
{
    if (selected < kEventCount)
        Host().PlaySound(files[selected], 1.0f);
}

void kovAudioPage::Browse()
{
    if (selected >= kEventCount)
        return;
    std::string path;
    if (!platform::RunOpenPanel(path, platform::FileTypes::Sounds) || path.empty())
        return;
    CopyText(files[selected], sizeof files[selected], path.c_str());
    enabled[selected] = 1;
    changed[selected] = 1;
    ShowSelected();
}

void kovAudioPage::Reset(uint32_t event)
{
    if (event >= kEventCount)
        return;
    const char* file = kovAudio::GetDefaultFile(event);
    if (file == nullptr || std::strcmp(file, files[event]) == 0)
        return;
    CopyText(files[event], sizeof files[event], file);
    enabled[event] = 1;
    changed[event] = 1;
}

void kovAudioPage::ResetAll()
{
    for (uint32_t event = 0; event < kEventCount; ++event)
        Reset(event);
    ShowSelected();
}

// --- Players ---------------------------------------------------------------------------------

void kovPlayersPage::Bind(QWidget* window)
{
    players.Attach(window, "player");
    name.Initialize(window, "name");
    location.Initialize(window, "location");
    email.Initialize(window, "address");
    timeout.Initialize(window, "timeout");
    deletePlayer.Initialize(window, "deleteplayer");
}

void kovPlayersPage::ShowSelectedPlayer()
{
    char selectedName[kovOptions::kNameSize] = {};
    if (!players.GetSelText(selectedName, sizeof selectedName))
        return;
    clPreferences key;
    if (!gOptions.OpenPlayerKey(key, selectedName))
        return;
    const char* keys[] = {"name", "location", "email"};
    clEditBox* boxes[] = {&name, &location, &email};
    for (int i = 0; i < 3; ++i) {
        char value[kovOptions::kNameSize] = {};
        key.GetString(keys[i], value, sizeof value);
        boxes[i]->SetText(value);
    }
    int64_t seconds = 15;
    key.GetInt("timeout", &seconds);
    timeout.SetInt(static_cast<int>(seconds));
}

void kovPlayersPage::Load()
{
    gOptions.FillPlayerList(players);
    ShowSelectedPlayer();
    CheckModified();
}

bool kovPlayersPage::CheckModified()
{
    bool modified = false;
    char selectedName[kovOptions::kNameSize] = {};
    if (players.GetSelText(selectedName, sizeof selectedName)) {
        if (std::strcmp(selectedName, gOptions.player) != 0) {
            deletePlayer.Enable();
            modified = true;
        } else {
            deletePlayer.Disable();
        }
    }
    char text[kovOptions::kNameSize] = {};
    if (name.GetText(text, sizeof text) && std::strcmp(text, gOptions.name) != 0)
        modified = true;
    if (location.GetText(text, sizeof text) && std::strcmp(text, gOptions.location) != 0)
        modified = true;
    if (email.GetText(text, sizeof text) && std::strcmp(text, gOptions.email) != 0)
        modified = true;
    int seconds = 0;
    if (timeout.GetInt(seconds) && seconds != gOptions.timeout)
        modified = true;
    EnableApply(modified);
    return true;
}

bool kovPlayersPage::Apply()
{
    if (!Applies())
        return true;
    char selectedName[kovOptions::kNameSize] = {};
    const bool hasSelection = players.GetSelText(selectedName, sizeof selectedName);
    if (hasSelection) {
        clPreferences key;
        if (gOptions.CreatePlayerKey(key, selectedName)) {
            const bool current = std::strcmp(selectedName, gOptions.player) == 0;
            char text[kovOptions::kNameSize] = {};
            if (name.GetText(text, sizeof text)) {
                key.SetString("name", text);
                if (current)
                    gOptions.SetName(text);
            }
            if (location.GetText(text, sizeof text)) {
                key.SetString("location", text);
                if (current)
                    gOptions.SetLocation(text);
            }
            if (email.GetText(text, sizeof text)) {
                key.SetString("email", text);
                if (current)
                    gOptions.SetEmail(text);
            }
            int seconds = 0;
            timeout.GetInt(seconds);
            if (seconds < 1)
                seconds = 15;
            key.SetInt("timeout", static_cast<int64_t>(seconds));
            if (current)
                gOptions.timeout = seconds;
            key.Close();
        }
        if (std::strcmp(selectedName, gOptions.player) != 0) {
            Host().ChangePlayer(selectedName);
            if (dialog != nullptr)
                dialog->ResetPages();
        }
        deletePlayer.Disable();
    }
    Host().UpdateStatusBar();
    EnableApply(false);
    return true;
}

void kovPlayersPage::AddPlayer()
{
    if (dialog == nullptr)
        return;
    kovAddDialog add;
    if (!add.Show(dialog->GetWindow(), false)) {
        ShowSelectedPlayer();
        return;
    }
    char newName[kovOptions::kNameSize] = {};
    add.GetName(newName, sizeof newName);
    if (players.SelectString(newName)) {
        ShowSelectedPlayer();
        return;
    }
    gOptions.WritePlayerDefaults(newName);
    int32_t rows = 0;
    players.AddString(newName, &rows);
    players.SelectString(newName);
    players.Redraw();
    Host().ChangePlayer(newName);
    kovStatistics::UpdateAll();
    dialog->ResetPages();
    Host().UpdateStatusBar();
    ShowSelectedPlayer();
}

void kovPlayersPage::DeletePlayer()
{
    char selectedName[kovOptions::kNameSize] = {};
    if (dialog == nullptr || !players.GetSelText(selectedName, sizeof selectedName))
        return;
    if (std::strcmp(selectedName, gOptions.player) == 0)
        return; // the current player stays
    char question[256];
    std::snprintf(question, sizeof question, "Are you sure that you want to delete '%s'?",
                  selectedName);
    if (!gInterface.Ask(question, dialog))
        return;
    gOptions.DeletePlayer(selectedName);
    int32_t row = -1;
    players.GetCurSel(row);
    players.DeleteString(row);
    players.SelectString(gOptions.player);
    players.Redraw();
    Host().UpdateStatusBar();
    ShowSelectedPlayer();
}

// --- Favorites -------------------------------------------------------------------------------

void kovFavoritesPage::Bind(QWidget* window)
{
    games.Attach(window, "games");
    deleteGame.Initialize(window, "deletegame");
    CheckModified();
}

void kovFavoritesPage::Load()
{
    games.Refresh();
    count = gGameInfoCount <= gGameInfoTable.size() ? gGameInfoCount
                                                    : static_cast<uint32_t>(gGameInfoTable.size());
    names.assign(count, nullptr);
    favourite.assign(count, 0);
    stored.assign(count, 0);
    selection.assign(count, 0);
    for (uint32_t i = 0; i < count; ++i) {
        names[i] = gGameInfoTable[i].name.GetString();
        bool flag = false;
        clPreferences key;
        if (gOptions.OpenGameKey(key, names[i]))
            key.GetBool("Favorite", &flag);
        favourite[i] = flag ? 1 : 0;
        stored[i] = favourite[i];
        if (flag)
            games.AddString(names[i]);
    }
}

void kovFavoritesPage::Rebuild()
{
    games.Refresh();
    for (uint32_t i = 0; i < count; ++i) {
        if (favourite[i])
            games.AddString(names[i]);
    }
    games.Redraw();
}

bool kovFavoritesPage::CheckModified()
{
    if (games.GetSelCount() > 0)
        deleteGame.Enable();
    else
        deleteGame.Disable();
    EnableApply(false);
    return true;
}

void kovFavoritesPage::Save()
{
    for (uint32_t i = 0; i < count; ++i) {
        if (favourite[i] == stored[i])
            continue;
        clPreferences key;
        if (gOptions.CreateGameKey(key, names[i])) {
            key.SetBool("Favorite", favourite[i] != 0);
            key.Close();
        }
        stored[i] = favourite[i];
        // The game list's entries exist only while the list is the current page; a running
        // game keeps its own flag in the options and writes it back when it closes.
        if (gOptions.gameListActive)
            Host().SetListFavorite(i, favourite[i] != 0);
        else if (strcasecmp(names[i], gOptions.game) == 0) {
            gOptions.favorite = favourite[i] != 0;
            gInterface.CheckFavorite(gOptions.favorite);
        }
    }
    Host().UpdateStatusBar();
}

bool kovFavoritesPage::Apply()
{
    if (!Applies())
        return true;
    Save();
    if (gOptions.gameListActive)
        Host().HandleGameFilter();
    EnableApply(false);
    return true;
}

void kovFavoritesPage::AddGames()
{
    if (dialog == nullptr || count == 0)
        return;
    kovAddGamesDialog add;
    add.SetGames(count, names.data(), favourite.data());
    if (add.Show(dialog->GetWindow()))
        Rebuild();
}

void kovFavoritesPage::DeleteGames()
{
    const int32_t selectedCount = games.GetSelCount();
    if (dialog == nullptr || selectedCount <= 0)
        return;
    const int32_t got = games.GetSelItems(static_cast<int32_t>(selection.size()), selection.data());
    char question[256];
    if (got == 1) {
        char row[kovOptions::kNameSize] = {};
        if (games.GetText(selection[0], row, sizeof row))
            std::snprintf(question, sizeof question,
                          "Are you sure that you want to delete '%s' from your favorites?", row);
        else
            std::snprintf(question, sizeof question,
                          "Are you sure you want to delete this game from your favorites?");
    } else {
        std::snprintf(question, sizeof question,
                      "Are you sure that you want to delete these games from your favorites?");
    }
    if (!gInterface.Ask(question, dialog))
        return;
    for (int32_t r = 0; r < got; ++r) {
        const std::string row = games.GetString(selection[static_cast<size_t>(r)]).toStdString();
        for (uint32_t i = 0; i < count; ++i) {
            if (row == names[i])
                favourite[i] = 0;
        }
    }
    Rebuild();
}

void kovFavoritesPage::ResetDefaults()
{
    games.Refresh();
    for (uint32_t i = 0; i < count; ++i) {
        favourite[i] = gGameInfoTable[i].popular ? 1 : 0;
        if (favourite[i])
            games.AddString(names[i]);
    }
    games.Redraw();
}

void kovFavoritesPage::EditGroups()
{
    if (Host().EditGroups() && gOptions.gameListActive)
        Host().ReloadGroups();
}

// --- the dialog ------------------------------------------------------------------------------

kovPreferencesDialog::kovPreferencesDialog()
{
    for (uint32_t i = 0; i < 7; ++i)
        Page(i)->dialog = this;
}

kovPreferencesDialog::~kovPreferencesDialog() = default;

kovPreferencePage* kovPreferencesDialog::Page(uint32_t i)
{
    kovPreferencePage* pages[] = {&general, &interface, &graphics, &background,
                                  &audio,   &players,   &favorites};
    return i < 7 ? pages[i] : nullptr;
}

KOVPreferencesDialog* kovPreferencesDialog::GetPreferencesController() const
{
    return static_cast<KOVPreferencesDialog*>(GetController());
}

QWidget* kovPreferencesDialog::Outlet(const char* name) const
{
    KOVPreferencesDialog* controller = GetPreferencesController();
    QWidget* root = controller != nullptr ? controller->GetWindowRoot() : nullptr;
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
    SetApplyButton(qobject_cast<QAbstractButton*>(Outlet("apply")));
    const char* items[] = {"general", "interface", "graphics", "background",
                           "audio",   "players",   "favorites"};
    for (uint32_t i = 0; i < 7; ++i) {
        if (Page(i)->Initialize(Outlet(items[i])))
            AddPage(i, Page(i));
    }
    // A damaged "page" value opens the first page.
    const int64_t stored = gOptions.page;
    SelectPage(stored >= 0 && stored < 7 ? static_cast<uint32_t>(stored) : 0);
    DoModal();
}

void kovPreferencesDialog::Show(clWindow& parent) { Show(parent.GetWindow()); }

void kovPreferencesDialog::UpdateControls()
{
    clPropertySheet::UpdateControls();
    switch (GetTabs().GetSelected()) {
        case 0: general.EnableApply(general.IsModified()); break;
        case 1: interface.EnableApply(interface.IsModified()); break;
        case 2: graphics.CheckModified(); break;
        case 3: background.CheckModified(); break;
        case 4: audio.CheckModified(); break;
        case 5: players.CheckModified(); break;
        case 6: favorites.CheckModified(); break;
        default: break;
    }
}

void kovPreferencesDialog::ApplyAll()
{
    general.Apply();
    interface.Apply();
    graphics.Apply();
    background.Apply();
    audio.Apply();
    players.Apply();
    favorites.Apply();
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
    const auto is = [this, sender](const char* name) { return sender == Outlet(name); };
    if (is("apply")) {
        ApplyAll();
        // What the player applied stays, the bulk background changes too.
        backgroundsSaved = 0;
        savedBackgrounds.clear();
    } else if (is("back"))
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
    if (GetTabs().GetSelected() == 5)
        players.ShowSelectedPlayer();
    UpdateControls();
}

void kovPreferencesDialog::Close()
{
    if (players.IsBound())
        players.players.Detach();
    if (favorites.IsBound())
        favorites.games.Detach();
    clPropertySheet::Close();
}

namespace {
constexpr int64_t kMissing = INT64_MIN;
constexpr char kMissingText[] = "\x01";

// The stored integer, or kMissing when the key has none: the store keeps 32-bit numbers and a
// read leaves the default alone when nothing is stored, so two defaults tell the cases apart.
int64_t ReadOptionalInt(clPreferences& key, const char* name)
{
    int64_t first = 1, second = 2;
    key.GetInt(name, &first);
    key.GetInt(name, &second);
    return first == 1 && second == 2 ? kMissing : first;
}
} // namespace

void kovPreferencesDialog::RememberBackgrounds()
{
    if (backgroundsSaved)
        return;
    backgroundsSaved = 1;
    savedBackgrounds.clear();
    savedCurrent = {"", gOptions.background, gOptions.color, gOptions.image};
    for (const std::string& game : GameKeyNames()) {
        clPreferences key;
        if (!gOptions.OpenGameKey(key, game.c_str()))
            continue;
        StoredBackground entry{game, ReadOptionalInt(key, "background"),
                               ReadOptionalInt(key, "color"), kMissingText};
        char image[kovOptions::kPathSize];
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
    backgroundsSaved = 0;
    for (const StoredBackground& entry : savedBackgrounds) {
        clPreferences key;
        if (!gOptions.CreateGameKey(key, entry.game.c_str()))
            continue;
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
    CopyText(gOptions.image, sizeof gOptions.image, savedCurrent.image.c_str());
}

bool kovPreferencesDialog::OnCancel()
{
    RestoreBackgrounds();
    return clPropertySheet::OnCancel();
}

bool kovPreferencesDialog::OnOK()
{
    if (!clPropertySheet::OnOK())
        return false;
    backgroundsSaved = 0;
    savedBackgrounds.clear();
    return true;
}

void kovPreferencesDialog::SetPanelColour(int red, int green, int blue)
{
    const uint32_t value = (static_cast<uint32_t>(red & 0xFF) << 16) |
                           (static_cast<uint32_t>(green & 0xFF) << 8) |
                           static_cast<uint32_t>(blue & 0xFF);
    if (colourTarget == 1)
        graphics.shadeColour = value;
    else
        background.colour = value;
    // The Apply button follows the new colour at once.
    UpdateControls();
}
