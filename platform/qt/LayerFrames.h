// What a view of a layer tree needs to paint only what changed, and only when something did.
#pragma once

#include "platform/Layer.h"
#include "platform/LayerContents.h"

#include <QObject>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace platform {

// How a layer tree looked when it was last recorded, to find the pixels a change touched.
class LayerDamage {
public:
    // Records the tree as presented at the media time, its root's top left at `offset` in the
    // view, and gives the view area whose pixels may differ from the last record: the old and
    // the new area of every layer that moved, changed size, picture or opacity, came or went, or
    // now lies over a sibling that overlaps it and was painted above it before. Without an
    // earlier record every shown layer's area is damaged. A depth or arrival that changes while
    // every two layers that overlap keep their order (a table laid again card by card) changes
    // no pixel and damages nothing.
    QRegion Record(const Layer* root, double mediaTime, QPoint offset);
    // The next record starts afresh.
    void Forget() { looks.clear(); }

private:
    // What a layer contributes to the picture.
    struct Look {
        QRectF area;
        double opacity = 1.0;
        LayerContents contents;
        LayerContents contentsNext;
        double contentsMix = 0.0;
        // Where it is painted: under which layer, and its place among its siblings in the order
        // the renderer paints them.
        const Layer* parent = nullptr;
        std::size_t rank = 0;
        Layer::Gravity gravity = Layer::Gravity::Resize;
        bool SamePicture(const Look& other) const;
    };
    void Walk(const Layer& layer, const LayerState& state, const Layer* parent, std::size_t rank,
              bool flipped, QPointF origin, double opacity, bool reordered, double mediaTime,
              QRegion& damage);

    std::unordered_map<const Layer*, Look> looks;
    std::unordered_map<const Layer*, Look> seen;
};

// Calls `frame` once soon after any layer changed (not from inside the change), and at every
// tick while the frame reports that something still moves; otherwise it sleeps.
class LayerFrameClock : public QObject, private LayerObserver {
public:
    static constexpr int kTickMilliseconds = 16;

    explicit LayerFrameClock(std::function<void()> frame);
    ~LayerFrameClock() override;
    LayerFrameClock(const LayerFrameClock&) = delete;
    LayerFrameClock& operator=(const LayerFrameClock&) = delete;

    // Told by the frame: keep ticking while something moves, sleep when nothing does.
    void SetMoving(bool moving);
    bool IsTicking() const { return ticker.isActive(); }
    // Asks for a frame soon, as a change would.
    void Schedule() { LayersChanged(); }

private:
    void LayersChanged() override;
    void Fire();

    std::function<void()> frame;
    QTimer ticker;
    bool queued = false;
};

} // namespace platform
