#include "app/kovStartPage.h"

#include <strings.h>

#include <QItemSelectionModel>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTreeView>

#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovSaveGame.h"
#include "library/clError.h"
#include "library/clRandom.h"
#include "library/clString.h"
#include "library/ui/clMenu.h"
#include "library/ui/clWindow.h"

namespace {
constexpr int kRecordRole = Qt::UserRole + 1;
} // namespace

kovStartPage::kovStartPage() = default;

kovStartPage::~kovStartPage()
{
    if (view != nullptr && view->model() == model)
        view->setModel(nullptr);
    delete model;
}

bool kovStartPage::Initialize()
{
    gOptions.gameListActive = true;
    QWidget* window = gMainWindow.GetWindow();
    if (window == nullptr)
        return false;
    view = window->findChild<QTreeView*>(QStringLiteral("games"));
    if (view == nullptr)
        return false;
    if (model == nullptr) {
        model = new QStandardItemModel();
        model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
    }
    view->setModel(model);
    SetMainMenuFrom(gMainWindow);
    Fill();
    if (gOptions.game[0] != '\0')
        SelectGame(gOptions.game);
    UpdateTitle();
    ShowStatusText();
    gScreenWindow.Hide();
    gMainWindow.Activate();
    view->setFocus();
    return true;
}

void kovStartPage::Close()
{
    StoreSelection();
    gOptions.gameListActive = false;
}

void kovStartPage::Fill()
{
    model->removeRows(0, model->rowCount());
    const QString filter = gGameFilter != nullptr ? QString::fromUtf8(gGameFilter) : QString();
    for (uint32_t i = 0; i < gGameInfoCount && i < gGameInfoTable.size(); ++i) {
        kovGameInfo& record = gGameInfoTable[i];
        const QString name = QString::fromUtf8(record.name.GetString());
        if (!filter.isEmpty() && !name.contains(filter, Qt::CaseInsensitive))
            continue;
        auto* item = new QStandardItem(name);
        item->setEditable(false);
        item->setData(static_cast<qulonglong>(i), kRecordRole);
        auto* type = new QStandardItem(QString::fromUtf8(record.typeText.GetString()));
        type->setEditable(false);
        model->appendRow(QList<QStandardItem*>{item, type});
    }
    if (view != nullptr)
        view->resizeColumnToContents(0);
}

int kovStartPage::RowCount() const { return model != nullptr ? model->rowCount() : 0; }

void kovStartPage::ShowStatusText()
{
    char text[128];
    if (const kovGameInfo* record = GetSelectedGame())
        clString::Format(text, sizeof text, " %s [%s]", record->name.GetString(),
                         record->typeText.GetString());
    else if (RowCount() == 1)
        clString::Format(text, sizeof text, " 1 game");
    else
        clString::Format(text, sizeof text, " %d games", RowCount());
    gInterface.SetInfoText(text);
}

void kovStartPage::UpdateTitle()
{
    char title[256];
    clString::Format(title, sizeof title, "Larkspire [%s]", gOptions.player);
    gMainWindow.SetTitle(title);
}

kovGameInfo* kovStartPage::GetSelectedGame() const
{
    if (view == nullptr || view->selectionModel() == nullptr)
        return nullptr;
    const QModelIndex current = view->selectionModel()->currentIndex();
    if (!current.isValid())
        return nullptr;
    const QModelIndex first = current.sibling(current.row(), 0);
    const qulonglong index = first.data(kRecordRole).toULongLong();
    return index < gGameInfoTable.size() ? &gGameInfoTable[index] : nullptr;
}

bool kovStartPage::SelectGame(const char* name)
{
    if (model == nullptr || view == nullptr || name == nullptr)
        return false;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data().toString().compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0) {
            view->setCurrentIndex(index);
            view->scrollTo(index);
            ShowStatusText();
            return true;
        }
    }
    return false;
}

bool kovStartPage::StoreSelection()
{
    if (const kovGameInfo* record = GetSelectedGame())
        gOptions.SetGameName(record->name.GetString());
    return true;
}

void kovStartPage::NewGame()
{
    if (kovGameInfo* record = GetSelectedGame())
        StartGame(record);
}

void kovStartPage::RandomGame()
{
    if (gGameInfoCount == 0)
        return;
    gRandom.SetSeed(Random());
    // A value in 0..count-1.
    const int32_t pick = gRandom.GetRandom(0, static_cast<int32_t>(gGameInfoCount));
    if (pick >= 0 && static_cast<uint32_t>(pick) < gGameInfoTable.size())
        StartGame(&gGameInfoTable[static_cast<uint32_t>(pick)]);
}

void kovStartPage::HandleGameFilter()
{
    Fill();
    ShowStatusText();
}

void kovStartPage::Refresh() { ShowStatusText(); }

bool kovStartPage::StartGame(kovGameInfo* record)
{
    if (record == nullptr)
        return false;
    StoreSelection();
    gOptions.SetGameName(record->name.GetString());
    kovSolitaireGame* game = nullptr;
    try {
        game = new kovSolitaireGame(record);
    } catch (const char*) {
        return false;
    }
    gOptions.gameListActive = false;
    gCurrentGame = game;
    if (!game->Initialize()) {
        delete game;
        gCurrentGame = this;
        gOptions.gameListActive = true;
        SetMainMenuFrom(gMainWindow);
        gScreenWindow.Hide();
        gMainWindow.Activate();
        return false;
    }
    if (view != nullptr && view->model() == model)
        view->setModel(nullptr);
    delete this;
    return true;
}

bool kovStartPage::PlayGame(const char* name)
{
    if (name == nullptr)
        return false;
    kovGameInfo* record = kovGameInfo::Find(name);
    if (record == nullptr) {
        char text[256];
        clString::Format(text, sizeof text, "The game \"%s\" is not in the game list.\n", name);
        ErrorMessage(text);
        return false;
    }
    return StartGame(record);
}

void kovStartPage::OpenFile(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return;
    char name[kovSaveGame::kNameSize] = {};
    if (!kovSaveGame::ReadGameName(path, name, sizeof name) || name[0] == '\0') {
        char text[1200];
        clString::Format(text, sizeof text, "Unable to open the saved game %s.\n", path);
        ErrorMessage(text);
        return;
    }
    gInterface.PostLaunchGame(name, path);
}
