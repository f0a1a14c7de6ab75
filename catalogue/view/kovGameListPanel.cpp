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
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "platform/Folders.h"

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
    preview->setMinimumSize(200, 150);
    preview->setAlignment(Qt::AlignCenter);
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
    if (watched != filter || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Up && key != Qt::Key_PageDown &&
        key != Qt::Key_PageUp)
        return false;
    games->setFocus(Qt::OtherFocusReason);
    // With no row current yet, the first step lands on the first row rather than skipping it.
    if (!games->currentIndex().isValid() && games->model() != nullptr &&
        games->model()->rowCount() > 0) {
        games->setCurrentIndex(games->model()->index(0, 0));
        return true;
    }
    QCoreApplication::sendEvent(games, event);
    return true;
}

void kovGameListPanel::ShowPreview(const QString& file)
{
    const QString root = QString::fromStdString(platform::ResourceFolder());
    // Read as an image rather than with QPixmap::load, which would keep every preview the
    // player has looked at in the process-wide pixmap cache.
    QImage picture;
    QString shown = file;
    if (!picture.load(root + "/" + file) && !picture.load(file)) {
        shown = file == "Preview.png" ? file : QStringLiteral("games/_nopreview.png");
        if (!picture.load(root + "/" + shown))
            picture = QImage();
    }
    previewFile = shown;
    preview->setPixmap(QPixmap::fromImage(std::move(picture)));
}

void kovGameListPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    preview->clear();
}

void kovGameListPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!previewFile.isEmpty() && preview->pixmap().isNull())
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
