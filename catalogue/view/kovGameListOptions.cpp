// The options' fills of the toolkit's lists. They live with the game list's layer, which has the
// toolkit, so that the options themselves stay plain C++.
#include <string>
#include <vector>

#include "catalogue/kovOptions.h"
#include "library/ui/clListBox.h"
#include "library/ui/clPopupList.h"

namespace {

// Replaces the pop-up's contents with the names in their given order, then selects one. An index
// below 0 or past the end selects nothing, so -1 serves as no choice.
void FillPopup(clPopupList& popup, const std::vector<std::string>& items, int selected)
{
    popup.Clear();
    for (const std::string& item : items)
        popup.AddString(item.c_str());
    // The sign is tested before the cast, since -1 as a size_t would be a huge number. The pop-up
    // is given the text, not the index.
    if (selected >= 0 && static_cast<size_t>(selected) < items.size())
        popup.SelectString(items[static_cast<size_t>(selected)].c_str());
}

} // namespace

void kovOptions::FillCardSetPopup(clPopupList& popup) const
{
    int selected = -1;
    const std::vector<std::string> names = CardSetDescriptions(false, &selected);
    FillPopup(popup, names, selected);
}

void kovOptions::FillCardBacksPopup(clPopupList& popup) const
{
    int selected = -1;
    const std::vector<std::string> names = CardSetDescriptions(true, &selected);
    FillPopup(popup, names, selected);
}

void kovOptions::FillPlayerPopup(clPopupList& popup)
{
    int selected = -1;
    const std::vector<std::string> names = PlayerNames(&selected);
    FillPopup(popup, names, selected);
}

void kovOptions::FillPlayerList(clListBox& list)
{
    int selected = -1;
    const std::vector<std::string> names = PlayerNames(&selected);
    list.Refresh();
    for (const std::string& name : names)
        list.AddString(name.c_str());
    // The index counts within names, so the rows must be added in that same order.
    if (selected >= 0)
        list.SetCurSel(selected);
}

void kovOptions::FillBackgroundImageList(clPopupList& popup)
{
    // The -1 means that this fill selects no image; a caller that wants one shown has to select it
    // afterwards.
    FillPopup(popup, BackgroundImageNames(), -1);
}
