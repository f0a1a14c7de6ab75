/*
 * Paints a tree of layers depth first. Both Render forms present the root at the media time and
 * hand its state to RenderLayer, which draws the layer's pictures, then presents, sorts and paints
 * its sublayers the same way. The painter carries the accumulated translation and opacity down the
 * tree, while a separate running origin serves the test against the area. AreaOf repeats the same
 * rounding upwards from one layer, so its answer matches where the layer is painted.
 */
#include "platform/qt/LayerRenderer.h"

#include "platform/Layer.h"
#include "platform/qt/QtPlatformImage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {
void DrawImage(QPainter& painter, const PlatformImage& picture, const LayerState& state,
               Layer::Gravity gravity)
{
    const QImage* image = qt::ToQImage(&picture);
    double w = state.bounds.width;
    double h = state.bounds.height;
    if (!image || image->isNull() || w <= 0.0 || h <= 0.0)
        return;
    int iw = image->width();
    int ih = image->height();
    // A picture of exactly the layer's size is drawn without scaling.
    if (w == iw && h == ih) {
        painter.drawImage(QPoint(0, 0), *image);
    } else if (gravity == Layer::Gravity::ResizeAspectFill) {
        // The larger ratio fills both sides, and the source is cut to match. A 100 by 50 image in
        // 60 by 60 bounds gives scale 1.2 and takes the middle 50 by 50, starting at x 25.
        double scale = std::max(w / iw, h / ih);
        double sw = w / scale;
        double sh = h / scale;
        QRectF source((iw - sw) / 2.0, (ih - sh) / 2.0, sw, sh);
        painter.drawImage(QRectF(0.0, 0.0, w, h), *image, source);
    } else {
        painter.drawImage(QRectF(0.0, 0.0, w, h), *image);
    }
}

// Whole pixels keep sprites sharp and on the painter's fast path.
QPointF Rounded(PointF p) { return {std::round(p.x), std::round(p.y)}; }

// `origin` is where the layer's superlayer lies in the painter's coordinates; `area`, when
// given, the part to paint.
void RenderLayer(QPainter& painter, const Layer& layer, const LayerState& state, double mediaTime,
                 QPointF origin, const QRect* area)
{
    // Opacity multiplies down the tree, so nothing below this layer could show either.
    if (state.opacity <= 0.0)
        return;
    const QPointF place = Rounded(state.position);
    const QPointF at = origin + place;
    // This decides only on the layer's own pictures: sublayers may reach outside its bounds, so
    // they are still visited when it is false.
    const bool drawn =
        (state.contents || state.contentsNext) &&
        (area == nullptr ||
         area->intersects(
             QRectF(at, QSizeF(state.bounds.width, state.bounds.height)).toAlignedRect()));
    const std::vector<Layer*>& sublayers = layer.Sublayers();
    if (!drawn && sublayers.empty())
        return;
    painter.save();
    painter.translate(place);
    painter.setOpacity(painter.opacity() * state.opacity);

    if (drawn) {
        if (state.contents)
            DrawImage(painter, *state.contents, state, layer.ContentsGravity());
        // The next picture fades in over the current one, which keeps its full opacity. With
        // opaque pictures and a mix of 0.25, a quarter of the new one shows.
        if (state.contentsNext && state.contentsMix > 0.0) {
            double base = painter.opacity();
            painter.setOpacity(base * state.contentsMix);
            DrawImage(painter, *state.contentsNext, state, layer.ContentsGravity());
            painter.setOpacity(base);
        }
    }

    if (!sublayers.empty()) {
        // Each child is presented once, so the sort and the painting use the same state.
        std::vector<std::pair<const Layer*, LayerState>> children;
        children.reserve(sublayers.size());
        for (const Layer* child : sublayers)
            children.emplace_back(child, child->Present(mediaTime));
        std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
            return a.second.zPosition < b.second.zPosition;
        });
        for (const auto& [child, childState] : children)
            RenderLayer(painter, *child, childState, mediaTime, at, area);
    }
    painter.restore();
}
} // namespace

void LayerRenderer::Render(QPainter& painter, const Layer& root, double mediaTime)
{
    RenderLayer(painter, root, root.Present(mediaTime), mediaTime, QPointF(), nullptr);
}

void LayerRenderer::Render(QPainter& painter, const Layer& root, double mediaTime,
                           const QRect& area)
{
    if (area.isEmpty())
        return;
    painter.save();
    // Intersecting keeps any clip the painter already has, such as the region of a paint event.
    painter.setClipRect(area, Qt::IntersectClip);
    RenderLayer(painter, root, root.Present(mediaTime), mediaTime, QPointF(), &area);
    painter.restore();
}

std::vector<QRect> LayerRenderer::Areas(const QRegion& region)
{
    constexpr int kMostAreas = 8;
    // Nine rectangles become one bounding rectangle, eight stay as they are, and an empty region
    // gives no areas.
    if (region.rectCount() > kMostAreas)
        return {region.boundingRect()};
    return std::vector<QRect>(region.begin(), region.end());
}

QImage LayerRenderer::RenderToImage(const Layer& root, double mediaTime, QSize size,
                                    QColor background)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(background);
    QPainter painter(&image);
    Render(painter, root, mediaTime);
    return image;
}

QRectF LayerRenderer::AreaOf(const Layer& layer, double mediaTime)
{
    const LayerState state = layer.Present(mediaTime);
    QPointF at = Rounded(state.position);
    // Each level is rounded before adding, as in painting: 0.4 within 0.4 gives 0, where rounding
    // the sum would give 1.
    for (const Layer* above = layer.Superlayer(); above != nullptr; above = above->Superlayer())
        at += Rounded(above->Present(mediaTime).position);
    return QRectF(at, QSizeF(state.bounds.width, state.bounds.height));
}

} // namespace platform
