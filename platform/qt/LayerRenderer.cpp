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
    if (w == iw && h == ih) {
        painter.drawImage(QPoint(0, 0), *image);
    } else if (gravity == Layer::Gravity::ResizeAspectFill) {
        double scale = std::max(w / iw, h / ih);
        double sw = w / scale;
        double sh = h / scale;
        QRectF source((iw - sw) / 2.0, (ih - sh) / 2.0, sw, sh);
        painter.drawImage(QRectF(0.0, 0.0, w, h), *image, source);
    } else {
        painter.drawImage(QRectF(0.0, 0.0, w, h), *image);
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
        DrawImage(painter, *state.contents, state, layer.ContentsGravity());
    if (state.contentsNext && state.contentsMix > 0.0) {
        double base = painter.opacity();
        painter.setOpacity(base * state.contentsMix);
        DrawImage(painter, *state.contentsNext, state, layer.ContentsGravity());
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
} // namespace

void LayerRenderer::Render(QPainter& painter, const Layer& root, double mediaTime)
{
    RenderLayer(painter, root, root.Present(mediaTime), mediaTime);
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

} // namespace platform
