#include "library/ui/clOutlets.h"

#include <cstring>

#include <QByteArray>
#include <QWidget>

#include "platform/Log.h"

namespace {
constexpr clOutlet kOutlets[] = {
    // The deal selector.
    {"SelectDialog", "deal", "QLineEdit"},
    {"SelectDialog", "stepper", "QSpinBox"},
    {"SelectDialog", "random", "QPushButton"},
    {"SelectDialog", "cancel", "QPushButton"},
    {"SelectDialog", "play", "QPushButton"},
    // The report dialogs: statistics, victory and climb.
    {"StatisticsDialog", "stats", "QLabel"},
    {"StatisticsDialog", "results", "QTableView"},
    {"StatisticsDialog", "done", "QPushButton"},
    {"VictoryDialog", "stats", "QLabel"},
    {"VictoryDialog", "results", "QTableView"},
    {"VictoryDialog", "newgame", "QPushButton"},
    {"VictoryDialog", "previous", "QPushButton"},
    {"VictoryDialog", "next", "QPushButton"},
    {"VictoryDialog", "exit", "QPushButton"},
    {"VictoryDialog", "deal", "QLineEdit"},
    {"VictoryDialog", "arrows", "QSpinBox"},
    {"VictoryDialog", "play", "QPushButton"},
    {"ClimbDialog", "stats", "QLabel"},
    {"ClimbDialog", "results", "QTableView"},
    {"ClimbDialog", "newgame", "QPushButton"},
    {"ClimbDialog", "previous", "QPushButton"},
    {"ClimbDialog", "next", "QPushButton"},
    {"ClimbDialog", "exit", "QPushButton"},
    // The quick-launch panel.
    {"QuickLaunch", "game0", "QPushButton"},
    {"QuickLaunch", "game1", "QPushButton"},
    {"QuickLaunch", "game2", "QPushButton"},
    {"QuickLaunch", "game3", "QPushButton"},
    {"QuickLaunch", "game4", "QPushButton"},
    {"QuickLaunch", "game5", "QPushButton"},
    {"QuickLaunch", "game6", "QPushButton"},
    {"QuickLaunch", "game7", "QPushButton"},
    {"QuickLaunch", "game8", "QPushButton"},
    {"QuickLaunch", "bonus0", "QPushButton"},
    {"QuickLaunch", "bonus1", "QPushButton"},
    {"QuickLaunch", "bonus2", "QPushButton"},
    {"QuickLaunch", "bonus3", "QPushButton"},
    {"QuickLaunch", "launch", "QCheckBox"},
    // The help centre.
    {"HelpCenter", "play", "QPushButton"},
    {"HelpCenter", "check", "QCheckBox"},
    {"HelpCenter", "logo", "QPushButton"},
    {"HelpCenter", "website", "QPushButton"},
    {"HelpCenter", "cardsets", "QPushButton"},
    {"HelpCenter", "email", "QPushButton"},
    {"HelpCenter", "help", "QPushButton"},
    {"HelpCenter", "rules", "QPushButton"},
    {"HelpCenter", "features", "QPushButton"},
    {"HelpCenter", "download", "QPushButton"},
    {"HelpCenter", "newsletter", "QPushButton"},
    {"HelpCenter", "contact", "QPushButton"},
    {"HelpCenter", "support", "QPushButton"},
    {"HelpCenter", "mail", "QPushButton"},
    // The card backs dialog.
    {"CardBacks", "select", "QPushButton"},
    {"CardBacks", "cancel", "QPushButton"},
    {"CardBacks", "cards", "QComboBox"},
    {"CardBacks", "slider", "QSlider"},
    {"CardBacks", "back0", "QToolButton"},
    {"CardBacks", "back1", "QToolButton"},
    {"CardBacks", "back2", "QToolButton"},
    {"CardBacks", "back3", "QToolButton"},
    {"CardBacks", "back4", "QToolButton"},
    // The report dialogs' tabs, online identity, score page and rank lines.
    {"StatisticsDialog", "mode", "QTabWidget"},
    {"StatisticsDialog", "player", "QLineEdit"},
    {"StatisticsDialog", "location", "QLineEdit"},
    {"StatisticsDialog", "address", "QLineEdit"},
    {"StatisticsDialog", "view", "QPushButton"},
    {"StatisticsDialog", "submit", "QPushButton"},
    {"StatisticsDialog", "rank", "QLabel"},
    {"StatisticsDialog", "best", "QLabel"},
    {"VictoryDialog", "mode", "QTabWidget"},
    {"VictoryDialog", "player", "QLineEdit"},
    {"VictoryDialog", "location", "QLineEdit"},
    {"VictoryDialog", "address", "QLineEdit"},
    {"VictoryDialog", "view", "QPushButton"},
    {"VictoryDialog", "submit", "QPushButton"},
    {"VictoryDialog", "rank", "QLabel"},
    {"VictoryDialog", "best", "QLabel"},
    {"ClimbDialog", "mode", "QTabWidget"},
    {"ClimbDialog", "player", "QLineEdit"},
    {"ClimbDialog", "location", "QLineEdit"},
    {"ClimbDialog", "address", "QLineEdit"},
    {"ClimbDialog", "view", "QPushButton"},
    {"ClimbDialog", "submit", "QPushButton"},
    {"ClimbDialog", "rank", "QLabel"},
    {"ClimbDialog", "best", "QLabel"},
    {"StatisticsDialog", "clear", "QPushButton"},
    // The high scores dialog.
    {"HighScoresDialog", "scores", "QTableView"},
    {"HighScoresDialog", "player", "QLineEdit"},
    {"HighScoresDialog", "location", "QLineEdit"},
    {"HighScoresDialog", "address", "QLineEdit"},
    {"HighScoresDialog", "submit", "QPushButton"},
    {"HighScoresDialog", "view", "QPushButton"},
    {"HighScoresDialog", "done", "QPushButton"},
    // The preferences dialog and its seven pages.
    {"PreferencesDialog", "pages", "QTabWidget"},
    {"PreferencesDialog", "apply", "QPushButton"},
    {"PreferencesDialog", "cancel", "QPushButton"},
    {"PreferencesDialog", "accept", "QPushButton"},
    {"PreferencesDialog", "general", "QWidget"},
    {"PreferencesDialog", "interface", "QWidget"},
    {"PreferencesDialog", "graphics", "QWidget"},
    {"PreferencesDialog", "background", "QWidget"},
    {"PreferencesDialog", "audio", "QWidget"},
    {"PreferencesDialog", "players", "QWidget"},
    {"PreferencesDialog", "favorites", "QWidget"},
    {"PreferencesDialog", "autosave", "QCheckBox"},
    {"PreferencesDialog", "prompt", "QCheckBox"},
    {"PreferencesDialog", "confirm", "QCheckBox"},
    {"PreferencesDialog", "helpcenter", "QCheckBox"},
    {"PreferencesDialog", "quicklaunch", "QCheckBox"},
    {"PreferencesDialog", "played", "QLineEdit"},
    {"PreferencesDialog", "recent", "QLineEdit"},
    {"PreferencesDialog", "statusbar", "QCheckBox"},
    {"PreferencesDialog", "timer", "QCheckBox"},
    {"PreferencesDialog", "datetime", "QCheckBox"},
    {"PreferencesDialog", "autoscroll", "QCheckBox"},
    {"PreferencesDialog", "keyboard", "QCheckBox"},
    {"PreferencesDialog", "cards", "QComboBox"},
    {"PreferencesDialog", "cardsize", "QComboBox"},
    {"PreferencesDialog", "back", "QPushButton"},
    {"PreferencesDialog", "shading", "QCheckBox"},
    {"PreferencesDialog", "color", "QPushButton"},
    {"PreferencesDialog", "download", "QPushButton"},
    {"PreferencesDialog", "animate", "QCheckBox"},
    {"PreferencesDialog", "animatedeals", "QCheckBox"},
    {"PreferencesDialog", "animateundo", "QCheckBox"},
    {"PreferencesDialog", "radiobuttons", "QWidget"},
    {"PreferencesDialog", "defaultbackground", "QCheckBox"},
    {"PreferencesDialog", "solid", "QRadioButton"},
    {"PreferencesDialog", "faded", "QRadioButton"},
    {"PreferencesDialog", "stretched", "QRadioButton"},
    {"PreferencesDialog", "tiled", "QRadioButton"},
    {"PreferencesDialog", "image", "QComboBox"},
    {"PreferencesDialog", "colorbutton", "QPushButton"},
    {"PreferencesDialog", "browsebutton", "QPushButton"},
    {"PreferencesDialog", "defaultbutton", "QPushButton"},
    {"PreferencesDialog", "globalbutton", "QPushButton"},
    {"PreferencesDialog", "sound", "QCheckBox"},
    {"PreferencesDialog", "type", "QComboBox"},
    {"PreferencesDialog", "enable", "QCheckBox"},
    {"PreferencesDialog", "file", "QLabel"},
    {"PreferencesDialog", "preview", "QPushButton"},
    {"PreferencesDialog", "browse", "QPushButton"},
    {"PreferencesDialog", "reset", "QPushButton"},
    {"PreferencesDialog", "resetall", "QPushButton"},
    {"PreferencesDialog", "player", "QTableView"},
    {"PreferencesDialog", "addplayer", "QPushButton"},
    {"PreferencesDialog", "deleteplayer", "QPushButton"},
    {"PreferencesDialog", "name", "QLineEdit"},
    {"PreferencesDialog", "location", "QLineEdit"},
    {"PreferencesDialog", "address", "QLineEdit"},
    {"PreferencesDialog", "timeout", "QLineEdit"},
    {"PreferencesDialog", "games", "QTableView"},
    {"PreferencesDialog", "addgame", "QPushButton"},
    {"PreferencesDialog", "deletegame", "QPushButton"},
    {"PreferencesDialog", "resetdefaults", "QPushButton"},
    {"PreferencesDialog", "edit", "QPushButton"},
    // The add dialogs and the group editor.
    {"AddDialog", "name", "QLineEdit"},
    {"AddDialog", "cancel", "QPushButton"},
    {"AddDialog", "add", "QPushButton"},
    {"AddGroupDialog", "name", "QLineEdit"},
    {"AddGroupDialog", "cancel", "QPushButton"},
    {"AddGroupDialog", "add", "QPushButton"},
    {"AddGamesDialog", "games", "QTableView"},
    {"AddGamesDialog", "cancel", "QPushButton"},
    {"AddGamesDialog", "add", "QPushButton"},
    {"GroupEditor", "group", "QComboBox"},
    {"GroupEditor", "games", "QTableView"},
    {"GroupEditor", "create", "QPushButton"},
    {"GroupEditor", "remove", "QPushButton"},
    {"GroupEditor", "enable", "QCheckBox"},
    {"GroupEditor", "add", "QPushButton"},
    {"GroupEditor", "del", "QPushButton"},
    {"GroupEditor", "reset", "QPushButton"},
    {"GroupEditor", "cancel", "QPushButton"},
    {"GroupEditor", "accept", "QPushButton"},
};
} // namespace

std::span<const clOutlet> clOutletTable() { return kOutlets; }

const clOutlet* clFindOutletRow(const char* window, const char* name)
{
    if (window == nullptr || name == nullptr)
        return nullptr;
    for (const clOutlet& row : kOutlets) {
        if (std::strcmp(row.window, window) == 0 && std::strcmp(row.name, name) == 0)
            return &row;
    }
    return nullptr;
}

QWidget* clFindOutlet(QWidget* root, const char* name, const char* type)
{
    if (root == nullptr || name == nullptr)
        return nullptr;
    const QByteArray window = root->objectName().toUtf8();
    if (const clOutlet* row = clFindOutletRow(window.constData(), name))
        type = row->type;
    auto* control = root->findChild<QWidget*>(QString::fromUtf8(name));
    if (control == nullptr) {
        platform::Log("window resource \"%s\" has no control \"%s\" (%s expected)",
                      window.constData(), name, type != nullptr ? type : "QWidget");
        return nullptr;
    }
    if (type != nullptr && !control->inherits(type)) {
        platform::Log("control \"%s\" of window resource \"%s\" is a %s, not a %s", name,
                      window.constData(), control->metaObject()->className(), type);
        return nullptr;
    }
    return control;
}
