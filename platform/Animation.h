// An explicit animation of one layer property, timed in media seconds.
#pragma once

#include "platform/Geometry.h"
#include "platform/LayerContents.h"

#include <functional>
#include <vector>

namespace platform {

enum class LayerProperty { Position, Bounds, ZPosition, Opacity, Contents };

// What an animation shows outside its active time. Backwards holds the first value before the
// begin time; Forwards holds the last value after the end until the animation is removed
// (completed animations are removed, so in practice only for the moment of its completion).
enum class FillMode { Removed, Forwards, Backwards, Both };

// One value of an animated property: a scalar (x), a point (x, y), a size (x = width,
// y = height) or a picture.
struct AnimationValue {
    double x = 0.0;
    double y = 0.0;
    LayerContents picture;

    static AnimationValue Scalar(double value) { return {value, 0.0, nullptr}; }
    static AnimationValue Point(PointF p) { return {p.x, p.y, nullptr}; }
    static AnimationValue Size(SizeF s) { return {s.width, s.height, nullptr}; }
    static AnimationValue Contents(LayerContents p) { return {0.0, 0.0, std::move(p)}; }
};

class Animation {
public:
    // From one value to another, linearly.
    static Animation Basic(LayerProperty property, AnimationValue from, AnimationValue to);
    // Through key frames at constant speed: each segment gets time in proportion to its length.
    static Animation PacedKeyframes(LayerProperty property, std::vector<AnimationValue> values);

    LayerProperty property = LayerProperty::Opacity;
    std::vector<AnimationValue> values; // two for a basic animation
    bool paced = false;
    double beginTime = 0.0; // media time, absolute
    double duration = 0.0;
    FillMode fill = FillMode::Removed;
    // Called (through the main queue) when the animation ends: true when it ran to its end,
    // false when it was replaced or removed first.
    std::function<void(bool finished)> onStop;

    double EndTime() const { return beginTime + duration; }
    bool IsFinishedAt(double t) const { return t >= EndTime(); }

    const AnimationValue& From() const { return values.front(); }
    const AnimationValue& To() const { return values.back(); }

    // The progress 0..1 at time t and whether the animation affects its property then.
    bool ProgressAt(double t, double& progress) const;

    // The interpolated value at a progress. For contents, segment and mix say which two
    // pictures to dissolve between and how far; other kinds interpolate x and y.
    struct Sample {
        double x = 0.0;
        double y = 0.0;
        LayerContents from;
        LayerContents to;
        double mix = 0.0;
    };
    Sample SampleAt(double progress) const;
};

} // namespace platform
