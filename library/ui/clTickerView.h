// clTickerView: a one-line text that changes several times a second (the game clock's tenths),
// drawn at a small cost. On X a widget's repaint goes through its window's shared-memory image,
// and before it paints over pixels it sent, Qt waits for the server to have read them (a round
// trip that wakes two threads); a text repainted ten times a second pays that ten times. Here
// the text draws into a small window of its own whose image holds several frames one below the
// other: each change paints the next frame and shows it, so the server is waited for only once
// the frames have come round. Elsewhere (offscreen, Wayland) the view paints as a widget does.
// It looks like a label: the widget's font and text colour on its window colour, left-aligned
// and centred vertically.
#pragma once

#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QString>
#include <QWidget>

class clTickerView : public QWidget {
    Q_OBJECT

public:
    // The frames the text's own window cycles through.
    static constexpr int kFrames = 16;

    explicit clTickerView(QWidget* parent = nullptr);
    ~clTickerView() override;

    clTickerView(const clTickerView&) = delete;
    clTickerView& operator=(const clTickerView&) = delete;

    // A text equal to the one shown changes nothing.
    void setText(const QString& text);
    QString text() const { return shown; }
    QSize sizeHint() const override;

    // Whether the text draws into a window of its own (on X), for tests.
    bool HasOwnWindow() const { return own != nullptr; }
    // How many times the text was drawn, in its window or as a widget.
    int DrawCount() const { return draws; }
    // The text shown drawn whole on an area of the view's size (not counted as a drawing), for
    // tests that compare it with what the text's window shows.
    QImage DrawnWhole();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Window;
    friend class Window;

    struct Glyph;
    const Glyph& GlyphOf(QChar character);
    // Draws the text into the area, which shows `under` already (null: nothing known).
    void Draw(class QPainter& painter, const QRect& area, const QString& under);

    struct Glyph {
        QStaticText text;
        qreal advance = 0;
    };

    QString shown;
    QHash<QChar, Glyph> glyphs;   // for the font shown
    qreal lineHeight = -1;        // of the font shown; below 0 until measured
    Window* own = nullptr;        // the text's window, on X; owned by the container
    QWidget* container = nullptr; // child of this view
    int draws = 0;
};
