// Media time: the monotonic seconds on which every layer animation is timed.
#pragma once

namespace platform {

// A source of media time in seconds. Only differences matter; the origin is arbitrary.
class MediaClock {
public:
    virtual ~MediaClock() = default;
    virtual double Now() const = 0;
};

// The real clock: a steady (monotonic) source that never goes back when the wall clock is set.
class SteadyMediaClock final : public MediaClock {
public:
    double Now() const override;
};

// A clock that only moves when told to, so that timing rules can be tested exactly.
class FakeMediaClock final : public MediaClock {
public:
    explicit FakeMediaClock(double start = 0.0) : now(start) {}
    double Now() const override { return now; }
    void Set(double seconds) { now = seconds; }
    void Advance(double seconds) { now += seconds; }

private:
    double now;
};

// The process-wide media time that animations use. The steady clock unless a test installed
// another one; SetMediaClock(nullptr) goes back to the steady clock.
double CurrentMediaTime();
void SetMediaClock(const MediaClock* clock);

// Installs a clock for the life of a scope and restores the previous one afterwards.
class ScopedMediaClock {
public:
    explicit ScopedMediaClock(const MediaClock& clock);
    ~ScopedMediaClock();
    ScopedMediaClock(const ScopedMediaClock&) = delete;
    ScopedMediaClock& operator=(const ScopedMediaClock&) = delete;

private:
    const MediaClock* previous;
};

} // namespace platform
