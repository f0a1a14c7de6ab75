#include "app/kovAddDialog.h"

#include <cstring>
#include <vector>

#include <QWidget>

#include "catalogue/kovOptions.h"
#include "library/ui/clWindow.h"

namespace {

// A name is refused when it is empty; a player's name also when it holds a backslash (it becomes
// one level of a preferences key path, where a backslash would separate levels) or is not a
// usable player name (only spaces, control characters).
bool UsableName(const char* text, bool groupForm)
{
    return text[0] != 0 && (groupForm || (std::strchr(text, '\\') == nullptr &&
                                          kovOptions::IsUsablePlayerName(text)));
}

} // namespace

bool kovAddDialog::Show(QWidget* parent, bool groupForm)
{
    if (parent == nullptr)
        return false;
    group = groupForm ? 1 : 0;
    owner = new KOVDialog;
    if (!Load(owner, groupForm ? "AddGroupDialog" : "AddDialog", parent))
        return false;
    return DoModal();
}

bool kovAddDialog::Show(clWindow& parent, bool groupForm)
{
    return Show(parent.GetWindow(), groupForm);
}

void kovAddDialog::GetName(char* buffer, int length) const
{
    if (buffer == nullptr || length <= 0)
        return;
    std::strncpy(buffer, text, static_cast<size_t>(length) - 1);
    buffer[length - 1] = 0;
}

void kovAddDialog::OnInitDialog()
{
    // The controller's window: the dialog holds neither while the window loads.
    QWidget* window = owner != nullptr ? owner->GetRoot() : nullptr;
    name.Initialize(window, "name");
    add.Initialize(window, "add");
    name.SetText(text);
    UpdateAddButton();
}

void kovAddDialog::OnTextChanged(QObject* sender)
{
    clSheet::OnTextChanged(sender);
    UpdateAddButton();
}

void kovAddDialog::UpdateAddButton()
{
    char buffer[sizeof text] = {};
    const bool usable = name.GetText(buffer, sizeof buffer) && UsableName(buffer, group != 0);
    if (usable)
        add.Enable();
    else
        add.Disable();
}

bool kovAddDialog::OnOK()
{
    char buffer[sizeof text] = {};
    if (!name.GetText(buffer, sizeof buffer) || !UsableName(buffer, group != 0))
        return false;
    std::memcpy(text, buffer, sizeof text);
    return clSheet::OnOK();
}

void kovAddGamesDialog::SetGames(uint32_t newCount, const char* const* newNames, uint8_t* newChosen)
{
    if (newCount == 0 || newNames == nullptr || newChosen == nullptr)
        return;
    count = newCount;
    names = newNames;
    chosen = newChosen;
}

bool kovAddGamesDialog::Show(QWidget* parent)
{
    if (parent == nullptr)
        return false;
    owner = new KOVDialog;
    if (!Load(owner, "AddGamesDialog", parent))
        return false;
    return DoModal();
}

bool kovAddGamesDialog::Show(clWindow& parent) { return Show(parent.GetWindow()); }

void kovAddGamesDialog::OnInitDialog()
{
    // The controller's window: the dialog holds neither while the window loads.
    QWidget* window = owner != nullptr ? owner->GetRoot() : nullptr;
    games.Attach(window, "games");
    add.Initialize(window, "add");
    games.Refresh();
    add.Disable();
    if (count != 0 && names != nullptr && chosen != nullptr) {
        for (uint32_t i = 0; i < count; ++i) {
            if (chosen[i] == 0 && names[i] != nullptr)
                games.AddString(names[i]);
        }
    }
    UpdateAddButton();
}

void kovAddGamesDialog::OnTableSelection(QObject* sender)
{
    clSheet::OnTableSelection(sender);
    UpdateAddButton();
}

void kovAddGamesDialog::UpdateAddButton()
{
    if (games.GetSelCount() > 0)
        add.Enable();
    else
        add.Disable();
}

bool kovAddGamesDialog::OnOK()
{
    if (count == 0 || names == nullptr || chosen == nullptr)
        return false;
    const int32_t selectedCount = games.GetSelCount();
    if (selectedCount <= 0)
        return false;
    std::vector<int32_t> rows(static_cast<size_t>(selectedCount));
    const int32_t got = games.GetSelItems(selectedCount, rows.data());
    for (int32_t r = 0; r < got; ++r) {
        char row[64] = {};
        if (!games.GetText(rows[static_cast<size_t>(r)], row, sizeof row))
            continue;
        for (uint32_t i = 0; i < count; ++i) {
            if (names[i] != nullptr && std::strcmp(names[i], row) == 0)
                chosen[i] = 1;
        }
    }
    games.Detach();
    return clSheet::OnOK();
}

bool kovAddGamesDialog::OnCancel()
{
    games.Detach();
    return clSheet::OnCancel();
}
