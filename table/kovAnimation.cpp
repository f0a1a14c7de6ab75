#include "table/kovAnimation.h"

#include "platform/Layer.h"
#include "platform/MediaClock.h"
#include "table/kovCardLayer.h"

#include <algorithm>
#include <utility>

platform::Layer* gTableLayer = nullptr;

namespace {
platform::PortSlot<kovCardSound>& CardSound()
{
    static kovSilentCardSound silent;
    static platform::PortSlot<kovCardSound> slot(silent);
    return slot;
}
} // namespace

kovAnimation::State& kovAnimation::state()
{
    static State timeline;
    return timeline;
}

double kovAnimation::BeginTime()
{
    State& s = state();
    double now = platform::CurrentMediaTime();
    if (now > s.cursor)
        s.cursor = now;
    return s.cursor;
}

void kovAnimation::Clear()
{
    StopAll();
    State& s = state();
    kovCardLayer* sprite = s.head;
    while (sprite) {
        kovCardLayer* following = sprite->next;
        if (sprite->layer)
            sprite->layer->RemoveFromSuperlayer();
        sprite->onScreen = 0;
        sprite->prev = nullptr;
        sprite->next = nullptr;
        sprite = following;
    }
    s.head = nullptr;
    s.tail = nullptr;
}

void kovAnimation::StopAll()
{
    State& s = state();
    for (kovCardLayer* sprite = s.head; sprite; sprite = sprite->next)
        if (sprite->layer)
            sprite->layer->RemoveAllAnimations();
    s.cursor = 0.0;
    s.endTime = 0.0;
}

void kovAnimation::Suspend() { state().suspended = true; }

void kovAnimation::Resume() { state().suspended = false; }

void kovAnimation::BeginGroup()
{
    State& s = state();
    s.grouping = true;
    s.cursor = std::max(platform::CurrentMediaTime(), s.cursor);
    s.endTime = std::max(s.endTime, s.cursor);
}

void kovAnimation::EndGroup()
{
    State& s = state();
    s.grouping = false;
    if (s.endTime > s.cursor)
        s.cursor = s.endTime;
}

void kovAnimation::SpeedUp()
{
    double now = platform::CurrentMediaTime();
    for (kovCardLayer* sprite = state().head; sprite; sprite = sprite->next) {
        platform::Layer* layer = sprite->layer.get();
        if (!layer)
            continue;
        layer->CompleteAnimations(now);
        const platform::Animation* move = layer->AnimationForKey("animate");
        if (!move)
            continue;
        platform::Animation faster = *move;
        faster.beginTime = (move->beginTime - now) / 3.0 + now;
        faster.duration = move->duration / 3.0;
        double begin = faster.beginTime;
        layer->AddAnimation("animate", std::move(faster));

        if (const platform::Animation* raise = layer->AnimationForKey("raise")) {
            platform::Animation lift = platform::Animation::Basic(
                platform::LayerProperty::ZPosition, raise->From(),
                platform::AnimationValue::Scalar(layer->ZPosition() + 1.0));
            lift.beginTime = begin;
            lift.duration = 0.001;
            lift.fill = platform::FillMode::Backwards;
            layer->AddAnimation("raise", std::move(lift));
        }
    }
}

bool kovAnimation::IsAnimating()
{
    // Moves that have ended by now are completed here too, so that a loop waiting for the
    // last move ends even when no display drives the animations.
    double now = platform::CurrentMediaTime();
    bool moving = false;
    for (kovCardLayer* sprite = state().head; sprite; sprite = sprite->next) {
        if (!sprite->layer)
            continue;
        sprite->layer->CompleteAnimations(now);
        if (sprite->layer->AnimationForKey("animate"))
            moving = true;
    }
    return moving;
}

bool kovAnimation::IsSuspended() { return state().suspended; }

bool kovAnimation::IsGrouping() { return state().grouping; }

double kovAnimation::Cursor() { return state().cursor; }

double kovAnimation::EndTime() { return state().endTime; }

double kovAnimation::Depth() { return state().depth; }

kovCardLayer* kovAnimation::Head() { return state().head; }

kovCardLayer* kovAnimation::Tail() { return state().tail; }

kovCardSound* kovAnimation::SetCardSound(kovCardSound* sound) { return CardSound().Install(sound); }

void kovAnimation::PlayCardSound() { CardSound().Get().PlayCard(); }

void kovMoveDelegate::operator()(bool) const { kovAnimation::PlayCardSound(); }

void kovRevealDelegate::operator()(bool) const { kovAnimation::PlayCardSound(); }
