// kovGameListPanel: the start screen's widgets, one panel that the main window embeds. The
// game list (kovGameList) fills and reads it while it is the current page; the panel outlives
// the lists, which come and go with the games.
#pragma once

#include <QImage>
#include <QModelIndex>
#include <QString>
#include <QWidget>

#include "catalogue/view/kovGameListView.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The start screen's widgets: the search field, the players pop-up, the outline of games and
// the preview of the selected game. Embed Panel() in the main window; its controls reach the
// current page while the game list is current.
class kovGameListPanel : public QWidget {
    Q_OBJECT
public:
    // The one panel, made on first use without a parent; whoever embeds it owns it, and a new
    // one is made when it was deleted.
    static kovGameListPanel* Panel();

    KOVTreeView* Games() const { return games; }
    QLineEdit* Filter() const { return filter; }
    QComboBox* Players() const { return players; }
    QLabel* Preview() const { return preview; }
    // The picture file the preview shows (tests).
    const QString& PreviewFile() const { return previewFile; }
    void ShowPreview(const QString& file);
    void FillPlayers();

protected:
    // The arrow keys in the search field go on to the list, as in a search field of a file
    // dialog: the player types, then walks down the matches.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The preview is a picture of the list's own size: while a game is played it is not held,
    // and it is read again when the list shows.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The preview takes a width that fits the picture to the list's height, up to two fifths
    // of the panel and never wider than the picture, and shows the picture scaled down to that
    // space where it does not fit (never up).
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit kovGameListPanel(QWidget* parent = nullptr);
    // Gives the preview the width of the rule above.
    void SizePreview();
    void FitPreview();
    // The first game row the outline shows (hidden groups and closed groups passed over), or an
    // invalid index when it shows none.
    QModelIndex FirstGameRow() const;
    KOVTreeView* games;
    QLineEdit* filter;
    QComboBox* players;
    QLabel* preview;
    QString previewFile;
    QImage picture; // the preview's picture at its own size
};
