// Paints a layer tree with QPainter.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <vector>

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
    // The same, limited to an area in the painter's coordinates: layers whose pictures lie
    // outside it are passed over and the painter is clipped to it.
    static void Render(QPainter& painter, const Layer& root, double mediaTime, const QRect& area);
    // The areas to render a damaged region in: its rectangles, or its bounding rectangle when
    // it has many (the painter's clip still keeps to the region, and a walk of the tree per
    // rectangle would cost more than it saves).
    static std::vector<QRect> Areas(const QRegion& region);
    // Renders into a new premultiplied ARGB image of the size, cleared to the background first.
    static QImage RenderToImage(const Layer& root, double mediaTime, QSize size,
                                QColor background = Qt::black);
    // The area a layer's picture covers at the media time, in the coordinates of the tree's
    // root, placed as Render places it (each level's position rounded to whole pixels).
    static QRectF AreaOf(const Layer& layer, double mediaTime);
};

} // namespace platform
