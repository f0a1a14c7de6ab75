/*
 * Carries out a queued change in two parts: the layer's model value, set at once to the final
 * state, and an animation timed from kovAnimation::BeginTime that shows the change at its turn.
 * While the timeline is suspended only the model value is set. Sprites on the table form a doubly
 * linked list whose ends lie in kovAnimation's state. Placements and moves draw on one shared
 * depth counter, so of two sprites handled in turn the later one rests higher.
 */
#include "table/kovCardLayer.h"

#include "library/clImage.h"
#include "platform/Layer.h"
#include "platform/MediaClock.h"
#include "table/kovAnimation.h"

#include <algorithm>
#include <utility>

using platform::Animation;
using platform::AnimationValue;
using platform::FillMode;
using platform::LayerProperty;

namespace {
// A step that must happen at a future moment of the timeline rather than now.
constexpr double kStep = 0.001;
// A change held until its moment and then shown whole: no frame sees it half made, so a table
// laid without animation is final in the first frame that shows it.
constexpr double kAtOnce = 0.0;
constexpr double kFadeTime = 0.1;
constexpr double kFlipTime = 0.1;
constexpr double kDepthStep = 0.0001;
constexpr double kBottomDepth = -0.01;

Animation Step(LayerProperty property, AnimationValue from, AnimationValue to, double begin,
               double duration, FillMode fill)
{
    Animation animation = Animation::Basic(property, std::move(from), std::move(to));
    animation.beginTime = begin;
    animation.duration = duration;
    animation.fill = fill;
    return animation;
}

platform::LayerContents ContentsOf(clImage* picture)
{
    return picture->GetShownImage(&platform::ShareImage);
}
} // namespace

kovCardLayer::kovCardLayer() = default;

kovCardLayer::~kovCardLayer()
{
    if (layer)
        layer->RemoveFromSuperlayer();
    TakeOutOfList();
}

void kovCardLayer::Reset()
{
    // Resetting the links of a sprite still on the list would leave the list pointing at it.
    Remove();
    TakeOutOfList();
    width = height = 0;
    x = y = 0;
    onScreen = 0;
    prev = next = nullptr;
}

bool kovCardLayer::MakeLayer()
{
    if (!layer)
        layer = std::make_unique<platform::Layer>();
    return layer != nullptr;
}

// Appends the sprite at the tail, so the list runs in order of arrival. The layer must exist and
// onScreen must be 0: adding a sprite twice would break the chain.
void kovCardLayer::AddToScreen()
{
    kovAnimation::State& s = kovAnimation::state();
    if (gTableLayer)
        gTableLayer->AddSublayer(layer.get());
    onScreen = 1;
    prev = s.tail;
    next = nullptr;
    if (s.tail)
        s.tail->next = this;
    else
        s.head = this;
    s.tail = this;
}

// For a sprite not on the list the links are null and neither end points at it, so nothing
// changes. Taking B out of A, B, C joins A and C; taking out A makes B the head.
void kovCardLayer::TakeOutOfList()
{
    kovAnimation::State& s = kovAnimation::state();
    if (prev)
        prev->next = next;
    else if (s.head == this)
        s.head = next;
    if (next)
        next->prev = prev;
    else if (s.tail == this)
        s.tail = prev;
    prev = next = nullptr;
}

void kovCardLayer::TakeSize(clImage* picture)
{
    width = picture->width;
    height = picture->height;
    layer->SetFrame(x, y, width, height);
}

bool kovCardLayer::SetImage(clImage* picture)
{
    if (!picture || !MakeLayer())
        return false;
    TakeSize(picture);
    layer->SetContents(ContentsOf(picture));
    return true;
}

// The returned image stays owned by the sprite and is reused by the next call. What the caller
// draws is seen once it is passed to SetImage, Show or the like.
clImage* kovCardLayer::Resize(int w, int h)
{
    if (w < 1 || h < 1)
        return nullptr;
    if (!image)
        image = std::make_unique<clImage>();
    if (!image->CreateImage(w, h) || !MakeLayer())
        return nullptr;
    width = w;
    height = h;
    layer->SetFrame(x, y, width, height);
    return image.get();
}

void kovCardLayer::PlaceAt(int px, int py, bool bottom)
{
    if (!onScreen)
        AddToScreen();
    x = px;
    y = py;
    layer->SetPosition({double(x), double(y)});
    layer->SetZPosition(bottom ? kBottomDepth : kovAnimation::state().depth);
    Draw();
}

void kovCardLayer::Place(int px, int py, bool bottom)
{
    if (!MakeLayer())
        return;
    PlaceAt(px, py, bottom);
}

void kovCardLayer::Draw()
{
    if (!MakeLayer())
        return;
    kovAnimation::State& s = kovAnimation::state();
    // The counter moves on even while suspended, so that stacking follows the order of calls: from
    // 0.5 this sprite rests at 0.5 and the next at 0.5001.
    double d0 = s.depth;
    s.depth += kDepthStep;
    StepOpacity("draw", 1.0);
    if (!s.suspended)
        layer->AddAnimation("lift", Step(LayerProperty::ZPosition,
                                         AnimationValue::Scalar(layer->ZPosition()),
                                         AnimationValue::Scalar(d0), kovAnimation::BeginTime(),
                                         kAtOnce, FillMode::Forwards));
    layer->SetZPosition(d0);
}

void kovCardLayer::MoveTo(int px, int py)
{
    if (!MakeLayer())
        return;
    // An off-screen sprite must join the table layer and the list first. PlaceAt uses up one depth
    // for that, and the move then takes a fresh, higher one.
    if (!onScreen)
        PlaceAt(px, py, false);
    kovAnimation::State& s = kovAnimation::state();
    x = px;
    y = py;
    layer->SetPosition({double(x), double(y)});
    layer->SetZPosition(s.depth);
    s.depth += kDepthStep;
}

void kovCardLayer::Animate(int x1, int y1, int x2, int y2, double d)
{
    if (!MakeLayer())
        return;
    if (!onScreen)
        PlaceAt(x1, y1, false);
    kovAnimation::State& s = kovAnimation::state();
    x = x2;
    y = y2;
    double d0 = s.depth;
    s.depth += kDepthStep;

    if (!s.suspended) {
        // A move that has already ended is no longer pending.
        layer->CompleteAnimations(platform::CurrentMediaTime());
        double t = kovAnimation::BeginTime();
        // Backwards fill holds the card at (x1, y1) until t, although the layer's model position
        // is set to (x2, y2) below.
        Animation move =
            Step(LayerProperty::Position, AnimationValue::Point({double(x1), double(y1)}),
                 AnimationValue::Point({double(x2), double(y2)}), t, d, FillMode::Backwards);
        move.onStop = kovMoveDelegate{};
        const Animation* pending = layer->AnimationForKey("animate");
        bool merged = pending != nullptr;
        // For example, a move from (10, 20) to (50, 20) that begins at 2.0 and is then redirected
        // to (90, 20) becomes one move from (10, 20) to (90, 20), beginning at 2.0 and lasting the
        // new d.
        if (merged) {
            // The card goes from where its earlier move started straight to the new end.
            move.values.front() = pending->From();
            move.beginTime = pending->beginTime;
        }
        layer->AddAnimation("animate", std::move(move));
        layer->AddAnimation(
            "raise", Step(LayerProperty::ZPosition, AnimationValue::Scalar(layer->ZPosition()),
                          AnimationValue::Scalar(1.0 + d0), t, kStep, FillMode::Backwards));
        // A merged move keeps its earlier begin, so the timeline's times stay as they are.
        // Otherwise the cursor goes to the end and the next step waits: t = 5.0 and d = 0.2 give
        // 5.2. While grouping the cursor stays, so that moves run together, and endTime keeps the
        // latest end.
        if (!merged) {
            double end = t + d;
            s.endTime = std::max(s.endTime, end);
            if (!s.grouping)
                s.cursor = end;
        }
    }
    layer->SetPosition({double(x2), double(y2)});
    layer->SetZPosition(d0);
}

// Opacity changes at the cursor's moment: forward fill shows nothing before the step
// begins, so the model value is what is seen until then.
void kovCardLayer::StepOpacity(const char* key, double opacity)
{
    if (!kovAnimation::IsSuspended())
        layer->AddAnimation(key,
                            Step(LayerProperty::Opacity, AnimationValue::Scalar(layer->Opacity()),
                                 AnimationValue::Scalar(opacity), kovAnimation::BeginTime(),
                                 kAtOnce, FillMode::Forwards));
    layer->SetOpacity(opacity);
}

void kovCardLayer::Hide()
{
    if (layer)
        StepOpacity("hide", 0.0);
}

void kovCardLayer::Show(clImage* picture)
{
    if (picture && SetImage(picture))
        StepOpacity("show", 1.0);
}

void kovCardLayer::Fade(clImage* picture)
{
    if (!picture || !MakeLayer())
        return;
    TakeSize(picture);
    platform::LayerContents contents = ContentsOf(picture);
    // The old contents are read here as the start of the fade, so SetContents must come after.
    // Neither Fade nor Flip advances the cursor, so neither holds up the step queued next.
    if (!kovAnimation::IsSuspended())
        layer->AddAnimation(
            "fade", Step(LayerProperty::Contents, AnimationValue::Contents(layer->Contents()),
                         AnimationValue::Contents(contents), kovAnimation::BeginTime(), kFadeTime,
                         FillMode::Backwards));
    layer->SetContents(std::move(contents));
}

void kovCardLayer::Flip(clImage* picture, bool reveal)
{
    if (!picture || !MakeLayer())
        return;
    TakeSize(picture);
    platform::LayerContents contents = ContentsOf(picture);
    if (!kovAnimation::IsSuspended()) {
        double t = kovAnimation::BeginTime();
        // The card narrows to an edge and widens again while it slides half its width right
        // and back, so that it turns about its middle; the picture changes half-way.
        platform::SizeF full = layer->Bounds();
        // For a card 72 wide the bounds go 72, 2, 72 while the position goes x, x + 36, x. Both
        // legs are equally long, so the paced timing reaches the edge after 0.05 of the 0.1 s,
        // just when the contents step below begins.
        Animation turn = Animation::PacedKeyframes(LayerProperty::Bounds,
                                                   {AnimationValue::Size(full),
                                                    AnimationValue::Size({2.0, double(height)}),
                                                    AnimationValue::Size(full)});
        turn.beginTime = t;
        turn.duration = kFlipTime;
        turn.fill = FillMode::Backwards;
        if (reveal)
            turn.onStop = kovRevealDelegate{};
        layer->AddAnimation("flip", std::move(turn));

        platform::PointF place{double(x), double(y)};
        Animation slide = Animation::PacedKeyframes(
            LayerProperty::Position, {AnimationValue::Point(place),
                                      AnimationValue::Point({double(x + width / 2), double(y)}),
                                      AnimationValue::Point(place)});
        slide.beginTime = t;
        slide.duration = kFlipTime;
        slide.fill = FillMode::Backwards;
        layer->AddAnimation("slide", std::move(slide));

        // Backwards fill keeps the old picture in view until the half-way moment, although the
        // model takes the new one straight away.
        layer->AddAnimation("reveal", Step(LayerProperty::Contents,
                                           AnimationValue::Contents(layer->Contents()),
                                           AnimationValue::Contents(contents), t + kFlipTime / 2,
                                           kStep, FillMode::Backwards));
    }
    layer->SetContents(std::move(contents));
}

void kovCardLayer::Remove()
{
    if (!onScreen)
        return;
    if (layer)
        layer->RemoveFromSuperlayer();
    onScreen = 0;
    TakeOutOfList();
}

void kovCardLayer::SetImageNow(clImage* picture)
{
    if (!picture)
        return;
    // The animations go first, since one still queued on the contents would cover the new picture;
    // the shown image is rebuilt before SetImage hands it to the layer.
    kovAnimation::StopAll();
    picture->UpdateCGImage();
    SetImage(picture);
}
