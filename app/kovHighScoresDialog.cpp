#include "app/kovHighScoresDialog.h"

#include <algorithm>
#include <cstring>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTableView>

#include "app/kovReportDialog.h"
#include "app/kovInterface.h"
#include "catalogue/kovGameEntry.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "library/ui/clOutlets.h"
#include "library/ui/clWindow.h"
#include "platform/WebBrowser.h"
#include "platform/qt/ModalService.h"
#include "platform/qt/WindowResource.h"

// --- ranks -----------------------------------------------------------------------------------

kovHighScoreRank kovHighScoreRank::Normalised() const
{
    kovHighScoreRank copy = *this;
    if (copy.rank < 0 || copy.count < 0 || copy.rank > copy.count)
        copy.count = 0;
    return copy;
}

std::string kovHighScoreRank::Description() const
{
    const kovHighScoreRank n = Normalised();
    char buffer[64];
    kovHighScoreData::FormatRank(n.rank, n.count, buffer, sizeof buffer);
    return buffer;
}

int kovHighScoreRank::Compare(const kovHighScoreRank& first, const kovHighScoreRank& second)
{
    // Both sides are normalised copies: comparing never changes a row's rank.
    const kovHighScoreRank a = first.Normalised();
    const kovHighScoreRank b = second.Normalised();
    if (a.count == 0)
        return b.count == 0 ? 0 : 1;
    if (a.rank == 0) {
        // A row never submitted sorts after an unranked one, whichever side it is on.
        if (b.count == 0)
            return -1;
        return b.rank == 0 ? 0 : 1;
    }
    if (b.count == 0 || b.rank == 0)
        return -1;
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.count != b.count)
        return a.count > b.count ? -1 : 1;
    return 0;
}

// --- the table ---------------------------------------------------------------------------------

void kovHighScoreListView::AddRow(kovHighScoreData* row)
{
    if (row == nullptr || rows.size() >= kMaxRows)
        return;
    rows.push_back(row);
}

void kovHighScoreListView::Clear()
{
    rows.clear();
    shown.clear();
}

namespace {
kovHighScoreRank RankOf(const kovHighScoreData& row) { return {row.GetRank(), row.GetRankCount()}; }

kovHighScoreRank BestRankOf(const kovHighScoreData& row)
{
    return {row.GetBestRank(), row.GetBestRankCount()};
}

template <class T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The three-way comparison of two rows by a sort key; 0 for a key no column sorts by.
int CompareRows(const QString& key, const kovHighScoreData& a, const kovHighScoreData& b)
{
    if (key == QLatin1String("game"))
        return QString::fromUtf8(a.gameName).localeAwareCompare(QString::fromUtf8(b.gameName));
    if (key == QLatin1String("type"))
        return Order(a.mode, b.mode);
    if (key == QLatin1String("wins"))
        return Order(a.wins, b.wins);
    if (key == QLatin1String("losses"))
        return Order(a.losses, b.losses);
    if (key == QLatin1String("time")) {
        // Rows without a win have no time: they come last.
        if ((a.wins == 0) != (b.wins == 0))
            return a.wins == 0 ? 1 : -1;
        return Order(a.bestTime, b.bestTime);
    }
    if (key == QLatin1String("rank"))
        return kovHighScoreRank::Compare(RankOf(a), RankOf(b));
    if (key == QLatin1String("best"))
        return kovHighScoreRank::Compare(BestRankOf(a), BestRankOf(b));
    return 0;
}
} // namespace

void kovHighScoreListView::SortRows()
{
    shown = rows;
    bool ascending = true;
    const QString key = GetSort(&ascending);
    if (key.isNull())
        return;
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const kovHighScoreData* a, const kovHighScoreData* b) {
                         const int order = CompareRows(key, *a, *b);
                         return ascending ? order < 0 : order > 0;
                     });
}

int32_t kovHighScoreListView::GetRowCount()
{
    // Every reload asks for the count first: the sort is applied here.
    SortRows();
    return static_cast<int32_t>(shown.size());
}

const kovHighScoreData* kovHighScoreListView::GetShownRow(int32_t row) const
{
    return row >= 0 && static_cast<size_t>(row) < shown.size() ? shown[static_cast<size_t>(row)]
                                                               : nullptr;
}

bool kovHighScoreListView::FillCell(int32_t row, const QString& column, clCell& cell)
{
    const kovHighScoreData* data = GetShownRow(row);
    if (data == nullptr)
        return false;
    std::string text;
    if (column == QLatin1String("Game"))
        text = data->gameName != nullptr ? data->gameName : "";
    else if (column == QLatin1String("Type"))
        text = data->GetModeText();
    else if (column == QLatin1String("Wins"))
        text = data->GetWinsText();
    else if (column == QLatin1String("Losses"))
        text = data->GetLossesText();
    else if (column == QLatin1String("Rank"))
        text = RankOf(*data).Description();
    else if (column == QLatin1String("Time"))
        text = data->GetBestTimeText();
    else if (column == QLatin1String("Best"))
        text = BestRankOf(*data).Description();
    else
        return false;
    SetText(&cell, QString::fromStdString(text));
    return true;
}

// --- the dialog --------------------------------------------------------------------------------

kovHighScoresDialog::kovHighScoresDialog() : viewMode(gOptions.view) {}

kovHighScoresDialog::~kovHighScoresDialog()
{
    table.Detach();
    table.Clear();
    delete dialog;
}

void kovHighScoresDialog::Show()
{
    dialog = qobject_cast<QDialog*>(
        platform::qt::LoadWindowResource("HighScoresDialog", kovInterface::FrontWindow()));
    if (dialog == nullptr)
        return;
    OnInitDialog();
    platform::qt::RunModalDialog(*dialog, "HighScoresDialog");
    table.Detach();
}

bool kovHighScoresDialog::IsRowShown(const kovGameInfo* game, const kovGameEntry* entry,
                                     int64_t mode)
{
    if (game == nullptr)
        return false;
    if (entry == nullptr)
        return true;
    switch (mode) {
        case 2: return entry->favorite;
        case 3: return game->popular;
        case 4: return entry->mostPlayed;
        case 5: return entry->mostRecent;
        default: return true;
    }
}

void kovHighScoresDialog::OnInitDialog()
{
    table.Attach(dialog, "scores");
    player = clFindOutlet<QLineEdit>(dialog, "player");
    location = clFindOutlet<QLineEdit>(dialog, "location");
    address = clFindOutlet<QLineEdit>(dialog, "address");
    submit = clFindOutlet<QPushButton>(dialog, "submit");
    const struct {
        QLineEdit* field;
        const char* text;
    } fields[] = {
        {player, gOptions.name}, {location, gOptions.location}, {address, gOptions.email}};
    for (const auto& f : fields) {
        if (f.field == nullptr)
            continue;
        f.field->setMaxLength(63);
        f.field->setText(QString::fromUtf8(f.text));
        QObject::connect(f.field, &QLineEdit::textEdited, dialog, [this] { UpdateSubmit(); });
    }
    if (submit != nullptr)
        QObject::connect(submit, &QPushButton::clicked, dialog, [this] { SubmitHighScores(); });
    if (auto* view = clFindOutlet<QPushButton>(dialog, "view"))
        QObject::connect(view, &QPushButton::clicked, dialog, [this] { ViewHighScores(); });
    if (auto* done = clFindOutlet<QPushButton>(dialog, "done"))
        QObject::connect(done, &QPushButton::clicked, dialog, [this] {
            table.Detach();
            dialog->accept();
        });
    SetupColumns();
    BuildRows();
    UpdateSubmit();
}

void kovHighScoresDialog::SetupColumns()
{
    table.Reload();
    if (QTableView* view = table.GetTableView())
        view->setShowGrid(true);
    const struct {
        const char* column;
        int32_t width;
    } widths[] = {{"Game", 200}, {"Type", 90}, {"Wins", 55}, {"Losses", 55},
                  {"Rank", 100}, {"Time", 60}, {"Best", 100}};
    for (const auto& w : widths)
        table.SetColumnWidth(w.column, w.width);
}

void kovHighScoresDialog::BuildRows()
{
    table.Clear();
    rowCount = 0;
    const size_t games = std::min<size_t>(gGameInfoCount, gGameInfoTable.size());
    rows.assign(2 * games, kovHighScoreData{});
    entries.clear();
    for (size_t i = 0; i < 2 * games; ++i)
        entries.push_back(std::make_unique<kovScore>());
    for (size_t g = 0; g < games; ++g) {
        kovGameInfo& game = gGameInfoTable[g];
        // The game list's entries, in game-table order, while the list is the current page;
        // opened from a running game every game is taken.
        const kovGameEntry* listed =
            gGameListEntries != nullptr && g < gGameListEntryCount ? &gGameListEntries[g] : nullptr;
        if (!IsRowShown(&game, listed, viewMode))
            continue;
        kovStatistics store;
        store.Open(game.base.GetString(), game.name.GetString(), false);
        kovGameEntry entry;
        entry.game = &game;
        const kovResultSet* sets[] = {&store.normal, &store.climb};
        for (uint32_t mode = 0; mode < 2; ++mode) {
            kovHighScoreData& row = rows[rowCount];
            row.SetGame(&entry, mode, rowCount);
            if (!row.SetStatistics(*sets[mode], mode == 1))
                continue;
            row.scoreEntry = entries[rowCount].get();
            table.AddRow(&row);
            ++rowCount;
        }
    }
    table.Reload();
}

void kovHighScoresDialog::RefreshRows()
{
    table.Clear();
    for (uint32_t i = 0; i < rowCount; ++i)
        table.AddRow(&rows[i]);
    table.Reload();
}

void kovHighScoresDialog::UpdateSubmit()
{
    if (submit == nullptr)
        return;
    char nameText[256];
    char locationText[256];
    char emailText[256];
    const bool enable = ReadTextField(player, nameText, sizeof nameText) &&
                        ReadTextField(location, locationText, sizeof locationText) &&
                        ReadTextField(address, emailText, sizeof emailText) &&
                        nameText[0] != '\0' && locationText[0] != '\0' && emailText[0] != '\0' &&
                        std::strchr(emailText, '@') != nullptr &&
                        std::strchr(emailText, '.') != nullptr && table.GetCount() > 0;
    submit->setEnabled(enable);
}

void kovHighScoresDialog::SubmitHighScores()
{
    char nameText[64];
    char locationText[64];
    char emailText[64];
    if (!ReadTextField(player, nameText, sizeof nameText) ||
        !ReadTextField(location, locationText, sizeof locationText) ||
        !ReadTextField(address, emailText, sizeof emailText))
        return;
    gOptions.SetName(nameText);
    gOptions.SetLocation(locationText);
    gOptions.SetEmail(emailText);
    if (!gInterface.ScoresAvailable(gOptions.submitPage))
        return;
    kovScoreList list;
    for (uint32_t i = 0; i < rowCount; ++i) {
        if (kovScore* entry = rows[i].FillScore())
            list.Append(entry);
    }
    list.Submit(nameText, locationText, emailText);
    RefreshRows();
}

void kovHighScoresDialog::ViewHighScores() { gInterface.OpenScorePage(gOptions.listingPage); }
