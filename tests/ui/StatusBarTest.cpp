// The status bar: fields packed from the left 8 points apart, a trailing field at the right, the
// main field between them, and the bar itself at the bottom of its window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "UiFixture.h"
#include "library/ui/clStatusBar.h"
#include "library/ui/clTickerView.h"
#include "library/ui/clWindow.h"

namespace {

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        content.resize(640, 432);
        bar = new QWidget(&content);
        bar->setGeometry(0, 0, 500, 23);
        text = new QLabel(bar);
        text->resize(100, 14);
        window.Attach(&content);
        ASSERT_TRUE(status.Initialize(window));
        ASSERT_TRUE(status.SetView(bar, text));
    }
    // A field of a fixed template width, as a font would give it.
    void AddFieldOfWidth(int width)
    {
        status.AddField("x");
        status.GetField(status.GetFieldCount() - 1)->resize(width, 23);
    }
    // The application comes before the members' widgets.
    QApplication* application = uitest::EnsureApplication();
    QWidget content;
    QWidget* bar = nullptr;
    QLabel* text = nullptr;
    clWindow window;
    clStatusBar status;
};

TEST_F(StatusBarTest, NeedsAWindowAndABarView)
{
    clWindow unattached;
    EXPECT_THROW(clStatusBar{unattached}, const char*);
    clStatusBar other;
    EXPECT_FALSE(other.Initialize(unattached));
    EXPECT_FALSE(other.SetView(nullptr, text));
}

TEST_F(StatusBarTest, FieldsPackFromTheLeftAndTheMainFieldTakesTheRest)
{
    EXPECT_EQ(text->geometry(), QRect(0, 4, 500, 14)); // alone it spans the bar, centred
    AddFieldOfWidth(40);
    AddFieldOfWidth(50);
    AddFieldOfWidth(60);
    status.SetTrailingField("00:00.0");
    status.GetTrailingField()->resize(70, 23);
    status.SetText("Hint");
    status.Layout(0, 0);
    EXPECT_EQ(status.GetField(0)->x(), 0);
    EXPECT_EQ(status.GetField(1)->x(), 48);
    EXPECT_EQ(status.GetField(2)->x(), 106);
    const int mainLeft = 174;
    EXPECT_EQ(status.GetTrailingField()->x(), bar->width() - 70);
    EXPECT_EQ(text->x(), mainLeft);
    EXPECT_EQ(text->width(), bar->width() - 70 - 8 - mainLeft);
    EXPECT_EQ(text->text(), "Hint");
}

TEST_F(StatusBarTest, AMainFieldTallerThanTheBarTakesTheBarsHeight)
{
    text->resize(100, 30);
    status.Layout(0, 0);
    EXPECT_EQ(text->y(), 0);
    EXPECT_EQ(text->height(), 23);
}

TEST_F(StatusBarTest, FieldsKeepTheirTemplateWidthAndStopAtSixteen)
{
    status.AddField("00:00.0");
    const int width = status.GetField(0)->width();
    EXPECT_GT(width, 0);
    EXPECT_EQ(status.GetField(0)->text(), "");
    status.SetFieldText(0, "a much longer text than the template");
    EXPECT_EQ(status.GetField(0)->width(), width);
    for (int i = 1; i < 17; ++i)
        status.AddField("x");
    EXPECT_EQ(status.GetFieldCount(), clStatusBar::kMaxFields);
    status.SetFieldText(16, "none");
    status.SetFieldText(1, "one");
    EXPECT_EQ(status.GetField(1)->text(), "one");
}

TEST_F(StatusBarTest, ASecondTrailingFieldReplacesTheFirstAndDestroyEmptiesTheBar)
{
    status.AddField("Moves");
    status.SetTrailingField("00:00.0");
    status.SetTrailingField("00:00.0");
    EXPECT_EQ(bar->findChildren<QLabel*>().size(), 2); // main and one field
    EXPECT_EQ(bar->findChildren<clTickerView*>().size(), 1);
    status.SetTrailingText("01:02.3");
    EXPECT_EQ(status.GetTrailingField()->text(), "01:02.3");
    status.SetText("Hint");
    status.Destroy();
    EXPECT_EQ(bar->findChildren<QLabel*>().size(), 1);
    EXPECT_TRUE(bar->findChildren<clTickerView*>().isEmpty());
    EXPECT_EQ(status.GetFieldCount(), 0u);
    EXPECT_EQ(status.GetTrailingField(), nullptr);
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(text->x(), 0);
    EXPECT_EQ(text->width(), bar->width());
}

TEST_F(StatusBarTest, ShowAndHideTakeEveryFieldAlong)
{
    status.AddField("Moves");
    status.SetTrailingField("00:00.0");
    status.Hide();
    EXPECT_FALSE(status.IsShown());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(status.GetField(0)->isHidden());
    EXPECT_TRUE(status.GetTrailingField()->isHidden());
    status.Show();
    EXPECT_TRUE(status.IsShown());
    EXPECT_FALSE(text->isHidden());
    EXPECT_FALSE(status.GetField(0)->isHidden());
}

TEST_F(StatusBarTest, LayoutPutsTheBarAtTheBottomInsideItsWindow)
{
    status.Layout(0, 0);
    EXPECT_EQ(bar->geometry(), QRect(1, 432 - 23, 639, 23));
    EXPECT_EQ(status.GetWidth(), 639);
    EXPECT_EQ(status.GetHeight(), 23);
    status.Layout(5, 300);
    EXPECT_EQ(bar->geometry(), QRect(1, 432 - 23 - 5, 299, 23));
    EXPECT_EQ(text->y(), 4); // inside the bar, whatever the bar's place
}

TEST_F(StatusBarTest, AMainFieldMadeByTheBarSitsInsideIt)
{
    QWidget other;
    auto* otherBar = new QWidget(&other);
    otherBar->resize(300, 20);
    clStatusBar made(&other);
    ASSERT_TRUE(made.SetView(otherBar, nullptr));
    made.SetText("Welcome");
    ASSERT_NE(made.GetMainField(), nullptr);
    EXPECT_EQ(made.GetMainField()->parentWidget(), otherBar);
    EXPECT_EQ(made.GetMainField()->text(), "Welcome");
}

} // namespace
