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

void LayerDamage::Walk(const Layer& layer, const LayerState& state, const Layer* parent,
                       std::size_t rank, bool flipped, QPointF origin, double opacity,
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
    look.parent = parent;
    look.rank = rank;
    look.gravity = layer.ContentsGravity();
    const bool shows = look.contents || look.contentsNext;

    auto before = looks.find(&layer);
    if (before == looks.end()) {
        if (shows)
            damage += Pixels(look.area);
    } else {
        const Look& old = before->second;
        const bool moved = old.parent != look.parent || flipped;
        reordered = reordered || moved;
        if (reordered || !old.SamePicture(look)) {
            if (old.contents || old.contentsNext)
                damage += Pixels(old.area);
            if (shows)
                damage += Pixels(look.area);
        }
        looks.erase(before);
    }
    // The siblings in the order the renderer paints them: by depth, the earlier arrival first.
    // One whose place in it changed is painted again only where the order of two layers that
    // overlap changed: it now lies over a sibling that overlaps it and lay above it before. One
    // with layers of its own may reach beyond its bounds, and is taken to overlap every sibling.
    struct Child {
        const Layer* layer;
        LayerState state;
        QRectF area;
        bool unbounded;
    };
    std::vector<Child> children;
    children.reserve(layer.Sublayers().size());
    for (const Layer* child : layer.Sublayers()) {
        LayerState shown = child->Present(mediaTime);
        const QRectF area(Rounded(shown.position), QSizeF(shown.bounds.width, shown.bounds.height));
        children.push_back({child, std::move(shown), area, !child->Sublayers().empty()});
    }
    std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
        return a.state.zPosition < b.state.zPosition;
    });
    // The earlier places are read before the walk below records the new ones.
    const auto earlier = [this, &layer](const Layer* child) -> const Look* {
        const auto found = looks.find(child);
        return found != looks.end() && found->second.parent == &layer ? &found->second : nullptr;
    };
    std::vector<char> flips(children.size(), 0);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Look* was = earlier(children[i].layer);
        if (was == nullptr || was->rank == i)
            continue;
        for (std::size_t j = 0; j < i && flips[i] == 0; ++j) {
            const Look* other = earlier(children[j].layer);
            flips[i] = other != nullptr && other->rank > was->rank &&
                       (children[i].unbounded || children[j].unbounded ||
                        children[i].area.intersects(children[j].area));
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        Walk(*children[i].layer, children[i].state, &layer, i, flips[i] != 0, at, opacity,
             reordered, mediaTime, damage);
    seen.emplace(&layer, std::move(look));
}

QRegion LayerDamage::Record(const Layer* root, double mediaTime, QPoint offset)
{
    QRegion damage;
    seen.clear();
    if (root != nullptr)
        Walk(*root, root->Present(mediaTime), nullptr, 0, false, QPointF(offset), 1.0, false,
             mediaTime, damage);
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
