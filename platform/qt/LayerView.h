// A widget that shows a layer tree and drives its animations.
#pragma once

#include "platform/qt/LayerFrames.h"

#include <QWidget>

namespace platform {

class Layer;

// Paints its root layer at the current media time. A change of any layer brings a frame at
// once, which paints only the pixels the change touched; while something animates a ticker
// brings a frame every few milliseconds and completes ended animations (so that their stop
// callbacks run and waiting loops end even while the widget is hidden); when nothing moves the
// view sleeps.
class LayerView : public QWidget {
    Q_OBJECT
public:
    explicit LayerView(QWidget* parent = nullptr);

    void SetRoot(Layer* layer); // not owned
    Layer* Root() const { return root; }
    // Whether the view is waking up to follow an animation.
    bool IsTicking() const { return frames.IsTicking(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowChanges();

    Layer* root = nullptr;
    LayerDamage damage;
    LayerFrameClock frames;
    double paintTime = 0.0; // the media time of the last recorded frame
};

} // namespace platform
