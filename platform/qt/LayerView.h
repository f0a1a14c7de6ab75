// A widget that shows a layer tree and drives its animations.
#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace platform {

class Layer;

// Paints its root layer at the current media time. A steady ticker completes ended
// animations (so that their stop callbacks run and waiting loops end even while the widget is
// hidden) and repaints whenever any layer changed or something is animating.
class LayerView : public QWidget {
    Q_OBJECT
public:
    explicit LayerView(QWidget* parent = nullptr);

    void SetRoot(Layer* layer); // not owned
    Layer* Root() const { return root; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Tick();

    Layer* root = nullptr;
    QTimer ticker;
    std::uint64_t paintedChanges = 0;
};

} // namespace platform
