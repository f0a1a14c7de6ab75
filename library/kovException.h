// kovException: the engine's exception. What reaches the run function is reported through
// ReportException; the step it names goes to the log only.
#pragma once

class kovException {
public:
    kovException() = default;
    explicit kovException(const char* step) : step(step) {}
    virtual ~kovException() = default;

    // The failed step ("Class::Method"), or null.
    const char* GetStep() const { return step; }

private:
    const char* step = nullptr;
};
