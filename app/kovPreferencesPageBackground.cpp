/*
 * Edits the table background, which is a plain or faded colour, a stretched or tiled picture, or
 * the default. The controls and the page's colour hold the pending choice, while appliedKind and
 * the options hold what is in force; CheckModified compares the two and Apply brings them together
 * and redraws. While the game list is the current page, the page edits the default background, and
 * its two buttons rewrite the stored background of many games at once; during a game the buttons
 * only set the controls.
 */
#include "app/kovPreferencesPageBackground.h"

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>

#include "app/kovInterface.h"
#include "app/kovPreferencesDialog.h"
#include "app/kovPreferencesHost.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "library/clError.h"
#include "library/clImage.h"
#include "platform/FileRead.h"
#include "library/clPreferences.h"
#include "platform/FilePanels.h"

extern kovOptions gOptions;

kovBackgroundPage::kovBackgroundPage() : kovPreferencePage(kovPreferencesTab::Background)
{
    // The low 24 bits are the colour as 0xRRGGBB, so the page has a usable colour even before its
    // first Load.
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
    // group is lifted while the kind is shown, so that the default background can show none.
    const std::pair<clCheckBox*, kovBackground::Kind> boxes[] = {
        {&solid, kovBackground::Solid},
        {&faded, kovBackground::Faded},
        {&stretched, kovBackground::Stretched},
        {&tiled, kovBackground::Tiled}};
    for (const auto& [control, shown] : boxes) {
        // The view may be missing or not a button; then the check is set without touching
        // exclusivity.
        auto* box = qobject_cast<QAbstractButton*>(control->GetView());
        const bool exclusive = box != nullptr && box->autoExclusive();
        if (box != nullptr)
            box->setAutoExclusive(false);
        // A kind that is none of the four, such as Default, clears all the boxes.
        control->SetCheck(kind == shown);
        // The box gets back the setting it had, so that the player's own clicks stay exclusive.
        if (box != nullptr)
            box->setAutoExclusive(exclusive);
    }
}

void kovBackgroundPage::SelectImage(const char* name)
{
    // An empty name leaves the present selection alone instead of adding a blank line to the list.
    if (name == nullptr || name[0] == 0)
        return;
    // A picture that is not in the list, such as one just browsed for, is put at the top and then
    // selected. Trying the selection first keeps the name from being listed twice.
    if (!image.SelectString(name)) {
        image.InsertString(name, 0);
        image.SelectString(name);
    }
}

std::string kovBackgroundPage::SelectedImage() const
{
    // The buffer starts zeroed, so if no text is written to it the result is the empty string,
    // which Apply takes as no choice.
    char buffer[kovOptions::kPathSize] = {};
    image.GetSelText(buffer, sizeof buffer);
    return buffer;
}

void kovBackgroundPage::Load()
{
    // In the game list there is no single game whose background could follow the default, so the
    // box is cleared and disabled. UseDefaultBackground has to come before the options are read
    // below.
    if (gOptions.gameListActive) {
        useDefault.Uncheck();
        useDefault.Disable();
        gOptions.UseDefaultBackground();
    } else {
        useDefault.Enable();
        useDefault.SetCheck(gOptions.background == kovBackground::Default);
        defaultButton.SetTitle("Reset to Default Background");
        globalButton.SetTitle("Copy Global Background");
    }
    CheckKind(gOptions.background);
    // The picture kinds leave the colour as it was, so a switch to a colour box starts from the
    // last colour known to the page.
    switch (gOptions.background) {
        case kovBackground::Solid:
        case kovBackground::Faded:
            appliedKind = static_cast<kovBackground::Kind>(gOptions.background);
            colour = static_cast<uint32_t>(gOptions.color) & 0xFFFFFF;
            break;
        case kovBackground::Stretched:
        case kovBackground::Tiled:
            appliedKind = static_cast<kovBackground::Kind>(gOptions.background);
            break;
        default: appliedKind = kovBackground::Default; break;
    }
    // The list is filled before the selection, because SelectImage looks for the stored picture in
    // it and adds it only if it is not there.
    kovOptions::FillBackgroundImageList(image);
    SelectImage(gOptions.image);
    // The closing check enables the controls that fit the loaded kind and sets the Apply button.
    CheckModified();
}

bool kovBackgroundPage::CheckModified()
{
    bool modified = false;
    // The default box is tested first and outranks the four kinds, which may still have a box
    // checked from before.
    if (useDefault.GetCheck()) {
        modified = appliedKind != kovBackground::Default;
        globalButton.Enable();
        image.Disable();
        colourButton.Disable();
        browseButton.Disable();
    } else if (solid.GetCheck() || faded.GetCheck()) {
        const kovBackground::Kind kind =
            solid.GetCheck() ? kovBackground::Solid : kovBackground::Faded;
        // Either difference is enough. With Solid and 0x336699 in force, checking Faded counts as
        // a change although the colour is the same, and so does Solid with 0x336698.
        modified = kind != appliedKind || colour != static_cast<uint32_t>(gOptions.color);
        colourButton.Enable();
        globalButton.Enable();
        image.Disable();
        browseButton.Disable();
    } else {
        // This branch also runs when no kind is checked at all; then only a different picture name
        // counts as a change.
        modified = (stretched.GetCheck() && appliedKind != kovBackground::Stretched) ||
                   (tiled.GetCheck() && appliedKind != kovBackground::Tiled) ||
                   SelectedImage() != gOptions.image;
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
    // The picture is read once, before the branches, because both the current and the default
    // background may need it.
    const std::string chosen = SelectedImage();
    if (useDefault.GetCheck()) {
        // Here and in the branches below, appliedKind is set together with the option, so a second
        // Apply finds no difference and redraws nothing.
        if (appliedKind != kovBackground::Default) {
            gOptions.background = kovBackground::Default;
            appliedKind = kovBackground::Default;
            changed = true;
        }
    } else if (solid.GetCheck()) {
        if (appliedKind != kovBackground::Solid ||
            colour != static_cast<uint32_t>(gOptions.color)) {
            // The colour setter also runs when only the colour differs, for example Solid 0x336699
            // changed to Solid 0x204060.
            gOptions.SetSolidBackground(colour);
            appliedKind = kovBackground::Solid;
            changed = true;
        }
    } else if (faded.GetCheck()) {
        if (appliedKind != kovBackground::Faded ||
            colour != static_cast<uint32_t>(gOptions.color)) {
            gOptions.SetFadeBackground(colour);
            appliedKind = kovBackground::Faded;
            changed = true;
        }
    } else {
        // Kind and picture are stored separately: going from Stretched to Tiled keeps the picture,
        // and choosing another picture keeps the kind. Either one marks the background as changed.
        if (stretched.GetCheck() && appliedKind != kovBackground::Stretched) {
            gOptions.background = kovBackground::Stretched;
            appliedKind = kovBackground::Stretched;
            changed = true;
        } else if (tiled.GetCheck() && appliedKind != kovBackground::Tiled) {
            gOptions.background = kovBackground::Tiled;
            appliedKind = kovBackground::Tiled;
            changed = true;
        }
        // An empty choice keeps the present picture.
        if (!chosen.empty() && chosen != gOptions.image) {
            gOptions.SetBackgroundImage(chosen.c_str());
            changed = true;
        }
    }
    if (changed) {
        // With the game list showing, the choice is stored as the default background as well,
        // after the current one was set above.
        if (gOptions.gameListActive) {
            if (solid.GetCheck())
                gOptions.SetDefaultSolidBackground(colour);
            else if (faded.GetCheck())
                gOptions.SetDefaultFadeBackground(colour);
            else if (stretched.GetCheck() || tiled.GetCheck()) {
                gOptions.defaultBackground =
                    stretched.GetCheck() ? kovBackground::Stretched : kovBackground::Tiled;
                gOptions.SetDefaultBackgroundImage(chosen.c_str());
            }
        }
        // The table, the page and the status bar are redrawn only after a real change, so OK on an
        // untouched page causes no redraw.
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
    // The target is set before the panel opens, because the dialog's pages share the panel and the
    // colours it reports must go to the background and not to the cards' shading.
    dialog->colourTarget = kovPreferencesDialog::kBackgroundColour;
    OpenColourPanel(dialog->GetPreferencesController(), colour);
}

void kovBackgroundPage::BrowseImage()
{
    std::string path;
    if (!platform::RunOpenPanel(path, platform::FileTypes::Images) || path.empty())
        return;
    // A picture that cannot be drawn would leave the table on another background without a
    // word: it is refused here, with the reason, and the choice stays as it was.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        clImage picture;
        std::string reason;
        // An empty regular file gets its own message before any attempt to load it. A load error
        // of 0 means that reading did not fail, so the content is to blame; another value is
        // turned into text together with the size limit.
        if (S_ISREG(info.st_mode) && info.st_size == 0)
            reason = "it is empty";
        else if (!picture.LoadFile(path.c_str()))
            reason = picture.GetLoadError() != 0
                         ? platform::FileReadFailure(picture.GetLoadError(), clImage::fileLimit)
                         : "it is not a picture this program can read";
        if (!reason.empty()) {
            ErrorMessage(("The picture \"" + path + "\" cannot be the background: " + reason +
                          ". The background stays as it was.")
                             .c_str());
            return;
        }
    }
    char buffer[kovOptions::kPathSize] = {};
    CopyText(buffer, sizeof buffer, path.c_str());
    // The picture is only selected in the list here; the options take it in Apply.
    SelectImage(buffer);
}

// Copies the background from the game's own record into the page's fields. Without a record, or
// with one that names no background, it returns false and leaves the fields as they were.
bool kovBackgroundPage::LoadGameBackground(const char* gameName)
{
    const kovGameInfo* record = kovGameInfo::Find(gameName);
    if (record == nullptr ||
        kovBackground::OfRecord(record->backgroundKind) == kovBackground::Default)
        return false;
    appliedKind = kovBackground::OfRecord(record->backgroundKind);
    // The mask keeps the three colour bytes: 0xFF336699 becomes 0x336699.
    colour = record->backgroundColor & 0xFFFFFF;
    gameImage = record->backgroundImage.GetString();
    return true;
}

namespace {

// The kind of a record's own background; Default when it has none.
kovBackground::Kind RecordKind(const kovGameInfo* record)
{
    // A missing record counts as Default, so callers that have ruled out Default can use the
    // record without testing it for null.
    return record != nullptr ? kovBackground::OfRecord(record->backgroundKind)
                             : kovBackground::Default;
}

} // namespace

// During a game, shows the game's own background in the controls and leaves storing it to Apply.
// From the game list, after a question, it writes to each game's key the background from that
// game's record.
void kovBackgroundPage::ResetButton()
{
    if (!gOptions.gameListActive) {
        const kovGameInfo* record = kovGameInfo::Find(gOptions.game);
        const kovBackground::Kind kind = RecordKind(record);
        // A game without a background of its own goes back to following the default.
        if (kind == kovBackground::Default) {
            useDefault.SetCheck(true);
            return;
        }
        useDefault.Uncheck();
        CheckKind(kind);
        // Only the part that the kind uses is taken from the record: the colour for Solid and
        // Faded, the picture otherwise.
        if (kovBackground::IsColour(kind)) {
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
    // This must come before the first write, since the loop overwrites the stored backgrounds that
    // Cancel would have to put back.
    dialog->RememberBackgrounds();
    for (const std::string& game : GameKeyNames()) {
        const kovGameInfo* record = kovGameInfo::Find(game.c_str());
        const kovBackground::Kind kind = RecordKind(record);
        // Games whose record names no background keep what is stored for them.
        if (kind == kovBackground::Default)
            continue;
        clPreferences key;
        if (!gOptions.CreateGameKey(key, game.c_str()))
            continue;
        // The options' current background serves as a carrier: it is set to the game's background
        // and SaveBackground then writes it to that game's key.
        if (kind == kovBackground::Solid)
            gOptions.SetSolidBackground(record->backgroundColor);
        else if (kind == kovBackground::Faded)
            gOptions.SetFadeBackground(record->backgroundColor);
        else {
            gOptions.background = kind;
            gOptions.SetBackgroundImage(record->backgroundImage.GetString());
        }
        gOptions.SaveBackground(key);
        key.Close();
    }
    // The loop leaves the last game's background in the options, so the default is made current
    // again for the game list.
    gOptions.UseDefaultBackground();
}

// During a game, copies the default background into the controls, so that the game gets its own
// copy once Apply stores it. From the game list, after a question, it makes the games follow the
// default instead.
void kovBackgroundPage::GlobalButton()
{
    if (!gOptions.gameListActive) {
        useDefault.Uncheck();
        CheckKind(gOptions.defaultBackground);
        // A picture default sets only the selected picture and a colour default only the page's
        // colour; the other value stays as it was.
        if (kovBackground::IsImage(gOptions.defaultBackground))
            SelectImage(gOptions.defaultImage);
        else
            colour = static_cast<uint32_t>(gOptions.defaultColor) & 0xFFFFFF;
        return;
    }
    if (dialog == nullptr ||
        !gInterface.Ask("Do you want every game to use your default background?", dialog))
        return;
    // As in ResetButton, the old backgrounds are kept before the loop replaces them.
    dialog->RememberBackgrounds();
    for (const std::string& game : GameKeyNames()) {
        clPreferences key;
        if (!gOptions.CreateGameKey(key, game.c_str()))
            continue;
        // The game's stored background is read into the options first, so that a game already on
        // Default is not written again. Storing the kind Default, rather than a copy of the
        // default's values, lets the game follow later changes of the default.
        gOptions.LoadBackground(key, true);
        if (gOptions.background != kovBackground::Default) {
            gOptions.background = kovBackground::Default;
            gOptions.SaveBackground(key);
            key.Close();
        }
    }
    // The loop used the options' current background for its work, so the default is put back in
    // place at the end.
    gOptions.UseDefaultBackground();
}
