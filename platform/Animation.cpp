/*
 * Builds animations and evaluates them without changing them. ProgressAt turns a media time into a
 * progress and tells whether the animation applies then; SampleAt turns a progress into a value,
 * or into two pictures and their mix. The factories leave begin time, duration and fill at their
 * defaults, so these are set afterwards.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

Animation Animation::Basic(LayerProperty property, AnimationValue from, AnimationValue to)
{
    Animation animation;
    animation.property = property;
    animation.values.push_back(std::move(from));
    animation.values.push_back(std::move(to));
    return animation;
}

Animation Animation::PacedKeyframes(LayerProperty property, std::vector<AnimationValue> values)
{
    Animation animation;
    animation.property = property;
    animation.values = std::move(values);
    // From and To read the ends of the list, which is undefined for an empty one.
    if (animation.values.empty())
        animation.values.push_back(AnimationValue{});
    animation.paced = true;
    return animation;
}

bool Animation::ProgressAt(double t, double& progress) const
{
    if (t < beginTime) {
        progress = 0.0;
        return fill == FillMode::Backwards || fill == FillMode::Both;
    }
    // The end itself counts as after the animation; a zero duration stops here, before the
    // division.
    if (t >= EndTime() || duration <= 0.0) {
        progress = 1.0;
        return fill == FillMode::Forwards || fill == FillMode::Both;
    }
    progress = (t - beginTime) / duration;
    return true;
}

Animation::Sample Animation::SampleAt(double progress) const
{
    Sample sample;
    std::size_t count = values.size();
    if (count == 0)
        return sample;
    if (count == 1 || progress <= 0.0 || progress >= 1.0) {
        const AnimationValue& v = progress >= 1.0 ? values.back() : values.front();
        sample.x = v.x;
        sample.y = v.y;
        sample.from = sample.to = v.picture;
        sample.mix = 0.0;
        return sample;
    }

    // Find the segment and the progress within it: equal shares of time, or shares in
    // proportion to the segment lengths when paced.
    std::size_t segments = count - 1;
    std::size_t index = 0;
    double local = 0.0;
    double total = 0.0;
    std::vector<double> lengths;
    // Pictures have no distance between them, so they get equal shares of time.
    if (paced && property != LayerProperty::Contents) {
        lengths.resize(segments);
        for (std::size_t i = 0; i < segments; ++i) {
            lengths[i] = std::hypot(values[i + 1].x - values[i].x, values[i + 1].y - values[i].y);
            total += lengths[i];
        }
    }
    if (total > 0.0) {
        double distance = progress * total;
        // For x values 0, 30, 40 at progress 0.875, distance 35 passes the first 30 and leaves 5
        // of 10: index 1, local 0.5, x 35.
        while (index + 1 < segments && distance >= lengths[index]) {
            distance -= lengths[index];
            ++index;
        }
        local = lengths[index] > 0.0 ? distance / lengths[index] : 1.0;
    } else {
        double scaled = progress * double(segments);
        // Three values at 0.75 give scaled 1.5: index 1, local 0.5. The cap keeps index + 1 within
        // the list.
        index = std::min(segments - 1, std::size_t(scaled));
        local = scaled - double(index);
    }
    if (local > 1.0)
        local = 1.0;

    const AnimationValue& a = values[index];
    const AnimationValue& b = values[index + 1];
    sample.x = a.x + (b.x - a.x) * local;
    sample.y = a.y + (b.y - a.y) * local;
    sample.from = a.picture;
    sample.to = b.picture;
    sample.mix = local;
    return sample;
}

} // namespace platform
