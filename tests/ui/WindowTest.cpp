// The window wrapper: frames through the 16-bit geometry, the content view's size, hiding
// without closing, drawing at once only what is marked for drawing.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include "UiFixture.h"
#include "library/ui/clWindow.h"

namespace {

class Spied : public QMainWindow {
public:
    int closes = 0;
    int customEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        QMainWindow::closeEvent(event);
    }
    void customEvent(QEvent*) override { ++customEvents; }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        main.setMenuBar(new QMenuBar);
        main.menuBar()->addMenu("Game");
        main.addToolBar("tools")->addAction("Undo");
        main.setCentralWidget(new QWidget);
        main.setGeometry(100, 100, 640, 480);
        window.Attach(&main);
    }
    // The application comes before the members' widgets.
    QApplication* application = uitest::EnsureApplication();
    Spied main;
    clWindow window;
};

TEST_F(WindowTest, AttachingNeedsAWindow)
{
    clWindow other;
    EXPECT_FALSE(other.Attach(nullptr));
    EXPECT_THROW(clWindow{nullptr}, const char*);
    other.Show(); // unattached: nothing
    EXPECT_EQ(other.GetWidth(), 0);
    int width = -1;
    int height = -1;
    other.GetClientSize(width, height);
    EXPECT_EQ(width, -1);
    char title[8] = "keep";
    EXPECT_FALSE(other.GetTitle(title, sizeof title));
    EXPECT_STREQ(title, "keep");
}

// Frames are restored before a window is first shown.
TEST_F(WindowTest, FramesRoundTripWithoutCreeping)
{
    window.SetFrame(30, 40, 500, 400);
    clFrame frame;
    window.GetFrame(frame);
    EXPECT_EQ(frame, clFrame(30, 40, 500, 400));
    window.SetPosition(50, 60);
    int x = 0;
    int y = 0;
    window.GetPosition(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    EXPECT_EQ(window.GetWidth(), 500);
    window.SetSize(520, 410);
    clRect rect;
    window.GetFrame(rect);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.bottom, 60 + 410);
}

TEST_F(WindowTest, ResizeSetsTheContentSizeKeepingTheBarsAround)
{
    main.layout()->activate();
    int width = 0;
    int height = 0;
    window.GetClientSize(width, height);
    ASSERT_LT(height, 480); // the menu bar and the tool bar take their part
    const QRect before = main.geometry();
    window.Resize(width, height); // already so: the frame stays
    EXPECT_EQ(main.geometry(), before);
    window.Resize(0, 100);
    window.Resize(-5, 100);
    EXPECT_EQ(main.geometry(), before);

    const int extra = 480 - height;
    window.Resize(500, 300);
    EXPECT_EQ(main.geometry(), QRect(before.topLeft(), QSize(500, 300 + extra)));
    main.layout()->activate();
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 300);
}

TEST_F(WindowTest, MinimumSizeNeedsBothDimensions)
{
    const QSize before = main.minimumSize();
    window.SetMinSize(0, 100);
    EXPECT_EQ(main.minimumSize(), before);
    window.SetMinSize(100, 50);
    EXPECT_EQ(main.minimumSize(), QSize(100, 50));
}

TEST_F(WindowTest, HideAndCloseNeverSendACloseEvent)
{
    window.Show();
    EXPECT_TRUE(window.IsVisible());
    window.Close();
    EXPECT_FALSE(window.IsVisible());
    window.Show();
    window.Hide();
    EXPECT_EQ(main.closes, 0);
}

TEST_F(WindowTest, TitlesEventsContentAndParent)
{
    window.SetTitle("Larkspire");
    window.SetTitle(static_cast<const char*>(nullptr));
    window.SetTitle("\xff");
    char title[5];
    ASSERT_TRUE(window.GetTitle(title, sizeof title));
    EXPECT_STREQ(title, "Lark");
    EXPECT_EQ(window.GetContentView(), main.centralWidget());
    EXPECT_EQ(window.GetParent(), nullptr);

    QEvent sent(QEvent::User);
    window.SendEvent(&sent);
    EXPECT_EQ(main.customEvents, 1);
    window.PostEvent(new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(main.customEvents, 2);

    QWidget child(nullptr);
    QWidget dialog(&main, Qt::Dialog);
    clWindow owned(&dialog);
    EXPECT_EQ(owned.GetParent(), &main);
    EXPECT_EQ(owned.GetContentView(), &dialog);
}

TEST_F(WindowTest, AWindowDeletedElsewhereLeavesTheWrapperUnattached)
{
    auto* dialog = new QWidget;
    clWindow wrapper(dialog);
    delete dialog;
    EXPECT_FALSE(wrapper.IsAttached());
    wrapper.Show();
}

// Counts the paint events of one widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(WindowTest, UpdateDrawsAtOnceOnlyWhatIsMarkedForDrawing)
{
    main.show();
    QToolBar* bar = main.findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
    PaintCount content(main.centralWidget());
    PaintCount tools(bar);

    // Nothing marked: nothing drawn.
    window.Update();
    EXPECT_EQ(content.paints + tools.paints, 0);

    // A part of the content marked: drawn before Update returns, the toolbar left alone.
    main.centralWidget()->update(0, 0, 10, 10);
    window.Update();
    EXPECT_EQ(content.paints, 1);
    EXPECT_EQ(tools.paints, 0);
}

} // namespace
