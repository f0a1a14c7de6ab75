#include "library/ui/clSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include "library/ui/clOutlets.h"

namespace {
int Whole(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    return static_cast<int>(std::clamp(rounded, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}
} // namespace

// --- clSlider ------------------------------------------------------------------------------

clSlider::clSlider(QSlider* slider)
{
    if (!Initialize(slider))
        throw "clSlider::Initialize";
}

bool clSlider::Initialize(QSlider* slider) { return clControl::Initialize(slider); }

bool clSlider::Initialize(QWidget* window, const char* name)
{
    return Initialize(qobject_cast<QSlider*>(clFindOutlet(window, name, "QSlider")));
}

QSlider* clSlider::GetSlider() const { return qobject_cast<QSlider*>(view); }

void clSlider::SetRange(double minimum, double maximum)
{
    QSlider* slider = GetSlider();
    if (slider == nullptr || !(minimum <= maximum))
        return;
    const QSignalBlocker block(slider);
    slider->setRange(Whole(minimum), Whole(maximum));
    SetTickMarks(tickMarks, onlyTickMarks);
}

void clSlider::SetRange(int32_t minimum, int32_t maximum)
{
    SetRange(static_cast<double>(minimum), static_cast<double>(maximum));
}

void clSlider::SetRange(uint32_t minimum, uint32_t maximum)
{
    SetRange(static_cast<double>(minimum), static_cast<double>(maximum));
}

void clSlider::SetPos(double value)
{
    QSlider* slider = GetSlider();
    if (slider == nullptr || std::isnan(value))
        return;
    const QSignalBlocker block(slider);
    slider->setValue(std::clamp(Whole(value), slider->minimum(), slider->maximum()));
}

void clSlider::SetPos(int32_t value) { SetPos(static_cast<double>(value)); }
void clSlider::SetPos(uint32_t value) { SetPos(static_cast<double>(value)); }

void clSlider::SetTickMarks(uint32_t count, bool onlyMarks)
{
    QSlider* slider = GetSlider();
    if (slider == nullptr)
        return;
    tickMarks = count;
    onlyTickMarks = onlyMarks;
    if (count == 0) {
        slider->setTickPosition(QSlider::NoTicks);
        slider->setSingleStep(1);
        return;
    }
    const int span = slider->maximum() - slider->minimum();
    const int interval = count > 1 ? std::max(1, span / static_cast<int>(count - 1)) : span;
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(interval);
    slider->setSingleStep(onlyMarks ? std::max(1, interval) : 1);
    slider->setPageStep(onlyMarks ? std::max(1, interval) : slider->pageStep());
}

double clSlider::GetPos() const
{
    QSlider* slider = GetSlider();
    return slider != nullptr ? slider->value() : 0.0;
}

int32_t clSlider::GetIntPos() const
{
    QSlider* slider = GetSlider();
    return slider != nullptr ? slider->value() : 0;
}

// --- clStepper -----------------------------------------------------------------------------

clStepper::clStepper(QAbstractSpinBox* stepper)
{
    if (!Initialize(stepper))
        throw "clStepper::Initialize";
}

bool clStepper::Initialize(QAbstractSpinBox* stepper)
{
    if (qobject_cast<QSpinBox*>(stepper) == nullptr &&
        qobject_cast<QDoubleSpinBox*>(stepper) == nullptr)
        return false;
    return clControl::Initialize(stepper);
}

bool clStepper::Initialize(QWidget* window, const char* name)
{
    return Initialize(
        qobject_cast<QAbstractSpinBox*>(clFindOutlet(window, name, "QAbstractSpinBox")));
}

void clStepper::SetRange(double minimum, double maximum)
{
    if (view == nullptr || !(minimum <= maximum))
        return;
    const QSignalBlocker block(view);
    if (auto* box = qobject_cast<QSpinBox*>(view))
        box->setRange(Whole(minimum), Whole(maximum));
    else if (auto* box = qobject_cast<QDoubleSpinBox*>(view))
        box->setRange(minimum, maximum);
}

void clStepper::SetRange(int32_t minimum, int32_t maximum)
{
    SetRange(static_cast<double>(minimum), static_cast<double>(maximum));
}

void clStepper::SetPos(double value)
{
    if (view == nullptr || std::isnan(value))
        return;
    const QSignalBlocker block(view);
    if (auto* box = qobject_cast<QSpinBox*>(view))
        box->setValue(std::clamp(Whole(value), box->minimum(), box->maximum()));
    else if (auto* box = qobject_cast<QDoubleSpinBox*>(view))
        box->setValue(std::clamp(value, box->minimum(), box->maximum()));
}

void clStepper::SetPos(int32_t value) { SetPos(static_cast<double>(value)); }

void clStepper::SetIncrement(double increment)
{
    if (!(increment > 0))
        return;
    if (auto* box = qobject_cast<QSpinBox*>(view))
        box->setSingleStep(std::max(1, Whole(increment)));
    else if (auto* box = qobject_cast<QDoubleSpinBox*>(view))
        box->setSingleStep(increment);
}

void clStepper::SetIncrement(int32_t increment)
{
    if (increment >= 1)
        SetIncrement(static_cast<double>(increment));
}

double clStepper::GetIncrement() const
{
    if (auto* box = qobject_cast<QSpinBox*>(view))
        return box->singleStep();
    if (auto* box = qobject_cast<QDoubleSpinBox*>(view))
        return box->singleStep();
    return 0.0;
}

void clStepper::SetAutorepeat(bool repeat)
{
    if (view != nullptr)
        autorepeat = repeat;
}

void clStepper::SetValueWraps(bool wraps)
{
    if (auto* box = qobject_cast<QAbstractSpinBox*>(view))
        box->setWrapping(wraps);
}

double clStepper::GetPos() const
{
    if (auto* box = qobject_cast<QSpinBox*>(view))
        return box->value();
    if (auto* box = qobject_cast<QDoubleSpinBox*>(view))
        return box->value();
    return 0.0;
}

int32_t clStepper::GetIntPos() const
{
    if (auto* box = qobject_cast<QSpinBox*>(view))
        return box->value();
    if (auto* box = qobject_cast<QDoubleSpinBox*>(view))
        return Whole(box->value());
    return 0;
}
