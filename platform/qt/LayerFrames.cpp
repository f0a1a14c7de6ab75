#include "platform/qt/LayerFrames.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

namespace {
QPointF Rounded(PointF p) { return {std::round(p.x), std::round(p.y)}; }

QRect Pixels(const QRectF& area) { return area.toAlignedRect(); }
} // namespace

bool LayerDamage::Look::SamePicture(const Look& other) const
{
    return area == other.area && opacity == other.opacity && contents == other.contents &&
           contentsNext == other.contentsNext && contentsMix == other.contentsMix &&
           gravity == other.gravity;
}

void LayerDamage::Walk(const Layer& layer, const LayerState& state, QPointF origin, double opacity,
                       bool reordered, double mediaTime, QRegion& damage)
{
    // A layer that is not seen hides everything below it, as the renderer does.
    opacity *= state.opacity;
    if (state.opacity <= 0.0 || opacity <= 0.0)
        return;
    const QPointF at = origin + Rounded(state.position);
    Look look;
    look.area = QRectF(at, QSizeF(state.bounds.width, state.bounds.height));
    look.opacity = opacity;
    look.contents = state.contents;
    look.contentsNext = state.contentsMix > 0.0 ? state.contentsNext : nullptr;
    look.contentsMix = look.contentsNext ? state.contentsMix : 0.0;
    look.zPosition = state.zPosition;
    look.arrival = layer.ArrivalOrder();
    look.gravity = layer.ContentsGravity();
    const bool shows = look.contents || look.contentsNext;

    auto before = looks.find(&layer);
    if (before == looks.end()) {
        if (shows)
            damage += Pixels(look.area);
    } else {
        const Look& old = before->second;
        const bool moved = old.zPosition != look.zPosition || old.arrival != look.arrival;
        reordered = reordered || moved;
        if (reordered || !old.SamePicture(look)) {
            if (old.contents || old.contentsNext)
                damage += Pixels(old.area);
            if (shows)
                damage += Pixels(look.area);
        }
        looks.erase(before);
    }
    for (const Layer* child : layer.Sublayers())
        Walk(*child, child->Present(mediaTime), at, opacity, reordered, mediaTime, damage);
    seen.emplace(&layer, std::move(look));
}

QRegion LayerDamage::Record(const Layer* root, double mediaTime, QPoint offset)
{
    QRegion damage;
    seen.clear();
    if (root != nullptr)
        Walk(*root, root->Present(mediaTime), QPointF(offset), 1.0, false, mediaTime, damage);
    // What is left was shown before and is gone now.
    for (const auto& [layer, old] : looks)
        if (old.contents || old.contentsNext)
            damage += Pixels(old.area);
    looks.swap(seen);
    seen.clear();
    return damage;
}

LayerFrameClock::LayerFrameClock(std::function<void()> frame) : frame(std::move(frame))
{
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMilliseconds);
    connect(&ticker, &QTimer::timeout, this, [this] { this->frame(); });
    Layer::AddObserver(this);
}

LayerFrameClock::~LayerFrameClock() { Layer::RemoveObserver(this); }

void LayerFrameClock::SetMoving(bool moving)
{
    if (moving && !ticker.isActive())
        ticker.start();
    else if (!moving && ticker.isActive())
        ticker.stop();
}

void LayerFrameClock::LayersChanged()
{
    if (queued)
        return;
    queued = true;
    QMetaObject::invokeMethod(this, &LayerFrameClock::Fire, Qt::QueuedConnection);
}

void LayerFrameClock::Fire()
{
    queued = false;
    frame();
}

} // namespace platform
