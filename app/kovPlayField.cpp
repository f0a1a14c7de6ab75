#include "app/kovPlayField.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "app/kovInterface.h"
#include "library/clImage.h"
#include "platform/Layer.h"
#include "platform/MediaClock.h"
#include "platform/qt/LayerRenderer.h"
#include "platform/qt/QtPlatformImage.h"
#include "table/kovDisplay.h"

namespace {
constexpr int kTickMilliseconds = 16;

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

kovPlayField::kovPlayField(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMilliseconds);
    connect(&ticker, &QTimer::timeout, this, [this] { Tick(); });
    ticker.start();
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

// Ended animations are completed here, so that their stop callbacks run and waiting loops end
// even while the widget is hidden; the widget repaints while anything moves or changed.
void kovPlayField::Tick()
{
    platform::Layer* root = TableRoot();
    if (root == nullptr)
        return;
    const bool animating = root->HasAnimationsInTree();
    root->CompleteAnimationsInTree(platform::CurrentMediaTime());
    if (animating || platform::Layer::ChangeCount() != paintedChanges)
        update();
}

void kovPlayField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintedChanges = platform::Layer::ChangeCount();
    // The table background stays put while the field scrolls; it also fills what the scrolled
    // background layer leaves uncovered.
    clImage* fieldImage = gDisplay.GetFieldImage();
    const QImage* background = fieldImage != nullptr && fieldImage->pixels != nullptr
                                   ? platform::qt::ToQImage(fieldImage->GetCGImage())
                                   : nullptr;
    if (background != nullptr && !background->isNull())
        painter.drawImage(rect(), *background);
    else
        painter.fillRect(rect(), Qt::black);
    platform::Layer* root = TableRoot();
    if (root == nullptr)
        return;
    painter.translate(-scrollX, -scrollY);
    platform::LayerRenderer::Render(painter, *root, platform::CurrentMediaTime());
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

void kovPlayField::keyPressEvent(QKeyEvent* event)
{
    const QByteArray text = event->text().toUtf8();
    if (text.isEmpty() || text[0] == '\0') {
        QWidget::keyPressEvent(event);
        return;
    }
    gInterface.KeyDown(static_cast<signed char>(text[0]));
}
