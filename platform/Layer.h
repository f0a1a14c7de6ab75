// A retained layer: a picture with a place, size, depth and opacity in a tree of layers.
#pragma once

#include "platform/Animation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Hears that some layer changed, so that a view can paint again without polling. Called from
// inside the change: an observer only notes it and paints later.
class LayerObserver {
public:
    virtual ~LayerObserver() = default;
    virtual void LayersChanged() = 0;
};

// The values a layer shows at one moment: its model values with its animations applied.
struct LayerState {
    PointF position;
    SizeF bounds;
    double zPosition = 0.0;
    double opacity = 1.0;
    LayerContents contents;     // the picture shown
    LayerContents contentsNext; // during a dissolve: the picture faded in over it
    double contentsMix = 0.0;   // its share, 0..1
};

// Model values change at once and never animate by themselves; what is seen is computed from
// the model and the layer's explicit animations at a given media time (Present). Coordinates
// are pixels with y down; the position is the layer's top-left corner in its superlayer.
//
// A superlayer does not own its sublayers: whoever made a layer destroys it, and a destroyed
// layer leaves its superlayer and releases its sublayers.
class Layer {
public:
    enum class Gravity { Resize, ResizeAspectFill };

    Layer() = default;
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // --- model values
    PointF Position() const { return position; }
    void SetPosition(PointF p)
    {
        position = p;
        Touch();
    }
    SizeF Bounds() const { return bounds; }
    void SetBounds(SizeF s)
    {
        bounds = s;
        Touch();
    }
    void SetFrame(double x, double y, double width, double height);
    double ZPosition() const { return zPosition; }
    void SetZPosition(double z)
    {
        zPosition = z;
        Touch();
    }
    double Opacity() const { return opacity; }
    void SetOpacity(double value);
    const LayerContents& Contents() const { return contents; }
    void SetContents(LayerContents picture)
    {
        contents = std::move(picture);
        Touch();
    }
    Gravity ContentsGravity() const { return gravity; }
    void SetContentsGravity(Gravity g)
    {
        gravity = g;
        Touch();
    }

    // --- tree
    // Appends a sublayer, taking it from its previous superlayer first. Null or this is ignored.
    void AddSublayer(Layer* layer);
    void RemoveFromSuperlayer();
    Layer* Superlayer() const { return superlayer; }
    const std::vector<Layer*>& Sublayers() const { return sublayers; }

    // --- animations, kept in the order they were added
    // Adds under a key; an animation already under that key is removed first (its stop
    // callback is posted with finished = false) and the new one goes to the end of the list.
    void AddAnimation(const std::string& key, Animation animation);
    const Animation* AnimationForKey(const std::string& key) const;
    void RemoveAnimation(const std::string& key);
    void RemoveAllAnimations();
    bool HasAnimations() const { return !animations.empty(); }
    std::vector<std::string> AnimationKeys() const;

    // Removes the animations that have ended by `now` and posts their stop callbacks with
    // finished = true; returns how many ended.
    std::size_t CompleteAnimations(double now);
    // The same for this layer and every layer below it.
    std::size_t CompleteAnimationsInTree(double now);
    bool HasAnimationsInTree() const;

    // --- presentation
    LayerState Present(double t) const;

    // Counts every change of any layer (model values, tree, animations), so that a view can
    // tell whether it must paint again.
    static std::uint64_t ChangeCount() { return changes; }

    // Observers hear every change of any layer (null is ignored). The caller removes an
    // observer before destroying it.
    static void AddObserver(LayerObserver* observer);
    static void RemoveObserver(LayerObserver* observer);

    // Where the layer came into its superlayer's list: later arrivals lie above earlier ones of
    // equal depth, so a view can tell whether the painting order of two layers changed.
    std::uint64_t ArrivalOrder() const { return arrival; }

private:
    static void Touch()
    {
        ++changes;
        if (!observers.empty())
            NotifyObservers();
    }
    static void NotifyObservers();
    static void PostStop(Animation& animation, bool finished);

    PointF position;
    SizeF bounds;
    double zPosition = 0.0;
    double opacity = 1.0;
    LayerContents contents;
    Gravity gravity = Gravity::Resize;

    Layer* superlayer = nullptr;
    std::uint64_t arrival = 0;
    std::vector<Layer*> sublayers;
    std::vector<std::pair<std::string, Animation>> animations;

    static inline std::uint64_t changes = 0;
    static inline std::uint64_t arrivals = 0;
    static inline std::vector<LayerObserver*> observers;
};

} // namespace platform
