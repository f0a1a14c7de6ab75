/*
 * Keeps the layer tree and each layer's animations, and works out what a layer shows at a given
 * time. Changes to model values, tree links and animations end in Touch, which raises one
 * process-wide count and calls the observers before the change returns. Animations leave the list
 * before PostStop sees them, and their stop callbacks go to MainQueue instead of running here.
 * Present only reads, so it can be asked about any time.
 */
#include "platform/Layer.h"

#include "platform/MainQueue.h"

#include <algorithm>

namespace platform {

// The tree holds plain pointers, so both directions are cut here: the superlayer drops this layer
// from its list, and the sublayers live on as roots.
Layer::~Layer()
{
    RemoveFromSuperlayer();
    for (Layer* child : sublayers)
        child->superlayer = nullptr;
    // Nothing is left to hear a stop: a destroyed layer's animations end silently.
}

void Layer::SetFrame(double x, double y, double width, double height)
{
    position = {x, y};
    bounds = {width, height};
    Touch();
}

void Layer::SetOpacity(double value)
{
    opacity = std::clamp(value, 0.0, 1.0);
    Touch();
}

void Layer::AddSublayer(Layer* layer)
{
    if (!layer || layer == this)
        return;
    // Detaching first keeps a layer in one list at a time; adding a layer that is already here
    // moves it to the end.
    layer->RemoveFromSuperlayer();
    layer->superlayer = this;
    // Numbers start at 1 and are shared by all layers, so adding a layer again puts it above
    // siblings of equal depth.
    layer->arrival = ++arrivals;
    sublayers.push_back(layer);
    Touch();
}

void Layer::RemoveFromSuperlayer()
{
    if (!superlayer)
        return;
    std::vector<Layer*>& siblings = superlayer->sublayers;
    // The erase relies on the layer being found: superlayer and the sublayers entry are set and
    // cleared together.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    superlayer = nullptr;
    Touch();
}

void Layer::AddObserver(LayerObserver* observer)
{
    // An observer is held once however often it is added, so one removal is enough.
    if (observer != nullptr &&
        std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

void Layer::RemoveObserver(LayerObserver* observer) { std::erase(observers, observer); }

void Layer::NotifyObservers()
{
    // By index: an observer that comes or goes while others are told leaves the walk valid.
    for (std::size_t i = 0; i < observers.size(); ++i)
        observers[i]->LayersChanged();
}

void Layer::PostStop(Animation& animation, bool finished)
{
    Touch();
    // The callback is moved into the posted closure, so it outlives the animation, which the
    // caller is about to drop.
    if (animation.onStop)
        MainQueue::Post([callback = std::move(animation.onStop), finished] { callback(finished); });
}

void Layer::AddAnimation(const std::string& key, Animation animation)
{
    // Keeps keys unique. Replacing an animation counts as two changes, one for the removal and one
    // for the addition.
    RemoveAnimation(key);
    animations.emplace_back(key, std::move(animation));
    Touch();
}

// The pointer leads into the animations vector, so adding or removing an animation can invalidate
// it.
const Animation* Layer::AnimationForKey(const std::string& key) const
{
    for (const auto& [name, animation] : animations)
        if (name == key)
            return &animation;
    return nullptr;
}

void Layer::RemoveAnimation(const std::string& key)
{
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        if (it->first == key) {
            // Moved out before the erase, because PostStop still needs the callback.
            Animation removed = std::move(it->second);
            animations.erase(it);
            PostStop(removed, false);
            return;
        }
    }
}

void Layer::RemoveAllAnimations()
{
    std::vector<std::pair<std::string, Animation>> removed;
    // The list is already empty when the first observer hears of the removal.
    removed.swap(animations);
    for (auto& entry : removed)
        PostStop(entry.second, false);
}

std::vector<std::string> Layer::AnimationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : animations)
        keys.push_back(entry.first);
    return keys;
}

std::size_t Layer::CompleteAnimations(double now)
{
    std::size_t ended = 0;
    for (std::size_t i = 0; i < animations.size();) {
        // After an erase the next animation slides into slot i, so i stays. With the first two of
        // three ended, i is 0 twice, then moves past the third, and 2 is returned.
        if (animations[i].second.IsFinishedAt(now)) {
            Animation done = std::move(animations[i].second);
            animations.erase(animations.begin() + std::ptrdiff_t(i));
            PostStop(done, true);
            ++ended;
        } else {
            ++i;
        }
    }
    return ended;
}

std::size_t Layer::CompleteAnimationsInTree(double now)
{
    std::size_t ended = CompleteAnimations(now);
    for (Layer* child : sublayers)
        ended += child->CompleteAnimationsInTree(now);
    return ended;
}

bool Layer::HasAnimationsInTree() const
{
    if (!animations.empty())
        return true;
    return std::any_of(sublayers.begin(), sublayers.end(),
                       [](const Layer* child) { return child->HasAnimationsInTree(); });
}

LayerState Layer::Present(double t) const
{
    LayerState state;
    state.position = position;
    state.bounds = bounds;
    state.zPosition = zPosition;
    state.opacity = opacity;
    state.contents = contents;

    // Later animations of a property override earlier ones, as they were added.
    for (const auto& entry : animations) {
        const Animation& animation = entry.second;
        double progress = 0.0;
        // An animation that yields no progress at t leaves the value built so far.
        if (!animation.ProgressAt(t, progress))
            continue;
        Animation::Sample sample = animation.SampleAt(progress);
        switch (animation.property) {
            case LayerProperty::Position: state.position = {sample.x, sample.y}; break;
            // For bounds the sample's x and y carry width and height.
            case LayerProperty::Bounds: state.bounds = {sample.x, sample.y}; break;
            case LayerProperty::ZPosition: state.zPosition = sample.x; break;
            // A sample outside the range is held at its limit, so 1.2 shows as 1.0.
            case LayerProperty::Opacity: state.opacity = std::clamp(sample.x, 0.0, 1.0); break;
            case LayerProperty::Contents:
                state.contents = sample.from;
                // Without a mix or a next picture both dissolve fields are reset, which also
                // clears what an earlier contents animation set.
                state.contentsNext = sample.mix > 0.0 ? sample.to : nullptr;
                state.contentsMix = state.contentsNext ? sample.mix : 0.0;
                break;
        }
    }
    return state;
}

} // namespace platform
