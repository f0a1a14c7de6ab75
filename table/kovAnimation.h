// The process-wide animation timeline on which every sprite step is scheduled.
#pragma once

#include <functional>

#include "platform/PortSlot.h"

class kovCardLayer;

// The card sound played when a card's move or turn ends. The sound set installs its locked card
// sound (it skips the sound when its lock is taken).
class kovCardSound {
public:
    virtual ~kovCardSound() = default;
    virtual void PlayCard() = 0;
};

// Plays nothing.
class kovSilentCardSound : public kovCardSound {
public:
    void PlayCard() override {}
};

// Counts the card sounds (tests).
class kovRecordingCardSound : public kovCardSound {
public:
    void PlayCard() override { ++count; }
    int count = 0;
};

namespace platform {
class Layer;
}

// The table layer (the card-image manager's background layer): every sprite on the screen is
// one of its sublayers. Null until the card-image manager publishes it.
extern platform::Layer* gTableLayer;

// The game's model changes at once; the timeline makes the picture follow it. Its cursor is
// the moment the next step begins, so moves made one after another play one after another;
// inside a group, moves start together. Suspended, every change is made at once.
class kovAnimation {
public:
    kovAnimation() = delete;

    // Removes every animation and takes every sprite off the screen; the list is empty and
    // the next step begins now.
    static void Clear();
    // Every on-screen sprite jumps to its final state; the next step begins now.
    static void StopAll();
    static void Suspend();
    static void Resume();
    static void BeginGroup();
    static void EndGroup();
    // Every pending and running move plays three times as fast (a won game).
    static void SpeedUp();
    // True while some on-screen sprite is still moving.
    static bool IsAnimating();

    // --- state, for the table view and for tests
    static bool IsSuspended();
    static bool IsGrouping();
    static double Cursor();
    static double EndTime();
    static double Depth();
    static kovCardLayer* Head();
    static kovCardLayer* Tail();

    // Installs the card sound (null: none) and returns the one it replaces.
    static kovCardSound* SetCardSound(kovCardSound* sound);
    static void PlayCardSound();

    // The begin time of the next step: the cursor, moved up to now when it lies in the past.
    static double BeginTime();

private:
    friend class kovCardLayer;

    struct State {
        kovCardLayer* head = nullptr;
        kovCardLayer* tail = nullptr;
        bool suspended = false;
        double cursor = 0.0;
        double endTime = 0.0;
        bool grouping = false;
        double depth = 0.0; // grows by 0.0001 at every placement and move, never reset
    };
    static State& state();
};

// Hear the end of a card move and of a card turn, finished or not, and play the card sound.
class kovMoveDelegate {
public:
    void operator()(bool finished) const;
};

class kovRevealDelegate {
public:
    void operator()(bool finished) const;
};

// Installs a recording card sound for the life of the object (tests).
using kovScopedCardSound = platform::ScopedPort<kovRecordingCardSound, &kovAnimation::SetCardSound>;
