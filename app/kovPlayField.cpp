#include "app/kovPlayField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "app/kovInterface.h"
#include "library/clImage.h"
#include "platform/Layer.h"
#include "platform/MediaClock.h"
#include "platform/qt/LayerRenderer.h"
#include "platform/qt/QtPlatformImage.h"
#include "table/kovDisplay.h"

namespace {
// The modifier keys the pages ask about: Control makes a press act as a right press; Shift
// stands for the Command key, which this system's keyboards lack.
uint32_t EventModifiers(Qt::KeyboardModifiers modifiers)
{
    uint32_t flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= kovInterface::kEventControl;
    if (modifiers & Qt::ShiftModifier)
        flags |= kovInterface::kEventCommand;
    return flags;
}

// The layer tree of the table: the root once the play window has one, the background before.
platform::Layer* TableRoot()
{
    if (platform::Layer* root = gDisplay.GetRootLayer())
        return root;
    return gDisplay.GetBackgroundLayer();
}
} // namespace

kovPlayField::kovPlayField(QWidget* parent) : QWidget(parent), frames([this] { ShowChanges(); })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    frames.Schedule();
}

kovPlayField::~kovPlayField()
{
    if (gInterface.GetPlayField() == this)
        gInterface.BindPlayField(nullptr);
}

int kovPlayField::MaxScrollX() const { return std::max(0, gDisplay.GetFieldWidth() - width()); }

int kovPlayField::MaxScrollY() const { return std::max(0, gDisplay.GetFieldHeight() - height()); }

void kovPlayField::ScrollTo(int x, int y)
{
    x = std::clamp(x, 0, MaxScrollX());
    y = std::clamp(y, 0, MaxScrollY());
    if (x == scrollX && y == scrollY)
        return;
    scrollX = x;
    scrollY = y;
    update();
}

// A frame follows every change of the table at once and paints only what it touched; while
// something animates the frames go on every few milliseconds. Ended animations are completed
// here, so that their stop callbacks run and waiting loops end even while the widget is hidden.
void kovPlayField::ShowChanges()
{
    platform::Layer* root = TableRoot();
    if (root == nullptr) {
        frames.SetMoving(false);
        return;
    }
    const double now = platform::CurrentMediaTime();
    root->CompleteAnimationsInTree(now);
    const QRegion changed = damage.Record(root, now, QPoint(-scrollX, -scrollY));
    paintTime = now;
    if (!changed.isEmpty())
        update(changed);
    frames.SetMoving(root->HasAnimationsInTree());
}

void kovPlayField::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    platform::Layer* root = TableRoot();
    // A paint of the whole widget (shown, scrolled, resized) shows the table as it is now; a
    // partial one shows it as last recorded, so that what lies outside the painted area still
    // matches the record.
    const QRegion region = event->region();
    if ((QRegion(rect()) - region).isEmpty()) {
        paintTime = platform::CurrentMediaTime();
        damage.Record(root, paintTime, QPoint(-scrollX, -scrollY));
    }
    // The table background stays put while the field scrolls: where the scrolled background
    // layer leaves the widget uncovered, the field's picture shows unscrolled.
    platform::Layer* background = gDisplay.GetBackgroundLayer();
    const platform::PlatformImage* picture = nullptr;
    QRegion uncovered = region;
    if (background != nullptr && root != nullptr) {
        const platform::LayerState shown = background->Present(paintTime);
        picture = shown.contents.get();
        const QImage* image = platform::qt::ToQImage(picture);
        // An opaque background drawn at its own size, or a column of one stretched over the
        // whole field, hides whatever lies below it; scaled to keep its aspect, its edges may
        // leave pixels to what is below.
        const bool stretched = background->ContentsGravity() == platform::Layer::Gravity::Resize;
        if (image != nullptr && !image->hasAlphaChannel() && shown.opacity >= 1.0 &&
            (stretched || image->width() == shown.bounds.width) &&
            image->height() == shown.bounds.height)
            uncovered -= platform::LayerRenderer::AreaOf(*background, paintTime)
                             .translated(-scrollX, -scrollY)
                             .toAlignedRect();
    }
    if (!uncovered.isEmpty()) {
        clImage* fieldImage = gDisplay.GetFieldImage();
        if (picture == nullptr && fieldImage != nullptr && fieldImage->pixels != nullptr)
            picture = fieldImage->GetCGImage();
        const QImage* image = platform::qt::ToQImage(picture);
        painter.save();
        painter.setClipRegion(uncovered);
        if (image != nullptr && !image->isNull())
            painter.drawImage(rect(), *image);
        else
            painter.fillRect(rect(), Qt::black);
        painter.restore();
    }
    if (root == nullptr)
        return;
    painter.translate(-scrollX, -scrollY);
    for (const QRect& area : platform::LayerRenderer::Areas(region))
        platform::LayerRenderer::Render(painter, *root, paintTime,
                                        area.translated(scrollX, scrollY));
}

QImage kovPlayField::Frame() { return grab().toImage(); }

void kovPlayField::resizeEvent(QResizeEvent*)
{
    if (gInterface.GetPlayField() == this) {
        gDisplay.FitWindow();
        gInterface.UpdateStatusBar();
    }
    ScrollTo(scrollX, scrollY);
}

// The table shows no focus: the field is not drawn again when the window gains or loses the
// keyboard (the widget's own handling repaints all of it, a whole field sent to the window
// system each time the window is activated, and once more when a game's window first shows).
void kovPlayField::focusInEvent(QFocusEvent*) {}
void kovPlayField::focusOutEvent(QFocusEvent*) {}

void kovPlayField::Press(QMouseEvent* event)
{
    const QPointF at = event->position();
    gInterface.SetEventModifiers(EventModifiers(event->modifiers()));
    if (event->button() == Qt::LeftButton)
        gInterface.MouseDown(at.x(), at.y());
    else if (event->button() == Qt::RightButton)
        gInterface.RightMouseDown(at.x(), at.y());
    gInterface.SetEventModifiers(0);
}

void kovPlayField::mousePressEvent(QMouseEvent* event)
{
    swallowRelease = false;
    Press(event);
}

// A click already plays a card; a double click is one gesture, not two clicks: its second
// press and the release that ends it reach nobody, so that it makes one move (the card it
// uncovered stays where it is).
void kovPlayField::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        swallowRelease = true;
}

void kovPlayField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (swallowRelease) {
        swallowRelease = false;
        return;
    }
    const QPointF at = event->position();
    gInterface.SetEventModifiers(EventModifiers(event->modifiers()));
    gInterface.MouseUp(at.x(), at.y());
    gInterface.SetEventModifiers(0);
}

void kovPlayField::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (!(event->buttons() & Qt::LeftButton))
        gInterface.MouseMoved(at.x(), at.y());
    else if (!swallowRelease)
        gInterface.MouseDragged(at.x(), at.y());
}

void kovPlayField::leaveEvent(QEvent*) { gInterface.PointerLeft(); }

// The wheel scrolls the table as it scrolls a page anywhere else: up and down, and with Shift
// (or a wheel that tilts) left and right; a touchpad's pixels as they come.
void kovPlayField::wheelEvent(QWheelEvent* event)
{
    QPoint pixels = event->pixelDelta();
    if (pixels.isNull())
        pixels = event->angleDelta() * QApplication::wheelScrollLines() *
                 kovInputRouter::kWheelLineStep / QWheelEvent::DefaultDeltasPerStep;
    if ((event->modifiers() & Qt::ShiftModifier) && pixels.x() == 0)
        pixels = QPoint(pixels.y(), 0);
    gInterface.Wheel(-pixels.x(), -pixels.y());
    event->accept();
}

void kovPlayField::keyPressEvent(QKeyEvent* event)
{
    const QByteArray text = event->text().toUtf8();
    if (text.isEmpty() || text[0] == '\0') {
        QWidget::keyPressEvent(event);
        return;
    }
    gInterface.KeyDown(static_cast<signed char>(text[0]));
}
