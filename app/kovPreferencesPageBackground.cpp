#include "app/kovPreferencesPageBackground.h"

#include <string>
#include <vector>

#include <QAbstractButton>

#include "app/kovInterface.h"
#include "app/kovPreferencesDialog.h"
#include "app/kovPreferencesHost.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"
#include "platform/FilePanels.h"

extern kovOptions gOptions;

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
