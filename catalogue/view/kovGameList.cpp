/*
 * Runs the start screen: it loads the catalogue, fills one entry per game from the current
 * player's stored totals, marks the most played and most recent ones and hands the entries to the
 * outline view. Initialize needs its order: games, then groups, then Rebuild, which uses both.
 * View mode, sort and ranking sizes exist twice, in gOptions and as members; Rebuild reads the
 * members, so code that changes gOptions copies the values over first. Each Rebuild makes older
 * entry pointers stale. A successful launch ends with the list deleting itself, so callers of
 * PlayGame must not touch a member afterwards.
 */
#include "catalogue/view/kovGameList.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/view/kovGameListHost.h"
#include "catalogue/view/kovGameListPanel.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovApplicationPort.h"
#include "library/clError.h"
#include "library/clPreferences.h"
#include "library/clRandom.h"
#include "library/clString.h"
#include "library/ui/clMenu.h"
#include "library/ui/clWindow.h"
#include "platform/FilePanels.h"
#include "platform/PreferenceStore.h"
#include "platform/WallClock.h"
#include "table/kovDisplay.h"
#include "table/kovPlayWindowPort.h"

// Borrowed from the entries vector of a list: Rebuild sets both once the entries are filled, and
// they own nothing.
kovGameEntry* gGameListEntries = nullptr;
uint32_t gGameListEntryCount = 0;

namespace {

constexpr const char* kBuiltInFile = "lark1.kovgames";
constexpr const char* kCustomFile = "custom.kovgames";

struct GamesFiles {
    std::string builtIn = kBuiltInFile;
    std::string custom = kCustomFile;
    // Tells "no custom file" apart from a file name, so that Initialize passes null rather than an
    // empty string.
    bool hasCustom = true;
};

// The static is made on first use, so SetGamesFiles works before a list exists.
GamesFiles& Files()
{
    static GamesFiles files;
    return files;
}
// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.
constexpr int64_t kEpoch2001 = 978307200;

// Turns a null string into an empty one, so callers can read name[0] or format the result without
// a test. Otherwise the pointer still belongs to the clString.
const char* Text(const clString& s) { return s.GetString() != nullptr ? s.GetString() : ""; }

// A fixed name, matched without regard to case, overrides the stored icon and is returned in the
// table's spelling; another name returns null. Stored icons count from one: 1 gives 0, 5 gives 4,
// while 0 and everything from 21 up give 20.
const char* FixedGroupIconName(const std::string& name, uint32_t icon, uint32_t* out)
{
    static const struct {
        const char* name;
        uint32_t icon;
    } fixed[] = {{"All Games", 21},
                 {"Most Popular", 22},
                 {"Favorites", 23},
                 {"Most Played", 24},
                 {"Most Recent", 25}};
    for (const auto& f : fixed) {
        if (strcasecmp(name.c_str(), f.name) == 0) {
            *out = f.icon;
            return f.name;
        }
    }
    *out = icon == 0 ? 20 : std::min<uint32_t>(icon - 1, 20);
    return nullptr;
}

// The local calendar day of a time given in seconds since 2001.
bool SameLocalDay(double a, double b)
{
    const time_t x = static_cast<time_t>(static_cast<int64_t>(a) + kEpoch2001);
    const time_t y = static_cast<time_t>(static_cast<int64_t>(b) + kEpoch2001);
    // localtime_r fills these separate buffers; plain localtime could return the same buffer for
    // both times and make the days look equal.
    tm first{}, second{};
    if (localtime_r(&x, &first) == nullptr || localtime_r(&y, &second) == nullptr)
        return false;
    return first.tm_year == second.tm_year && first.tm_mon == second.tm_mon &&
           first.tm_mday == second.tm_mday;
}

// The order of the entries by a key, largest first; equal keys keep the table order.
template <class Key>
std::vector<size_t> Ranked(const std::vector<kovGameEntry>& entries, Key key)
{
    // Only indexes are sorted, so the entries keep their catalogue places. Keys 3, 7, 3 give the
    // order 1, 0, 2.
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(entries[a]) > key(entries[b]); });
    return order;
}

// The result never exceeds n, so callers may index the ranked order up to it. With n = 3, a wanted
// 2 gives 2, while 0, -1 and 9 give 3; an empty list gives 0.
size_t Limit(int64_t wanted, size_t n)
{
    // A size of 0 (or any that is not below the count) takes every entry.
    return wanted >= 1 && static_cast<uint64_t>(wanted) - 1 < n ? static_cast<size_t>(wanted) : n;
}

// Uses the same epoch as lastPlayed, so SameLocalDay can compare the two after adding the same
// offset to each.
double NowSince2001()
{
    const platform::WallTime now = platform::WallClockNow();
    return static_cast<double>(now.seconds - kEpoch2001);
}

} // namespace

// --- the page ----------------------------------------------------------------------------------------

kovGameList::kovGameList()
    : viewMode(static_cast<uint32_t>(std::clamp<int64_t>(gOptions.view, 0, 5))),
      sortColumn(gOptions.sort), ascending(gOptions.ascend), mostPlayedSize(gOptions.played),
      mostRecentSize(gOptions.recent), view(this)
{}

kovGameList::~kovGameList()
{
    // Another list may have published its own entries by now; those must stay.
    if (gGameListEntries == entries.data()) {
        gGameListEntries = nullptr;
        gGameListEntryCount = 0;
    }
    // StartGame detaches before it deletes the list, so Detach has to bear a second call.
    view.Detach();
}

void kovGameList::SetGamesFiles(const char* builtIn, const char* custom)
{
    GamesFiles& files = Files();
    // Starts from the defaults, so a null built-in name restores both files and the custom
    // argument is then ignored. Initialize reads the names, so a list already loaded does not
    // change.
    files = GamesFiles();
    if (builtIn == nullptr)
        return;
    files.builtIn = builtIn;
    files.hasCustom = custom != nullptr;
    files.custom = custom != nullptr ? custom : "";
}

bool kovGameList::Initialize()
{
    gOptions.gameListActive = true;
    const GamesFiles& files = Files();
    if (kovGameInfo::LoadGames(files.builtIn.c_str(),
                               files.hasCustom ? files.custom.c_str() : nullptr) == nullptr) {
        char text[256];
        clString::Format(text, sizeof text, "Unable to load solitaire game file (%s).\n",
                         kBuiltInFile);
        ErrorMessage(text);
        return false;
    }
    // A file that loads but holds no games fails as well, without a message.
    if (gGameInfoCount == 0)
        return false;
    // Preferences lost with a damaged file took the players' totals along; the logs still hold
    // every result, and the list shows the totals counted from them.
    if (platform::PreferenceStore::Application().TakeDamagedReset())
        kovStatistics::UpdateAll();
    PrepareStartScreen();
    if (!BuildGroups())
        return false;
    Rebuild();
    UpdateTitle();
    UpdateInfo();
    // Back from a game with a search in the field: its matches, as the list showed them.
    if (gGameFilter != nullptr)
        ShowMatches();
    else if (viewMode == 0 && view.GetShownMode() == 0)
        view.ExpandCurrentGroup();
    else if (viewMode != 0)
        view.SelectLastGame();
    // The view offers only a toggle, so it is called just when the view and the option differ.
    if (gOptions.large != view.IsLarge())
        view.ToggleLargeIcons();
    return true;
}

void kovGameList::PrepareStartScreen()
{
    // Back from a game the play window's menus were the main menu: the list's menu items and
    // the climb-mode check would otherwise reach the hidden window.
    SetMainMenuFrom(gMainWindow);
    clMenu::RemoveFromItsMenus(clMenu::FindMainMenuItem("QuickLaunch:"));
    clMenu::SetItemChecked(clMenu::FindMainMenuItem("ClimbMode:"), gOptions.climbmode);
    // The start screen: the status bars cleared, the players listed.
    kovApplicationPort& application = GetApplicationPort();
    application.ClearStatusPanes();
    application.UpdateStatusBar();
    gOptions.fieldScroll = 0;
    kovGameListPanel::Panel()->FillPlayers();
}

bool kovGameList::BuildGroups()
{
    // The file is read only while the table is empty; a later call builds the rows from the table
    // in memory.
    if (gGroupTable.empty())
        kovGameGroupFile::LoadGroups();
    if (!view.Attach(kovGameListPanel::Panel()->Games()))
        return false;
    if (!view.InitGroups(gGroupCount))
        return false;
    // The count and the table are separate globals, so the loop stays within both.
    for (uint32_t i = 0; i < gGroupCount && i < gGroupTable.size(); i++) {
        const kovGroupInfo& group = gGroupTable[i];
        if (!group.enabled || group.name.empty())
            continue;
        uint32_t icon = 0;
        FixedGroupIconName(group.name, group.icon, &icon);
        // The group is added under its table index, not its row. If group 1 of four is disabled,
        // the indexes added are 0, 2 and 3; ShowMatches therefore asks FindGroupRow for the row.
        view.AddGroup(i, icon);
    }
    if (view.GetVisibleGroupCount() == 0)
        return false;
    view.ResetColumns();
    view.LoadColumns();
    return true;
}

// Reads every total again from the preferences, so a value changed only in an entry is lost here
// unless it was stored first.
void kovGameList::Rebuild()
{
    // The card-size groups judge each game by the play window's size as the card-image
    // manager keeps it, or by the window itself before the manager has read it.
    int width = static_cast<int>(gDisplay.GetWindowWidth());
    int height = static_cast<int>(gDisplay.GetWindowHeight());
    if (width <= 0 || height <= 0)
        GetPlayWindowPort().GetClientSize(width, height);
    kovGameGroupFile::SetWindowSize(width, height);
    // Has to come before the assign below, which invalidates every pointer into the old entries.
    view.ClearGroupLists();
    const uint32_t count = std::min<uint32_t>(gGameInfoCount, uint32_t(gGameInfoTable.size()));
    entries.assign(count, kovGameEntry{});
    // Stays set while the entries are only partly filled and the view is being given its new rows;
    // cleared near the end.
    gOptions.listRebuilding = true;
    for (uint32_t i = 0; i < count; i++) {
        kovGameEntry& entry = entries[i];
        // Points into gGameInfoTable, so that table must not be moved or reloaded while the
        // entries are in use.
        entry.game = &gGameInfoTable[i];
        entry.favorite = entry.game->popular;
        const char* name = Text(entry.game->name);
        // Whether the player ever chose: a key made by counting the totals from the logs (a
        // new player's restored files, a reset preferences file) holds none yet.
        bool chosen = false;
        clPreferences key;
        if (gOptions.OpenGameKey(key, name)) {
            // Two reads with opposite defaults show whether a value is stored. With none, yes
            // stays true and no stays false, so they differ and the popular mark stands. A stored
            // false makes both false: they agree, and the game is no favourite.
            bool yes = true, no = false;
            key.GetBool("Favorite", &yes);
            key.GetBool("Favorite", &no);
            chosen = yes == no;
            if (chosen)
                entry.favorite = yes;
            int32_t value = 0;
            auto read = [&key, &value](const char* valueName) {
                // Cleared before each read, so a missing value gives 0 and not the value read
                // before it.
                value = 0;
                key.GetInt(valueName, &value);
                return static_cast<uint32_t>(value);
            };
            entry.gamesPlayed = read("GamesPlayed");
            entry.gamesWon = read("GamesWon");
            entry.bestTime = read("BestTime");
            entry.averageTime = read("AverageTime");
            // The cast back to signed keeps a negative time negative: -1 passes through read as
            // 4294967295 and would otherwise rank as the latest game.
            entry.lastPlayed = static_cast<double>(static_cast<int32_t>(read("LastTime")));
            entry.climbScore = read("ClimbScore");
            entry.climbGames = read("ClimbGames");
            entry.climbTime = read("ClimbTime");
            entry.victories = read("Victories");
            key.Close();
        } else {
            entry.climbTime = 0;
        }
        // A game marked popular starts as a favourite, and that choice is kept.
        if (!chosen && entry.favorite && name[0] != '\0') {
            clPreferences created;
            // Once this is stored, the next Rebuild finds a choice and leaves it alone, so a
            // favourite the player removes does not return because the game is popular.
            if (gOptions.CreateGameKey(created, name)) {
                created.SetBool("Favorite", true);
                created.Close();
            }
        }
    }
    // Ranking needs the totals of all entries, so the marks follow the loop; they precede
    // SetEntries so that the view receives finished entries.
    MarkMostPlayed(entries, mostPlayedSize);
    MarkMostRecent(entries, mostRecentSize, NowSince2001());
    view.SetEntries(count, entries.data());
    view.SetViewMode(viewMode);
    // An empty name or "icon" stands for no column sort, and the rows keep their own order.
    if (!sortColumn.empty() && strcasecmp(sortColumn.c_str(), "icon") != 0)
        view.SetSort(sortColumn.c_str(), ascending);
    else
        view.ClearSort();
    UpdateInfo();
    gOptions.listRebuilding = false;
    // Set again on each rebuild, because the assign may have moved the storage.
    gGameListEntries = entries.data();
    gGameListEntryCount = count;
}

void kovGameList::MarkMostPlayed(std::vector<kovGameEntry>& list, int64_t played)
{
    // Old marks go first, since the early return below leaves the remaining entries untouched.
    for (kovGameEntry& e : list)
        e.mostPlayed = false;
    const size_t n = list.size();
    const std::vector<size_t> order =
        Ranked(list, [](const kovGameEntry& e) { return e.Played(); });
    const size_t limit = Limit(played, n);
    size_t i = 0;
    for (; i < limit; i++) {
        // The order is descending, so the first zero means that the rest are zero too.
        if (list[order[i]].Played() == 0)
            return;
        list[order[i]].mostPlayed = true;
    }
    // Ties with the last place are in too.
    const uint32_t last = limit > 0 ? list[order[limit - 1]].Played() : 0;
    for (; i < n && limit > 0 && list[order[i]].Played() == last; i++)
        list[order[i]].mostPlayed = true;
}

// The size is a minimum once enough games were played: with size 2 and four games played today,
// the first loop marks two and the second the other two, stopping at the first game from another
// day.
void kovGameList::MarkMostRecent(std::vector<kovGameEntry>& list, int64_t recent, double now)
{
    for (kovGameEntry& e : list)
        e.mostRecent = false;
    const size_t n = list.size();
    const std::vector<size_t> order =
        Ranked(list, [](const kovGameEntry& e) { return e.lastPlayed; });
    const size_t limit = Limit(recent, n);
    size_t i = 0;
    for (; i < limit; i++) {
        // A time of 0 means never played, and so do the ones after it in this order.
        if (list[order[i]].lastPlayed == 0)
            return;
        list[order[i]].mostRecent = true;
    }
    // Every other game played today is recent too.
    for (; i < n && list[order[i]].lastPlayed != 0 && SameLocalDay(list[order[i]].lastPlayed, now);
         i++)
        list[order[i]].mostRecent = true;
}

// Only lowers the flag; detaching the view and deleting the list are left to StartGame.
void kovGameList::Close() { gOptions.gameListActive = false; }

void kovGameList::NewGame()
{
    // The name passed on lies in the catalogue record, not in the list, so it survives the list's
    // deletion during the launch.
    if (kovGameEntry* entry = GetSelection())
        PlayGame(Text(entry->game->name));
}

void kovGameList::RandomGame()
{
    if (view.GetShownMode() < 0)
        return;
    // Counts the current group only, so the pick stays within what that group lists.
    const uint32_t count = view.CountGroupGames();
    if (count == 0)
        return;
    // A seed of 0 would take the clock; the pick stays a function of the shared sequence.
    const int32_t seed = Random();
    gRandom.SetSeed(seed != 0 ? seed : 1);
    const int32_t r = gRandom.GetRandom(0, static_cast<int32_t>(count));
    if (kovGameEntry* entry = view.GetGroupGame(static_cast<uint32_t>(r)))
        PlayGame(Text(entry->game->name));
}

void kovGameList::OpenGame()
{
    std::string path;
    // A cancelled panel returns here, before climb mode is touched.
    if (!platform::RunOpenPanel(path, platform::FileTypes::SavedGames) || path.empty())
        return;
    if (gOptions.climbmode)
        GameListHost().ToggleClimbMode();
    OpenFile(path.c_str());
}

void kovGameList::SetSnapshot() { GameListHost().BackupStatistics(); }

void kovGameList::BackToSnapshot()
{
    GameListHost().RestoreStatistics();
    // The restored totals are in the preferences; the entries show them only after being read
    // again.
    Rebuild();
}

void kovGameList::ShowHelp() { GetApplicationPort().ShowHelpAnchor("games"); }

void kovGameList::Hint()
{
    if (kovGameEntry* entry = GetSelection())
        GetApplicationPort().ShowHelpAnchor(Text(entry->game->base));
    else
        ShowHelp();
}

void kovGameList::ShowStatistics()
{
    kovGameEntry* entry = GetSelection();
    if (entry == nullptr)
        return;
    kovStatistics statistics;
    statistics.Open(Text(entry->game->base), Text(entry->game->name), false);
    kovGameReport report;
    report.name = Text(entry->game->name);
    report.base = Text(entry->game->base);
    report.mode = static_cast<int32_t>(entry->game->code);
    // The report borrows this local object, so the dialog must be done with it when the call
    // returns.
    report.statistics = &statistics;
    GetApplicationPort().ShowStatisticsDialog(report);
}

void kovGameList::ToggleFavorite()
{
    kovGameEntry* entry = GetSelection();
    if (entry == nullptr)
        return;
    entry->favorite = !entry->favorite;
    const bool favorite = entry->favorite;
    const std::string name = Text(entry->game->name);
    if (!name.empty()) {
        clPreferences key;
        // Must be written before HandleGameFilter, whose Rebuild reads the choice back from this
        // key. A game without a name has no key, so its choice is not kept.
        if (gOptions.CreateGameKey(key, name.c_str())) {
            key.SetBool("Favorite", favorite);
            key.Close();
        }
    }
    // Rebuilds the entries, so the entry pointer is not to be used from here on.
    HandleGameFilter();
    view.RefreshGroup();
}

void kovGameList::OnOptionsChanged()
{
    // The member is updated before Rebuild, which ranks by the member. If both sizes changed, the
    // second rebuild gives the final marks.
    if (gOptions.played != mostPlayedSize) {
        mostPlayedSize = gOptions.played;
        Rebuild();
    }
    if (gOptions.recent != mostRecentSize) {
        mostRecentSize = gOptions.recent;
        Rebuild();
    }
    gOptions.fieldScroll = 0;
    kovGameListPanel::Panel()->FillPlayers();
    if (view.GetShownMode() == 0 || view.GetShownMode() == 2)
        view.RefreshGroup();
}

void kovGameList::HandlePopupList()
{
    QComboBox* players = kovGameListPanel::Panel()->Players();
    if (players->currentIndex() < 0)
        return;
    // This copy keeps the name alive during ChangePlayer, which refills the very box the text came
    // from.
    const QByteArray name = players->currentText().toUtf8();
    ChangePlayer(name.constData());
}

void kovGameList::ChangePlayer(const char* name)
{
    if (name == nullptr)
        return;
    // Columns and options are saved while the old player's name is still set; after SetPlayerName
    // they would be stored under the new player.
    view.SaveColumns();
    gOptions.SavePlayer();
    gOptions.SetPlayerName(name);
    if (!gOptions.LoadPlayer()) {
        // A player without a key yet starts from the defaults, not from the previous player.
        gOptions.WritePlayerDefaults(name);
        gOptions.LoadPlayer();
    }
    UpdateTitle();
    gDisplay.SelectBack(static_cast<uint32_t>(gOptions.cardback));
    gDisplay.DrawBackground();
    kovGameListPanel::Panel()->FillPlayers();
    // The stored view is held within the six modes: 9 becomes 5 and -1 becomes 0. These members
    // must be copied before Rebuild, which reads them instead of gOptions.
    viewMode = static_cast<uint32_t>(std::clamp<int64_t>(gOptions.view, 0, 5));
    sortColumn = gOptions.sort;
    ascending = gOptions.ascend;
    mostPlayedSize = gOptions.played;
    mostRecentSize = gOptions.recent;
    // Twice: the flag ends as it was, the menus and bars show the new player's.
    GameListHost().ToggleClimbMode();
    GameListHost().ToggleClimbMode();
    Rebuild();
    view.LoadColumns();
    if (viewMode == 0 && view.GetShownMode() == 0)
        view.ExpandCurrentGroup();
    else
        view.SelectLastGame();
    if (gOptions.large != view.IsLarge())
        view.ToggleLargeIcons();
}

// The entries are rebuilt before ShowMatches opens groups and selects a game, so both work on
// fresh rows.
void kovGameList::HandleGameFilter()
{
    Rebuild();
    ShowMatches();
}

void kovGameList::ShowMatches()
{
    if (viewMode == 0 && view.GetShownMode() == 0) {
        // A stored group outside the table falls back to the first: with five groups, both -1 and
        // 7 give 0.
        const uint32_t group = gOptions.group >= 0 && gOptions.group < int64_t(gGroupCount)
                                   ? static_cast<uint32_t>(gOptions.group)
                                   : 0;
        view.ExpandGroup(view.FindGroupRow(group), true);
    }
    view.ShowMatches(gGameFilter != nullptr);
    view.SelectLastGame();
}

bool kovGameList::StoreSelection()
{
    SaveViewState();
    return true;
}

void kovGameList::SaveViewState()
{
    // Columns and sort are read from the view, so both steps come before Detach.
    view.SaveColumns();
    char key[kovOptions::kNameSize];
    bool up = true;
    // No sort (the rows' own order) is kept as well as a column's.
    const bool sorted = view.GetSort(key, sizeof key, &up);
    gOptions.SetSortColumn(sorted ? key : "");
    // Without a sort the stored direction stays as it was.
    if (sorted)
        gOptions.ascend = up;
    view.Detach();
}

bool kovGameList::PlayGame(const char* name)
{
    if (name == nullptr)
        return false;
    // A started game deletes the list: nothing may follow the call.
    if (kovGameInfo* record = kovGameInfo::FindByNameOrBase(name))
        return StartGame(record);
    // A name the catalogue does not know starts nothing; the list takes up the current options and
    // stays.
    OnOptionsChanged();
    return false;
}

// On success the list is gone when this returns true. On failure the list is the current page
// again and may be used further.
bool kovGameList::StartGame(kovGameInfo* record)
{
    GameListHost().CloseQuickLaunch();
    // A detached view has no sort to give, and asking it would replace the sort SaveViewState
    // stored with an empty one.
    if (gOptions.gameListActive && view.GetTreeView() != nullptr) {
        char key[kovOptions::kNameSize];
        bool up = true;
        const bool sorted = view.GetSort(key, sizeof key, &up);
        gOptions.SetSortColumn(sorted ? key : "");
        if (sorted)
            gOptions.ascend = up;
        // Keeps the member in step, so a Rebuild after a failed start sorts by the same column.
        sortColumn = gOptions.sort;
    }
    gOptions.gameListActive = false;
    kovGame* game = nullptr;
    bool ok = false;
    // An exception from making or initializing the game counts as a failed start, so the list can
    // take over again.
    try {
        game = GameListHost().MakeGame(record);
        if (game != nullptr) {
            // Set before Initialize, so that code reached from there finds the new game as the
            // current page.
            gCurrentGame = game;
            ok = game->Initialize();
        }
    } catch (...) {
        ok = false;
    }
    if (ok) {
        Close();
        view.Detach();
        // Comes last because the members are gone after it; only the constant result follows.
        delete this;
        return true;
    }
    // Null if nothing was made, which delete accepts; a game that was made but did not start is
    // freed here.
    delete game;
    gCurrentGame = this;
    gOptions.gameListActive = true;
    return false;
}

void kovGameList::OpenFile(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return;
    // The file names its game. The launch checks it as every saved game that opens is checked:
    // one that cannot be used is refused, with the same words on every path, and the list stays.
    GetApplicationPort().PostLaunchGame("", path);
}

void kovGameList::SelectView(int32_t mode)
{
    if (mode < 0 || mode >= 6)
        return;
    gOptions.view = mode;
    // Choosing the view already shown drops its sort, in the options and in the view alike.
    if (static_cast<uint32_t>(mode) == viewMode) {
        sortColumn.clear();
        ascending = true;
        gOptions.SetSortColumn("");
        gOptions.ascend = true;
        view.SetSort("", true);
    }
    // The groups tree comes back with its groups closed: they open again as they were.
    const bool reopen = mode == 0 && view.GetShownMode() != 0;
    // Taken before the mode changes. The entries are not rebuilt in between, so the pointer is
    // still good for ReopenGroups.
    const kovGameEntry* kept = GetSelection();
    view.SetViewMode(static_cast<uint32_t>(mode));
    viewMode = static_cast<uint32_t>(mode);
    if (reopen)
        view.ReopenGroups(kept);
    UpdateInfo();
}

void kovGameList::Reset()
{
    view.ResetColumns();
    Rebuild();
}

void kovGameList::LargeIcons() { view.ToggleLargeIcons(); }

// The pointer holds only until the next Rebuild; an index past the end gives null.
kovGameEntry* kovGameList::GetEntry(uint32_t i)
{
    return i < entries.size() ? &entries[i] : nullptr;
}

void kovGameList::ReloadGroups()
{
    view.ClearContents();
    BuildGroups();
    // The new group rows have no games yet; the rebuild inside this fills them and applies the
    // search again.
    HandleGameFilter();
}

std::string kovGameList::InfoText(const kovGameEntry* entry, uint32_t groupGames, bool climbMode)
{
    char text[1024];
    if (entry == nullptr) {
        if (groupGames == 1)
            return "  1 game";
        clString::Format(text, sizeof text, " %u games", groupGames);
        return text;
    }
    char head[256];
    clString::Format(head, sizeof head, " %s [%s]", Text(entry->game->name),
                     Text(entry->game->typeText));
    // Each mode shows only its own totals: a game without climb results shows just its name and
    // type in climb mode, even if it was played otherwise.
    if (climbMode && entry->climbGames != 0) {
        clString::Format(text, sizeof text, "%s - Score: %d (Level: %d)", head,
                         static_cast<int>(entry->climbScore), static_cast<int>(entry->climbGames));
    } else if (!climbMode && entry->gamesPlayed != 0) {
        char rate[32];
        // The branch has ruled out zero games, so the division is defined. Three wins in eight
        // give 37.5, padded to five characters.
        clString::Format(rate, sizeof rate, "%5.1f", entry->gamesWon * 100.0 / entry->gamesPlayed);
        clString::Format(text, sizeof text, "%s - %s%% (Games: %d)", head, rate,
                         static_cast<int>(entry->gamesPlayed));
    } else {
        clString::Copy(text, sizeof text, head);
    }
    return text;
}

// Continues the text of InfoText: 3 shown and 12 in all give " 3 games in Favorites (12 in All
// Games)"; with equal numbers the bracket is left out.
std::string kovGameList::SearchScopeText(const char* group, uint32_t shown, uint32_t all)
{
    char text[256];
    if (all > shown)
        clString::Format(text, sizeof text, " in %s (%u in All Games)", group, all);
    else
        clString::Format(text, sizeof text, " in %s", group);
    return text;
}

uint32_t kovGameList::CountMatches() const
{
    const kovGroupInfo* all = kovGameGroupFile::FindGroup("All Games");
    // A count of 0 is never above the number shown, so SearchScopeText then leaves the bracket
    // out.
    if (all == nullptr)
        return 0;
    return static_cast<uint32_t>(
        std::count_if(entries.begin(), entries.end(), [all](const kovGameEntry& entry) {
            return kovGameGroupFile::ListsGame(all, &entry);
        }));
}

void kovGameList::UpdateMenu(QMenu* menu)
{
    clMenu items;
    if (menu == nullptr || !items.Initialize(menu))
        return;
    // The opened menu's items, found by the commands they send.
    const auto enable = [&items](const char* selector, bool enabled) {
        // A menu need not hold every command, so a missing item is passed over.
        if (QAction* item = items.FindItemWithSelector(selector))
            item->setEnabled(enabled);
    };
    const auto check = [&items](const char* selector, bool checked) {
        clMenu::SetItemChecked(items.FindItemWithSelector(selector), checked);
    };
    const kovGameEntry* entry = GetSelection();
    for (const char* selector : {"Play:", "Rules:", "Statistics:", "Favorites:"})
        enable(selector, entry != nullptr);
    // Saving and automatic play are a running game's: the start screen has none to set.
    for (const char* selector : {"GameSaving:", "AutoPlay:"})
        enable(selector, false);
    if (entry != nullptr)
        check("Favorites:", entry->favorite);
    check("LargeIcons:", view.IsLarge());
    kovGameListView::CheckViewItems(items, static_cast<int32_t>(viewMode));
}

void kovGameList::UpdateInfo()
{
    const kovGameEntry* entry = GetSelection();
    for (const char* selector : {"Play:", "Rules:", "Statistics:"}) {
        if (QAction* item = clMenu::FindMainMenuItem(selector))
            item->setEnabled(entry != nullptr);
    }
    // The group's games are counted only when nothing is selected, as InfoText ignores the number
    // otherwise.
    std::string text =
        InfoText(entry, entry == nullptr ? view.CountGroupGames() : 0, gOptions.climbmode);
    // A fixed group's view searches that group only: the field and the count say so, with the
    // matches the whole list holds.
    const kovGroupInfo* fixed = kovGameListView::GetFixedGroup(viewMode);
    kovGameListPanel* panel = kovGameListPanel::Panel();
    panel->Filter()->setPlaceholderText(
        fixed != nullptr ? QString("Search %1").arg(QString::fromStdString(fixed->name))
                         : QString("Search"));
    // The scope follows a game count, so it is added only when no game is selected and a search is
    // active.
    if (entry == nullptr && fixed != nullptr && gGameFilter != nullptr)
        text += SearchScopeText(fixed->name.c_str(), view.CountGroupGames(), CountMatches());
    if (entry != nullptr)
        panel->ShowPreview(QString("games/%1.png").arg(Text(entry->game->base)));
    else
        panel->ShowPreview("Preview.png");
    GetApplicationPort().SetInfoText(text.c_str());
}
