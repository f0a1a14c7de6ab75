#include "library/ui/clTickerView.h"

#include <QBackingStore>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

// The text's own window: its image is kFrames frames tall, and each drawing takes the next
// frame, so that the frame painted was last sent to the server several drawings ago.
class clTickerView::Window : public QWindow {
public:
    explicit Window(clTickerView& view) : view(view), store(this)
    {
        setSurfaceType(QSurface::RasterSurface);
        setFlag(Qt::WindowTransparentForInput);
    }

    void Render()
    {
        if (!isExposed() || width() <= 0 || height() <= 0)
            return;
        const QSize size(width(), height() * kFrames);
        if (store.size() != size)
            store.resize(size);
        frame = (frame + 1) % kFrames;
        const QRect area(0, frame * height(), width(), height());
        store.beginPaint(area);
        if (QPaintDevice* device = store.paintDevice()) {
            QPainter painter(device);
            view.Draw(painter, area);
        }
        store.endPaint();
        store.flush(QRect(0, 0, width(), height()), this, area.topLeft());
    }

protected:
    void exposeEvent(QExposeEvent*) override { Render(); }
    void resizeEvent(QResizeEvent*) override { Render(); }

private:
    clTickerView& view;
    QBackingStore store;
    int frame = 0;
};

clTickerView::clTickerView(QWidget* parent) : QWidget(parent)
{
    // On X only: that is where a repaint costs a round trip.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        own = new Window(*this);
        container = QWidget::createWindowContainer(own, this);
        container->setAttribute(Qt::WA_TransparentForMouseEvents);
        container->setGeometry(rect());
    }
}

clTickerView::~clTickerView() = default;

void clTickerView::setText(const QString& text)
{
    if (text == shown)
        return;
    shown = text;
    if (own != nullptr)
        own->Render();
    else
        update();
}

QSize clTickerView::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(shown), metrics.height()};
}

void clTickerView::Draw(QPainter& painter, const QRect& area)
{
    ++draws;
    painter.fillRect(area, palette().brush(backgroundRole()));
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // Character by character from laid-out glyphs kept for each character: a clock's text
    // has a dozen characters in all, and laying the whole text out anew at every change costs
    // more than the drawing.
    const QFontMetricsF metrics(font());
    const qreal top = area.top() + (area.height() - metrics.height()) / 2.0;
    qreal x = area.left();
    for (const QChar character : shown) {
        auto found = glyphs.find(character);
        if (found == glyphs.end()) {
            Glyph made;
            made.text.setText(QString(character));
            made.text.setTextFormat(Qt::PlainText);
            made.text.setPerformanceHint(QStaticText::AggressiveCaching);
            made.text.prepare(QTransform(), font());
            made.advance = metrics.horizontalAdvance(character);
            found = glyphs.insert(character, made);
        }
        painter.drawStaticText(QPointF(x, top), found->text);
        x += found->advance;
    }
}

void clTickerView::paintEvent(QPaintEvent*)
{
    if (own != nullptr)
        return;
    QPainter painter(this);
    Draw(painter, rect());
}

void clTickerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (container != nullptr)
        container->setGeometry(rect());
}

void clTickerView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::PaletteChange ||
        type == QEvent::StyleChange) {
        glyphs.clear();
        if (own != nullptr)
            own->Render();
        else
            update();
    }
}
