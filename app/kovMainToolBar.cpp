#include "app/kovMainToolBar.h"

#include "app/kovBarItems.h"
#include "catalogue/kovOptions.h"
#include "library/ui/clWindow.h"

kovMainToolBar::kovMainToolBar() = default;

bool kovMainToolBar::Create()
{
    if (!clToolBar::Create(kovBarIdentifier(".maintoolbar"), gMainWindow))
        return false;
    kovShowBarFromOption(*this, gOptions.toolbar);
    return true;
}

void kovMainToolBar::Store() { kovStoreBarVisibility(*this, gOptions.toolbar); }

void kovMainToolBar::UpdateClimbMode()
{
    kovSetToolBarItemImage(FindItem(kovBarIdentifier(".climbmode")),
                           kovClimbModeImage(gOptions.climbmode));
}

void kovMainToolBar::GetDefaultItems(QStringList& identifiers)
{
    kovAppendBarItems(identifiers, {".random", ".options", ".website", ".highscores", ".climbmode",
                                    ".helpcenter", NSToolbarFlexibleSpaceItemIdentifier,
                                    NSToolbarCustomizeToolbarItemIdentifier,
                                    NSToolbarFlexibleSpaceItemIdentifier, ".quit"});
}

void kovMainToolBar::GetAllowedItems(QStringList& identifiers)
{
    kovAppendBarItems(identifiers,
                      {".quit", ".random", ".options", ".highscores", ".climbmode", ".helpcenter",
                       ".website", NSToolbarSpaceItemIdentifier,
                       NSToolbarFlexibleSpaceItemIdentifier,
                       NSToolbarCustomizeToolbarItemIdentifier, NSToolbarSeparatorItemIdentifier});
}

// No item of this bar is a selectable one.
void kovMainToolBar::GetSelectableItems(QStringList&) {}

QAction* kovMainToolBar::ItemForIdentifier(const QString& identifier)
{
    const kovBarItem* item = kovFindBarItem(identifier, kovBarSet::main);
    if (item == nullptr)
        return nullptr;
    return kovMakeToolBarItem(identifier, *item, kovBarItemEnabled(*item, kovBarFlags{}));
}
