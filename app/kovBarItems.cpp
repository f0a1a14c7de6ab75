#include "app/kovBarItems.h"

#include <cstring>
#include <iterator>

#include <QAction>

#include "catalogue/kovOptions.h"
#include "library/ui/clToolBar.h"
#include "library/ui/clTouchBar.h"

const char* const kIdentifierPrefix = "org.larkspire";

namespace {
// In the order identifiers are compared; the main bars make the first seven, the game bars the
// rest and ".website".
constexpr kovBarItem kItems[] = {
    {".quit", "Quit:", "quit.icns", "Quit", "Quit", "Quits Larkspire"},
    {".random", "Random:", "random.icns", "Random", "Random", "Starts a random game"},
    {".options", "Options:", "options.icns", "Preferences", "Preferences",
     "Opens the preferences dialog"},
    {".highscores", "HighScores:", "scores.icns", "High Scores", "High Scores",
     "Opens the high scores dialog"},
    {".climbmode", "ClimbMode:", "noclimb.icns", "Climb Mode", "Climb Mode",
     "Turns Climb Mode off and on"},
    {".helpcenter", "HelpCenter:", "help.icns", "Help", "Help", "Shows the Help Center"},
    {".website", "WebSite:", "website.icns", "Web Site", "Web Site",
     "Launches the Larkspire web site"},
    {".close", "Close:", "close.icns", "Close", "Close",
     "Closes the game and returns to the game list"},
    {".undo", "Undo:", "undo.icns", "Undo", "Undo", "Undoes a game action"},
    {".redo", "Redo:", "redo.icns", "Redo", "Redo", "Redoes a game action"},
    {".snapshot", "Snapshot:", "snapshot.icns", "Snapshot", "Snapshot",
     "Takes a snapshot of the current game position"},
    {".undosnap", "UndoSnap:", "undosnap.icns", "UndoSnap", "Undo to Snapshot",
     "Reverts to the snapshot game position"},
    {".automove", "AutoMove:", "automove.icns", "AutoMove", "AutoMove",
     "Perform all available foundation moves"},
    {".new", "New:", "new.icns", "New Game", "New Game", "Starts a new game deal chosen at random"},
    {".next", "Next:", "next.icns", "Next Game", "Next Game",
     "Start the next sequential game deal"},
    {".restart", "Restart:", "restart.icns", "Restart", "Restart Game",
     "Restarts the current game deal"},
    {".select", "Select:", "select.icns", "Select", "Select Game",
     "Opens a dialog for selecting a game deal"},
    {".statistics", "Statistics:", "stats.icns", "Statistics", "Statistics",
     "Opens the game statistics dialog"},
    {".rules", "Rules:", "rules.icns", "Rules", "How to Play",
     "Shows the rules to the current game"},
    {".pause", "Pause:", "pause.icns", "Pause", "Pause", "Pauses or resumes the current game"},
};
constexpr int kFirstGameItem = 7;
constexpr int kWebSite = 6;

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
    const int count = static_cast<int>(std::size(kItems));
    for (int index = 0; index < count; ++index) {
        const bool made = set == kovBarSet::main ? index < kFirstGameItem
                                                 : index >= kFirstGameItem || index == kWebSite;
        if (made && suffix == QLatin1String(kItems[index].suffix))
            return &kItems[index];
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
    if (Is(item, ".undo"))
        return flags.undo != 0;
    if (Is(item, ".redo"))
        return flags.redo != 0;
    if (Is(item, ".undosnap"))
        return flags.undoSnap != 0;
    if (Is(item, ".automove"))
        return flags.autoMove != 0;
    if (Is(item, ".new") || Is(item, ".select"))
        return !gOptions.climbmode;
    return true;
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
