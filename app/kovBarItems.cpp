#include "app/kovBarItems.h"

#include <cstring>
#include <vector>

#include <QAction>

#include "app/kovCommandTable.h"
#include "catalogue/kovOptions.h"
#include "library/ui/clToolBar.h"
#include "library/ui/clTouchBar.h"

const char* const kIdentifierPrefix = "org.larkspire";

namespace {
// The bar items of the command table, in its order.
const std::vector<kovBarItem>& Items()
{
    static const std::vector<kovBarItem> items = [] {
        std::vector<kovBarItem> made;
        for (const kovCommand& command : kovCommands()) {
            const kovBarIcon& bar = command.bar;
            if (command.Defines() && bar.suffix != nullptr)
                made.push_back({bar.suffix, command.selector, bar.image, bar.label,
                                bar.paletteLabel, bar.toolTip, &command});
        }
        return made;
    }();
    return items;
}

bool Is(const kovBarItem& item, const char* suffix)
{
    return std::strcmp(item.suffix, suffix) == 0;
}
} // namespace

QString kovBarIdentifier(const char* suffix)
{
    return QString::fromLatin1(kIdentifierPrefix) + QString::fromLatin1(suffix);
}

const kovBarItem* kovFindBarItem(const QString& identifier, kovBarSet set)
{
    const QString prefix = QString::fromLatin1(kIdentifierPrefix);
    if (!identifier.startsWith(prefix))
        return nullptr;
    const QString suffix = identifier.mid(prefix.size());
    const auto wanted =
        static_cast<uint8_t>(set == kovBarSet::main ? kovBars::main : kovBars::game);
    for (const kovBarItem& item : Items()) {
        const bool made = (static_cast<uint8_t>(item.command->bar.bars) & wanted) != 0;
        if (made && suffix == QLatin1String(item.suffix))
            return &item;
    }
    return nullptr;
}

const char* kovClimbModeImage(bool climbMode) { return climbMode ? "climb.icns" : "noclimb.icns"; }

const char* kovBarItemImage(const kovBarItem& item)
{
    return Is(item, ".climbmode") ? kovClimbModeImage(gOptions.climbmode) : item.image;
}

QString kovBarImagePath(const char* image)
{
    QString stem = QString::fromLatin1(image);
    if (stem.endsWith(QLatin1String(".icns")))
        stem.chop(5);
    return QStringLiteral("icons/") + stem + QStringLiteral(".png");
}

bool kovBarItemEnabled(const kovBarItem& item, const kovBarFlags& flags)
{
    const kovBarIcon& bar = item.command->bar;
    if (bar.kept != nullptr)
        return flags.*bar.kept != 0;
    if (bar.climbOff)
        return !gOptions.climbmode;
    return true;
}

void kovKeptBarFlags::Keep(uint8_t kovBarFlags::*kept, bool enable)
{
    if (kept == nullptr)
        return;
    kovBarFlags flags = Flags();
    flags.*kept = enable;
    undoFlag = flags.undo;
    redoFlag = flags.redo;
    undoSnapFlag = flags.undoSnap;
    autoMoveFlag = flags.autoMove;
}

void kovAppendBarItems(QStringList& identifiers, std::initializer_list<const char*> items)
{
    for (const char* item : items)
        identifiers << (item[0] == '.' ? kovBarIdentifier(item) : QString::fromLatin1(item));
}

void kovSetToolBarItemImage(QAction* action, const char* image)
{
    if (action == nullptr)
        return;
    action->setProperty("imageFile", QString::fromLatin1(image));
    clToolBar::SetItemImage(action, kovBarImagePath(image));
}

QAction* kovMakeToolBarItem(const QString& identifier, const kovBarItem& item, bool enabled)
{
    QAction* action = clToolBar::CreateItem(identifier, item.action);
    if (action == nullptr)
        return nullptr;
    kovSetToolBarItemImage(action, kovBarItemImage(item));
    clToolBar::SetItemLabel(action, item.label);
    clToolBar::SetItemPaletteLabel(action, item.paletteLabel, item.toolTip);
    clToolBar::EnableItem(action, enabled);
    return action;
}

void kovShowBarFromOption(clToolBar& bar, bool shown)
{
    if (shown)
        bar.Show();
    else
        bar.Hide();
}

void kovStoreBarVisibility(clToolBar& bar, bool& option)
{
    if (bar.GetToolBar() == nullptr)
        return;
    option = bar.IsVisible();
    bar.Hide();
}

bool kovTouchBarHasSpaces() { return clTouchBar::IsSupported(); }

clTouchBarItem* kovMakeTouchBarItem(clTouchBar& bar, const QString& identifier,
                                    const kovBarItem& item, bool enabled)
{
    return bar.AddButton(identifier, kovBarImagePath(kovBarItemImage(item)).toUtf8().constData(),
                         item.label, item.action, enabled);
}
