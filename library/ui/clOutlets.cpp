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
