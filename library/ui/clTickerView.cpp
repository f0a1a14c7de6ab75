#include "library/ui/clTickerView.h"

#include <QBackingStore>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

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
        if (store.size() != size) {
            store.resize(size);
            Forget();
        }
        frame = (frame + 1) % kFrames;
        const QRect area(0, frame * height(), width(), height());
        store.beginPaint(area);
        if (QPaintDevice* device = store.paintDevice()) {
            QPainter painter(device);
            view.Draw(painter, area, held[frame]);
            held[frame] = view.shown;
        }
        store.endPaint();
        store.flush(QRect(0, 0, width(), height()), this, area.topLeft());
    }

    // The frames are drawn whole again (a new size, font or colour).
    void Forget()
    {
        for (QString& text : held)
            text = QString();
    }

protected:
    void exposeEvent(QExposeEvent*) override { Render(); }
    void resizeEvent(QResizeEvent*) override { Render(); }

private:
    clTickerView& view;
    QBackingStore store;
    int frame = 0;
    QString held[kFrames]; // the text each frame shows; null when not known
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

const clTickerView::Glyph& clTickerView::GlyphOf(QChar character)
{
    auto found = glyphs.find(character);
    if (found == glyphs.end()) {
        Glyph made;
        made.text.setText(QString(character));
        made.text.setTextFormat(Qt::PlainText);
        made.text.setPerformanceHint(QStaticText::AggressiveCaching);
        made.text.prepare(QTransform(), font());
        made.advance = QFontMetricsF(font()).horizontalAdvance(character);
        found = glyphs.insert(character, made);
    }
    return *found;
}

void clTickerView::Draw(QPainter& painter, const QRect& area, const QString& under)
{
    // Character by character from laid-out glyphs kept for each character: a clock's text
    // has a dozen characters in all, and laying the whole text out anew at every change costs
    // more than the drawing. Where the area already shows a text, only what follows the
    // characters both share is drawn (from one character before, whose edge may reach the
    // next): most tenths change one digit.
    int from = 0;
    if (!under.isNull()) {
        while (from < shown.size() && from < under.size() && shown[from] == under[from])
            ++from;
        if (from == shown.size() && from == under.size())
            return;
        from = std::max(0, from - 1);
    }
    ++draws;
    if (lineHeight < 0)
        lineHeight = QFontMetricsF(font()).height();
    qreal x = area.left();
    for (int i = 0; i < from; ++i)
        x += GlyphOf(shown[i]).advance;
    const int left = int(std::floor(x));
    painter.fillRect(QRect(left, area.top(), area.right() + 1 - left, area.height()),
                     palette().brush(backgroundRole()));
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const qreal top = area.top() + (area.height() - lineHeight) / 2.0;
    for (int i = from; i < shown.size(); ++i) {
        const Glyph& glyph = GlyphOf(shown[i]);
        painter.drawStaticText(QPointF(x, top), glyph.text);
        x += glyph.advance;
    }
}

QImage clTickerView::DrawnWhole()
{
    QImage image(size(), QImage::Format_RGB32);
    const int counted = draws;
    {
        QPainter painter(&image);
        Draw(painter, rect(), QString());
    }
    draws = counted;
    return image;
}

void clTickerView::paintEvent(QPaintEvent*)
{
    if (own != nullptr)
        return;
    QPainter painter(this);
    Draw(painter, rect(), QString());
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
        lineHeight = -1;
        if (own != nullptr)
            own->Forget();
        if (own != nullptr)
            own->Render();
        else
            update();
    }
}
