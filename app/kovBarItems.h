// The items of the application's toolbars and touch bars, as the command table describes them:
// for each identifier suffix its delegate action, its image, its label, its palette label and
// its tool tip, and the rule that sets an item's enabled state when it is made.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <QString>
#include <QStringList>

// The application's identifier prefix; every item identifier is the prefix and a suffix.
extern const char* const kIdentifierPrefix;

// The touch bar's system items.
inline constexpr const char* NSTouchBarItemIdentifierFixedSpaceSmall =
    "NSTouchBarItemIdentifierFixedSpaceSmall";
inline constexpr const char* NSTouchBarItemIdentifierFixedSpaceLarge =
    "NSTouchBarItemIdentifierFixedSpaceLarge";
inline constexpr const char* NSTouchBarItemIdentifierFlexibleSpace =
    "NSTouchBarItemIdentifierFlexibleSpace";

struct kovCommand;

struct kovBarItem {
    const char* suffix;
    const char* action;
    const char* image; // for ".climbmode" the picture with climb mode off
    const char* label;
    const char* paletteLabel;
    const char* toolTip;
    const kovCommand* command; // the table's row that defines the action
};

// The four game items whose state the game bars keep.
struct kovBarFlags {
    uint8_t undo = 1;
    uint8_t redo = 1;
    uint8_t undoSnap = 1;
    uint8_t autoMove = 1;
};

// The enabled state of the four kept items, held by both game bars so that an item made later,
// after the player customised the bar, shows it.
class kovKeptBarFlags {
public:
    uint8_t undoFlag = 1;
    uint8_t redoFlag = 1;
    uint8_t undoSnapFlag = 1;
    uint8_t autoMoveFlag = 1;

    kovBarFlags Flags() const { return {undoFlag, redoFlag, undoSnapFlag, autoMoveFlag}; }
    // Stores the state in the kept field; nothing for an item that keeps none (a null field).
    void Keep(uint8_t kovBarFlags::*kept, bool enable);
};

enum class kovBarSet { main, game };

// The prefix and the suffix.
QString kovBarIdentifier(const char* suffix);
// The item of the identifier among those the bars of the set make, or null.
const kovBarItem* kovFindBarItem(const QString& identifier, kovBarSet set);
// The image file of the climb-mode item for the state of climb mode.
const char* kovClimbModeImage(bool climbMode);
// The image an item shows when made: the climb-mode picture follows the option.
const char* kovBarItemImage(const kovBarItem& item);
// The file read for an image name: the generated picture "icons/<stem>.png" of the resource
// folder (the working folder).
QString kovBarImagePath(const char* image);
// Whether an item starts enabled: the kept items by the bar's flags, the items that climb mode
// turns off only out of climb mode, every other item always.
bool kovBarItemEnabled(const kovBarItem& item, const kovBarFlags& flags);

class QAction;
class clToolBar;

// Appends the identifiers: a suffix (starting with '.') after the prefix, a system item as it is.
void kovAppendBarItems(QStringList& identifiers, std::initializer_list<const char*> items);
// A toolbar item of the identifier: its action to the delegate, image, labels and tool tip.
QAction* kovMakeToolBarItem(const QString& identifier, const kovBarItem& item, bool enabled);
// The picture an item shows; the image name is kept on the item ("imageFile").
void kovSetToolBarItemImage(QAction* action, const char* image);
// Shows or hides a toolbar as its option says. The option is applied either way: there is no
// saved window state that would hide a bar the player hid.
void kovShowBarFromOption(clToolBar& bar, bool shown);
// The option takes the bar's visibility, then the bar is hidden. A bar never made leaves the
// option as it was.
void kovStoreBarVisibility(clToolBar& bar, bool& option);

class clTouchBar;
struct clTouchBarItem;

// Whether the touch-bar lists carry the system's space items: only where touch bars are.
bool kovTouchBarHasSpaces();
// A button of the touch bar for the identifier: image, label as customisation label, action.
clTouchBarItem* kovMakeTouchBarItem(clTouchBar& bar, const QString& identifier,
                                    const kovBarItem& item, bool enabled);
