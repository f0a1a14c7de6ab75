#include "platform/qt/LayerRenderer.h"

#include "platform/Layer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {
QImage ImageOf(const Picture& picture)
{
    // Wraps the picture's pixels without copying; the picture outlives the drawing call.
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels()), picture.Width(), picture.Height(),
                  picture.Width() * 4, QImage::Format_ARGB32_Premultiplied);
}

void DrawPicture(QPainter& painter, const Picture& picture, const LayerState& state, Layer::Gravity gravity)
{
    QImage image = ImageOf(picture);
    double w = state.bounds.width;
    double h = state.bounds.height;
    if (w <= 0.0 || h <= 0.0)
        return;
    if (gravity == Layer::Gravity::ResizeAspectFill) {
        double scale = std::max(w / picture.Width(), h / picture.Height());
        double sw = w / scale;
        double sh = h / scale;
        QRectF source((picture.Width() - sw) / 2.0, (picture.Height() - sh) / 2.0, sw, sh);
        painter.drawImage(QRectF(0.0, 0.0, w, h), image, source);
    } else if (w == picture.Width() && h == picture.Height()) {
        painter.drawImage(QPoint(0, 0), image);
    } else {
        painter.drawImage(QRectF(0.0, 0.0, w, h), image);
    }
}

void RenderLayer(QPainter& painter, const Layer& layer, const LayerState& state, double mediaTime)
{
    if (state.opacity <= 0.0)
        return;
    painter.save();
    // Whole pixels keep sprites sharp and on the painter's fast path.
    painter.translate(std::round(state.position.x), std::round(state.position.y));
    painter.setOpacity(painter.opacity() * state.opacity);

    if (state.contents)
        DrawPicture(painter, *state.contents, state, layer.ContentsGravity());
    if (state.contentsNext && state.contentsMix > 0.0) {
        double base = painter.opacity();
        painter.setOpacity(base * state.contentsMix);
        DrawPicture(painter, *state.contentsNext, state, layer.ContentsGravity());
        painter.setOpacity(base);
    }

    const std::vector<Layer*>& sublayers = layer.Sublayers();
    if (!sublayers.empty()) {
        std::vector<std::pair<const Layer*, LayerState>> children;
        children.reserve(sublayers.size());
        for (const Layer* child : sublayers)
            children.emplace_back(child, child->Present(mediaTime));
        std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
            return a.second.zPosition < b.second.zPosition;
        });
        for (const auto& [child, childState] : children)
            RenderLayer(painter, *child, childState, mediaTime);
    }
    painter.restore();
}
}

void LayerRenderer::Render(QPainter& painter, const Layer& root, double mediaTime)
{
    RenderLayer(painter, root, root.Present(mediaTime), mediaTime);
}

QImage LayerRenderer::RenderToImage(const Layer& root, double mediaTime, QSize size, QColor background)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(background);
    QPainter painter(&image);
    Render(painter, root, mediaTime);
    return image;
}

} // namespace platform
