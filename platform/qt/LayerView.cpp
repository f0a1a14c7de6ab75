#include "platform/qt/LayerView.h"

#include "platform/Layer.h"
#include "platform/MediaClock.h"
#include "platform/qt/LayerRenderer.h"

#include <QPainter>

namespace platform {

namespace {
constexpr int kTickMilliseconds = 16;
}

LayerView::LayerView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMilliseconds);
    connect(&ticker, &QTimer::timeout, this, &LayerView::Tick);
    ticker.start();
}

void LayerView::SetRoot(Layer* layer)
{
    root = layer;
    update();
}

void LayerView::Tick()
{
    if (!root)
        return;
    bool animating = root->HasAnimationsInTree();
    root->CompleteAnimationsInTree(CurrentMediaTime());
    if (animating || Layer::ChangeCount() != paintedChanges)
        update();
}

void LayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    paintedChanges = Layer::ChangeCount();
    if (root)
        LayerRenderer::Render(painter, *root, CurrentMediaTime());
}

} // namespace platform
