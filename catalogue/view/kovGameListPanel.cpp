#include "catalogue/view/kovGameListPanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "platform/Folders.h"

namespace {
constexpr int kMinimumPreviewWidth = 120;
} // namespace

kovGameListPanel* kovGameListPanel::Panel()
{
    static QPointer<kovGameListPanel> panel;
    if (panel == nullptr)
        panel = new kovGameListPanel();
    return panel;
}

kovGameListPanel::kovGameListPanel(QWidget* parent)
    : QWidget(parent), games(new KOVTreeView(this)), filter(new QLineEdit(this)),
      players(new QComboBox(this)), preview(new QLabel(this))
{
    setObjectName("GameList");
    games->setObjectName("games");
    filter->setObjectName("filter");
    filter->setPlaceholderText(tr("Search"));
    filter->setMaxLength(63);
    players->setObjectName("players");
    preview->setObjectName("launch");
    // The picture is scaled to the space the preview has, never the other way round.
    preview->setMinimumHeight(kMinimumPreviewWidth * 3 / 4);
    preview->setFixedWidth(kMinimumPreviewWidth);
    preview->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    preview->setAlignment(Qt::AlignCenter);
    preview->installEventFilter(this);
    auto* top = new QHBoxLayout;
    top->addWidget(filter, 1);
    top->addWidget(players);
    auto* middle = new QHBoxLayout;
    middle->addWidget(games, 1);
    middle->addWidget(preview);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    connect(filter, &QLineEdit::textEdited, this, [](const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        SetGameFilterText(text.isEmpty() ? nullptr : utf8.constData());
        if (gOptions.gameListActive && gCurrentGame != nullptr)
            gCurrentGame->HandleGameFilter();
    });
    filter->installEventFilter(this);
    connect(players, &QComboBox::activated, this, [] {
        if (gOptions.gameListActive && gCurrentGame != nullptr)
            gCurrentGame->HandlePopupList();
    });
}

bool kovGameListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == preview && event->type() == QEvent::Resize)
        FitPreview();
    if (watched != filter || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Up && key != Qt::Key_PageDown &&
        key != Qt::Key_PageUp)
        return false;
    games->setFocus(Qt::OtherFocusReason);
    // Down goes to the first match, whichever game was selected before the search; so does the
    // first step of any arrow when no row is current yet.
    if ((key == Qt::Key_Down || !games->currentIndex().isValid()) && games->model() != nullptr &&
        games->model()->rowCount() > 0) {
        const QModelIndex first = FirstGameRow();
        games->setCurrentIndex(first.isValid() ? first : games->model()->index(0, 0));
        games->scrollTo(games->currentIndex());
        return true;
    }
    QCoreApplication::sendEvent(games, event);
    return true;
}

QModelIndex kovGameListPanel::FirstGameRow() const
{
    QModelIndex row = games->model()->index(0, 0);
    while (row.isValid() && games->isRowHidden(row.row(), row.parent()))
        row = row.siblingAtRow(row.row() + 1);
    // Down the rows as they show, through the open groups.
    for (; row.isValid(); row = games->indexBelow(row)) {
        const clTreeItemPtr item = games->ItemAt(row);
        if (item != nullptr && item->IsLeaf())
            return row;
    }
    return {};
}

void kovGameListPanel::ShowPreview(const QString& file)
{
    const QString root = QString::fromStdString(platform::ResourceFolder());
    // Read as an image rather than with QPixmap::load, which would keep every preview the
    // player has looked at in the process-wide pixmap cache.
    QString shown = file;
    if (!picture.load(root + "/" + file) && !picture.load(file)) {
        shown = file == "Preview.png" ? file : QStringLiteral("games/_nopreview.png");
        if (!picture.load(root + "/" + shown))
            picture = QImage();
    }
    previewFile = shown;
    // A new width fits the picture again when the layout gives it to the preview.
    SizePreview();
    FitPreview();
}

void kovGameListPanel::FitPreview()
{
    const QSize space = preview->contentsRect().size();
    if (picture.isNull() || space.isEmpty()) {
        preview->clear();
        return;
    }
    // Shown at its own size where it fits, never scaled up past it (that only blurs it).
    if (picture.width() <= space.width() && picture.height() <= space.height()) {
        preview->setPixmap(QPixmap::fromImage(picture));
        return;
    }
    preview->setPixmap(
        QPixmap::fromImage(picture.scaled(space, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void kovGameListPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SizePreview();
}

void kovGameListPanel::SizePreview()
{
    // The preview's height is the list's, which the layout has set when the panel's resize
    // arrives; the width does not change it.
    const QSize own = picture.isNull() ? QSize(4, 3) : picture.size();
    const int fitting = preview->height() * own.width() / std::max(1, own.height());
    const int widest = std::min(this->width() * 2 / 5, picture.isNull() ? fitting : own.width());
    const int width = std::max(kMinimumPreviewWidth, std::min(fitting, widest));
    if (preview->minimumWidth() != width || preview->maximumWidth() != width)
        preview->setFixedWidth(width);
}

void kovGameListPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    preview->clear();
    picture = QImage();
}

void kovGameListPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!previewFile.isEmpty() && picture.isNull())
        ShowPreview(previewFile);
}

void kovGameListPanel::FillPlayers()
{
    const QSignalBlocker quiet(players);
    players->clear();
    int selected = -1;
    for (const std::string& name : gOptions.PlayerNames(&selected))
        players->addItem(QString::fromStdString(name));
    players->setCurrentIndex(selected);
}
