// Sliders and steppers of a window resource. A slider is a QSlider (whole-number positions: the
// double forms round to the nearest whole number); a stepper is a spin box (QSpinBox or
// QDoubleSpinBox). The wrappers change values without sending the control's action: only the
// player's changes reach the dialog.
#pragma once

#include <cstdint>

#include "library/ui/clControl.h"

class QAbstractSpinBox;
class QSlider;

class clSlider : public clControl {
public:
    clSlider() = default;
    explicit clSlider(QSlider* slider); // throws "clSlider::Initialize"
    bool Initialize(QSlider* slider);
    bool Initialize(QWidget* window, const char* name);
    QSlider* GetSlider() const;

    // Nothing when the minimum is above the maximum.
    void SetRange(double minimum, double maximum);
    void SetRange(int32_t minimum, int32_t maximum);
    void SetRange(uint32_t minimum, uint32_t maximum);
    // Kept within the range.
    void SetPos(double value);
    void SetPos(int32_t value);
    void SetPos(uint32_t value);
    // count marks spread over the range; onlyMarks makes the slider stop on them only.
    void SetTickMarks(uint32_t count, bool onlyMarks);
    void ClearTickMarks() { SetTickMarks(0, false); }
    uint32_t GetTickMarks() const { return tickMarks; }
    double GetPos() const;
    int32_t GetIntPos() const;

private:
    uint32_t tickMarks = 0;
    bool onlyTickMarks = false;
};

class clStepper : public clControl {
public:
    clStepper() = default;
    explicit clStepper(QAbstractSpinBox* stepper); // throws "clStepper::Initialize"
    bool Initialize(QAbstractSpinBox* stepper);
    bool Initialize(QWidget* window, const char* name);

    void SetRange(double minimum, double maximum);
    void SetRange(int32_t minimum, int32_t maximum);
    void SetPos(double value);
    void SetPos(int32_t value);
    // Nothing unless above 0 (the whole-number form: at least 1).
    void SetIncrement(double increment);
    void SetIncrement(int32_t increment);
    double GetIncrement() const;
    // Spin boxes always repeat while an arrow is held; the flag is kept for the dialog.
    void SetAutorepeat(bool repeat);
    void ClearAutorepeat() { SetAutorepeat(false); }
    bool GetAutorepeat() const { return autorepeat; }
    // Stepping past an end goes round to the other end.
    void SetValueWraps(bool wraps);
    void ClearValueWraps() { SetValueWraps(false); }
    double GetPos() const;
    int32_t GetIntPos() const;

private:
    bool autorepeat = true;
};
