// The game clock's view: a text that changes ten times a second is drawn once per change of
// what it shows, and looks like the label it stands for.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include "UiFixture.h"
#include "library/ui/clTickerView.h"

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST(TickerViewTest, DrawsOncePerChangeOfItsText)
{
    uitest::EnsureApplication();
    QWidget window;
    window.resize(200, 40);
    auto* view = new clTickerView(&window);
    view->setGeometry(10, 10, 80, 20);
    window.show();
    Settle();
    // Offscreen there is no X server to spare a round trip: the view paints as a widget.
    EXPECT_FALSE(view->HasOwnWindow());

    const int shown = view->DrawCount();
    view->setText("00:01.2");
    Settle();
    EXPECT_EQ(view->DrawCount(), shown + 1);
    EXPECT_EQ(view->text(), "00:01.2");
    // The same text again, as a clock that stands still sends it: nothing is drawn.
    view->setText("00:01.2");
    Settle();
    EXPECT_EQ(view->DrawCount(), shown + 1);
    view->setText("00:01.3");
    Settle();
    EXPECT_EQ(view->DrawCount(), shown + 2);
}

TEST(TickerViewTest, LooksLikeALabelWithTheSameText)
{
    uitest::EnsureApplication();
    QWidget window;
    window.resize(200, 60);
    auto* label = new QLabel("00:12.3", &window);
    label->setGeometry(0, 0, 100, 20);
    auto* view = new clTickerView(&window);
    view->setGeometry(0, 30, 100, 20);
    view->setText("00:12.3");
    EXPECT_EQ(view->sizeHint().width(), label->sizeHint().width());
    window.show();
    Settle();
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.copy(0, 0, 100, 20), shot.copy(0, 30, 100, 20));
}

} // namespace
