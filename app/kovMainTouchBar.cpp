#include "app/kovMainTouchBar.h"

#include "app/kovBarItems.h"
#include "catalogue/kovOptions.h"
#include "library/ui/clWindow.h"

kovMainTouchBar::kovMainTouchBar() = default;

bool kovMainTouchBar::Create()
{
    if (!clTouchBar::Create(kovBarIdentifier(".maintouchbar"), true))
        return false;
    SetDelegate(gMainWindow.GetWindow());
    return true;
}

void kovMainTouchBar::Store() { Release(); }

void kovMainTouchBar::UpdateClimbMode()
{
    SetItemImage(kovBarIdentifier(".climbmode"),
                 kovBarImagePath(kovClimbModeImage(gOptions.climbmode)));
}

void kovMainTouchBar::GetDefaultItems(QStringList& identifiers)
{
    kovAppendBarItems(identifiers, {".random", ".options", ".website", ".highscores", ".climbmode",
                                    ".helpcenter"});
    if (kovTouchBarHasSpaces())
        kovAppendBarItems(identifiers, {NSTouchBarItemIdentifierFlexibleSpace});
    kovAppendBarItems(identifiers, {".quit"});
}

void kovMainTouchBar::GetAllowedItems(QStringList& identifiers)
{
    kovAppendBarItems(identifiers, {".quit", ".random", ".options", ".highscores", ".climbmode",
                                    ".helpcenter", ".website"});
    if (kovTouchBarHasSpaces())
        kovAppendBarItems(identifiers, {NSTouchBarItemIdentifierFixedSpaceSmall,
                                        NSTouchBarItemIdentifierFixedSpaceLarge,
                                        NSTouchBarItemIdentifierFlexibleSpace});
}

void kovMainTouchBar::GetRequiredItems(QStringList&) {}
QString kovMainTouchBar::GetPrincipalItem() { return QString(); }
QString kovMainTouchBar::GetEscapeItem() { return QString(); }

clTouchBarItem* kovMainTouchBar::MakeItem(const QString& identifier)
{
    const kovBarItem* item = kovFindBarItem(identifier, kovBarSet::main);
    if (item == nullptr)
        return nullptr;
    return kovMakeTouchBarItem(*this, identifier, *item, kovBarItemEnabled(*item, kovBarFlags{}));
}
