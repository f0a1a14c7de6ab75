/*
 * Runs the modal report on one game and sends its scores. Run loads the window, has OnInitDialog
 * fill it and blocks until it closes. Typing in an identity field or changing the view leads to
 * UpdateSubmit, which decides whether scores may be sent; sending builds up to two entries from
 * the statistics store, one for normal and one for climb results. The control pointers are plain
 * pointers into the loaded window, so they are good only until the next Run or the destructor
 * deletes it.
 */
#include "app/kovReportDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <QByteArray>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QTableView>

#include "app/kovInterface.h"
#include "catalogue/kovHighScore.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovGame.h"
#include "library/clString.h"
#include "library/ui/clOutlets.h"
#include "library/ui/clWindow.h"
#include "platform/WebBrowser.h"
#include "platform/qt/ModalService.h"
#include "platform/qt/WindowResource.h"

namespace {
// Leaves room for the terminator in the 64-byte buffers of SubmitHighScore. The field counts
// UTF-16 units, not bytes, so 63 letters "é" make 126 bytes and are cut there to 31 letters.
constexpr int kIdentityLimit = 63;
}

bool ReadTextField(const QLineEdit* field, char* buffer, size_t size)
{
    if (field == nullptr || buffer == nullptr || size == 0)
        return false;
    clString::Copy(buffer, size, field->text().toUtf8().constData());
    return true;
}

kovReportDialog::kovReportDialog() = default;

kovReportDialog::~kovReportDialog()
{
    // The list lets go of its table before the window that holds the table is deleted; Run keeps
    // the same order.
    results.Detach();
    delete dialog;
}

void kovReportDialog::SetGame(const char* newName, const char* newBaseName)
{
    clString::Copy(name, sizeof(name), newName);
    clString::Copy(baseName, sizeof(baseName), newBaseName);
}

void kovReportDialog::SetMode(int32_t code)
{
    gameCode = code;
    if (gOptions.gameListActive)
        displayMode = kAllResults;
    else
        displayMode = gOptions.climbmode ? kClimbResults : kNormalResults;
}

bool kovReportDialog::Run(const char* resource)
{
    // The window of an earlier run is kept until here, so its controls can still be read after
    // that run ended.
    results.Detach();
    delete dialog;
    dialog = qobject_cast<QDialog*>(
        platform::qt::LoadWindowResource(resource, kovInterface::FrontWindow()));
    if (dialog == nullptr)
        return false;
    OnInitDialog();
    platform::qt::RunModalDialog(*dialog, resource);
    // CloseReport may have detached the list already, so Detach has to accept a list that is not
    // attached.
    results.Detach();
    return true;
}

void kovReportDialog::BindReport()
{
    results.Attach(dialog, "results");
    tabs = clFindOutlet<QTabWidget>(dialog, "mode");
    stats.Initialize(dialog, "stats");
    player = clFindOutlet<QLineEdit>(dialog, "player");
    location = clFindOutlet<QLineEdit>(dialog, "location");
    address = clFindOutlet<QLineEdit>(dialog, "address");
    submit = clFindOutlet<QPushButton>(dialog, "submit");
    rank = clFindOutlet<QLabel>(dialog, "rank");
    best = clFindOutlet<QLabel>(dialog, "best");
    for (QLineEdit* field : {player, location, address}) {
        if (field != nullptr) {
            field->setMaxLength(kIdentityLimit);
            // textEdited reports typing only, not setText, so filling the fields in OnInitDialog
            // does not come through here. With the dialog as context the connection ends when the
            // window is deleted.
            QObject::connect(field, &QLineEdit::textEdited, dialog,
                             [this, field] { OnTextChanged(field); });
        }
    }
    if (submit != nullptr)
        QObject::connect(submit, &QPushButton::clicked, dialog, [this] { SubmitHighScore(); });
    if (auto* view = clFindOutlet<QPushButton>(dialog, "view"))
        QObject::connect(view, &QPushButton::clicked, dialog, [this] { LaunchGameSite(); });
    if (tabs != nullptr && name[0] != '\0')
        tabs->setTabText(0, QString::fromUtf8(name));
}

void kovReportDialog::OnInitDialog()
{
    if (tabs != nullptr)
        QObject::connect(tabs, &QTabWidget::currentChanged, dialog,
                         [this](int index) { OnTabChange(index); });
    // Without a store nothing below runs: the fields stay unfilled and the rank lines and Submit
    // keep the state the resource gave them.
    if (statistics == nullptr)
        return;
    statistics->FillResultList(&results, static_cast<int>(displayMode), true);
    ShowSummary();
    // Counts the games of all modes, whichever view is shown; SubmitHighScore sends nothing while
    // it is 0.
    gamesPlayed = statistics->all.played;
    if (player != nullptr)
        player->setText(QString::fromUtf8(gOptions.name));
    if (location != nullptr)
        location->setText(QString::fromUtf8(gOptions.location));
    if (address != nullptr)
        address->setText(QString::fromUtf8(gOptions.email));
    UpdateRankLines();
    UpdateSubmit();
}

void kovReportDialog::ShowSummary()
{
    if (statistics != nullptr && stats.IsBound())
        statistics->ShowSummary(stats, static_cast<int>(displayMode));
}

const kovResultSet* kovReportDialog::DisplaySet() const
{
    if (statistics == nullptr)
        return nullptr;
    switch (displayMode) {
        case kAllResults: return &statistics->all;
        case kNormalResults: return &statistics->normal;
        case kClimbResults: return &statistics->climb;
        // A null set makes UpdateSubmit disable the button.
        default: return nullptr;
    }
}

void kovReportDialog::ShowDisplayMode()
{
    if (statistics != nullptr) {
        statistics->FillResultList(&results, static_cast<int>(displayMode), false);
        ShowSummary();
    }
    UpdateSubmit();
}

void kovReportDialog::UpdateSubmit()
{
    if (submit == nullptr)
        return;
    char nameText[256];
    char locationText[256];
    char emailText[256];
    bool enable = ReadTextField(player, nameText, sizeof nameText) &&
                  ReadTextField(location, locationText, sizeof locationText) &&
                  ReadTextField(address, emailText, sizeof emailText) && nameText[0] != '\0' &&
                  locationText[0] != '\0' && emailText[0] != '\0' &&
                  std::strchr(emailText, '@') != nullptr && std::strchr(emailText, '.') != nullptr;
    const kovResultSet* set = DisplaySet();
    // The set on view decides: with 3 normal games and no climb game, Submit is enabled in the
    // normal view and disabled in the climb view.
    enable = enable && set != nullptr && set->played > 0;
    submit->setEnabled(enable);
}

void kovReportDialog::OnTextChanged(QObject* sender)
{
    (void)sender;
    UpdateSubmit();
}

void kovReportDialog::SubmitHighScore()
{
    char nameText[64];
    char locationText[64];
    char emailText[64];
    if (gamesPlayed == 0 || !ReadTextField(player, nameText, sizeof nameText) ||
        !ReadTextField(location, locationText, sizeof locationText) ||
        !ReadTextField(address, emailText, sizeof emailText))
        return;
    // The identity is stored before the availability check, so it is remembered even when the
    // scores cannot be sent now.
    gOptions.SetName(nameText);
    gOptions.SetLocation(locationText);
    gOptions.SetEmail(emailText);
    if (!gInterface.ScoresAvailable(gOptions.submitPage))
        return;
    kovScore normal;
    kovScore climb;
    kovScoreList list;
    // Both kinds are tried whatever the view. A set without games fails to fill and is left out,
    // so 3 normal games and no climb game send one entry.
    if (FillNormalScore(normal))
        list.Append(&normal);
    if (FillClimbScore(climb))
        list.Append(&climb);
    if (list.count > 0)
        list.Submit(nameText, locationText, emailText);
}

void kovReportDialog::LaunchGameSite()
{
    char stripped[257];
    StripNonAlphanumeric(baseName, stripped, sizeof stripped);
    char page[256];
    // The climb option picks the page, not the view shown. A stripped name "golf" gives
    // "golf_climb" in climb mode and "golf_kov" otherwise, followed by ".html" in the address.
    clString::Format(page, sizeof page, gOptions.climbmode ? "%s_climb" : "%s_kov", stripped);
    char url[240];
    clString::Format(url, sizeof url, "%s/%s.html", gOptions.scorePagesBase, page);
    if (gInterface.ScoresAvailable(url))
        platform::OpenURL(url);
}

bool kovReportDialog::FillScore(const kovResultSet& set, kovScore& score, bool climb)
{
    // The result is not set when the counts are refused, so after false the entry may be half
    // filled and must not be sent.
    return score.SetCounts(set.wonCount, set.lostCount, climb ? set.totalScore : set.averageScore,
                           set.averageTime) &&
           score.SetResult(set.best.number, set.best.score, set.best.time);
}

bool kovReportDialog::FillNormalScore(kovScore& score) const
{
    if (statistics == nullptr || statistics->normal.played == 0)
        return false;
    // The second argument tells the kinds apart: 0 here, 1 for the climb entry.
    return score.SetGame(baseName, 0, static_cast<uint32_t>(gameCode)) &&
           FillScore(statistics->normal, score, false);
}

bool kovReportDialog::FillClimbScore(kovScore& score) const
{
    if (statistics == nullptr || statistics->climb.played == 0)
        return false;
    return score.SetGame(baseName, 1, static_cast<uint32_t>(gameCode)) &&
           FillScore(statistics->climb, score, true);
}

void kovReportDialog::ResetRanks()
{
    // A rank of 0 means none yet, which lets the first merged pair in; a total of 0 for both keeps
    // the rank lines hidden.
    overallRank = overallTotal = bestRank = bestTotal = 0;
    overallKind = bestKind = 1;
}

namespace {
bool Better(int32_t oldRank, int32_t oldTotal, int32_t newRank, int32_t newTotal)
{
    // Against 5 of 100, the pair 4 of 50 wins by rank and 5 of 200 by its larger total, while 7 of
    // 900 loses.
    return oldRank == 0 || newRank < oldRank || (newRank == oldRank && newTotal > oldTotal);
}

void FormatRankLine(const char* label, int32_t rankValue, int32_t total, uint32_t kind,
                    char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    // Both numbers must be set for a rank to be printed. The line is cut to 127 characters even in
    // a larger buffer, and "(+)" marks a climb rank.
    if (total != 0 && rankValue != 0)
        std::snprintf(buffer, std::min<size_t>(size, 128),
                      kind == 2 ? "%s: %s of %d (+)" : "%s: %s of %d", label,
                      FormatOrdinal(rankValue), total);
    else
        std::snprintf(buffer, std::min<size_t>(size, 128), "%s: [unranked]", label);
}
} // namespace

void kovReportDialog::MergeRanks(const kovScore& score, uint32_t kind)
{
    // The two pairs are judged separately, each with its own kind: the overall rank may come from
    // the normal entry and the best game rank from the climb one.
    if (Better(overallRank, overallTotal, score.rank, score.rankCount)) {
        overallRank = score.rank;
        overallTotal = score.rankCount;
        overallKind = kind;
    }
    if (Better(bestRank, bestTotal, score.bestRank, score.bestRankCount)) {
        bestRank = score.bestRank;
        bestTotal = score.bestRankCount;
        bestKind = kind;
    }
}

void kovReportDialog::FormatOverallRank(char* buffer, size_t size) const
{
    FormatRankLine("Overall rank", overallRank, overallTotal, overallKind, buffer, size);
}

void kovReportDialog::FormatBestRank(char* buffer, size_t size) const
{
    FormatRankLine("Best game rank", bestRank, bestTotal, bestKind, buffer, size);
}

void kovReportDialog::UpdateRankLines()
{
    // No ranks at all: the lines are hidden and Submit stays in use. One total is enough to go on
    // below, where the other line may then read "[unranked]".
    if (overallTotal == 0 && bestTotal == 0) {
        if (rank != nullptr)
            rank->hide();
        if (best != nullptr)
            best->hide();
        UpdateSubmit();
        return;
    }
    // The rank lines replace the button; nothing in this method shows it again.
    if (submit != nullptr)
        submit->hide();
    char line[128];
    FormatOverallRank(line, sizeof line);
    if (rank != nullptr) {
        rank->setText(QString::fromUtf8(line));
        rank->show();
    }
    FormatBestRank(line, sizeof line);
    if (best != nullptr) {
        best->setText(QString::fromUtf8(line));
        best->show();
    }
}

void kovReportDialog::CloseReport()
{
    results.Detach();
    // Ends the modal loop inside Run, which then returns true, since it does not look at the
    // dialog's result.
    if (dialog != nullptr)
        dialog->done(QDialog::Rejected);
}
