// kovPlayField: the play window's field. It shows the table (the card-image manager's layer tree,
// painted with QPainter) and hands every press, release, drag, pointer motion and key to the
// interface object, which passes them on to the current page in play-field coordinates. When
// the field is larger than the widget, the widget shows the part of it at its scroll position.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/qt/LayerFrames.h"

class kovPlayField : public QWidget {
public:
    explicit kovPlayField(QWidget* parent = nullptr);
    ~kovPlayField() override;

    kovPlayField(const kovPlayField&) = delete;
    kovPlayField& operator=(const kovPlayField&) = delete;

    // The field point shown at the widget's top left.
    int ScrollX() const { return scrollX; }
    int ScrollY() const { return scrollY; }
    // Both kept between 0 and the field's size less the widget's (0 when the field fits).
    void ScrollTo(int x, int y);
    void ScrollBy(int dx, int dy) { ScrollTo(scrollX + dx, scrollY + dy); }
    int MaxScrollX() const;
    int MaxScrollY() const;

    // What the widget shows now, at the current media time.
    QImage Frame();
    // Whether the field is waking up to follow an animation; it sleeps while nothing moves.
    bool IsTicking() const { return frames.IsTicking(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowChanges();
    void Press(QMouseEvent* event);

    platform::LayerDamage damage;
    platform::LayerFrameClock frames;
    double paintTime = 0.0; // the media time of the last recorded frame
    int scrollX = 0;
    int scrollY = 0;
    // Set by the second press of a double click: its drags and release are not passed on.
    bool swallowRelease = false;
};
