// Paints a layer tree with QPainter.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

class QPainter;

namespace platform {

class Layer;

// Paints a layer and everything below it as it looks at one media time: each layer at its
// presented place and opacity (multiplied down the tree), its picture stretched to its bounds
// (or filling them without distortion, cropped, for aspect-fill gravity), its sublayers in the
// order of their presented depth, equal depths in sublayer order.
class LayerRenderer {
public:
    static void Render(QPainter& painter, const Layer& root, double mediaTime);
    // Renders into a new premultiplied ARGB image of the size, cleared to the background first.
    static QImage RenderToImage(const Layer& root, double mediaTime, QSize size,
                                QColor background = Qt::black);
};

} // namespace platform
