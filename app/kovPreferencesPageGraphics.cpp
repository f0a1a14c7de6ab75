/*
 * Lets the player choose the card set, card size, shading and animation, and stores the choice in
 * the options. The size is held as a minimum and a maximum mode, equal for a fixed size and
 * different for a range; TakeCardSize carries the popup's row into that pair before CheckModified
 * and Apply compare it. Apply separates changes to the look of the cards, which reload them, from
 * animation changes, which are just stored.
 */
#include "app/kovPreferencesPageGraphics.h"

#include <iterator>
#include <string>
#include <vector>

#include "app/kovPreferencesDialog.h"
#include "app/kovPreferencesHost.h"
#include "catalogue/kovOptions.h"

extern kovOptions gOptions;

namespace {
// The size popup's rows: one for each card-size mode, in the modes' order and spelt as the
// Card Size menu's items, then "Custom" for a range of sizes.
const char* const kCardSizes[] = {"Automatic", "Huge", "Large", "Medium", "Small", "Tiny"};
// A row's number serves as its mode, so names and modes must stay equal in number; the build stops
// here if Tiny no longer matches the last name.
static_assert(std::size(kCardSizes) == kovCardSize::Tiny + 1);
// The six names take rows 0 to 5, so Custom is row 6.
constexpr int32_t kCustomSize = kovCardSize::Tiny + 1;
} // namespace

kovGraphicsPage::kovGraphicsPage() : kovPreferencePage(kovPreferencesTab::Graphics)
{
    // Load picks the popup's row from this pair, so it has to be set before Load runs.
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
    // Custom is offered only while the pair is a range: 1 and 3 select row 6, whereas 2 and 2
    // select row 2, Large.
    if (minSize != maxSize) {
        cardSize.AddString("Custom");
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
    // Custom and a missing selection (-1) leave the pair alone, so a range survives being shown;
    // row 2 sets both ends to 2.
    if (selected >= 0 && selected < kCustomSize)
        minSize = maxSize = selected;
}

namespace {
// The current face set's description; empty when there is none.
std::string CurrentSetName()
{
    int selected = -1;
    const std::vector<std::string> names = gOptions.CardSetDescriptions(false, &selected);
    // The index starts at -1 and is checked against the list, so a missing set gives an empty name
    // and not a read out of bounds.
    if (selected < 0 || static_cast<size_t>(selected) >= names.size())
        return {};
    return names[static_cast<size_t>(selected)];
}
} // namespace

bool kovGraphicsPage::CheckModified()
{
    const std::string current = CurrentSetName();
    // Without a current set there is nothing to compare with, and the Apply button is left as it
    // was.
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
    // Compared before the options are overwritten below; afterwards no difference would be left to
    // find.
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
        // A range has no single mode to pass on, so SetCardSize is skipped for it.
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
    // Marks shading as the colour being chosen before the panel opens.
    dialog->colourTarget = kovPreferencesDialog::kShadingColour;
    OpenColourPanel(dialog->GetPreferencesController(), shadeColour);
}
