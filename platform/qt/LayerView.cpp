#include "platform/qt/LayerView.h"

#include "platform/Layer.h"
#include "platform/MediaClock.h"
#include "platform/qt/LayerRenderer.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

LayerView::LayerView(QWidget* parent) : QWidget(parent), frames([this] { ShowChanges(); })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LayerView::SetRoot(Layer* layer)
{
    root = layer;
    damage.Forget();
    update();
    frames.Schedule();
}

void LayerView::ShowChanges()
{
    if (!root) {
        frames.SetMoving(false);
        return;
    }
    const double now = CurrentMediaTime();
    root->CompleteAnimationsInTree(now);
    const QRegion changed = damage.Record(root, now, QPoint());
    paintTime = now;
    if (!changed.isEmpty())
        update(changed);
    frames.SetMoving(root->HasAnimationsInTree());
}

void LayerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // A paint of the whole view shows the tree as it is now; a partial one shows it as last
    // recorded, so that what lies outside the painted area still matches the record.
    const bool whole = (QRegion(rect()) - event->region()).isEmpty();
    if (whole) {
        paintTime = CurrentMediaTime();
        damage.Record(root, paintTime, QPoint());
    }
    for (const QRect& area : LayerRenderer::Areas(event->region())) {
        painter.fillRect(area, Qt::black);
        if (root)
            LayerRenderer::Render(painter, *root, paintTime, area);
    }
}

} // namespace platform
