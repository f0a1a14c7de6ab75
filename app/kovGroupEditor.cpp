#include "app/kovGroupEditor.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/kovAddDialog.h"
#include "app/kovInterface.h"

namespace {
constexpr const char* kDynamicRow = "[dynamically generated]";
} // namespace

kovGroupEditor::~kovGroupEditor()
{
    games.Detach();
    file.Close();
}

bool kovGroupEditor::Show()
{
    kovGroupEditor editor;
    return editor.Run();
}

bool kovGroupEditor::Run()
{
    if (!file.Open())
        return false;
    owner = new KOVDialog;
    if (!Load(owner, "GroupEditor"))
        return false;
    return DoModal();
}

const kovGroupInfo* kovGroupEditor::TableGroup() const
{
    const std::string title = group.GetSelString().toStdString();
    if (title.empty())
        return nullptr;
    for (uint32_t i = 0; i < gGroupCount && i < gGroupTable.size(); ++i) {
        if (gGroupTable[i].name == title)
            return &gGroupTable[i];
    }
    return nullptr;
}

void kovGroupEditor::OnInitDialog()
{
    // The controller's window: the dialog holds neither while the window loads.
    QWidget* window = owner != nullptr ? owner->GetRoot() : nullptr;
    group.Initialize(window, "group");
    games.Attach(window, "games");
    create.Initialize(window, "create");
    remove.Initialize(window, "remove");
    enable.Initialize(window, "enable");
    add.Initialize(window, "add");
    del.Initialize(window, "del");
    reset.Initialize(window, "reset");

    group.Clear();
    const uint32_t groups =
        std::min<uint32_t>(gGroupCount, static_cast<uint32_t>(gGroupTable.size()));
    for (uint32_t i = 0; i < groups; ++i) {
        if (gGroupTable[i].type != kGroupFavorite)
            group.AddString(gGroupTable[i].name.c_str());
    }
    if (groups == 0)
        return;
    group.SelectString(gGroupTable[0].name.c_str());
    modified = 0;
    gameCount = std::min<uint32_t>(gGameInfoCount, static_cast<uint32_t>(gGameInfoTable.size()));
    gameNames.assign(gameCount, nullptr);
    for (uint32_t i = 0; i < gameCount; ++i)
        gameNames[i] = gGameInfoTable[i].name.GetString();
    gameMarks.assign(gameCount, 0);
    selection.assign(gameCount, 0);
    ShowGroup();
}

void kovGroupEditor::ShowGroup()
{
    games.Refresh();
    const std::string title = group.GetSelString().toStdString();
    if (!file.SelectGroup(title.c_str())) {
        UpdateButtons();
        return;
    }
    const uint32_t count = file.GetGameCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (const char* name = file.GetGameName(i))
            games.AddString(name);
    }
    file.SelectGroup(title.c_str());
    enable.SetCheck(file.IsEnabled());
    const kovGroupInfo* info = TableGroup();
    if (games.GetCount() == 0 && info != nullptr && info->type == kGroupDynamic)
        games.AddString(kDynamicRow);
    games.Redraw();
    UpdateButtons();
}

void kovGroupEditor::UpdateButtons()
{
    create.Enable();
    remove.Disable();
    enable.Disable();
    add.Disable();
    del.Disable();
    reset.Disable();
    if (const kovGroupInfo* info = TableGroup()) {
        if (info->type == kGroupOther)
            remove.Enable();
        if (info->permanent)
            enable.SetCheck(true);
        else
            enable.Enable();
        if (info->type == kGroupOther || info->type == kGroupAutomatic) {
            add.Enable();
            if (games.GetSelCount() > 0)
                del.Enable();
            if (info->type == kGroupAutomatic)
                reset.Enable();
        }
        return;
    }
    int32_t selected = -1;
    if (group.GetCurSel(selected) && selected >= 0) {
        remove.Enable();
        enable.Enable();
        add.Enable();
    }
}

void kovGroupEditor::CreateGroup()
{
    kovAddDialog prompt;
    if (prompt.Show(GetWindow(), true)) {
        char name[64] = {};
        prompt.GetName(name, sizeof name);
        bool known = false;
        for (int32_t i = 0; i < group.GetCount(); ++i)
            known = known || group.GetString(i).toStdString() == name;
        if (!known) {
            file.AddGroup(name);
            modified = 1;
            group.AddString(name);
        }
        group.SelectString(name);
    }
    ShowGroup();
}

void kovGroupEditor::RemoveGroup()
{
    const std::string title = group.GetSelString().toStdString();
    if (title.empty())
        return;
    file.RemoveGroup(title.c_str());
    modified = 1;
    int32_t selected = -1;
    group.GetCurSel(selected);
    group.DeleteString(selected);
    group.SetCurSel(0);
    ShowGroup();
}

void kovGroupEditor::AddGames()
{
    const std::string title = group.GetSelString().toStdString();
    if (!file.SelectGroup(title.c_str()) || gameCount == 0)
        return;
    for (uint32_t i = 0; i < gameCount; ++i) {
        file.SelectGroup(title.c_str());
        gameMarks[i] = file.HasGame(gameNames[i]) ? 1 : 0;
    }
    kovAddGamesDialog chooser;
    chooser.SetGames(gameCount, gameNames.data(), gameMarks.data());
    if (chooser.Show(GetWindow())) {
        file.SelectGroup(title.c_str());
        file.RemoveAllGames();
        for (uint32_t i = 0; i < gameCount; ++i) {
            if (gameMarks[i])
                file.AddGame(gameNames[i]);
        }
        modified = 1;
    }
    ShowGroup();
}

void kovGroupEditor::DeleteGames()
{
    const int32_t selectedCount = games.GetSelCount();
    if (selectedCount <= 0)
        return;
    selection.resize(std::max<size_t>(selection.size(), static_cast<size_t>(selectedCount)));
    const int32_t got = games.GetSelItems(selectedCount, selection.data());
    char question[256];
    if (got > 1) {
        std::snprintf(question, sizeof question,
                      "Are you sure that you want to delete these games from this group?");
    } else {
        char row[64] = {};
        if (games.GetText(selection[0], row, sizeof row))
            std::snprintf(question, sizeof question,
                          "Are you sure that you want to delete '%s' from this group?", row);
        else
            std::snprintf(question, sizeof question,
                          "Are you sure you want to delete this game from the group?");
    }
    if (gInterface.Ask(question, this)) {
        const std::string title = group.GetSelString().toStdString();
        for (int32_t r = 0; r < got; ++r) {
            const std::string row =
                games.GetString(selection[static_cast<size_t>(r)]).toStdString();
            if (file.SelectGroup(title.c_str()))
                file.RemoveGame(row.c_str());
        }
        modified = 1;
    }
    ShowGroup();
}

void kovGroupEditor::ResetGroup()
{
    const kovGroupInfo* info = TableGroup();
    if (info == nullptr || info->type != kGroupAutomatic || !file.SelectGroup(info->name.c_str()))
        return;
    file.RemoveAllGames();
    for (uint32_t i = 0; i < gameCount; ++i) {
        if (kovGameGroupFile::IsMember(info, &gGameInfoTable[i]))
            file.AddGame(gameNames[i]);
    }
    modified = 1;
    ShowGroup();
}

void kovGroupEditor::OnButton(QObject* sender)
{
    clDialog::OnButton(sender);
    if (sender == create.GetView())
        CreateGroup();
    else if (sender == remove.GetView())
        RemoveGroup();
    else if (sender == enable.GetView()) {
        file.SelectGroup(group.GetSelString().toStdString().c_str());
        file.SetEnabled(enable.GetCheck());
        modified = 1;
    } else if (sender == add.GetView())
        AddGames();
    else if (sender == del.GetView())
        DeleteGames();
    else if (sender == reset.GetView())
        ResetGroup();
}

void kovGroupEditor::OnPopup(QObject* sender)
{
    clDialog::OnPopup(sender);
    ShowGroup();
}

void kovGroupEditor::OnTableSelection(QObject* sender)
{
    clDialog::OnTableSelection(sender);
    UpdateButtons();
}

bool kovGroupEditor::OnOK()
{
    if (modified)
        file.Save();
    games.Detach();
    return clDialog::OnOK();
}

bool kovGroupEditor::OnCancel()
{
    games.Detach();
    return clDialog::OnCancel();
}
